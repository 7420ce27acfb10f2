#include "render/pres_chute.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/app/soft_canvas.h"
#include "tests/render/sprite_fixture.h"

namespace pres_chute_test {

using namespace qv7engine;
using qv7rendertest::kBlue;
using qv7rendertest::kGreen;
using qv7rendertest::kRed;
using qv7rendertest::palette_of;
using qv7rendertest::solid_sprite;
using qv7test::Rgb;
using qv7test::same;
using qv7test::str;

constexpr Rgb kGround{80, 80, 80};
constexpr Rgb kHalfGround{40, 40, 40};  // black at alpha 128 over the ground

class PresChute : public ::testing::Test {
 protected:
  PresChute() : canvas_(120, 360), cache_(canvas_.renderer()) {
    canvas_.clear(kGround.r, kGround.g, kGround.b);
    fx_.palette_ = &pal_;
    g_fx = &fx_;
    // A 10 by 10 canvas, filled by a red frame 0; frame 1 is a 4 by 2 blue box in its corner.
    chute_.name = "PARACH";
    chute_.sprite = std::make_shared<const qv7assets::ShpFile>(
        solid_sprite(10, 10, {{0, 0, 10, 10, 1}, {0, 0, 4, 2, 3}}));
  }
  ~PresChute() override { g_fx = nullptr; }

  void blit(double x, double y, int height, int house, Camera cam = {}, int frame = 0) {
    pres_chute_blit(canvas_.renderer(), cache_, chute_, frame, x, y, height, house, cam, 120, 360);
  }

  qv7test::SoftCanvas canvas_;
  TextureCache cache_;
  qv7assets::Palette pal_ = palette_of({{1, kRed}, {3, kBlue}});
  PresFx fx_;
  FxAnimType chute_;
};

TEST_F(PresChute, CentredOverTheCellPlace) {
  struct Case {
    double x, y;
    int height, y_offset;
    Camera cam;
    int cx, cy;  // centre on screen
  };
  const Case cases[] = {
      {10, 10, 0, 0, {0, 0}, 30, 304},
      {10, 10, 0, -7, {0, 0}, 30, 297},
      {10, 10, 2, 0, {0, 0}, 30, 274},    // each level 15 pixels up
      {2, 1, 2, 0, {7, -3}, 67, 16},      // camera added
      {2.51, 0, 0, 0, {0, 0}, 105, 42},   // 75.3 and 37.65 rounded
      {0, 0.5, 0, 3, {0, 0}, 15, 15},     // -15 + 30, 7.5 rounds away from zero, + 4 + 3
  };
  for (const Case& c : cases) {
    canvas_.clear(kGround.r, kGround.g, kGround.b);
    chute_.y_draw_offset = c.y_offset;
    blit(c.x, c.y, c.height, 0, c.cam);
    const SDL_Rect want{c.cx - 5, c.cy - 5, 10, 10};
    EXPECT_TRUE(same(canvas_.bounds(kRed), want)) << c.x << "," << c.y << ": " << str(canvas_.bounds(kRed));
  }
  EXPECT_NE(cache_.peek("fx:PARACH:0"), nullptr);
  EXPECT_EQ(cache_.size(), 1u);
}

TEST_F(PresChute, NothingWithoutAPresentation) {
  g_fx = nullptr;
  blit(1, 1, 0, 0);
  EXPECT_EQ(cache_.size(), 0u);
  EXPECT_EQ(canvas_.count({0, 0, 120, 360}, kGround), 120 * 360);
}

TEST_F(PresChute, AlternatePaletteInTheHousesColoursUnderAKeyPerHouse) {
  chute_.alt_palette = true;
  fx_.bind(&pal_, nullptr);
  fx_.house_palettes[3] = palette_of({{1, kGreen}});
  blit(1, 1, 0, 3);
  EXPECT_NE(cache_.peek("fx:PARACH:h3:0"), nullptr);
  EXPECT_EQ(canvas_.count({25, 29, 10, 10}, kGreen), 100);
  // Another house gets the unit palette remapped, made on request under its own key; index 1
  // lies outside the remapped range.
  canvas_.clear(kGround.r, kGround.g, kGround.b);
  blit(1, 1, 0, 12);
  EXPECT_NE(cache_.peek("fx:PARACH:h12:0"), nullptr);
  EXPECT_EQ(canvas_.count({25, 29, 10, 10}, kRed), 100);
  EXPECT_EQ(cache_.peek("fx:PARACH:0"), nullptr);
}

TEST_F(PresChute, ShadowFrameFromTheSecondHalfUnderTheFrame) {
  chute_.shadow = true;
  chute_.sprite = std::make_shared<const qv7assets::ShpFile>(solid_sprite(
      10, 10, {{0, 0, 10, 10, 1}, {2, 2, 3, 3, 1}, {0, 0, 4, 4, 3}, {6, 6, 4, 4, 3}}));
  // Frame 1 at (1, 1): the blue shadow box of frame 3 becomes half-dark ground beside it.
  blit(1, 1, 0, 0, {}, 1);
  EXPECT_NE(cache_.peek("fxs:PARACH:3"), nullptr);
  EXPECT_NE(cache_.peek("fx:PARACH:1"), nullptr);
  EXPECT_EQ(canvas_.count({31, 35, 4, 4}, kHalfGround), 16);
  EXPECT_EQ(canvas_.count({27, 31, 3, 3}, kRed), 9);
  EXPECT_EQ(canvas_.count({0, 0, 120, 360}, kBlue), 0);
}

TEST_F(PresChute, TranslucentTypesAreDrawnWithTheirAlpha) {
  chute_.translucency = 50;  // alpha 128
  canvas_.clear(0, 0, 0);
  blit(1, 1, 0, 0);
  const Rgb c = canvas_.at(30, 34);
  EXPECT_NEAR(c.r, 100, 2);
  EXPECT_EQ(c.g, 0);
}

}  // namespace pres_chute_test
