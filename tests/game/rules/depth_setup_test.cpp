/*
 * Covers the steps that prepare a world for a match with bridges, garrisons and disguises. Most
 * tests make a small Assets bundle, edit its tiles, levels and overlays, construct a World from
 * its map, and then call depth_set_terrain, which fills the world's land, bridge and buildable
 * grids. The bundle has to be finished before that call, since the grids are computed from it. The
 * remaining tests pass a rules text to depth_arm_rules or ask depth_world_building about single
 * types.
 */
#include "game/rules/depth_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "assets/ini.h"
#include "assets/mix.h"
#include "engine/world/bridges.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/theater_writer.h"
#include "tests/fixtures/tmp_writer.h"

namespace {

using qv7assets::LandType;
using qv7assets::MixFile;
using qv7engine::Assets;
using qv7engine::OverlayLand;
using qv7engine::World;

// Tiles: 0 clear (its image says so), 1 water and 2 rough (templates missing: the tileset's
// class), 3 a clear ramp of slope type 2.
constexpr unsigned kClear = 0, kWater = 1, kRough = 2, kRamp = 3;

// Each tileset holds one tile, so the tile numbers equal the order of the sets in the list below
// and have to match the constants above. Water and rough have no image in the archive, so their
// land comes from WaterSet=1 and RoughTile=2.
qv7engine::Theater depth_theater() {
  // Makes a template of one cell filled with a single colour; the ramp type in the header is the
  // only thing that varies.
  auto one_cell = [](std::uint8_t ramp) {
    qv7fixtures::TmpSource t;
    qv7fixtures::TmpCellSource cell;
    cell.header.ramp_type = ramp;
    cell.image.assign(60 * 30, 1);
    t.cells.push_back(cell);
    return qv7fixtures::make_tmp(t);
  };
  MixFile iso = MixFile::open_bytes(qv7fixtures::write_mix(
      {{"clear01.tem", one_cell(0)}, {"ramp01.tem", one_cell(2)}}));
  return qv7engine::Theater(
      std::move(iso),
      qv7fixtures::make_theater_ini({{"Clear", "clear", 1, {}},
                                     {"Water", "water", 1, {}},
                                     {"Rough", "rough", 1, {}},
                                     {"Ramp", "ramp", 1, {}}},
                                    {{"WaterSet", 1}, {"RoughTile", 2}}),
      "tem");
}

// A map of w by h clear cells at level 0 in its bundle; the overlay grid only on request.
Assets bundle(int w, int h, bool overlays) {
  // The overlay land table starts empty, and tests that need one fill it in. The buildable table
  // is a copy that a test may change.
  Assets a{.map = {},
           .iso_palette = {},
           .theater = depth_theater(),
           .chain = nullptr,
           .overlay_land = {},
           .buildable = qv7engine::kDefaultBuildable};
  a.map.width = w;
  a.map.height = h;
  // Cells are added row by row, which is what lets a cell be found later at y * width + x.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) a.map.cells.push_back({x, y, kClear, 0, 0});
  if (overlays) {
    // The overlay grid has a fixed side, whatever the size of the map, and is filled with the
    // value for no overlay, since 0 is a real overlay id.
    const int g = qv7assets::MapFile::kGridSize;
    a.map.overlay.assign(static_cast<std::size_t>(g) * g, qv7assets::MapFile::kNoOverlay);
  }
  // Runs once all cells are in place. The tests later change tiles, levels and sub-tiles but not
  // the coordinates or the number of cells.
  a.map.build_index();
  return a;
}

qv7assets::MapCell& cell(Assets& a, int x, int y) {
  return a.map.cells[static_cast<std::size_t>(y * a.map.width + x)];
}

// The row step is the fixed grid side and not the map width, unlike in cell(). The id is stored in
// one byte.
void put_overlay(Assets& a, int x, int y, int id) {
  a.map.overlay[static_cast<std::size_t>(y * qv7assets::MapFile::kGridSize + x)] =
      static_cast<std::uint8_t>(id);
}

std::size_t idx(const World& w, int x, int y) { return static_cast<std::size_t>(y * w.grid_w_ + x); }

// The map has no overlay grid but does have a land table. The bridge grids therefore stay empty,
// not filled with zeros, and code that reads them has to allow for that.
TEST(DepthSetTerrain, AMapWithoutOverlaysGetsOnlyItsLand) {
  Assets a = bundle(6, 4, false);
  for (int y = 0; y < 4; ++y) cell(a, 3, y).tile = kWater;
  a.overlay_land = {{4, false}};
  World w{a.map};
  qv7engine::depth_set_terrain(w, a);
  EXPECT_EQ(w.passable_[idx(w, 3, 1)], 0);
  EXPECT_EQ(w.water_passable_[idx(w, 3, 1)], 1);
  EXPECT_EQ(w.passable_[idx(w, 2, 1)], 1);
  EXPECT_TRUE(w.bridge_ovl_.empty());
  EXPECT_TRUE(w.bridge_tile_land_.empty());
  EXPECT_TRUE(w.hbridge_.empty());
  EXPECT_EQ(w.bridge_version_, 0u);
  // With a land table the buildable grid is made all the same.
  EXPECT_EQ(w.build_static_.size(), 24u);
  EXPECT_EQ(w.build_static_[idx(w, 2, 1)], 1);
  EXPECT_EQ(w.build_static_[idx(w, 3, 1)], 0);
}

// Both cells lie over water. Id 100 is a destroyed piece and leaves the water open to ships, while
// the intact piece 74 turns its cell into road and closes it to them. Both ids are recorded, and a
// cell without a bridge reads as -1.
TEST(DepthSetTerrain, DestroyedLowBridgeKeepsTheWaterAnIntactPieceIsRoad) {
  Assets a = bundle(6, 4, true);
  for (int y = 0; y < 4; ++y) cell(a, 2, y).tile = cell(a, 3, y).tile = kWater;
  put_overlay(a, 2, 1, 100);
  put_overlay(a, 3, 1, 74);
  World w{a.map};
  qv7engine::depth_set_terrain(w, a);
  EXPECT_EQ(w.passable_[idx(w, 2, 1)], 0);
  EXPECT_EQ(w.water_passable_[idx(w, 2, 1)], 1);
  EXPECT_EQ(w.passable_[idx(w, 3, 1)], 1);
  EXPECT_EQ(w.water_passable_[idx(w, 3, 1)], 0);
  EXPECT_EQ(w.bridge_overlay_at(2, 1), 100);
  EXPECT_EQ(w.bridge_overlay_at(3, 1), 74);
  EXPECT_EQ(w.bridge_overlay_at(3, 2), -1);
  // The land beneath is kept for when the piece falls.
  EXPECT_EQ(w.bridge_tile_land_[idx(w, 3, 1)], static_cast<std::uint8_t>(LandType::Water));
  EXPECT_TRUE(w.hbridge_.empty());
}

// Kind 1 is a deck over water, where the cell can be crossed only on the bridge. Kind 2 is a deck
// over land that can be used itself, shown with clear and with rough ground. Kind 0 means no deck.
TEST(DepthSetTerrain, HighBridgeOverWaterIsADeckOnlyCellOverLandADeckAbove) {
  Assets a = bundle(6, 4, true);
  cell(a, 1, 1).tile = kWater;
  put_overlay(a, 1, 1, 24);
  put_overlay(a, 2, 1, 237);
  cell(a, 3, 1).tile = kRough;
  put_overlay(a, 3, 1, 238);
  World w{a.map};
  qv7engine::depth_set_terrain(w, a);
  // Once a high bridge is present, the grid covers the whole map of 6 by 4 cells, not just the
  // bridge.
  ASSERT_EQ(w.hbridge_.size(), 24u);
  EXPECT_EQ(qv7engine::deck_kind(w.hbridge_[idx(w, 1, 1)]), 1);
  EXPECT_EQ(w.passable_[idx(w, 1, 1)], 1);
  EXPECT_EQ(qv7engine::deck_kind(w.hbridge_[idx(w, 2, 1)]), 2);
  EXPECT_EQ(qv7engine::deck_kind(w.hbridge_[idx(w, 3, 1)]), 2);
  EXPECT_EQ(qv7engine::deck_kind(w.hbridge_[idx(w, 4, 1)]), 0);
  EXPECT_TRUE(w.bridge_ovl_.empty());  // no low bridge on the map
}

// A neighbour must stand at least 4 levels higher to turn the cell into rock; 3 is not enough.
// Only certain directions count: x-1, y-1, both mixed diagonals, (1,1) and (2,2). The others leave
// the cell open even at a rise of 9.
TEST(DepthSetTerrain, AnOverlaysLandYieldsToACliffAboveIt) {
  struct Case {
    int dx, dy, rise;
    bool rock;
  };
  const Case cases[] = {
      {-1, 0, 4, true},  {-1, 0, 3, false}, {0, -1, 4, true},  {2, 2, 4, true},
      {1, 1, 4, true},   {1, -1, 4, true},  {-1, 1, 4, true},  {1, 0, 9, false},
      {0, 1, 9, false},  {-1, -1, 9, false}, {2, 1, 9, false},
  };
  for (const Case& c : cases) {
    // Rough ground, which no cliff rule of the tile land turns, under an overlay of clear land.
    Assets a = bundle(7, 7, true);
    // Entry 1 gives land 0, clear, for the overlay placed below; entry 0 only fills the place
    // before it.
    a.overlay_land = {{-1, false}, {0, false}};
    cell(a, 3, 3).tile = kRough;
    // The cell itself stands at level 1, so the rule is tested on the difference: a rise of 4 puts
    // the neighbour at level 5. On a map of 7 by 7 each offset from (3,3) stays inside.
    cell(a, 3, 3).level = 1;
    put_overlay(a, 3, 3, 1);
    cell(a, 3 + c.dx, 3 + c.dy).level = static_cast<std::uint8_t>(1 + c.rise);
    World w{a.map};
    qv7engine::depth_set_terrain(w, a);
    // Rock closes the cell, clear ground leaves it open.
    EXPECT_EQ(w.passable_[idx(w, 3, 3)], c.rock ? 0 : 1)
        << c.dx << "," << c.dy << " rise " << c.rise;
  }
}

// Row 0 puts one case in each column, read from x = 0: bare clear ground, ore, wall, fence, an id
// past the table, a ramp, water and a bridge piece. Only the first two can be built on.
TEST(DepthSetTerrain, OverlayLandAndTheBuildableGrid) {
  Assets a = bundle(8, 2, true);
  // 0: ore (leaves the land, structures may stand on it); 1: a wall; 2: a fence that keeps
  // the land; 3: the table's entry for a low-bridge id, which never imposes its land.
  a.overlay_land.assign(80, OverlayLand{-1, false});
  // The table has 80 entries, enough for the bridge id 74 but not for id 200, which the lookup
  // must treat as not buildable and not read past the end.
  a.overlay_land[0] = {-1, true};
  a.overlay_land[1] = {4, false};
  a.overlay_land[74] = {4, false};
  put_overlay(a, 1, 0, 0);
  put_overlay(a, 2, 0, 1);
  put_overlay(a, 3, 0, 2);
  put_overlay(a, 4, 0, 200);  // past the table
  cell(a, 5, 0).tile = kRamp;
  cell(a, 6, 0).tile = kWater;
  put_overlay(a, 7, 0, 74);
  cell(a, 7, 0).tile = kWater;
  cell(a, 0, 1).tile = kRamp;
  cell(a, 0, 1).sub_tile = 5;  // outside the template: no ramp read
  cell(a, 1, 1).tile = kRough;
  World w{a.map};
  qv7engine::depth_set_terrain(w, a);
  const std::vector<std::uint8_t> row0(w.build_static_.begin(), w.build_static_.begin() + 8);
  EXPECT_EQ(row0, (std::vector<std::uint8_t>{1, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(w.build_static_[idx(w, 0, 1)], 1);
  EXPECT_EQ(w.build_static_[idx(w, 1, 1)], 1);  // rough ground by default
  EXPECT_EQ(w.passable_[idx(w, 2, 0)], 0);      // the wall's land
  // The fence blocks building only: its land of -1 leaves the clear ground beneath passable.
  EXPECT_EQ(w.passable_[idx(w, 3, 0)], 1);
  EXPECT_EQ(w.passable_[idx(w, 7, 0)], 1);  // the bridge piece stays road
  // Rough ground is buildable only through this table, so clearing the entry changes the result on
  // the same map. A second world is used so that nothing from the first pass remains.
  a.buildable[static_cast<std::size_t>(LandType::Rough)] = false;
  World again{a.map};
  qv7engine::depth_set_terrain(again, a);
  EXPECT_EQ(again.build_static_[idx(again, 1, 1)], 0);
}

// A rules view with its document.
struct RulesText {
  // The initialisers run in the order of the members below, so ini has to be declared before
  // rules, which is loaded from it.
  explicit RulesText(const char* text)
      : ini(qv7assets::Ini::parse(text)), rules(qv7assets::Rules::load(ini)) {}
  qv7assets::Ini ini;
  qv7assets::Rules rules;
};

// Even an empty rules text arms the rules, and absent keys give these values. The three disguises
// are in the order of the sides.
TEST(DepthArmRules, DefaultsOfAnEmptyRulesFile) {
  qv7assets::MapFile map;
  World w{map};
  const RulesText r("");
  qv7engine::depth_arm_rules(w, r.rules);
  const qv7engine::DepthRules& d = w.depth_rules_;
  EXPECT_DOUBLE_EQ(d.occupy_damage_multiplier, 1.0);
  EXPECT_DOUBLE_EQ(d.occupy_rof_multiplier, 1.0);
  EXPECT_EQ(d.occupy_weapon_range, 0);
  EXPECT_EQ(d.bridge_strength, 1500);
  EXPECT_TRUE(d.destroyable_bridges);
  EXPECT_TRUE(d.armed);
  EXPECT_EQ(w.side_disguise_, (std::vector<std::string>{"E1", "E2", "INIT"}));
  EXPECT_EQ(w.infantry_blink_disguise_, 20);
}

// Fractions are cut toward zero, so -3.7 becomes -3 and not -4. AlliedDisguise=SPY is followed to
// its Image, GI, while SEER has no section and keeps its own name. The second disguise is not
// given and takes its default, E2.
TEST(DepthArmRules, NumbersTruncateAndDisguisesTakeTheirImage) {
  qv7assets::MapFile map;
  World w{map};
  const RulesText r(
      "[CombatDamage]\nOccupyDamageMultiplier=0.5\nOccupyROFMultiplier=1.75\n"
      "OccupyWeaponRange=2.9\nBridgeStrength=-3.7\n"
      "[General]\nAlliedDisguise=SPY\nThirdDisguise=SEER\nInfantryBlinkDisguiseTime=12.8\n"
      "[SPY]\nImage=GI\n");
  // Four old entries go in: the first three are overwritten by index and the fourth stays, so the
  // list is neither cleared nor shortened.
  w.side_disguise_ = {"a", "b", "c", "d"};
  qv7engine::depth_arm_rules(w, r.rules);
  const qv7engine::DepthRules& d = w.depth_rules_;
  EXPECT_DOUBLE_EQ(d.occupy_damage_multiplier, 0.5);
  EXPECT_DOUBLE_EQ(d.occupy_rof_multiplier, 1.75);
  EXPECT_EQ(d.occupy_weapon_range, 2);
  EXPECT_EQ(d.bridge_strength, -3);
  EXPECT_EQ(w.side_disguise_, (std::vector<std::string>{"GI", "E2", "SEER", "d"}));
  EXPECT_EQ(w.infantry_blink_disguise_, 12);
}

// The two keys are joined by a logical and, with an absent key counting as yes. So a single no is
// enough to keep the bridges standing, and one yes with the other key absent lets them fall.
TEST(DepthArmRules, BridgesFallOnlyWhenBothTheRulesAndTheLobbyAllowIt) {
  struct Case {
    const char* text;
    bool destroyable;
  };
  const Case cases[] = {
      {"[CombatDamage]\nDestroyableBridges=no\n[MultiplayerDialogSettings]\nBridgeDestruction=yes\n",
       false},
      {"[CombatDamage]\nDestroyableBridges=no\n", false},
      {"[MultiplayerDialogSettings]\nBridgeDestruction=no\n", false},
      {"[CombatDamage]\nDestroyableBridges=yes\n", true},
  };
  for (const Case& c : cases) {
    qv7assets::MapFile map;
    World w{map};
    const RulesText r(c.text);
    qv7engine::depth_arm_rules(w, r.rules);
    EXPECT_EQ(w.depth_rules_.destroyable_bridges, c.destroyable) << c.text;
  }
}

// A type qualifies by being occupiable, by being a bridge repair hut, or by having Capturable and
// NeedsEngineer together. SHED and LAB have one half of that pair each and fail. A type without a
// section is refused as well.
TEST(DepthWorldBuilding, OccupiableHutsAndEngineerCaptures) {
  const RulesText r(
      "[HOUSE]\nCanBeOccupied=yes\n[HUT]\nBridgeRepairHut=yes\n[DERRICK]\nCapturable=yes\n"
      "NeedsEngineer=yes\n[SHED]\nCapturable=yes\n[LAB]\nNeedsEngineer=yes\n[TREE]\n"
      "CanBeOccupied=no\n");
  const std::pair<const char*, bool> cases[] = {{"HOUSE", true},  {"HUT", true},  {"DERRICK", true},
                                                {"SHED", false},  {"LAB", false}, {"TREE", false},
                                                {"NOTHING", false}};
  for (const auto& [type, expected] : cases)
    EXPECT_EQ(qv7engine::depth_world_building(r.rules, type), expected) << type;
}

}  // namespace
