#include <gtest/gtest.h>

#include <vector>

#include "assets/land_type.h"
#include "assets/map.h"
#include "engine/world/world.h"
#include "engine/world/world_map.h"
#include "tests/engine/world_fixture.h"

namespace qv7engine {
namespace {

using qv7assets::LandType;
using testing::flat_map;

// A 4 by 1 strip: Clear, Water, Beach, Rock.
std::vector<LandType> strip_types() {
  return {LandType::Clear, LandType::Water, LandType::Beach, LandType::Rock};
}

TEST(WorldTerrain, LandTypesSplitTheGrids) {
  const auto map = flat_map(4, 1);
  World w(map);
  w.set_land_terrain(strip_types());
  EXPECT_EQ(w.passable_, (std::vector<std::uint8_t>{1, 0, 0, 0}));
  EXPECT_EQ(w.water_passable_, (std::vector<std::uint8_t>{0, 1, 0, 0}));
  EXPECT_EQ(w.beach_, (std::vector<std::uint8_t>{0, 0, 1, 0}));
  EXPECT_EQ(w.amphib_grid(), (std::vector<std::uint8_t>{1, 1, 1, 0}));
  EXPECT_TRUE(w.walkable(0, 0));
  EXPECT_FALSE(w.walkable(1, 0));
  EXPECT_FALSE(w.walkable(-1, 0));
  EXPECT_FALSE(w.walkable(4, 0));
}

TEST(WorldTerrain, MissingCellsStayClosedToEveryoneButAircraft) {
  // The cell (1,0) is not in the cell list: its Water and Beach types open nothing.
  qv7assets::MapFile map;
  map.cells = {{0, 0, 0u, 0, 0}, {2, 0, 0u, 0, 0}};
  map.build_index();
  World w(map);
  w.set_land_terrain({LandType::Clear, LandType::Water, LandType::Beach});
  EXPECT_EQ(w.water_passable_[1], 0);
  EXPECT_EQ(w.beach_[1], 0);
  EXPECT_EQ(w.amphib_grid()[1], 0);
  Unit& plane = w.add_unit(0, 0, "plane", 0);
  plane.flier = true;
  EXPECT_TRUE(w.unit_can_enter_cell(0, 1, 0));
}

TEST(WorldTerrain, BuildingOnWaterClosesTheWaterGridOnly) {
  const auto map = flat_map(4, 1);
  World w(map);
  w.set_water_terrain({LandType::Water, LandType::Water, LandType::Water, LandType::Clear});
  const auto land = w.passable_;
  w.block_water_footprint(1, 0, 2, 1);
  EXPECT_EQ(w.water_passable_, (std::vector<std::uint8_t>{1, 0, 0, 0}));
  EXPECT_EQ(w.passable_, land);
  World dry(map);
  dry.block_water_footprint(0, 0, 2, 1);  // no water grid: nothing to do
  EXPECT_TRUE(dry.water_passable_.empty());
}

TEST(WorldTerrain, GroupCanEnterAsksItsOwnUnits) {
  const auto map = flat_map(4, 1);
  World w(map);
  w.set_land_terrain(strip_types());
  Unit& boat = w.add_unit(1, 0, "boat", 0);
  boat.house = 1;
  boat.move_class = 1;
  boat.naval = true;
  const std::vector<std::int32_t> group = {0};
  EXPECT_TRUE(w.group_can_enter(group, 1, 1, 0));  // the own naval unit: water grid
  EXPECT_FALSE(w.group_can_enter(group, 1, 0, 0));
  EXPECT_FALSE(w.group_can_enter(group, 2, 1, 0));  // another house's: the land grid
  EXPECT_TRUE(w.group_can_enter(group, 2, 0, 0));
  EXPECT_FALSE(w.group_can_enter({}, 2, 9, 0));
}

TEST(WorldTerrain, ArmedSpeedGrids) {
  auto map = flat_map(3, 2);
  map.cells[1].level = 2;
  map.build_index();
  World w(map);
  EXPECT_EQ(w.speed_land_at(0, 0), 0);  // not armed
  LandSpeedRules rules;
  rules.tracked_uphill = 0.5;
  w.arm_land_speed({1, 7, 3}, {0, 0, 6, 0, 0, 0, 9, 9}, rules);
  EXPECT_TRUE(w.land_speed_armed_);
  EXPECT_EQ(w.speed_land_, (std::vector<std::uint8_t>{1, 7, 3, 0, 0, 0}));  // padded
  EXPECT_EQ(w.ramp_, (std::vector<std::uint8_t>{0, 0, 6, 0, 0, 0}));        // cut
  EXPECT_EQ(w.level_grid_, (std::vector<std::uint8_t>{0, 2, 0, 0, 0, 0}));
  EXPECT_EQ(w.land_rules_.tracked_uphill, 0.5);
  EXPECT_EQ(w.speed_land_at(1, 0), 7);
  EXPECT_EQ(w.cell_level(1, 0), 2);
  EXPECT_EQ(w.cell_level(-1, 0), 0);
  EXPECT_EQ(w.cell_level(3, 0), 0);
  EXPECT_EQ(w.speed_land_at(5, 0), 0);
  // Ore drives like ore ground, unless the cell is a steep ramp.
  w.ore_.set(0, 0, kOreOre, 1, 0);
  w.ore_.set(2, 0, kOreOre, 1, 0);
  EXPECT_EQ(w.speed_land_at(0, 0), 5);
  EXPECT_EQ(w.speed_land_at(2, 0), 3);
  // An intact low bridge drives like a road; a destroyed one does not.
  w.bridge_ovl_.assign(6, -1);
  w.bridge_ovl_[4] = 80;
  w.bridge_ovl_[5] = 100;
  w.speed_land_[4] = w.speed_land_[5] = 2;
  EXPECT_EQ(w.speed_land_at(1, 1), 1);
  EXPECT_EQ(w.speed_land_at(2, 1), 2);
  EXPECT_TRUE(w.low_bridge_road(4));
  EXPECT_FALSE(w.low_bridge_road(5));
  EXPECT_FALSE(w.low_bridge_road(-1));
}

TEST(WorldTerrain, UnitSpeed) {
  const auto map = flat_map(2, 1);
  World w(map);
  Unit& u = w.add_unit(0, 0, "tank", 0);
  u.speed_factor = 0.5;
  EXPECT_EQ(w.unit_speed_cps(0), 1.5);  // the default 3 cells a second
  w.units_[0].speed = 6;
  EXPECT_EQ(w.unit_speed_cps(0), 3.0);
  EXPECT_EQ(w.unit_speed_cps(1), 0.0);
  EXPECT_EQ(w.unit_speed_cps(-1), 0.0);
}

TEST(WorldTerrain, MapSizeIsBoundedByTheIndexGrid) {
  // A damaged cell list with a huge coordinate must not size the grids.
  std::vector<qv7assets::MapCell> cells = {{0, 0, 0u, 0, 0},
                                           {3, 1, 0u, 0, 0},
                                           {100000, 7, 0u, 0, 0},
                                           {5, 2000000, 0u, 0, 0},
                                           {-4, 2, 0u, 0, 0}};
  int w = -1, h = -1;
  const auto grid = build_passability(cells, w, h);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 3);
  EXPECT_EQ(grid.size(), 12u);
  EXPECT_EQ(grid[0], 1);
  EXPECT_EQ(grid[1 * 4 + 3], 1);
  EXPECT_EQ(grid[2 * 4 + 0], 0);  // negative x is not a cell
  std::vector<qv7assets::MapCell> edge = {{511, 511, 0u, 0, 0}, {512, 0, 0u, 0, 0}};
  build_passability(edge, w, h);
  EXPECT_EQ(w, 512);
  EXPECT_EQ(h, 512);
  build_passability({}, w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

TEST(WorldWallCrush, GridsAndTheFrameStep) {
  const auto map = flat_map(5, 1);
  World w(map);
  w.crush_wall_ = {0, 0, 1, 1, 2};
  w.passable_ = {1, 1, 0, 0, 1};
  w.wall_leak_ = {0, 0, 1, 1, 0};
  EXPECT_EQ(w.crush_grid(), (std::vector<std::uint8_t>{1, 1, 1, 1, 1}));
  ASSERT_NE(w.crush_leak(), nullptr);
  EXPECT_EQ(*w.crush_leak(), (std::vector<std::uint8_t>{0, 0, 0, 0, 0}));

  Unit& tank = w.add_unit(1, 0, "tank", 0);
  tank.crusher = true;
  tank.vehicle = true;
  tank.path = {{1, 0}, {2, 0}, {3, 0}};
  tank.path_step = 0;
  w.step_wall_crush();
  // The wall next in line is opened; the one two cells ahead is left standing.
  EXPECT_EQ(w.crush_wall_, (std::vector<std::uint8_t>{0, 0, 2, 1, 2}));
  EXPECT_EQ(w.passable_, (std::vector<std::uint8_t>{1, 1, 1, 0, 1}));
  EXPECT_EQ(w.wall_leak_, (std::vector<std::uint8_t>{0, 0, 0, 1, 0}));

  // Not a crusher, or a crusher whose next cell is not adjacent: nothing happens.
  w.units_[0].path = {{3, 0}};
  w.step_wall_crush();
  EXPECT_EQ(w.crush_wall_[3], 1);
  w.wall_leak_.clear();
  EXPECT_EQ(w.crush_leak(), nullptr);
}

}  // namespace
}  // namespace qv7engine
