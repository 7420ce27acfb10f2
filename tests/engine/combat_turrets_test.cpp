/*
 * Checks how step_turrets turns vehicles and how a World takes attack orders. The turret tests
 * fill plain vectors of units and buildings, step them with 1.0 as the last argument and compare
 * facings on a circle of 65536 units that starts at north and runs through east. The order tests
 * share a fixture: they add units and buildings to a World on a 16 by 16 map, give an order, then
 * read the fields it left on the unit.
 */
#include "engine/world/combat_turrets.h"

#include <gtest/gtest.h>

#include "engine/world/facing.h"
#include "tests/engine/combat_fixture.h"
#include "tests/engine/world_fixture.h"

namespace qv7engine {
namespace {

using testing::add_shooter;
using testing::flat_map;
using testing::unit;

// The table mathematics give these directions; compare with them, not with round numbers.
const double kEast = facing_u16_from_delta(1, 0);
// Map y grows downward, so a positive dy points south.
const double kSouth = facing_u16_from_delta(0, 1);

// Stands at cell (5, 5): a target with x 5 and a smaller y lies at facing 0, one with y 5 and a
// larger x lies east.
Unit vehicle(double facing, double turret_facing, double turn_rate) {
  Unit u;
  u.vehicle = true;
  u.pos_x = 5;
  u.pos_y = 5;
  u.body_facing = facing;
  u.turret_facing = turret_facing;
  u.turn_rate = turn_rate;
  return u;
}

TEST(Turrets, TurnTowardTargetsTheShortWay) {
  struct Case {
    double from;
    double target_x, target_y;  // a cell target
    double rate;
    double expect;
  };
  // A step covers at most the rate, along the shorter arc. From 65000 to 0 is 536 upward against
  // 65000 downward, so a rate of 100 gives 65100. The last target lies one cell left and five up,
  // just below 65536, so 500 falls to 400.
  const Case cases[] = {
      {0, 5, 0, 1000, 0},          // straight up: facing 0 already
      {0, 9, 5, 1000, 1000},       // east is 16384: one step
      {0, 9, 5, 20000, kEast},     // within one step: lands exactly
      {65000, 5, 0, 100, 65100},   // across north the short way
      {500, 4, 0, 100, 400},       // a little left of north: from 500 down through 0
  };
  for (const Case& c : cases) {
    std::vector<Unit> units{vehicle(0, c.from, c.rate)};
    units[0].attack_cell_x = static_cast<int>(c.target_x);
    units[0].attack_cell_y = static_cast<int>(c.target_y);
    step_turrets(units, {}, 1.0);
    EXPECT_DOUBLE_EQ(units[0].turret_facing, c.expect) << c.from << " " << c.target_x;
  }
}

// A turret 1 unit short with a rate of 2 has to land on the target facing, not 1 past it.
// vehicle_aimed allows no tolerance except whole turns, so an overshoot would leave the vehicle
// unaimed.
TEST(Turrets, OneUnitShortSnapsAndIsAimed) {
  std::vector<Unit> units{vehicle(0, kEast - 1, 2), vehicle(0, 5, 0)};
  units[0].target_unit = 1;
  units[1].pos_x = 9;
  EXPECT_FALSE(vehicle_aimed(units[0], kEast));
  step_turrets(units, {}, 1.0);
  EXPECT_EQ(units[0].turret_facing, kEast);
  EXPECT_TRUE(vehicle_aimed(units[0], kEast));
  EXPECT_FALSE(vehicle_aimed(units[0], kEast + 0.5));
  units[0].turret_facing = 0;
  EXPECT_TRUE(vehicle_aimed(units[0], 65536));  // the same direction
}

// With its target dead the turret heads for the body facing 8192: 16384 - 1000 = 15384.
TEST(Turrets, DeadTargetTurnsBackToTheBody) {
  std::vector<Unit> units{vehicle(8192, 16384, 1000), vehicle(0, 0, 0)};
  units[0].target_unit = 1;
  units[1].alive = false;
  step_turrets(units, {}, 1.0);
  EXPECT_DOUBLE_EQ(units[0].turret_facing, 15384);
}

// Without a turret the whole body turns to aim, so it must wait until the route is empty. The
// turret facing is then copied from the body, which is how the initial 123 becomes 0.
TEST(Turrets, TurretlessVehiclesTurnTheirBodyOnlyAtRest) {
  std::vector<Unit> units{vehicle(0, 123, 1000)};
  Unit& u = units[0];
  u.w7.type_w7.turret = false;
  u.attack_cell_x = 9;
  u.attack_cell_y = 5;
  u.path = {{6, 5}};
  step_turrets(units, {}, 1.0);
  EXPECT_DOUBLE_EQ(u.body_facing, 0);
  EXPECT_DOUBLE_EQ(u.turret_facing, 0);  // follows the body
  u.path.clear();
  step_turrets(units, {}, 1.0);
  EXPECT_DOUBLE_EQ(u.body_facing, 1000);
  EXPECT_DOUBLE_EQ(u.turret_facing, 1000);
  u.frozen = true;
  step_turrets(units, {}, 1.0);
  EXPECT_DOUBLE_EQ(u.body_facing, 1000);
  u.frozen = false;
  u.omni_fire = true;  // fires in any direction: the turret turns instead
  step_turrets(units, {}, 1.0);
  EXPECT_DOUBLE_EQ(u.body_facing, 1000);
  EXPECT_DOUBLE_EQ(u.turret_facing, 2000);
}

// The foundation covers x 5 to 7 and y 8 to 9. Aiming at its middle would miss kSouth, so an exact
// match shows that cell (5, 8) was chosen. The rate exceeds a whole turn, so one step is enough
// for any angle.
TEST(Turrets, BuildingTargetsAimAtTheNearestFoundationCell) {
  std::vector<Unit> units{vehicle(0, 0, 100000)};
  std::vector<Building> buildings(1);
  buildings[0].cell_x = 5;
  buildings[0].cell_y = 8;
  buildings[0].width = 3;
  buildings[0].height = 2;
  units[0].target_building = 0;
  step_turrets(units, buildings, 1.0);
  EXPECT_EQ(units[0].turret_facing, kSouth);  // (5, 8) straight down
  buildings[0].state = kBuildingDestroyed;
  step_turrets(units, buildings, 1.0);
  EXPECT_DOUBLE_EQ(units[0].turret_facing, 0);  // back to the body
  units[0].vehicle = false;                     // infantry have no turret to turn
  units[0].turret_facing = 7;
  step_turrets(units, buildings, 1.0);
  EXPECT_DOUBLE_EQ(units[0].turret_facing, 7);
}

// Members are built in declaration order, so map must stay above w, whose constructor takes it.
struct Orders : ::testing::Test {
  Orders() : map(flat_map(16, 16)), w(map) {}
  qv7assets::MapFile map;
  World w;
};

TEST_F(Orders, CommitSetsTheTargetAndDropsTheRoute) {
  const int a = add_shooter(w, 3, 3, 0);
  Unit& u = unit(w, a);
  u.path = {{4, 3}, {5, 3}};
  u.tgt.area_guard = true;
  u.tgt.mission = kMissionAttackMove;
  u.tgt.attack_move_cell.x = 9;
  u.boarding = 4;
  w.occ_.set(4, 3, a, -1);  // a claim on the next cell
  // The last two arguments are the unit and the building target, -1 meaning none. The earlier
  // orders are filled in above so that a leftover would show.
  w.commit_attack_target(a, -1, 7);
  EXPECT_EQ(u.target_building, 7);
  EXPECT_EQ(u.target_unit, -1);
  EXPECT_TRUE(u.attack_ordered);
  EXPECT_FALSE(u.tgt.area_guard);
  EXPECT_EQ(u.tgt.mission, kMissionNone);
  EXPECT_EQ(u.tgt.attack_move_cell.x, -1);
  EXPECT_EQ(u.boarding, -1);
  EXPECT_TRUE(u.path.empty());
  EXPECT_EQ(u.path_step, 0);
  // The claim on the next cell goes with the route, while the cell under the unit stays its own.
  EXPECT_EQ(w.occ_.at(4, 3), -1);
  EXPECT_EQ(w.occ_.at(3, 3), a);
}

TEST_F(Orders, OwnTargetsAreRefusedOnlyWithoutTheThreatRules) {
  const int a = add_shooter(w, 3, 3, 0);
  const int own = add_shooter(w, 5, 3, 0);
  const int enemy = add_shooter(w, 6, 3, 1);
  w.group_attack(0, {a}, own);
  EXPECT_EQ(unit(w, a).target_unit, -1);
  w.group_attack(-1, {a}, enemy);  // house -1 is refused any target
  EXPECT_EQ(unit(w, a).target_unit, -1);
  w.group_attack(2, {a}, enemy);  // not house 2's unit
  EXPECT_EQ(unit(w, a).target_unit, -1);
  // A mixed selection is filtered by house: a gets the order and the enemy's unit in the list is
  // skipped.
  w.group_attack(0, {a, enemy}, enemy);
  EXPECT_EQ(unit(w, a).target_unit, enemy);
  EXPECT_EQ(unit(w, enemy).target_unit, -1);
  w.w7_rules_.enabled = true;
  w.group_attack(0, {a}, own);
  EXPECT_EQ(unit(w, a).target_unit, own);
  EXPECT_TRUE(unit(w, a).attack_ordered);
}

// An order on a soldier copies its type name and house into the spy's disguise and leaves no
// target. On a vehicle it gives neither disguise nor target.
TEST_F(Orders, SpiesDisguiseInsteadOfAttacking) {
  const int spy = add_shooter(w, 3, 3, 0);
  unit(w, spy).type_name = "SPY";
  const int soldier = add_shooter(w, 5, 3, 1);
  unit(w, soldier).type_name = "E1";
  const int tank = add_shooter(w, 6, 3, 1);
  unit(w, tank).vehicle = true;
  w.group_attack(0, {spy}, tank);
  EXPECT_FALSE(unit(w, spy).disguised);
  EXPECT_EQ(unit(w, spy).target_unit, -1);
  w.group_attack(0, {spy}, soldier);
  EXPECT_TRUE(unit(w, spy).disguised);
  EXPECT_EQ(unit(w, spy).disguise_name, "E1");
  EXPECT_EQ(unit(w, spy).disguise_house, 1);
  EXPECT_EQ(unit(w, spy).target_unit, -1);
  EXPECT_TRUE(w.capture_any_);
  // A disguised target passes on its disguise.
  unit(w, soldier).disguised = true;
  unit(w, soldier).disguise_name = "E2";
  unit(w, soldier).disguise_house = 2;
  w.group_attack(0, {spy}, soldier);
  EXPECT_EQ(unit(w, spy).disguise_name, "E2");
  EXPECT_EQ(unit(w, spy).disguise_house, 2);
}

TEST_F(Orders, OccupiersWalkUpToTheirOwnGarrisonAndAttackAnEnemyOne) {
  BuildingTypeDef house;
  house.can_be_occupied = true;
  w.refresh_building_types({house});
  w.w7_rules_.enabled = true;  // otherwise an order against one's own building is refused
  const int own = w.add_building(0, 6, 6, 2, 2, 0, 100, 0, 0, true, 0, false);
  const int other = w.add_building(0, 8, 6, 1, 1, 1, 100, 0, 0, true, 0, false);
  const int g = add_shooter(w, 2, 5, 0);
  unit(w, g).w5.profile.occupies_on_attack = true;
  // The building covers cells 6 to 7 both ways, so its ring runs from 5 to 8. An order on the
  // house's own building sets only a route to that ring, never a target.
  w.group_attack_building(0, {g}, own);
  const Unit& u = unit(w, g);
  EXPECT_FALSE(u.attack_ordered);
  EXPECT_EQ(u.target_building, -1);
  ASSERT_FALSE(u.path.empty());
  EXPECT_EQ(u.path.back().x, 5);  // the ring cell nearest to (2, 5): (5, 5), first of ties
  EXPECT_EQ(u.path.back().y, 5);
  w.group_attack_building(0, {g}, other);
  EXPECT_TRUE(unit(w, g).attack_ordered);
  EXPECT_EQ(unit(w, g).target_building, other);
}

TEST_F(Orders, WhoCanDamageABuilding) {
  w.refresh_building_types({BuildingTypeDef{}});
  const int b = w.add_building(0, 6, 6, 1, 1, 1, 100, 0, 0, true, 0, false);
  const int a = add_shooter(w, 3, 3, 0);
  EXPECT_TRUE(w.unit_can_damage_building(a, b));
  // A zero here rules the weapon out, yet the C4 ability alone is enough. Indices that name no
  // building or unit, 5 and -1, answer false.
  unit(w, a).verses = {0};
  EXPECT_FALSE(w.unit_can_damage_building(a, b));
  unit(w, a).ability.c4 = true;  // plants C4
  EXPECT_TRUE(w.unit_can_damage_building(a, b));
  EXPECT_FALSE(w.unit_can_damage_building(a, 5));
  EXPECT_FALSE(w.unit_can_damage_building(-1, b));
}

// The first argument is the viewing house. The spy is never added to the world: the unit passed in
// carries all the state that changes between the checks.
TEST_F(Orders, DisguiseFoolsOnlyTheDisguisedFriendView) {
  Unit spy;
  spy.house = 1;
  EXPECT_FALSE(w.disguise_fools(0, spy));
  spy.disguised = true;
  spy.disguise_house = 0;
  EXPECT_TRUE(w.disguise_fools(0, spy));
  EXPECT_FALSE(w.disguise_fools(1, spy));  // its own house
  spy.disguise_house = 2;
  EXPECT_FALSE(w.disguise_fools(0, spy));
  spy.disguise_house = -1;
  EXPECT_TRUE(w.disguise_fools(0, spy));
  // House 0 was not fooled by a disguise of house 2 above; disguise_when_still alone changes that
  // answer.
  spy.disguise_house = 2;
  spy.disguise_when_still = true;
  EXPECT_TRUE(w.disguise_fools(0, spy));
}

}  // namespace
}  // namespace qv7engine
