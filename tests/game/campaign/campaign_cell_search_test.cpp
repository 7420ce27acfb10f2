/*
 * Runs the campaign's three cell searches on a small hand-built World: the nearest enemy of a
 * kind, free water near a cell, and land or water near a far-off cell. The runtime gets only a
 * World pointer, so no mission has to be loaded. The cell searches return whether they found
 * anything and hand the cell back through x and y. The enemy search returns an index, with
 * is_building telling which list it points into.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/world.h"
#include "game/campaign/campaign_runtime.h"
#include "tests/engine/world_fixture.h"

namespace campaign_cell_search_test {

using qv7engine::CampaignRuntime;
using qv7engine::World;

// A 10 by 10 map; `rows` marks water with '~' and land with '.', row by row.
class CampaignCellSearch : public ::testing::Test {
 protected:
  void SetUp() override { runtime_.world_ = &world_; }

  // Clears both grids, then sets exactly one of them for each cell given, so a cell is land or
  // water but not both. Rows must be 10 wide to match the index y * 10 + x.
  void terrain(const std::vector<std::string>& rows) {
    world_.passable_.assign(100, 0);
    world_.water_passable_.assign(100, 0);
    for (std::size_t y = 0; y < rows.size(); ++y)
      for (std::size_t x = 0; x < rows[y].size(); ++x)
        (rows[y][x] == '~' ? world_.water_passable_ : world_.passable_)[y * 10 + x] = 1;
  }

  int unit_at(int x, int y, int owner, bool vehicle = true) {
    const int k = qv7engine::testing::add_test_tank(world_, x, y, owner);
    world_.units_[static_cast<std::size_t>(k)].vehicle = vehicle;
    return k;
  }

  int building_at(int x, int y, int owner) {
    qv7engine::Building b;
    b.cell_x = x;
    b.cell_y = y;
    b.house = owner;
    b.strength = b.max_strength = 100;
    world_.buildings_.push_back(b);
    return static_cast<int>(world_.buildings_.size()) - 1;
  }

  // Declared ahead of world_, which is constructed from it; members are initialised in the order
  // of declaration.
  qv7assets::MapFile map_ = qv7engine::testing::flat_map(10, 10);
  World world_{map_};
  CampaignRuntime runtime_;
};

TEST_F(CampaignCellSearch, AUnitBeatsABuildingAtTheSameDistanceAndTheEarlierUnitWins) {
  building_at(5, 3, 1);
  const int first = unit_at(3, 5, 1);
  unit_at(7, 5, 1);
  // Starts out true so that the call has to write it. Units and buildings are indexed separately,
  // so the number alone would not show which was found. All three candidates lie two cells from
  // (5, 5).
  bool is_building = true;
  EXPECT_EQ(runtime_.nearest_enemy(0, 5, 5, 1, is_building), first);
  EXPECT_FALSE(is_building);
}

TEST_F(CampaignCellSearch, KindsFilterInfantryVehiclesAndBuildings) {
  const int infantry = unit_at(5, 6, 1, false);
  const int tank = unit_at(5, 9, 1, true);
  // Stands on the search centre itself, so it would win every unit search if the asking house's
  // own units were not left out.
  const int own = unit_at(5, 5, 0, true);
  const int base = building_at(0, 0, 1);
  (void)own;
  bool is_building = false;
  EXPECT_EQ(runtime_.nearest_enemy(0, 5, 5, 1, is_building), infantry);
  EXPECT_EQ(runtime_.nearest_enemy(0, 5, 5, 4, is_building), infantry);
  // Kind 5 passes over the infantry one cell away and takes the tank four cells away.
  EXPECT_EQ(runtime_.nearest_enemy(0, 5, 5, 5, is_building), tank);
  EXPECT_FALSE(is_building);
  EXPECT_EQ(runtime_.nearest_enemy(0, 5, 5, 2, is_building), base);
  EXPECT_TRUE(is_building);
  world_.buildings_[static_cast<std::size_t>(base)].alive = false;
  EXPECT_EQ(runtime_.nearest_enemy(0, 5, 5, 2, is_building), -1);
  // A death clock of 0 already counts as dying, though the alive flag is untouched, so kind 1
  // moves on to the tank.
  world_.units_[static_cast<std::size_t>(infantry)].death_clock = 0;
  EXPECT_EQ(runtime_.nearest_enemy(0, 5, 5, 1, is_building), tank);
}

TEST_F(CampaignCellSearch, FreeWaterIsFoundRingByRingFromTheTopLeft) {
  int x = -1, y = -1;
  EXPECT_FALSE(runtime_.free_water_near(5, 5, x, y, 12));  // no water grid
  terrain({"~~~.......", "~~~.......", "~~~.......", "..........", "..........", "..........", "..........",
           "..........", "..........", "......~~~~"});
  EXPECT_TRUE(runtime_.free_water_near(0, 0, x, y, 12));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  unit_at(0, 0, 1);
  EXPECT_TRUE(runtime_.free_water_near(0, 0, x, y, 12));
  EXPECT_EQ(x, 1);  // the ring of radius 1, its top row being off the map
  EXPECT_EQ(y, 0);
  // Radius 2 around (8, 7) reaches row 9, where the water runs from x = 6 to 9; the leftmost cell
  // is met first.
  EXPECT_TRUE(runtime_.free_water_near(8, 7, x, y, 2));
  EXPECT_EQ(x, 6);
  EXPECT_EQ(y, 9);
  EXPECT_FALSE(runtime_.free_water_near(5, 5, x, y, 1));
}

TEST_F(CampaignCellSearch, FarCellsPreferTheHintsIslandAndClampTheCentre) {
  // An island on the left, the mainland on the right, water between.
  terrain({"...~~.....", "...~~.....", "...~~.....", "...~~.....", "...~~.....", "...~~.....", "...~~.....",
           "...~~.....", "...~~.....", "...~~....."});
  int x = -1, y = -1;
  // From (4, 0) the cell (5, 0) is one step away and (2, 0) two, so it is the hint at (0, 9), on
  // the left island, that decides.
  EXPECT_TRUE(runtime_.far_cell(4, 0, false, 0, 9, x, y));
  EXPECT_EQ(x, 2);  // the island's nearest cell, though (5, 0) across the water is as near
  EXPECT_EQ(y, 0);
  EXPECT_TRUE(runtime_.far_cell(4, 0, false, 3, 0, x, y));  // a hint in the water
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 0);
  // The centre is clamped to (9, 0), which is land and so is itself the answer.
  EXPECT_TRUE(runtime_.far_cell(40, -7, false, -1, -1, x, y));  // beyond the edge
  EXPECT_EQ(x, 9);
  EXPECT_EQ(y, 0);
  // With the third argument true the search wants water, first met at x = 3.
  EXPECT_TRUE(runtime_.far_cell(0, 0, true, -1, -1, x, y));
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 0);
}

}  // namespace campaign_cell_search_test
