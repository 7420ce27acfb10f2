/*
 * Blits sprite frames to a software canvas and reads the pixels back to check placement, clear
 * pixels, bad frame numbers and translucency. A blit finds its texture in the cache by key, and
 * the first call for a key builds it from the frame and palette, so later palettes under that key
 * have no effect. Sidebar keys also depend on the global g_sidebar_mix, which the fixture puts
 * back after each test.
 */
#include "render/shp_blit.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "render/sidebar_mix.h"
#include "tests/app/soft_canvas.h"
#include "tests/render/sprite_fixture.h"

namespace shp_blit_test {

using namespace qv7engine;
using qv7rendertest::kBlue;
using qv7rendertest::kGreen;
using qv7rendertest::kRed;
using qv7rendertest::palette_of;
using qv7rendertest::solid_sprite;
using qv7test::Rgb;
using qv7test::same;
using qv7test::str;

constexpr Rgb kGround{40, 40, 40};

class ShpBlit : public ::testing::Test {
 protected:
  // The cache is built on the canvas's renderer, so canvas_ must stay declared before cache_:
  // members are initialised in that order and destroyed in reverse.
  ShpBlit() : canvas_(120, 90), cache_(canvas_.renderer()) { canvas_.clear(kGround.r, kGround.g, kGround.b); }
  ~ShpBlit() override { g_sidebar_mix = kSidebarMix1; }

  qv7test::SoftCanvas canvas_;
  TextureCache cache_;
  const qv7assets::Palette pal_ = palette_of({{1, kRed}, {2, kGreen}, {3, kBlue}});
  // Gives each index another colour than pal_ does, so a drawn colour tells which palette the
  // texture was built from.
  const qv7assets::Palette other_pal_ = palette_of({{1, kBlue}, {2, kBlue}, {3, kRed}});
  // Canvas 40 by 30: frame 0 a red 6 by 4 box at (5, 7); frame 1 green 3 by 2 at (0, 0);
  // frame 2 empty; frame 3 a blue 4 by 4 box at (10, 2).
  const qv7assets::ShpFile shp_ =
      solid_sprite(40, 30, {{5, 7, 6, 4, 1}, {0, 0, 3, 2, 2}, {0, 0, 0, 0, 0}, {10, 2, 4, 4, 3}});
};

TEST_F(ShpBlit, CanvasTopLeftGoesAtThePointAndTheFrameKeepsItsPlace) {
  blit_shp(canvas_.renderer(), cache_, "u:box", shp_, 0, pal_, 30, 20);
  // The box lands at the point plus its place in the sprite: 30 + 5 = 35 and 20 + 7 = 27.
  EXPECT_TRUE(same(canvas_.bounds(kRed), {35, 27, 6, 4})) << str(canvas_.bounds(kRed));
  EXPECT_EQ(canvas_.count({35, 27, 6, 4}, kRed), 24);

  blit_shp(canvas_.renderer(), cache_, "u:box3", shp_, 3, pal_, -8, 50);
  // -8 + 10 = 2 and 50 + 2 = 52, so a negative point can still put the whole frame on the canvas.
  EXPECT_TRUE(same(canvas_.bounds(kBlue), {2, 52, 4, 4})) << str(canvas_.bounds(kBlue));
  // No culling: a frame partly off the canvas draws its visible part.
  blit_shp(canvas_.renderer(), cache_, "u:box1", shp_, 1, pal_, -2, -1);
  // From (-2, -1) the 3 by 2 frame reaches only x 0 and y 0, which leaves one pixel.
  EXPECT_TRUE(same(canvas_.bounds(kGreen), {0, 0, 1, 1})) << str(canvas_.bounds(kGreen));
}

TEST_F(ShpBlit, IndexZeroIsClear) {
  // One row of 1, 0, 2: the middle pixel keeps the ground.
  qv7fixtures::ShpFrameSpec f;
  f.width = 3, f.height = 1, f.pixels = {1, 0, 2};
  const auto holes = qv7assets::ShpFile::load(qv7fixtures::write_shp(3, 1, {f}));
  blit_shp(canvas_.renderer(), cache_, "u:holes", holes, 0, pal_, 10, 10);
  EXPECT_EQ(canvas_.at(10, 10), kRed);
  EXPECT_EQ(canvas_.at(11, 10), kGround);
  EXPECT_EQ(canvas_.at(12, 10), kGreen);
}

TEST_F(ShpBlit, FramesOutsideTheSpriteOrEmptyDrawNothing) {
  // The frame count itself, 4, is the first number past the end.
  blit_shp(canvas_.renderer(), cache_, "u:x", shp_, shp_.frame_count(), pal_, 0, 0);
  blit_shp(canvas_.renderer(), cache_, "u:x", shp_, 99, pal_, 0, 0);
  blit_shp(canvas_.renderer(), cache_, "u:x", shp_, 2, pal_, 0, 0);
  // The translucent blit passes over -1 silently, where the plain blit throws.
  blit_shp_alpha(canvas_.renderer(), cache_, "u:x", shp_, -1, pal_, 0, 0, 128);
  blit_shp_alpha(canvas_.renderer(), cache_, "u:x", shp_, 4, pal_, 0, 0, 128);
  blit_shp_alpha(canvas_.renderer(), cache_, "u:x", shp_, 2, pal_, 0, 0, 128);
  EXPECT_EQ(canvas_.count({0, 0, 120, 90}, kGround), 120 * 90);
  // Nothing may be cached either, since all these calls share one key and an entry would be found
  // by later ones.
  EXPECT_EQ(cache_.size(), 0u);
}

TEST_F(ShpBlit, NegativeFrameIsACallerError) {
  // Written out instead of using EXPECT_THROW so that the message can be checked too. FAIL returns
  // from the test and throws nothing here, so the handler does not see it.
  try {
    blit_shp(canvas_.renderer(), cache_, "u:x", shp_, -1, pal_, 0, 0);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "shp: frame index out of range");
  }
}

TEST_F(ShpBlit, FrameZeroOfASpriteWithoutFramesDrawsNothing) {
  const qv7assets::ShpFile none = solid_sprite(10, 10, {});
  // This overload takes no frame number and draws frame 0.
  blit_shp(canvas_.renderer(), cache_, "sb:none", none, pal_, 0, 0);
  EXPECT_EQ(cache_.size(), 0u);
  blit_shp(canvas_.renderer(), cache_, "sb:box", shp_, pal_, 1, 2);
  EXPECT_TRUE(same(canvas_.bounds(kRed), {6, 9, 6, 4})) << str(canvas_.bounds(kRed));
}

TEST_F(ShpBlit, FrameTextureOnlyForFramesWithPixelsUnderTheKeyAsGiven) {
  // Below the range, an empty frame, the first number past the end and one far beyond it.
  for (int frame : {-1, 2, 4, 100})
    EXPECT_EQ(shp_frame_tex(cache_, "sb:t", shp_, frame, pal_), nullptr) << frame;
  EXPECT_EQ(cache_.size(), 0u);
  SDL_Texture* t = shp_frame_tex(cache_, "sb:t", shp_, 3, pal_);
  ASSERT_NE(t, nullptr);
  int w = 0, h = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
  // The texture has the size of the frame's own box, not of the 40 by 30 sprite; the blit adds the
  // offset.
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 4);
  // Not side-styled: the key is stored unchanged, and a second call finds the same texture.
  EXPECT_EQ(cache_.peek("sb:t"), t);
  EXPECT_EQ(cache_.peek("S1sb:t"), nullptr);
  EXPECT_EQ(shp_frame_tex(cache_, "sb:t", shp_, 3, other_pal_), t);
  // Fetching a texture must not draw anything.
  EXPECT_EQ(canvas_.count({0, 0, 120, 90}, kGround), 120 * 90);
}

TEST_F(ShpBlit, AKeyKeepsTheColoursOfItsFirstPalette) {
  blit_shp(canvas_.renderer(), cache_, "u:box", shp_, 0, pal_, 0, 0);
  blit_shp(canvas_.renderer(), cache_, "u:box", shp_, 0, other_pal_, 50, 0);
  // The second blit was given blue for index 1 but still shows red at 50 + 5 = 55.
  EXPECT_EQ(canvas_.count({55, 7, 6, 4}, kRed), 24);
  EXPECT_EQ(canvas_.count({0, 0, 120, 90}, kBlue), 0);
  // Under another key the other palette shows.
  blit_shp(canvas_.renderer(), cache_, "u:box/other", shp_, 0, other_pal_, 0, 40);
  EXPECT_EQ(canvas_.count({5, 47, 6, 4}, kBlue), 24);
}

TEST_F(ShpBlit, SidebarArtOfBothChromeStylesSitsInTheCacheAtOnce) {
  g_sidebar_mix = kSidebarMix1;
  blit_shp(canvas_.renderer(), cache_, "sb:box", shp_, 0, pal_, 0, 0);
  g_sidebar_mix = kSidebarMix2;
  // The same key with another palette: only the style prefix keeps this from finding the red
  // texture of the first style.
  blit_shp(canvas_.renderer(), cache_, "sb:box", shp_, 0, other_pal_, 50, 0);
  EXPECT_NE(cache_.peek("S1sb:box"), nullptr);
  EXPECT_NE(cache_.peek("S2sb:box"), nullptr);
  EXPECT_EQ(cache_.peek("sb:box"), nullptr);
  EXPECT_EQ(canvas_.count({5, 7, 6, 4}, kRed), 24);
  EXPECT_EQ(canvas_.count({55, 7, 6, 4}, kBlue), 24);
  // The translucent blit uses the same styled key, so it finds the second style's texture.
  canvas_.clear(0, 0, 0);
  // pal_ would give red, so blue proves that the cached texture was used. Alpha 255 keeps the
  // colour exact for the count.
  blit_shp_alpha(canvas_.renderer(), cache_, "sb:box", shp_, 0, pal_, 0, 0, 255);
  EXPECT_EQ(canvas_.count({5, 7, 6, 4}, kBlue), 24);
  EXPECT_EQ(cache_.size(), 2u);
}

TEST_F(ShpBlit, TranslucentBlitHalvesTheFrameOverTheGroundForOneCopy) {
  canvas_.clear(0, 0, 100);
  blit_shp_alpha(canvas_.renderer(), cache_, "u:box", shp_, 0, pal_, 10, 10, 128);
  const Rgb mixed = canvas_.at(15, 17);
  // Red is 200 * 128 / 255, about 100, and the ground's blue is 100 * 127 / 255, about 50. The
  // tolerance of 2 leaves room for the blender's rounding.
  EXPECT_NEAR(mixed.r, 100, 2);
  EXPECT_EQ(mixed.g, 0);
  EXPECT_NEAR(mixed.b, 50, 2);
  EXPECT_EQ(canvas_.count({15, 17, 6, 4}, mixed), 24);
  EXPECT_EQ(canvas_.at(14, 17), (Rgb{0, 0, 100}));
  // The texture's alpha is back at 255: the next plain blit is opaque.
  uint8_t alpha = 0;
  // Alpha mod is stored on the texture, which the cache shares between calls, so a value left at
  // 128 would fade later blits as well.
  SDL_GetTextureAlphaMod(cache_.peek("u:box"), &alpha);
  EXPECT_EQ(alpha, 255);
  blit_shp(canvas_.renderer(), cache_, "u:box", shp_, 0, pal_, 60, 10);
  EXPECT_EQ(canvas_.count({65, 17, 6, 4}, kRed), 24);
}

}  // namespace shp_blit_test
