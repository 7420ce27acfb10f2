/*
 * Checks the prepared list from which the ground is drawn: one item for each map record, in
 * drawing order, naming a slot that is shared by records with the same tile image and level
 * palette. terrain_list keeps its result and builds anew when an input changes, which shows as a
 * rise in g_terrain_builds. Extra images are made during the build, tile images by prewarm_terrain
 * or the first draw. Level palettes come in through a global pointer, so the vector behind it must
 * live as long as it is set.
 */
#include "render/terrain_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "render/iso_renderer.h"
#include "tests/app/soft_canvas.h"
#include "tests/render/terrain_kit.h"
#include "tests/fixtures/log_capture.h"

namespace terrain_list_test {

using namespace qv7engine;
using namespace qv7test;
using qv7assets::MapFile;
using qv7assets::Palette;

// Red runs opposite to the kit palette's, so the two differ at each index, and two seeds differ in
// blue. A pixel therefore tells which palette coloured it.
Palette other_palette(int seed) {
  Palette p;
  for (int i = 0; i < 256; ++i)
    p[i] = {static_cast<uint8_t>(255 - i), static_cast<uint8_t>((i + seed * 40) & 255),
            static_cast<uint8_t>(seed), 255};
  return p;
}

class TerrainList : public ::testing::Test {
 protected:
  void SetUp() override { reset_terrain_caches(); }
  // Runs before the members are destroyed, so the terrain caches are reset while the texture cache
  // and renderer still exist.
  void TearDown() override { reset_terrain_caches(); }

  // Must stay declared before cache, which is built from its renderer.
  SoftCanvas canvas{320, 240};
  TextureCache cache{canvas.renderer()};
  Palette pal = kit_palette();
  Theater theater = kit_theater();
};

TEST(TerrainPalettes, HashOfWholeColours) {
  Palette zero;
  Palette ramp;
  for (int i = 0; i < 256; ++i)
    ramp[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(2 * i), static_cast<uint8_t>(3 * i), 0};
  // The expected numbers are fixed because the sum made from these hashes becomes part of texture
  // keys.
  EXPECT_EQ(terrain_palette_hash(zero), 0xdce53c1df8560f83ull);
  EXPECT_EQ(terrain_palette_hash(ramp), 0xf66162694b3f3d83ull);

  const std::vector<Palette> two = {zero, ramp};
  set_terrain_level_palettes(&two);
  EXPECT_EQ(g_level_pals, &two);
  EXPECT_EQ(g_level_sum, 0xb623aa0a5dab1e60ull);  // zero's hash times 31 plus ramp's
  // An empty vector counts as no level palettes: the pointer becomes null instead of pointing at
  // it.
  const std::vector<Palette> none;
  set_terrain_level_palettes(&none);
  EXPECT_EQ(g_level_pals, nullptr);
  EXPECT_EQ(g_level_sum, 0u);
  set_terrain_level_palettes(&two);
  // Null must clear what the line before set. This test has no fixture to reset anything, so it
  // also keeps the global from pointing at a dead local vector.
  set_terrain_level_palettes(nullptr);
  EXPECT_EQ(g_level_pals, nullptr);
  EXPECT_EQ(g_level_sum, 0u);
}

TEST_F(TerrainList, ItemsInDrawingOrderShareOneSlotPerImage) {
  const MapFile map = map_of({
      {1, 1, kKitClear, 0, 0}, {2, 1, kKitClear, 0, 0}, {1, 2, kKitRough, 0, 0}, {2, 2, kKitPair, 0, 0},
      {3, 2, kKitPair, 1, 0},  {3, 3, kKitCliff, 0, 0}, {4, 4, kKitTall, 0, 0},  {5, 5, kKitClear, 0, 2},
  });
  // The qualified name is needed, because plain TerrainList means the fixture class here.
  const qv7engine::TerrainList& l = terrain_list(cache, map, theater, pal);
  ASSERT_EQ(l.items.size(), 8u);
  ASSERT_EQ(l.slots.size(), 6u);
  // Slots are numbered by first use in drawing order, not file order, and the two cells of the
  // pair template get one each. A level_pal of -1 means that no level palettes are set.
  const std::pair<int32_t, int> slots[] = {{kKitClear, 0}, {kKitRough, 0}, {kKitPair, 0},
                                           {kKitPair, 1},  {kKitCliff, 0}, {kKitTall, 0}};
  for (size_t s = 0; s < 6; ++s) {
    EXPECT_EQ(l.slots[s].tile, slots[s].first) << s;
    EXPECT_EQ(l.slots[s].sub_tile, slots[s].second) << s;
    EXPECT_EQ(l.slots[s].level_pal, -1) << s;
  }
  std::vector<int32_t> item_slots;
  for (const TerrainItem& it : l.items) item_slots.push_back(it.slot);
  // (1,1) (1,2) (2,1) (2,2) (3,2) (3,3) (4,4) (5,5)
  EXPECT_EQ(item_slots, (std::vector<int32_t>{0, 1, 0, 2, 3, 4, 5, 0}));

  // Positions are stored without a camera: x is (5 - 5) * 30 and y is 10 * 15 less 2 levels of 15,
  // which is 120.
  const TerrainItem& high = l.items[7];
  EXPECT_EQ(high.x, 0);
  EXPECT_EQ(high.y, 150 - 30);
  EXPECT_EQ(high.cell_x, 5);
  EXPECT_EQ(high.cell_y, 5);
  EXPECT_EQ(high.level, 2);
  EXPECT_EQ(high.tile_w, 60);
  EXPECT_EQ(high.tile_h, 30);
  EXPECT_EQ(high.extra_w, 0);

  struct Extra {
    size_t item;
    int dx, dy, w, h;
  };
  // Offsets count from the cell's own box, not from the template. The pair's second cell sits at
  // (30, 15) and its extra at (35, 35), which gives 5 and 20.
  const Extra extras[] = {{4, 5, 20, 20, 15}, {5, 0, -30, 60, 30}, {6, 0, -45, 60, 45}};
  for (const Extra& e : extras) {
    const TerrainItem& it = l.items[e.item];
    EXPECT_EQ(it.extra_dx, e.dx) << e.item;
    EXPECT_EQ(it.extra_dy, e.dy) << e.item;
    EXPECT_EQ(it.extra_w, e.w) << e.item;
    EXPECT_EQ(it.extra_h, e.h) << e.item;
  }
  // The pads are the furthest reach of any image from its box's top: the tall extra goes up 45,
  // and the pair's extra ends at 20 + 15, below the 30 of a tile.
  EXPECT_EQ(l.pad_top, -45);
  EXPECT_EQ(l.pad_bottom, 35);
  EXPECT_EQ(l.fallbacks, 0);
  // Extra images are made while the list is built; tile images wait for the draw.
  EXPECT_NE(l.slots[4].extra, nullptr);
  EXPECT_EQ(l.slots[4].texture, nullptr);
}

TEST_F(TerrainList, TexturesUnderTheirKeysAndPinned) {
  const MapFile map = map_of({{1, 1, kKitClear, 0, 0}, {2, 2, kKitPair, 1, 0}, {3, 3, kKitCliff, 0, 0}});
  prewarm_terrain(cache, map, theater, pal);
  for (const char* key : {"clear01.tem#0", "pair01.tem#1", "cliff01.tem#0", "tmp_extra:cliff01.tem#0",
                          "tmp_extra:pair01.tem#1"})
    EXPECT_NE(cache.peek(key), nullptr) << key;
  // The clear tile has no extra image, and sub-tile 0 of the pair isn't used by this map, so
  // neither gets a texture.
  EXPECT_EQ(cache.peek("tmp_extra:clear01.tem#0"), nullptr);
  EXPECT_EQ(cache.peek("pair01.tem#0"), nullptr);
  for (const TerrainSlot& s : terrain_list(cache, map, theater, pal).slots) EXPECT_NE(s.texture, nullptr);

  // Over budget, the frame's eviction takes the unpinned texture and keeps the ground.
  TextureCache tight(canvas.renderer(), 1);
  // The slots hold textures of the first cache; dropping them makes the second cache receive its
  // own.
  reset_terrain_caches();
  prewarm_terrain(tight, map, theater, pal);
  const uint8_t px[4] = {1, 2, 3, 4};
  // A plain get pins nothing, so this texture is the one that may go under a budget of 1.
  ASSERT_NE(tight.get("loose", px, 2, 2, pal), nullptr);
  for (int f = 0; f < 4; ++f) tight.next_frame();
  EXPECT_EQ(tight.peek("loose"), nullptr);
  EXPECT_NE(tight.peek("clear01.tem#0"), nullptr);
  EXPECT_NE(tight.peek("tmp_extra:cliff01.tem#0"), nullptr);
}

TEST_F(TerrainList, MissingTilesFallBackToClearGroundAndAreCounted) {
  const MapFile map = map_of({
      {1, 1, kKitTiles, 0, 0},  // beyond the templates
      {2, 2, kKitHole, 0, 0},   // its file is missing
      {3, 3, kKitClear, 1, 0},  // a sub-tile the template lacks
      {4, 4, kKitPair, 1, 0},
  });
  qv7fixtures::capture_log();
  const qv7engine::TerrainList& l = terrain_list(cache, map, theater, pal);
  EXPECT_EQ(qv7fixtures::captured_log(),
            "[terrain] 3 cells have no tile image: drawn as clear ground\n");
  // The count is of cells, not of distinct missing tiles, and the log gets one line per build.
  EXPECT_EQ(terrain_fallback_cells(), 3);
  EXPECT_EQ(l.fallbacks, 3);
  ASSERT_EQ(l.slots.size(), 2u);
  EXPECT_EQ(l.slots[0].tile, int32_t{kKitClear});
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(l.items[i].slot, 0) << i;

  // Unchanged inputs: no rebuild, no second line.
  const uint64_t builds = g_terrain_builds;
  qv7fixtures::capture_log();
  terrain_list(cache, map, theater, pal);
  EXPECT_EQ(qv7fixtures::captured_log(), "");
  EXPECT_EQ(g_terrain_builds, builds);

  // Without even the clear tile those cells have nothing to draw.
  Theater bare = kit_theater(false);
  qv7fixtures::capture_log();
  const qv7engine::TerrainList& b = terrain_list(cache, map, bare, pal);
  qv7fixtures::captured_log();
  // The cells still count as fallbacks when the clear tile is missing too, but slot -1 makes the
  // draw skip them. Only the pair's cell is left, hence the result of 1.
  EXPECT_EQ(b.fallbacks, 3);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(b.items[i].slot, -1) << i;
  EXPECT_EQ(b.items[3].slot, 0);
  EXPECT_EQ(draw_terrain(canvas.renderer(), cache, map, bare, pal, {100, -20}, 320, 240, nullptr, 0), 1);

  const MapFile clean = map_of({{1, 1, kKitClear, 0, 0}});
  qv7fixtures::capture_log();
  terrain_list(cache, clean, theater, pal);
  EXPECT_EQ(qv7fixtures::captured_log(), "");
  // The count belongs to the latest build and isn't a running total.
  EXPECT_EQ(terrain_fallback_cells(), 0);
}

TEST_F(TerrainList, RebuiltWhenAnInputChanges) {
  const MapFile map = map_of({{1, 1, kKitClear, 0, 0}, {2, 2, kKitRough, 0, 0}});
  uint64_t builds = g_terrain_builds;
  // Each call also moves the mark forward, so an answer covers just the calls since the previous
  // question.
  auto rebuilt = [&] {
    const bool r = g_terrain_builds != builds;
    builds = g_terrain_builds;
    return r;
  };
  terrain_list(cache, map, theater, pal);
  EXPECT_TRUE(rebuilt());
  terrain_list(cache, map, theater, pal);
  EXPECT_FALSE(rebuilt());
  const Palette other = other_palette(1);
  terrain_list(cache, map, theater, other);
  EXPECT_TRUE(rebuilt());
  // Equal contents aren't enough: another theater object, like the copied map further down, forces
  // a build.
  Theater second = kit_theater();
  terrain_list(cache, map, second, other);
  EXPECT_TRUE(rebuilt());
  // The list's slots point at textures in the cache, so clearing it must make the list stale even
  // though map, theater and palette stay the same.
  cache.clear();
  terrain_list(cache, map, second, other);
  EXPECT_TRUE(rebuilt());
  const MapFile copy = map;
  terrain_list(cache, copy, second, other);
  EXPECT_TRUE(rebuilt());
  const std::vector<Palette> levels = {other_palette(2)};
  set_terrain_level_palettes(&levels);
  terrain_list(cache, copy, second, other);
  EXPECT_TRUE(rebuilt());
  terrain_list(cache, copy, second, other);
  EXPECT_FALSE(rebuilt());
  set_terrain_level_palettes(nullptr);
  terrain_list(cache, copy, second, other);
  EXPECT_TRUE(rebuilt());
}

TEST_F(TerrainList, LevelPalettesGiveKeysOfTheirOwn) {
  const MapFile map = map_of({{1, 1, kKitClear, 0, 0}, {5, 5, kKitClear, 0, 3}, {6, 4, kKitCliff, 0, 1}});
  const std::vector<Palette> levels = {other_palette(1), other_palette(2)};
  set_terrain_level_palettes(&levels);
  const Camera cam{100, -20};
  EXPECT_EQ(draw_terrain(canvas.renderer(), cache, map, theater, pal, cam, 320, 240, nullptr, 0), 3);
  const qv7engine::TerrainList& l = terrain_list(cache, map, theater, pal);
  // The clear tile takes two slots, as its cells use different palettes. The cliff comes between
  // them because on diagonal 10 level 1 sorts before level 3.
  ASSERT_EQ(l.slots.size(), 3u);
  EXPECT_EQ(l.slots[0].level_pal, 0);
  EXPECT_EQ(l.slots[1].level_pal, 1);  // the cliff at level 1
  EXPECT_EQ(l.slots[2].level_pal, 1);  // level 3, the last palette
  char sum[32];
  // The key suffix is the palette's index and the sum of the whole set in hex, so textures
  // coloured by another set aren't found by mistake.
  std::snprintf(sum, sizeof sum, "%llx", static_cast<unsigned long long>(g_level_sum));
  const std::string s = sum;
  for (const std::string& key : {"clear01.tem#0@0:" + s, "clear01.tem#0@1:" + s, "cliff01.tem#0@1:" + s,
                                "tmp_extra:cliff01.tem#0@1:" + s})
    EXPECT_NE(cache.peek(key), nullptr) << key;
  EXPECT_EQ(cache.peek("clear01.tem#0"), nullptr);

  // The level's palette colours the ground: (1,1) at level 0, (5,5) at level 3.
  auto rgb = [](const Palette& p, int i) { return Rgb{p[i].r, p[i].g, p[i].b}; };
  // The y terms are diagonal times 15, levels times 15, the camera and half a box: 25 here and 100
  // for the cell at level 3.
  EXPECT_EQ(canvas.at(100 + 30, 30 - 20 + 15), rgb(levels[0], kIxClear));
  EXPECT_EQ(canvas.at(100 + 30, 150 - 45 - 20 + 15), rgb(levels[1], kIxClear));

  set_terrain_level_palettes(nullptr);
  canvas.clear(0, 0, 0);
  draw_terrain(canvas.renderer(), cache, map, theater, pal, cam, 320, 240, nullptr, 0);
  EXPECT_NE(cache.peek("clear01.tem#0"), nullptr);
  // Without level palettes the height no longer matters, so both clear cells share one slot again.
  EXPECT_EQ(terrain_list(cache, map, theater, pal).slots.size(), 2u);
  EXPECT_EQ(canvas.at(100 + 30, 30 - 20 + 15), rgb(pal, kIxClear));
  EXPECT_EQ(canvas.at(100 + 30, 150 - 45 - 20 + 15), rgb(pal, kIxClear));
}

}  // namespace terrain_list_test
