// The depth step: shots at cells (bridges, units, structures, wall overlays), infantry walking
// into garrisons, garrisons kept in order; and the orders that aim units at a cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/land_type.h"
#include "engine/world/walls.h"
#include "engine/world/world.h"
#include "combat_fixture.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

using qv7assets::LandType;

// A 16 by 16 map with a river on columns 6 to 9 and a low bridge of the first axis across it
// on rows 4 to 6. The shooter stands on the west bank at (2, 5); the bridge rolls against a
// strength of 1, so a shot of 2 damage or more always breaks a piece and one of 1 never does.
class CellHit : public ::testing::Test {
 protected:
  static constexpr int kW = 16;
  qv7assets::MapFile map = testing::flat_map(kW, kW);
  World w{map};
  int shooter = -1;

  void SetUp() override {
    std::vector<int> ids(kW * kW, -1);
    std::vector<LandType> land(kW * kW, LandType::Clear);
    for (int y = 0; y < kW; ++y)
      for (int x = 6; x <= 9; ++x) {
        land[idx(x, y)] = LandType::Water;
        w.passable_[idx(x, y)] = 0;
      }
    for (int y = 4; y <= 6; ++y)
      for (int x = 5; x <= 10; ++x) {
        ids[idx(x, y)] = x == 5 ? 92 : x == 10 ? 94 : 74 + (x % 6);
        w.passable_[idx(x, y)] = 1;
      }
    w.set_bridges(ids, land);
    w.depth_rules_.armed = true;
    w.depth_rules_.bridge_strength = 1;
    shooter = add(2, 5, 0);
    Unit& s = unit(shooter);
    s.damage = 30;
    s.w6.wall_flags = kWallBitWall;
  }
  static std::size_t idx(int x, int y) { return static_cast<std::size_t>(y * kW + x); }
  Unit& unit(int i) { return w.units_[static_cast<std::size_t>(i)]; }
  int add(int x, int y, int owner) {
    Unit& u = w.add_unit(x, y, "U", 0);
    u.house = owner;
    u.strength = u.max_strength = 100;
    return static_cast<int>(w.units_.size()) - 1;
  }
  void fire_at(int x, int y) {
    Unit& s = unit(shooter);
    s.attack_cell_x = x;
    s.attack_cell_y = y;
    s.cell_shot_pending = true;
  }
};

TEST_F(CellHit, BridgeBreaksOnlyWithTheActiveWeaponsFlagAndARollButTheShotStillLands) {
  struct Case {
    const char* name;
    int slot;
    bool primary_flag;
    bool secondary_flag;
    int damage;
    bool breaks;
  };
  const Case cases[] = {
      {"primary hits bridges", 0, true, false, 30, true},
      {"only the secondary would", 0, false, true, 30, false},
      {"secondary active, hits bridges", 1, false, true, 30, true},
      {"secondary active, only the primary would", 1, true, false, 30, false},
      {"roll fails", 0, true, false, 1, false},
  };
  for (const Case& c : cases) {
    World start = w;
    const int victim = add(7, 5, 1);
    w.mark_wall_overlay(7, 5, 1, 5, false);
    Unit& s = unit(shooter);
    s.weapon_slot = c.slot;
    s.primary_bridges = c.primary_flag;
    s.secondary.wall = c.secondary_flag;
    s.damage = c.damage;
    fire_at(7, 5);
    w.step_depth(1.0 / 15);
    EXPECT_FALSE(unit(shooter).cell_shot_pending) << c.name;
    // The span's first hit damages the whole section across the bridge: 75 becomes 80.
    EXPECT_EQ(w.bridge_overlay_at(7, 5), c.breaks ? 80 : 75) << c.name;
    EXPECT_EQ(w.bridge_overlay_at(7, 4), c.breaks ? 80 : 75) << c.name;
    EXPECT_EQ(unit(victim).strength, 100 - c.damage) << c.name;
    EXPECT_EQ(w.wall_overlay_stage(7, 5), 1) << c.name;
    w = start;
  }
}

TEST_F(CellHit, NoPendingShotNoHit) {
  const int victim = add(3, 3, 1);
  unit(shooter).attack_cell_x = 3;
  unit(shooter).attack_cell_y = 3;
  w.step_depth(1.0 / 15);
  EXPECT_EQ(unit(victim).strength, 100);
}

TEST_F(CellHit, AnInfantrySpotIsFoundBeforeTheDeckHolder) {
  const int soldier = add(3, 3, 1);
  const int on_deck = add(12, 12, 1);
  w.enable_subcells();
  w.occ_.grow_deck();
  w.occ_.release_all_of(soldier, -1, -1);
  w.occ_.release_all_of(on_deck, -1, -1);
  const std::size_t c = w.occ_.cell_index(3, 3);
  w.occ_.spots[3 * c + 1] = soldier;
  w.occ_.deck_holder[c] = on_deck;
  unit(on_deck).cell_x = unit(on_deck).cell_y = 3;
  fire_at(3, 3);
  w.step_depth(1.0 / 15);
  EXPECT_EQ(unit(soldier).strength, 70);
  EXPECT_EQ(unit(on_deck).strength, 100);
  // With the spot empty the deck holder is the one hit.
  w.occ_.spots[3 * c + 1] = Occupancy::kEmpty;
  fire_at(3, 3);
  w.step_depth(1.0 / 15);
  EXPECT_EQ(unit(on_deck).strength, 70);
}

TEST_F(CellHit, TheShooterNeverHitsItselfAndAnEmptyCellHurtsNobody) {
  const int other = add(3, 3, 1);
  fire_at(2, 5);  // its own cell
  w.step_depth(1.0 / 15);
  EXPECT_EQ(unit(shooter).strength, 100);
  fire_at(12, 12);
  w.step_depth(1.0 / 15);
  EXPECT_EQ(unit(other).strength, 100);
  fire_at(-3, 40);  // off the map: nothing to hit, nothing breaks
  w.step_depth(1.0 / 15);
  EXPECT_EQ(unit(shooter).strength, 100);
}

TEST_F(CellHit, StructuresTakeTheHitUnlessTheyAreWalls) {
  BuildingTypeDef plain;
  BuildingTypeDef wall;
  wall.wall = true;
  wall.damage_levels = 3;
  w.refresh_building_types({plain, wall});
  const int depot = w.add_building(0, 12, 2, 2, 2, 1, 400, 0, 0, true, 0, false);
  const int fence = w.add_building(1, 12, 10, 1, 1, 1, 400, 0, 0, true, 0, false);
  fire_at(13, 3);
  w.step_depth(1.0 / 15);
  EXPECT_EQ(w.buildings_[static_cast<std::size_t>(depot)].strength, 370);
  fire_at(12, 10);
  w.step_depth(1.0 / 15);
  EXPECT_EQ(w.buildings_[static_cast<std::size_t>(fence)].strength, 400);
}

// Houses 0 and 1 fight; house 2 is neutral. Building 0 is a 2x2 occupiable structure of
// capacity 3 at (6, 6) owned by the neutral house.
class DepthGarrison : public ::testing::Test {
 protected:
  qv7assets::MapFile map = testing::flat_map(16, 16);
  World w{map};
  int bunker = -1;

  void SetUp() override {
    bunker = testing::add_neutral_bunker(w, false);
  }
  // Straight in, as a scripted placement puts units in.
  void put_in(int u) { ASSERT_TRUE(w.campaign_occupy_now(u, bunker)); }
  int soldier(int x, int y, int owner = 0) {
    Unit& u = w.add_unit(x, y, "E1", 0);
    u.house = owner;
    u.occupier = true;
    u.infantry = true;
    return static_cast<int>(w.units_.size()) - 1;
  }
  Unit& unit(int i) { return w.units_[static_cast<std::size_t>(i)]; }
  Building& b() { return w.buildings_[static_cast<std::size_t>(bunker)]; }
  void step() { w.step_depth(1.0 / 15); }
  // Every cell within one ring of the structure taken by a unit of house 1.
  void wall_in() {
    for (int y = 5; y <= 8; ++y)
      for (int x = 5; x <= 8; ++x)
        if (w.building_at_cell(x, y) < 0) w.add_unit(x, y, "B", 0).house = 1;
  }
};

TEST_F(DepthGarrison, TwoCellsOffKeepsWalkingOneCellOffEntersNextStep) {
  const int u = soldier(3, 6);
  w.order_occupy(u, bunker);
  ASSERT_FALSE(unit(u).path.empty());
  // Walked to two cells off: still on its way.
  unit(u).cell_x = 4;
  const std::vector<Cellxy> path = unit(u).path;
  step();
  EXPECT_EQ(unit(u).occupy_target, bunker);
  EXPECT_EQ(unit(u).garrisoned, -1);
  EXPECT_EQ(unit(u).path, path);
  // One cell off: it enters in the next step.
  w.occ_.release_all_of(u, -1, -1);
  unit(u).cell_x = 5;
  w.occ_.set(5, 6, u, -1);
  step();
  EXPECT_EQ(unit(u).garrisoned, bunker);
  EXPECT_EQ(unit(u).occupy_target, -1);
  EXPECT_EQ(b().occupants, std::vector<std::int32_t>{u});
  EXPECT_EQ(b().house, 0);
}

TEST_F(DepthGarrison, AStoppedWalkerTwoCellsOffIsSentAgain) {
  const int u = soldier(4, 6);
  unit(u).occupy_target = bunker;
  w.garrison_any_ = true;
  step();
  EXPECT_FALSE(unit(u).path.empty());
  EXPECT_EQ(unit(u).occupy_target, bunker);
  EXPECT_EQ(unit(u).garrisoned, -1);
}

TEST_F(DepthGarrison, WalkInEndsWhenTheUnitOrTheStructureCannotGoOn) {
  struct Case {
    const char* name;
    void (*change)(Unit&, Building&);
  };
  const Case cases[] = {
      {"dead", [](Unit& u, Building&) { u.alive = false; }},
      {"dying", [](Unit& u, Building&) { u.death_clock = 0.3; }},
      {"carried", [](Unit& u, Building&) { u.carrier = 0; }},
      {"structure sold", [](Unit&, Building& s) { s.selling = true; }},
      {"structure at condition red", [](Unit&, Building& s) { s.strength = 50; }},
  };
  for (const Case& c : cases) {
    World start = w;
    const int u = soldier(5, 6);
    w.order_occupy(u, bunker);
    ASSERT_EQ(unit(u).occupy_target, bunker) << c.name;
    c.change(unit(u), b());
    step();
    EXPECT_EQ(unit(u).occupy_target, -1) << c.name;
    EXPECT_EQ(unit(u).garrisoned, -1) << c.name;
    w = start;
  }
}

TEST_F(DepthGarrison, SoldWithEveryExitTakenSetsItsOccupantsDownDestroyedErasesThem) {
  const int a = soldier(1, 1);
  const int c = soldier(1, 2);
  put_in(a);
  put_in(c);
  wall_in();
  World destroyed = w;

  b().selling = true;
  step();
  EXPECT_TRUE(b().occupants.empty());
  for (int i : {a, c}) {
    EXPECT_TRUE(unit(i).alive) << i;
    EXPECT_EQ(unit(i).garrisoned, -1) << i;
  }
  // The last in is set down on the last cell of the foundation; the first finds the top row
  // of the second ring around it free beyond the blockers.
  EXPECT_EQ((Cellxy{unit(c).cell_x, unit(c).cell_y}), (Cellxy{7, 7}));
  EXPECT_EQ((Cellxy{unit(a).cell_x, unit(a).cell_y}), (Cellxy{9, 5}));

  destroyed.buildings_[0].state = kBuildingDestroyed;
  destroyed.step_depth(1.0 / 15);
  EXPECT_TRUE(destroyed.buildings_[0].occupants.empty());
  EXPECT_FALSE(destroyed.units_[static_cast<std::size_t>(a)].alive);
  EXPECT_FALSE(destroyed.units_[static_cast<std::size_t>(c)].alive);
}

TEST_F(DepthGarrison, ConditionRedThrowsTheOccupantsOut) {
  const int a = soldier(1, 1);
  put_in(a);
  b().strength = 101;  // above the condition-red ratio of 0.25 of 400
  step();
  EXPECT_EQ(unit(a).garrisoned, bunker);
  b().strength = 100;
  step();
  EXPECT_EQ(unit(a).garrisoned, -1);
  EXPECT_TRUE(unit(a).alive);
  EXPECT_EQ(unit(a).cell_x, 8);
  EXPECT_EQ(unit(a).cell_y, 8);
}

TEST_F(DepthGarrison, DeadOccupantsLeaveTheListAndTheEmptyStructureTurnsNeutral) {
  const int a = soldier(1, 1);
  const int c = soldier(1, 2);
  const int d = soldier(1, 3);
  for (int i : {a, c, d}) put_in(i);
  w.take_garrison_events();
  unit(c).alive = false;
  b().occupants.push_back(99);  // a damaged list: an index past the unit table
  step();
  EXPECT_EQ(b().occupants, (std::vector<std::int32_t>{a, d}));
  EXPECT_EQ(b().house, 0);
  EXPECT_TRUE(w.take_garrison_events().empty());
  unit(a).alive = false;
  unit(d).alive = false;
  step();
  EXPECT_TRUE(b().occupants.empty());
  EXPECT_EQ(b().house, 2);
  EXPECT_EQ(w.take_garrison_events(), (std::vector<World::GarrisonEvent>{{2, bunker, 0}}));
}

TEST_F(DepthGarrison, WithoutGarrisonsOnlyCellHitsRun) {
  const int u = soldier(5, 6);
  unit(u).occupy_target = bunker;
  ASSERT_FALSE(w.garrison_any_);
  step();
  EXPECT_EQ(unit(u).occupy_target, bunker);
  EXPECT_EQ(unit(u).garrisoned, -1);
}

// Cell attack orders: the unit needs a damaging weapon, must be free and, for the group order,
// commandable by the house.
TEST(CellAttackOrders, OneUnitAndAGroup) {
  qv7assets::MapFile map = testing::flat_map(12, 12);
  World w{map};
  struct Case {
    const char* name;
    void (*change)(Unit&);
    bool counted;
    bool aimed;
  };
  const Case cases[] = {
      {"armed", [](Unit&) {}, true, true},
      {"no damage", [](Unit& u) { u.damage = 0; }, true, false},
      {"dead", [](Unit& u) { u.alive = false; }, true, false},
      {"dying", [](Unit& u) { u.death_clock = 0.2; }, true, false},
      {"carried", [](Unit& u) { u.carrier = 3; }, false, false},
      {"other house", [](Unit& u) { u.house = 1; }, false, false},
  };
  for (const Case& c : cases) {
    World one = w;
    Unit& u = one.add_unit(2, 2, "U", 0);
    u.damage = 20;
    u.target_unit = 4;
    u.target_building = 5;
    u.occupy_target = 6;
    c.change(u);
    const int i = static_cast<int>(one.units_.size()) - 1;
    World group = one;
    one.order_attack_cell(i, 7, 8);
    EXPECT_EQ(group.group_attack_cell(0, {i, -1, 40}, 7, 8), c.counted ? 1 : 0) << c.name;
    for (const World* r : {&one, &group}) {
      const Unit& v = r->units_[static_cast<std::size_t>(i)];
      // The single order does not ask who commands the unit.
      const bool aimed = r == &one && std::string(c.name) == "other house" ? true : c.aimed;
      EXPECT_EQ(v.attack_cell_x, aimed ? 7 : -1) << c.name;
      EXPECT_EQ(v.attack_cell_y, aimed ? 8 : -1) << c.name;
      EXPECT_EQ(v.attack_ordered, aimed) << c.name;
      EXPECT_EQ(v.target_unit, aimed ? -1 : 4) << c.name;
      EXPECT_EQ(v.target_building, aimed ? -1 : 5) << c.name;
      EXPECT_EQ(v.occupy_target, aimed ? -1 : 6) << c.name;
    }
  }
  EXPECT_EQ(w.group_attack_cell(0, {}, 1, 1), 0);
  w.order_attack_cell(-1, 1, 1);  // an invalid index does nothing
  // House -1 commands everything.
  w.add_unit(1, 1, "U", 0).house = 1;
  w.units_.back().damage = 5;
  EXPECT_EQ(w.group_attack_cell(-1, {0}, 3, 3), 1);
  EXPECT_EQ(w.units_[0].attack_cell_x, 3);
}

}  // namespace
}  // namespace qv7engine
