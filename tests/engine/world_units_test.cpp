/*
 * Checks how units and buildings enter a World and leave it, and how cells find them again. Adding
 * a unit copies its profile into a unit record, resolves names to indices, applies the house's
 * veteran byte and enters the unit in the occupancy grid; adding a building closes its foundation
 * cells. Units and buildings are referred to by their index, so the tests read them back through
 * units_ and buildings_. What a unit takes from its house, the type list or the ability profiles
 * has to be set before the unit is added.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

// Base values for the veteran test: strength 125 and damage 15 are what its expected numbers grow
// from, and the armor name "Flak" becomes index 1 in the unit.
UnitCombat infantry_profile() {
  UnitCombat p;
  p.image = "E1";
  p.infantry = true;
  p.strength = 125;
  p.damage = 15;
  p.armor = "Flak";
  p.sight = 4;
  return p;
}

TEST(AddUnit, IndexLevelAndOccupancy) {
  auto map = testing::flat_map(6, 6, 3);
  World w(map);
  Unit& first = w.add_unit(2, 3, "MTNK", 7);
  EXPECT_EQ(first.height, 3);
  EXPECT_EQ(first.anim_frame, 7);
  EXPECT_EQ(first.pos_x, 2.0);
  // The reference from the first add is not used past this point, since another add may grow
  // units_ and move its elements.
  w.add_unit(4, 4, "MTNK", 0);
  EXPECT_EQ(w.units_.size(), 2u);
  EXPECT_EQ(w.units_[0].type_name, "MTNK");
  EXPECT_EQ(w.occ_.spot_user, (std::vector<std::uint8_t>{1, 1}));
  EXPECT_EQ(w.occ_.at(2, 3), 0);
  EXPECT_EQ(w.occ_.at(4, 4), 1);
  // A cell off the map is accepted: the unit is added, with height 0.
  EXPECT_EQ(w.add_unit(40, 40, "X", 0).height, 0);
}

TEST(AddCombatUnit, VeteranFromTheHouseByte) {
  const auto map = testing::flat_map(6, 6);
  World w(map);
  // The byte works as a set of bits per house. The value 2 promotes infantry; the value 4, given
  // to house 0 further down, promotes the tank but not the ship.
  w.produced_veteran_[1] = 2;
  Unit& u = w.add_combat_unit(1, 1, 1, infantry_profile());
  EXPECT_EQ(u.rank, 1);
  // 125 * 1.5 = 187.5, rounded up to 188. Current strength rises along with the maximum, so the
  // unit starts at full health.
  EXPECT_EQ(u.max_strength, 188);
  EXPECT_EQ(u.strength, 188);
  EXPECT_EQ(u.damage, 17);
  EXPECT_EQ(u.armor, 1);
  EXPECT_EQ(u.sight, 4);
  EXPECT_EQ(u.house, 1);

  UnitCombat untrained = infantry_profile();
  untrained.trainable = false;
  untrained.initial_rank = 2;
  // An untrainable unit stays at rank 0 even though its profile asks for rank 2.
  EXPECT_EQ(w.add_combat_unit(1, 2, 0, untrained).rank, 0);

  UnitCombat ship;
  ship.vehicle = true;
  ship.naval = true;
  w.produced_veteran_[0] = 4;
  EXPECT_EQ(w.add_combat_unit(1, 3, 0, ship).rank, 0);
  UnitCombat tank;
  tank.vehicle = true;
  EXPECT_EQ(w.add_combat_unit(1, 4, 0, tank).rank, 1);
  EXPECT_EQ(w.add_combat_unit(1, 4, 5, tank).rank, 0);  // no byte for house 5
}

TEST(AddCombatUnit, CopiesTheProfile) {
  const auto map = testing::flat_map(6, 6);
  World w(map);
  BuildingTypeDef yard;
  yard.name = "GACNST";
  // The blank entry puts the yard at index 1, so a correct lookup differs from a plain 0. A name
  // that is not in the list gives -1, as the last check shows.
  w.lookup_types_ = {BuildingTypeDef{}, yard};
  UnitCombat p;
  p.image = "AMCV";
  p.vehicle = true;
  p.rot = 5;
  p.rof = 30;
  p.verses = {100, 50};
  p.deploys_into = "GACNST";
  p.an_type.spawner_kind = 0;
  p.an_type.spawns_number = 3;
  p.an_type.ammo = 4;
  p.an_type.underwater = p.an_type.cloakable = true;
  p.w6.burst = 2;
  p.w7.detect_disguise = true;
  p.targeting.cost = 900;
  Unit& u = w.add_combat_unit(2, 2, 0, p);
  EXPECT_EQ(u.turn_rate, 5 * 3840.0);
  EXPECT_EQ(u.rof, 30);
  EXPECT_EQ(u.verses, p.verses);
  EXPECT_EQ(u.deploys_into, 1);
  // Three spawns give three slots in each of the parallel lists. No slot is tied to a unit yet,
  // hence -1, while all three count as docked.
  EXPECT_EQ(u.air_naval.spawn_slot_state, (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_EQ(u.air_naval.spawn_slot_timer, (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_EQ(u.air_naval.spawn_slot_unit, (std::vector<std::int32_t>{-1, -1, -1}));
  EXPECT_EQ(u.air_naval.spawns_docked, 3);
  EXPECT_EQ(u.air_naval.ammo, 4);
  EXPECT_TRUE(u.air_naval.submerged);
  EXPECT_EQ(u.w6.burst, 2);
  EXPECT_TRUE(u.detects_disguise);
  EXPECT_EQ(u.tgt.tgt_type.cost, 900);
  p.deploys_into = "NOPE";
  EXPECT_EQ(w.add_combat_unit(3, 3, 0, p).deploys_into, -1);
}

TEST(AddCombatUnit, PermaDisguiseBySide) {
  const auto map = testing::flat_map(6, 6);
  World w(map);
  w.side_disguise_ = {"A", "B", "C"};
  UnitCombat spy;
  spy.w7.perma_disguise = true;
  EXPECT_EQ(w.add_combat_unit(0, 0, 1, spy).disguise_name, "B");
  EXPECT_EQ(w.add_combat_unit(0, 0, 0, spy).disguise_name, "A");
  // House 4 lies past the three houses of a fresh world. The 2 in its record picks the third name,
  // so the disguise follows the record and not the house number.
  w.set_house(4, HouseRec{2, 0, "", -1, true, false});
  Unit& u = w.add_combat_unit(0, 0, 4, spy);
  EXPECT_TRUE(u.disguised);
  EXPECT_EQ(u.disguise_house, 4);
  EXPECT_EQ(u.disguise_name, "C");
}

TEST(AddHarvester, SetsTheHarvestFields) {
  const auto map = testing::flat_map(6, 6);
  World w(map);
  Unit& h = w.add_harvester(1, 1, 0, UnitCombat{}, true, 20);
  // The profile passed in is a default one, so these values come from add_harvester and its last
  // two arguments.
  EXPECT_TRUE(h.harvester);
  EXPECT_TRUE(h.chrono_miner);
  EXPECT_EQ(h.harvest_state, 1);
  EXPECT_EQ(h.bale_capacity, 20);
}

TEST(ConsumeUnit, LeavesTheMapWithoutDying) {
  const auto map = testing::flat_map(6, 6);
  World w(map);
  w.add_combat_unit(2, 2, 0, UnitCombat{});
  w.units_[0].target_unit = 3;
  w.units_[0].path = {{2, 3}};
  // The record stays in units_ so other indices remain valid. A death_clock still at -1 means that
  // no dying phase starts, and the cell is freed in the same call.
  w.consume_unit(0);
  const Unit& u = w.units_[0];
  EXPECT_FALSE(u.alive);
  EXPECT_EQ(u.death_clock, -1.0);
  EXPECT_EQ(u.strength, 0);
  EXPECT_EQ(u.target_unit, -1);
  EXPECT_TRUE(u.path.empty());
  EXPECT_EQ(w.unit_at_cell(2, 2), -1);
  EXPECT_EQ(w.occ_.at(2, 2), -1);
  // Comparing whole worlds shows that consuming the unit twice, or passing an index outside
  // units_, changes nothing at all.
  const World before = w;
  w.consume_unit(0);
  w.consume_unit(7);
  w.consume_unit(-1);
  EXPECT_EQ(w, before);
}

TEST(UnitAtCell, SkipsDyingCarriedAndFlying) {
  const auto map = testing::flat_map(6, 6);
  World w(map);
  // All five share one cell. The next lines rule out units 0 to 2 as dying, carried and in flight,
  // which leaves 3 and 4, and the lower index wins.
  for (int i = 0; i < 5; ++i) w.add_combat_unit(1, 1, 0, UnitCombat{});
  w.units_[0].death_clock = 0.2;
  w.units_[1].carrier = 4;
  w.units_[2].flier = true;
  w.units_[2].flight_state = 1;
  EXPECT_EQ(w.unit_at_cell(1, 1), 3);
  EXPECT_EQ(w.unit_at_cell(2, 1), -1);
  EXPECT_EQ(w.unit_at_cell(-1, 99), -1);
}

TEST(AddBuilding, FoundationAndLookup) {
  const auto map = testing::flat_map(6, 6);
  World w(map);
  const int b = w.add_building(0, 1, 1, 2, 2, 0, 500, 6, 0.0, true, 3, false);
  EXPECT_EQ(b, 0);
  const Building& rec = w.buildings_[0];
  EXPECT_EQ(rec.state, kBuildingComplete);
  EXPECT_EQ(rec.strength, 500);
  EXPECT_EQ(rec.max_strength, 500);
  EXPECT_EQ(rec.turret_facing, 32768.0);
  // The 2 by 2 foundation at (1,1) spans (1,1) to (2,2). Each cell must both report the building
  // and be closed; (2,2), for example, is index 2 * 6 + 2 = 14.
  for (int y = 1; y <= 2; ++y)
    for (int x = 1; x <= 2; ++x) {
      EXPECT_EQ(w.building_at_cell(x, y), 0);
      EXPECT_EQ(w.passable_[static_cast<std::size_t>(y * 6 + x)], 0);
    }
  EXPECT_EQ(w.building_at_cell(3, 1), -1);
  EXPECT_EQ(w.add_building(0, 4, 4, 1, 1, 1, 10, 0, 5.0, false, 0, false), 1);
  EXPECT_EQ(w.buildings_[1].state, kBuildingUp);
  kill_building(w.buildings_[0]);
  // A killed building stops being reported for its cell at once, before any step has run.
  EXPECT_EQ(w.building_at_cell(1, 1), -1);
}

TEST(FeatureSwitches, ProjectilesAndAbilityProfiles) {
  const auto map = testing::flat_map(4, 4);
  World w(map);
  ProjectileRules rules;
  rules.gravity = 9.0;
  w.enable_projectiles(rules);
  EXPECT_TRUE(w.projectiles_enabled_);
  EXPECT_EQ(w.proj_rules_.gravity, 9.0);
  AbilityProfile c4;
  c4.c4 = true;
  // Profiles are stored by image name and bound while a unit is being added, so registration comes
  // first.
  w.register_ability_profile("SEAL", c4);
  EXPECT_TRUE(w.abilities_any_);
  UnitCombat p;
  p.image = "SEAL";
  EXPECT_TRUE(w.add_combat_unit(1, 1, 0, p).ability.c4);
  EXPECT_TRUE(w.units_[0].ability_bound);
}

TEST(AddBuilding, EdgeFoundationWritesOnlyInsideTheMap) {
  const auto map = testing::flat_map(4, 4);
  World w(map);
  // Only (3,3), index 15, of the nine foundation cells lies on the map. Its neighbour (4,3) would
  // be index 16, past the end of the 16-entry grid. The count below shows that no other cell was
  // closed.
  w.add_building(0, 3, 3, 3, 3, 0, 10, 0, 0, true, 0, false);
  EXPECT_EQ(w.passable_[15], 0);
  EXPECT_EQ(std::count(w.passable_.begin(), w.passable_.end(), 0), 1);
}

}  // namespace
}  // namespace qv7engine
