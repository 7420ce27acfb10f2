// The game folder's gorge map in a World: its land, levels, ramps and both bridges set up as a
// match does, and land, amphibious and water routes across the gorge found by the layered path
// search as the bridges break and the hut mends them.

#include "tests/gamedata/gorge_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "assets/ini.h"
#include "assets/land_type.h"
#include "assets/map.h"
#include "assets/mix.h"
#include "assets/theater.h"
#include "assets/tmp.h"
#include "engine/scenario/scenario_basic.h"
#include "engine/world/bridges.h"
#include "engine/world/ore_field.h"
#include "engine/world/pathfind.h"
#include "engine/world/world.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/gorge_map.h"
#include "tests/gamedata/roster.h"

namespace gorge_world_test {

using namespace qv7gamedata;
using qv7assets::LandType;
using qv7engine::Cellxy;
using qv7engine::PathTerrain;
using qv7engine::World;

class GorgeWorld : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    assets_ = new GorgeAssets(load_gorge_assets());
    map_ = assets_->map.get();
    theater_ = assets_->theater.get();
  }
  static void TearDownTestSuite() { delete assets_; }

  void SetUp() override {
    world_ = std::make_unique<World>(*map_);
    set_up_gorge_world(*world_, *map_, *theater_);
  }

  // A route for a unit of the domain from `from` to `to`, on the grid its domain uses, with
  // every step checked against the layers.
  std::vector<Cellxy> route(int domain, Cellxy from, Cellxy to) {
    World& w = *world_;
    qv7engine::Unit& u = w.add_unit(from.x, from.y, "U", 0);
    u.move_class = domain;
    w.sync_deck_layer(u);
    const std::vector<uint8_t> grid = domain == 1 ? w.water_passable_ : domain == 2 ? w.amphib_grid() : w.passable_;
    PathTerrain t;
    std::vector<int> gates;
    const PathTerrain* terrain = w.terrain_for(u, t, gates);
    std::vector<Cellxy> path = qv7engine::find_path_t(grid, w.grid_w_, w.grid_h_, from, to, nullptr, terrain);
    int layer = u.on_deck;
    for (size_t k = 1; k < path.size() && terrain; ++k) {
      layer = qv7engine::path_step_layer(*terrain, w.grid_w_, path[k - 1].x, path[k - 1].y, layer, path[k].x, path[k].y);
      EXPECT_GE(layer, 0) << "step " << k << " to " << path[k].x << "," << path[k].y;
    }
    return path;
  }
  static bool passes(const std::vector<Cellxy>& path, bool (*where)(Cellxy)) {
    return std::any_of(path.begin(), path.end(), where);
  }
  static bool high_bridge_row(int y) {
    return y >= kGorgeHighBridgeFirstRow && y < kGorgeHighBridgeFirstRow + kGorgeHighBridgeRows;
  }
  // Over the river on the high bridge's rows: on its deck, or under it on the water.
  static bool on_high_bridge(Cellxy c) {
    return c.x >= kGorgeWaterFirst && c.x <= kGorgeWaterLast && high_bridge_row(c.y);
  }
  static bool on_low_bridge(Cellxy c) {
    return c.x >= kGorgeWaterFirst && c.x <= kGorgeWaterLast && c.y >= kGorgeLowBridgeFirstRow &&
           c.y < kGorgeLowBridgeFirstRow + 3;
  }
  static bool on_water(Cellxy c) {
    return c.x >= kGorgeWaterFirst && c.x <= kGorgeWaterLast && !on_low_bridge(c) && !high_bridge_row(c.y);
  }

  static constexpr Cellxy kWest{28, 37};
  static constexpr Cellxy kEast{52, 37};

  static GorgeAssets* assets_;
  static qv7assets::MapFile* map_;
  static qv7engine::Theater* theater_;
  std::unique_ptr<World> world_;
};
GorgeAssets* GorgeWorld::assets_ = nullptr;
qv7assets::MapFile* GorgeWorld::map_ = nullptr;
qv7engine::Theater* GorgeWorld::theater_ = nullptr;

TEST_F(GorgeWorld, BridgesComeFromTheMap) {
  World& w = *world_;
  EXPECT_EQ(w.bridge_overlay_at(kGorgeWaterFirst, kGorgeLowBridgeFirstRow), kLowBridgeFirst + (kGorgeWaterFirst + kGorgeLowBridgeFirstRow) % 6);
  // Over the water and the cliffs the deck is the only way; over the floor, a second layer.
  const std::vector<uint8_t>* decks = w.deck_grid(0);
  ASSERT_NE(decks, nullptr);
  auto at = [&](int x, int y) { return (*decks)[size_t(y * w.grid_w_ + x)]; };
  const int row = kGorgeHighBridgeFirstRow + 1;
  EXPECT_EQ(at(kGorgeWaterFirst, row), 2);
  EXPECT_EQ(at(kGorgeWestTop + 1, row), 2);
  EXPECT_EQ(at(kGorgeWestFloor, row), 1);
  EXPECT_EQ(at(kGorgeWestBeach, row), 1);
  EXPECT_EQ(at(kGorgeWestTop, row), 0);
  EXPECT_EQ(w.deck_z(kGorgeWaterFirst, row), kGorgeUplandLevel * 104);
}

TEST_F(GorgeWorld, TankCrossesOnTheHighDeckThenByStairsAndLowBridgeThenNotAtAll) {
  std::vector<Cellxy> path = route(0, kWest, kEast);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.back(), kEast);
  EXPECT_TRUE(passes(path, on_high_bridge));
  EXPECT_FALSE(passes(path, on_water));

  World& w = *world_;
  EXPECT_EQ(w.force_bridge_break(kGorgeWaterFirst + 1, kGorgeHighBridgeFirstRow + 1), (kGorgeEastTop - kGorgeWestTop - 1) * 3);
  path = route(0, kWest, kEast);
  ASSERT_FALSE(path.empty());
  EXPECT_FALSE(passes(path, on_high_bridge));
  EXPECT_TRUE(passes(path, on_low_bridge));
  EXPECT_TRUE(passes(path, [](Cellxy c) { return c.y >= kGorgeStairFirstRow && c.y < kGorgeStairFirstRow + kGorgeStairRows && c.x == kGorgeWestTop + 2; }));

  // Two hits on one column of the low bridge open the river under it.
  const int x = kGorgeWaterFirst + 1, y = kGorgeLowBridgeFirstRow + 1;
  w.force_bridge_break(x, y);
  w.force_bridge_break(x, y);
  EXPECT_TRUE(qv7engine::low_bridge_destroyed(w.bridge_overlay_at(x, y)));
  EXPECT_TRUE(route(0, kWest, kEast).empty());
  // Amphibious units swim over; a hovering raft is of the same domain.
  path = route(2, kWest, kEast);
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(passes(path, on_water));
}

TEST_F(GorgeWorld, BoatsPassUnderTheHighBridgeButNotTheStandingLowBridge) {
  const Cellxy north{kGorgeWaterFirst + 1, kGorgeLowBridgeFirstRow + 6};
  const Cellxy south{kGorgeWaterFirst + 1, 60};
  std::vector<Cellxy> path = route(1, north, south);
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(passes(path, on_high_bridge));
  EXPECT_TRUE(route(1, north, {kGorgeWaterFirst + 1, kGorgeLowBridgeFirstRow - 4}).empty());
}

TEST_F(GorgeWorld, HutMendsTheBrokenHighBridge) {
  World& w = *world_;
  w.force_bridge_break(kGorgeWaterFirst, kGorgeHighBridgeFirstRow);
  const int hut = w.add_building(0, kGorgeHutX, kGorgeHutY, 1, 1, 0, 500, 0, 0, true, 0, false);
  EXPECT_TRUE(w.bridge_needs_repair_near(hut));
  EXPECT_EQ(w.repair_bridge_near(hut), (kGorgeEastTop - kGorgeWestTop - 1) * kGorgeHighBridgeRows);
  EXPECT_FALSE(w.bridge_needs_repair_near(hut));
  EXPECT_TRUE(passes(route(0, kWest, kEast), on_high_bridge));
}

}  // namespace gorge_world_test

namespace gorge_field_test {

using namespace qv7gamedata;

// The skirmish map: the gorge's ground and overlays, an ore field on each upland, and a usable
// area that holds both starts, both bridges, the structures and the ore.
TEST(GorgeFieldMap, IsTheGorgeWithOreAndAUsableAreaAroundEveryFeature) {
  const std::string text = gorge_field_map();
  const qv7assets::MapFile field = qv7assets::MapFile::parse(text);
  const qv7assets::MapFile gorge = qv7assets::MapFile::parse(gorge_map());
  ASSERT_EQ(field.cells.size(), gorge.cells.size());
  for (std::size_t i = 0; i < field.cells.size(); ++i) {
    EXPECT_EQ(field.cells[i].tile, gorge.cells[i].tile) << i;
    EXPECT_EQ(field.cells[i].level, gorge.cells[i].level) << i;
  }
  const qv7engine::MapLocalSize area = qv7engine::parse_map_local_size(qv7assets::Ini::parse(text));
  ASSERT_TRUE(area.has_local);
  EXPECT_EQ(area.width, kGorgeMapSize);
  EXPECT_EQ(area.local_x, 2);
  EXPECT_EQ(area.local_width, 36);
  const auto level_at = [&](int x, int y) {
    for (const qv7assets::MapCell& c : field.cells)
      if (c.x == x && c.y == y) return int(c.level);
    return -1;
  };
  const auto usable = [&](int x, int y) {
    return qv7engine::within_usable_area(area, x, y, level_at(x, y));
  };
  for (const auto& s : kGorgeStarts) EXPECT_TRUE(usable(s[0], s[1])) << s[0] << "," << s[1];
  for (const auto& [x, y] : kGorgeFieldOre) {
    EXPECT_TRUE(usable(x, y)) << x << "," << y;
    EXPECT_NE(qv7engine::overlay_ore_kind(field.overlay_at(x, y)), 0) << x << "," << y;
    EXPECT_EQ(gorge.overlay_at(x, y), -1) << x << "," << y;
  }
  for (int y = kGorgeHighBridgeFirstRow; y < kGorgeHighBridgeFirstRow + kGorgeHighBridgeRows; ++y)
    for (int x = kGorgeWestTop + 1; x < kGorgeEastTop; ++x) {
      EXPECT_EQ(field.overlay_at(x, y), kGorgeHighBridgeOverlay) << x << "," << y;
      EXPECT_TRUE(usable(x, y)) << x << "," << y;
    }
  EXPECT_TRUE(usable(kGorgeHutX, kGorgeHutY));
  EXPECT_TRUE(usable(kGorgeBunkerX, kGorgeBunkerY));
  EXPECT_TRUE(usable(kGorgeGateX, kGorgeRidgeRow));
  // The edge of the map lies outside it.
  EXPECT_FALSE(usable(kGorgeMapSize / 2, kGorgeMapSize / 2 + 2));
}

}  // namespace gorge_field_test
