// The shroud and fog passes: the edge table, the neighbour masks and what lands on a canvas.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/world/world.h"
#include "game/paint/shroud_pass.h"
#include "render/local_house.h"
#include "tests/app/soft_canvas.h"
#include "tests/render/sprite_fixture.h"

namespace shroud_pass_test {

using namespace qv7engine;
using qv7rendertest::SolidFrame;
using qv7rendertest::solid_sprite;
using qv7test::Rgb;

TEST(ShroudLut, NamedMasksGiveTheirFrames) {
  struct Case {
    int mask, value;
  };
  const Case cases[] = {
      {0x00, 255},  // every neighbour seen: no edge
      {0xFF, 254},  // none seen: full cover
      {0x80, 1},    // north only
      {0x02, 2},    // east only
      {0x08, 4},    // south only
      {0x20, 8},    // west only
      {0x01, 33}, {0x04, 34}, {0x10, 35}, {0x40, 32},
      {0xAA, 254}, {0x2A, 14}, {0xA8, 13}, {0x8A, 7}, {0xA2, 11},
      {0x11, 45}, {0x55, 46}, {0x0F, 6}, {0x9F, 7}, {0xF0, 9},
  };
  for (const Case& c : cases) EXPECT_EQ(pres_shroud::kLut[size_t(c.mask)], c.value) << "mask " << c.mask;
}

TEST(ShroudLut, EveryEntryIsNothingFullOrAFrame) {
  for (int m = 0; m < 256; ++m) {
    const int v = pres_shroud::kLut[size_t(m)];
    EXPECT_TRUE(v == 255 || v == 254 || (v >= 1 && v <= 46)) << m;
  }
  // Rows 2 and 3, 6 and 7, 12 and 8 are the same: the diagonals next to a seen side do not count.
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(pres_shroud::kLut[size_t(32 + i)], pres_shroud::kLut[size_t(48 + i)]);
    EXPECT_EQ(pres_shroud::kLut[size_t(128 + i)], pres_shroud::kLut[size_t(192 + i)]);
  }
}

TEST(ShroudCover, TheDiamondRowsWidenByFourPixelsAndMirror) {
  const auto rgba = shroud_cover_rgba(123);
  auto alpha = [&](int x, int y) { return rgba[size_t((y * 60 + x) * 4 + 3)]; };
  auto span = [&](int y) {
    int first = -1, n = 0;
    for (int x = 0; x < 60; ++x)
      if (alpha(x, y)) {
        if (first < 0) first = x;
        ++n;
        EXPECT_EQ(alpha(x, y), 123);
      }
    return std::pair(first, n);
  };
  EXPECT_EQ(span(0), std::pair(28, 4));
  EXPECT_EQ(span(29), std::pair(28, 4));
  EXPECT_EQ(span(1), std::pair(26, 8));
  EXPECT_EQ(span(14), std::pair(0, 60));
  EXPECT_EQ(span(15), std::pair(0, 60));
  EXPECT_EQ(span(20), span(9));
  for (size_t i = 0; i < rgba.size(); i += 4) {
    EXPECT_EQ(rgba[i], 0);
    EXPECT_EQ(rgba[i + 1], 0);
    EXPECT_EQ(rgba[i + 2], 0);
  }
}

qv7assets::MapFile small_map() {
  qv7assets::MapFile m;
  m.width = m.height = 12;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) m.cells.push_back({x, y, 0, 0, 0});
  m.build_index();
  return m;
}

class ShroudPassTest : public ::testing::Test {
 protected:
  ShroudPassTest() : canvas_(200, 120), cache_(canvas_.renderer()), world_(map_) {
    g_local_house = 0;
    world_.enable_shroud(true);
    canvas_.clear(255, 255, 255);
  }
  void explore(int x, int y, bool visible = false) {
    world_.explored_[0][size_t(y * 12 + x)] = 1;
    if (visible) world_.visible_[0][size_t(y * 12 + x)] = 1;
  }
  void explore_block(int x0, int y0, int x1, int y1, bool visible) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) explore(x, y, visible);
  }
  void pass(bool fog, const qv7assets::ShpFile* sprite, int x, int y, int sx = 50, int sy = 40) {
    ShroudPass p{fog, &world_, &cache_, sprite, canvas_.renderer()};
    p(*map_.at(x, y), sx, sy);
  }
  int white() const { return canvas_.count({0, 0, 200, 120}, {255, 255, 255}); }

  qv7test::SoftCanvas canvas_;
  TextureCache cache_;
  qv7assets::MapFile map_ = small_map();
  World world_;
};

TEST_F(ShroudPassTest, MasksSetABitForEachUnseenNeighbour) {
  explore_block(2, 2, 6, 6, false);
  EXPECT_EQ(shroud_mask(world_, 4, 4, false), 0x00);
  EXPECT_EQ(shroud_mask(world_, 4, 2, false), 0xC1);  // the row above is unexplored
  EXPECT_EQ(shroud_mask(world_, 6, 4, false), 0x07);
  EXPECT_EQ(shroud_mask(world_, 2, 6, false), 0x7C);
  EXPECT_EQ(shroud_mask(world_, 4, 4, true), 0xFF);  // nothing visible yet
  world_.visible_[0][size_t(3 * 12 + 4)] = 1;       // (4, 3), the north neighbour
  EXPECT_EQ(shroud_mask(world_, 4, 4, true), 0x7F);
}

TEST_F(ShroudPassTest, AnUnexploredCellGetsTheSolidCoverOneWiderAllRound) {
  pass(false, nullptr, 4, 4);
  // The 60 by 30 diamond stretched to 62 by 32 from (49, 40).
  EXPECT_EQ(canvas_.at(79, 40), Rgb({0, 0, 0}));
  EXPECT_EQ(canvas_.at(49, 55), Rgb({0, 0, 0}));
  EXPECT_EQ(canvas_.at(110, 56), Rgb({0, 0, 0}));
  EXPECT_EQ(canvas_.at(48, 55), Rgb({255, 255, 255}));
  EXPECT_EQ(canvas_.at(111, 56), Rgb({255, 255, 255}));
  EXPECT_EQ(canvas_.at(50, 41), Rgb({255, 255, 255}));  // outside the diamond
  EXPECT_EQ(canvas_.at(79, 72), Rgb({255, 255, 255}));
  EXPECT_NE(cache_.peek("shroud:dsolid"), nullptr);
}

// The cover grown ahead lands the very pixels of the 60 by 30 diamond stretched at each draw,
// inside the canvas and across each of its edges, where SDL stretches through a scratch surface.
TEST_F(ShroudPassTest, TheGrownSolidCoverLandsThePixelsOfTheStretchedOne) {
  qv7test::SoftCanvas stretched(200, 120);
  TextureCache stretched_cache(stretched.renderer());
  const auto cover = shroud_cover_rgba(255);
  SDL_Texture* small = stretched_cache.get_rgba("cover60", cover.data(), 60, 30);
  ASSERT_NE(small, nullptr);
  const std::pair<int, int> places[] = {{50, 40}, {-30, 10}, {0, 0}, {160, 100}, {100, -20}, {-5, 95}};
  for (const auto& [sx, sy] : places) {
    canvas_.clear(255, 255, 255);
    stretched.clear(255, 255, 255);
    pass(false, nullptr, 4, 4, sx, sy);
    const SDL_Rect dst{sx - 1, sy, 62, 32};
    SDL_RenderCopy(stretched.renderer(), small, nullptr, &dst);
    int differ = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 200; ++x) differ += canvas_.at(x, y) == stretched.at(x, y) ? 0 : 1;
    EXPECT_EQ(differ, 0) << "cover at " << sx << "," << sy;
  }
}

TEST_F(ShroudPassTest, ExploredAllRoundDrawsNothingAndFullyUnexploredRoundDrawsTheCover) {
  explore_block(3, 3, 5, 5, false);
  pass(false, nullptr, 4, 4);
  EXPECT_EQ(white(), 200 * 120);
  world_.enable_shroud(true);
  explore(4, 4);
  pass(false, nullptr, 4, 4);  // mask 255: the cover, though the cell itself is explored
  EXPECT_EQ(canvas_.at(79, 55), Rgb({0, 0, 0}));
}

// Frame v of the edge sprite: a 10 by 6 box at (5 + v, 3) filled with index 1 + 16 * (v % 8),
// except frame 8, filled with 129.
qv7assets::ShpFile edge_sprite(int frames) {
  std::vector<SolidFrame> fs;
  for (int v = 0; v < frames; ++v) fs.push_back({5 + v, 3, 10, 6, uint8_t(v == 8 ? 129 : 1 + 16 * (v % 8))});
  return solid_sprite(60, 30, fs);
}

TEST_F(ShroudPassTest, AnEdgeFrameIsBlackWithAlphaFromItsPaletteIndex) {
  const qv7assets::ShpFile sprite = edge_sprite(47);
  explore_block(3, 3, 5, 5, false);
  world_.explored_[0][size_t(3 * 12 + 4)] = 0;  // the north neighbour: mask 0x80, frame 1
  pass(false, &sprite, 4, 4);
  // Index 17: alpha (127 - 17) * 255 / 127 = 220 over white leaves 35.
  EXPECT_EQ(canvas_.at(50 + 5 + 1, 40 + 3), Rgb({35, 35, 35}));
  EXPECT_EQ(canvas_.at(50 + 5 + 1 + 9, 40 + 3 + 5), Rgb({35, 35, 35}));
  EXPECT_EQ(canvas_.at(50 + 5, 40 + 3), Rgb({255, 255, 255}));
  EXPECT_EQ(white(), 200 * 120 - 60);
  EXPECT_NE(cache_.peek("shroudshp:1"), nullptr);
}

TEST_F(ShroudPassTest, EdgeFramesOfTheUpperHalfOfThePaletteAreClear) {
  // Frame 8 (west only) is filled with index 129: clear.
  const qv7assets::ShpFile sprite = edge_sprite(47);
  explore_block(3, 3, 5, 5, false);
  world_.explored_[0][size_t(4 * 12 + 3)] = 0;
  pass(false, &sprite, 4, 4);
  EXPECT_EQ(white(), 200 * 120);
  EXPECT_NE(cache_.peek("shroudshp:8"), nullptr);
}

TEST_F(ShroudPassTest, WithoutASpriteEdgesAreSkippedAndAFrameBeyondTheSpriteIsNothing) {
  explore_block(3, 3, 5, 5, false);
  world_.explored_[0][size_t(3 * 12 + 4)] = 0;
  pass(false, nullptr, 4, 4);
  EXPECT_EQ(white(), 200 * 120);
  world_.explored_[0][size_t(4 * 12 + 3)] = 0;  // north and west: frame 9
  const qv7assets::ShpFile short_sprite = edge_sprite(9);
  pass(false, &short_sprite, 4, 4);
  EXPECT_EQ(white(), 200 * 120);
}

TEST_F(ShroudPassTest, FogCoversExploredUnseenCellsWholeWhateverTheNeighbours) {
  explore_block(3, 3, 5, 5, true);
  world_.visible_[0][size_t(4 * 12 + 4)] = 0;
  pass(true, nullptr, 4, 4);
  // Alpha 123 black over white: 255 * 132 / 255.
  EXPECT_EQ(canvas_.at(79, 55), Rgb({132, 132, 132}));
  EXPECT_EQ(canvas_.at(50, 55), Rgb({132, 132, 132}));
  EXPECT_EQ(canvas_.at(49, 55), Rgb({255, 255, 255}));
  EXPECT_EQ(canvas_.at(79, 70), Rgb({255, 255, 255}));
  EXPECT_NE(cache_.peek("shroud:dfog"), nullptr);
}

TEST_F(ShroudPassTest, FogLeavesUnexploredCellsToTheShroud) {
  pass(true, nullptr, 4, 4);
  EXPECT_EQ(white(), 200 * 120);
}

TEST_F(ShroudPassTest, FogUsesFrameFifteenOfItsSpriteForTheFullCover) {
  const qv7assets::ShpFile sprite = edge_sprite(47);
  explore(4, 4);
  pass(true, &sprite, 4, 4);
  // Frame 15: index 1 + 16 * 7 = 113, alpha (127 - 113) * 255 / 127 = 28.
  EXPECT_EQ(canvas_.at(50 + 5 + 15, 40 + 3), Rgb({227, 227, 227}));
  EXPECT_EQ(white(), 200 * 120 - 60);
  EXPECT_NE(cache_.peek("fogshp:15"), nullptr);
  EXPECT_EQ(cache_.peek("shroud:dfog"), nullptr);
}

TEST_F(ShroudPassTest, FogEdgesOfAVisibleCellUseTheVisibleNeighbours) {
  const qv7assets::ShpFile sprite = edge_sprite(47);
  explore_block(3, 3, 5, 5, true);
  world_.visible_[0][size_t(4 * 12 + 5)] = 0;  // east unseen: frame 2, index 33
  pass(true, &sprite, 4, 4);
  // alpha (127 - 33) * 255 / 127 = 188 leaves 67.
  EXPECT_EQ(canvas_.at(50 + 5 + 2, 40 + 3), Rgb({67, 67, 67}));
  EXPECT_NE(cache_.peek("fogshp:2"), nullptr);
  canvas_.clear(255, 255, 255);
  pass(true, nullptr, 4, 4);  // no fog sprite: no edge
  EXPECT_EQ(white(), 200 * 120);
}

}  // namespace shroud_pass_test
