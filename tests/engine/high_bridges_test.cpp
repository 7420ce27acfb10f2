// High bridges: decks, deck grids per movement domain, explosions and their roll, breaks,
// repair huts; the gates open to a house and the terrain of a unit's path searches.
#include <gtest/gtest.h>

#include <vector>

#include "assets/land_type.h"
#include "engine/world/bridges.h"
#include "engine/world/pathfind.h"
#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

// A 20 by 20 map at level 2 with a high bridge on rows 8 to 10 from column 5 to 12: over
// unusable ground (kind 1) on columns 5 to 9, over usable ground (kind 2) on 10 to 12.
class HighBridge : public ::testing::Test {
 protected:
  static constexpr int kW = 20;
  qv7assets::MapFile map = testing::flat_map(kW, kW, 2);
  World w{map};

  void SetUp() override {
    std::vector<std::uint8_t> grid(kW * kW, 0);
    for (int y = 8; y <= 10; ++y)
      for (int x = 5; x <= 12; ++x) {
        grid[idx(x, y)] = x <= 9 ? 1 : 2;
        if (x <= 9) w.passable_[idx(x, y)] = 0;  // water under the deck
      }
    w.set_high_bridges(grid);
    w.level_grid_.assign(kW * kW, 2);
    w.depth_rules_.armed = true;
  }
  static std::size_t idx(int x, int y) { return static_cast<std::size_t>(y * kW + x); }
  int unit(int x, int y, int domain = 0) { return testing::add_domain_unit(w, x, y, domain); }
  bool dying(int i) const { return w.units_[static_cast<std::size_t>(i)].death_clock >= 0; }
};

TEST_F(HighBridge, DeckOverUnusableGroundIsPassable) {
  EXPECT_EQ(w.passable_[idx(6, 9)], 1);
  EXPECT_EQ(w.bridge_version_, 1u);
  EXPECT_TRUE(w.high_bridge_cell(6, 9));
  EXPECT_FALSE(w.high_bridge_cell(6, 7));
  EXPECT_FALSE(w.high_bridge_cell(-1, 9));
  EXPECT_FALSE(w.high_bridge_destroyed(6, 9));
}

// A grid of the wrong size (a damaged saved game) answers like no deck instead of reading past it.
TEST_F(HighBridge, ShortGridReadsAsNoDeck) {
  w.hbridge_.resize(5);
  EXPECT_FALSE(w.high_bridge_cell(6, 9));
  EXPECT_FALSE(w.high_bridge_destroyed(6, 9));
  EXPECT_EQ(w.deck_z(6, 9), 208);
  EXPECT_EQ(w.break_high_bridge(6, 9), 0);
  EXPECT_EQ(w.bridge_explosion(6, 9, 2000, true, 624), 0);
  ASSERT_NE(w.deck_grid(0), nullptr);
  EXPECT_EQ((*w.deck_grid(0))[idx(6, 9)], 0);
}

TEST_F(HighBridge, DeckHeightFollowsTheDeck) {
  EXPECT_EQ(w.deck_z(6, 9), 624);
  EXPECT_EQ(w.deck_z(6, 7), 208);
  w.break_high_bridge(6, 9);
  EXPECT_EQ(w.deck_z(6, 9), 208);
  EXPECT_TRUE(w.high_bridge_destroyed(6, 9));
}

TEST_F(HighBridge, DeckGridsPerDomainFollowTheBridgeVersion) {
  EXPECT_EQ(w.deck_grid(1), nullptr);
  const std::vector<std::uint8_t>* land = w.deck_grid(0);
  const std::vector<std::uint8_t>* amph = w.deck_grid(2);
  ASSERT_NE(land, nullptr);
  ASSERT_NE(amph, nullptr);
  EXPECT_EQ((*land)[idx(6, 9)], 2);
  EXPECT_EQ((*land)[idx(11, 9)], 1);
  EXPECT_EQ((*land)[idx(4, 9)], 0);
  EXPECT_EQ((*amph)[idx(6, 9)], 1);
  EXPECT_EQ((*amph)[idx(11, 9)], 1);
  EXPECT_EQ(w.deck_ver_, w.bridge_version_);
  w.break_high_bridge(6, 9);
  EXPECT_EQ((*w.deck_grid(0))[idx(6, 9)], 0);
  EXPECT_EQ((*w.deck_grid(2))[idx(11, 9)], 0);
  World bare{map};
  EXPECT_EQ(bare.deck_grid(0), nullptr);
}

TEST_F(HighBridge, SyncDeckLayerReadsTheDeckUnderTheUnit) {
  Unit u;
  u.cell_x = 6, u.cell_y = 9;
  w.sync_deck_layer(u);
  EXPECT_EQ(u.on_deck, 1);  // only the deck can hold it there
  u.cell_x = 11;
  w.sync_deck_layer(u);
  EXPECT_EQ(u.on_deck, 1);  // above usable ground: it keeps its layer
  u.on_deck = 0;
  w.sync_deck_layer(u);
  EXPECT_EQ(u.on_deck, 0);
  u.on_deck = 1;
  u.cell_x = 3;
  w.sync_deck_layer(u);
  EXPECT_EQ(u.on_deck, 0);
  u.on_deck = 1;
  u.move_class = 1;  // boats have no deck
  u.cell_x = 6;
  w.sync_deck_layer(u);
  EXPECT_EQ(u.on_deck, 0);
  w.level_grid_.clear();  // without levels nothing is layered
  u.on_deck = 1;
  w.sync_deck_layer(u);
  EXPECT_EQ(u.on_deck, 1);
}

TEST_F(HighBridge, BreakingClearsDeckOnlyCellsAndKillsWhatStandsOnIt) {
  const int tank = unit(6, 9);  // on the deck over water
  const int below = unit(11, 9);  // under the deck on usable ground
  const int aloft = unit(7, 9);
  w.units_[static_cast<std::size_t>(aloft)].flier = true;
  w.units_[static_cast<std::size_t>(aloft)].altitude = 500;
  const int beside = unit(4, 9);
  const std::uint32_t v = w.bridge_version_;
  EXPECT_EQ(w.break_high_bridge(4, 9), 24);  // found from the neighbour, flooded whole
  EXPECT_EQ(w.bridge_version_, v + 1);
  EXPECT_EQ(w.passable_[idx(6, 9)], 0);
  EXPECT_EQ(w.passable_[idx(11, 9)], 1);
  EXPECT_TRUE(dying(tank));
  EXPECT_TRUE(dying(below));
  EXPECT_FALSE(dying(aloft));
  EXPECT_FALSE(dying(beside));
  EXPECT_EQ(w.break_high_bridge(6, 9), 0);
  EXPECT_EQ(w.break_high_bridge(2, 2), 0);
  EXPECT_EQ(w.bridge_cells_destroyed(), 24);
}

struct RollCase {
  int damage;
  int z_above_ground;
  bool breaks;
};

TEST_F(HighBridge, ExplosionsBreakTheDeckOnlyAtDeckHeightAndByTheRoll) {
  const RollCase cases[] = {
      {2000, 416, true},  {1, 416, false},   {2000, 208, false},
      {2000, 209, true},  {2000, 520, true}, {2000, 521, false},
  };
  for (const RollCase& c : cases) {
    SCOPED_TRACE(c.damage * 10000 + c.z_above_ground);
    World fresh = w;
    const std::uint32_t rng = fresh.bridge_rng_;
    const int n = fresh.bridge_explosion(6, 9, c.damage, true, 208 + c.z_above_ground);
    EXPECT_EQ(n > 0, c.breaks);
    // A roll is drawn only within the deck's height band.
    EXPECT_EQ(fresh.bridge_rng_ != rng, c.z_above_ground > 208 && c.z_above_ground <= 520);
  }
}

TEST_F(HighBridge, ExplosionsNeedTheRulesAndABridgeWeapon) {
  World fresh = w;
  EXPECT_EQ(fresh.bridge_explosion(6, 9, 2000, false, 624), 0);
  fresh.depth_rules_.destroyable_bridges = false;
  EXPECT_EQ(fresh.bridge_explosion(6, 9, 2000, true, 624), 0);
  fresh.depth_rules_.destroyable_bridges = true;
  fresh.depth_rules_.armed = false;
  EXPECT_EQ(fresh.bridge_explosion(6, 9, 2000, true, 624), 0);
  EXPECT_EQ(fresh.bridge_rng_, w.bridge_rng_);
  fresh.depth_rules_.armed = true;
  EXPECT_GT(fresh.bridge_explosion(6, 9, 2000, true, 624), 0);
}

TEST_F(HighBridge, TheRollIsTheBridgeStreamsDrawAgainstTheStrength) {
  // The same seed gives the same outcome; strength 1 makes every hit of damage 2 break.
  w.depth_rules_.bridge_strength = 1;
  World a = w, b = w;
  EXPECT_EQ(a.bridge_explosion(6, 9, 2, true, 624), b.bridge_explosion(6, 9, 2, true, 624));
  EXPECT_EQ(a.bridge_rng_, b.bridge_rng_);
  EXPECT_EQ(a.bridge_cells_destroyed(), 24);
  ProjRng r{w.bridge_rng_};
  r.random(1, 1500);
  w.depth_rules_.bridge_strength = 1500;
  EXPECT_EQ(w.bridge_explosion(6, 9, 1, true, 624), 0);
  EXPECT_EQ(w.bridge_rng_, r.state);
}

TEST_F(HighBridge, ForcedBreakNeedsNoRollAndNoRules) {
  w.depth_rules_.armed = false;
  const std::uint32_t rng = w.bridge_rng_;
  EXPECT_EQ(w.force_bridge_break(10, 8), 24);
  EXPECT_EQ(w.bridge_rng_, rng);
}

TEST_F(HighBridge, HutReachesDecksFourCellsBeyondItsFoundation) {
  w.break_high_bridge(6, 9);
  const int near = w.add_building(0, 16, 14, 1, 1, 0, 100, 0, 0, true, 0, false);  // 4 beyond (12, 10)
  const int far = w.add_building(0, 17, 15, 1, 1, 0, 100, 0, 0, true, 0, false);
  EXPECT_TRUE(w.bridge_needs_repair_near(near));
  EXPECT_FALSE(w.bridge_needs_repair_near(far));
  EXPECT_EQ(w.repair_high_bridge_near(far), 0);
  const std::uint32_t v = w.bridge_version_;
  EXPECT_EQ(w.repair_bridge_near(near), 24);  // no low bridges: the high bridge is mended
  EXPECT_EQ(w.bridge_version_, v + 1);
  EXPECT_EQ(w.passable_[idx(6, 9)], 1);
  EXPECT_EQ(w.bridge_cells_destroyed(), 0);
  EXPECT_FALSE(w.bridge_needs_repair_near(near));
  EXPECT_EQ(w.repair_high_bridge_near(near), 0);
  EXPECT_EQ(w.bridge_version_, v + 1);
}

// Area rolls round to the nearest cell, halves away from zero; a roll below the map is lost.
TEST(BridgeAreaRoll, RoundsToTheNearestCell) {
  const qv7assets::MapFile map = testing::flat_map(16, 16);
  World base{map};
  base.depth_rules_.armed = true;
  std::vector<int> ids(16 * 16, -1);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ids[static_cast<std::size_t>(y * 16 + x)] = 74;
  base.set_bridges(ids, std::vector<qv7assets::LandType>(16 * 16, qv7assets::LandType::Water));
  struct Case {
    double x, y;
    int cx, cy;  // -1: nothing
  };
  const Case cases[] = {{10.5, 3.49, 11, 3}, {-0.4, 2, 0, 2}, {-0.6, 2, -1, -1}, {16.6, 2, -1, -1}, {1e300, 2, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    World w = base;
    const int n = w.bridge_area_roll(c.x, c.y, 2000, 1, 0);
    EXPECT_EQ(n > 0, c.cx >= 0);
    if (c.cx >= 0) {
      EXPECT_EQ(w.bridge_overlay_at(c.cx, c.cy), 80);
    }
    EXPECT_EQ(w.bridge_area_roll(c.x, c.y, 2000, 0, 0), 0);  // flag bit 0 clear: no bridge weapon
  }
  World none{map};
  EXPECT_EQ(none.bridge_area_roll(3, 3, 2000, 1, 0), 0);
}

// Gates: two allied houses, 0 and 1, and an enemy, 2.
class Gates : public ::testing::Test {
 protected:
  qv7assets::MapFile map = testing::flat_map(12, 12);
  World w{map};
  void SetUp() override {
    BuildingTypeDef plain, gate;
    gate.gate = true;
    w.lookup_types_ = {plain, gate};
    w.set_house(0, HouseRec{0, 0, "", 0, true, false});
    w.set_house(1, HouseRec{0, 1, "", 0, true, false});
    w.set_house(2, HouseRec{1, 2, "", 2, true, false});
  }
};

TEST_F(Gates, AlliedGatesListedOnceSortedAndOnTheMap) {
  w.add_building(1, 3, 2, 2, 1, 1, 100, 0, 0, true, 0, false);  // cells (3,2), (4,2)
  w.add_building(1, 4, 2, 1, 2, 0, 100, 0, 0, true, 0, false);  // shares (4,2); (4,3)
  w.add_building(1, 1, 1, 1, 1, 2, 100, 0, 0, true, 0, false);  // the enemy's
  w.add_building(0, 6, 6, 1, 1, 0, 100, 0, 0, true, 0, false);  // not a gate
  const int gone = w.add_building(1, 8, 8, 1, 1, 0, 100, 0, 0, true, 0, false);
  w.buildings_[static_cast<std::size_t>(gone)].state = kBuildingDestroyed;
  w.add_building(1, 11, 0, 2, 1, 0, 100, 0, 0, true, 0, false);  // half off the map
  std::vector<int> cells = {99};
  w.open_gates_for(0, cells);
  EXPECT_EQ(cells, (std::vector<int>{11, 2 * 12 + 3, 2 * 12 + 4, 3 * 12 + 4}));
  w.open_gates_for(2, cells);
  EXPECT_EQ(cells, (std::vector<int>{1 * 12 + 1}));
}

TEST_F(Gates, TerrainForGivesGatesToLandUnitsOnlyAndLayersWhenLevelsCoverTheMap) {
  w.add_building(1, 3, 2, 1, 1, 0, 100, 0, 0, true, 0, false);
  Unit tank;
  tank.house = 1;
  Unit boat = tank;
  boat.move_class = 1;
  PathTerrain t;
  std::vector<int> gates;
  // No level grid: the gates alone, or nothing.
  ASSERT_EQ(w.terrain_for(tank, t, gates), &t);
  EXPECT_EQ(t.open_gates, &gates);
  EXPECT_EQ(gates, (std::vector<int>{2 * 12 + 3}));
  EXPECT_EQ(t.levels, nullptr);
  EXPECT_EQ(w.terrain_for(boat, t, gates), nullptr);
  EXPECT_TRUE(gates.empty());
  Unit stranger = tank;
  stranger.house = 2;
  EXPECT_EQ(w.terrain_for(stranger, t, gates), nullptr);
  // With levels (and ramps of the map's size) the terrain is layered.
  w.level_grid_.assign(144, 0);
  w.ramp_.assign(144, 0);
  ASSERT_EQ(w.terrain_for(boat, t, gates), &t);
  EXPECT_EQ(t.open_gates, nullptr);
  EXPECT_EQ(t.levels, &w.level_grid_);
  EXPECT_EQ(t.ramps, &w.ramp_);
  EXPECT_EQ(t.decks, nullptr);
  w.ramp_.assign(10, 0);
  std::vector<std::uint8_t> decks(144, 0);
  decks[5] = 2;
  w.set_high_bridges(decks);
  tank.on_deck = 1;
  ASSERT_EQ(w.terrain_for(tank, t, gates), &t);
  EXPECT_EQ(t.ramps, nullptr);
  EXPECT_EQ(t.decks, &w.deck_land_);
  EXPECT_EQ(t.on_deck, 1u);
  EXPECT_EQ(t.bridge_version, w.bridge_version_);
  EXPECT_EQ(t.open_gates, &gates);
  boat.on_deck = 1;
  ASSERT_EQ(w.terrain_for(boat, t, gates), &t);
  EXPECT_EQ(t.on_deck, 0u);  // no deck grid for boats
}

}  // namespace
}  // namespace qv7engine
