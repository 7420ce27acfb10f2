#include "render/fnt_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/soft_canvas.h"
#include "tests/fixtures/fnt_writer.h"

namespace fnt_text_test {

using namespace qv7engine;
using qv7test::Rgb;

constexpr Rgb kGround{50, 50, 50};
constexpr int kHeight = 6;

// Codes 'A' to 'D': 'A' 3 wide solid in index 1, 'B' 2 wide solid in index 2, 'C' without
// width, 'D' 3 wide with only its top-left pixel set.
qv7assets::Font test_font() {
  std::vector<qv7fixtures::FntGlyphSpec> g;
  g.push_back({3, 0, kHeight, std::vector<uint8_t>(3 * kHeight, 1)});
  g.push_back({2, 0, kHeight, std::vector<uint8_t>(2 * kHeight, 2)});
  g.push_back({0, 0, 0, {}});
  std::vector<uint8_t> d(3, 0);
  d[0] = 1;
  g.push_back({3, 0, 1, d});
  return qv7assets::Font::load(qv7fixtures::write_fnt('A', 'D', kHeight, g));
}

qv7assets::Palette palette(Rgb one, Rgb two) {
  qv7assets::Palette p{};
  p[1] = {one.r, one.g, one.b, 255};
  p[2] = {two.r, two.g, two.b, 255};
  return p;
}

// Columns of row y whose colour is c.
std::string row_of(const qv7test::SoftCanvas& c, int y, Rgb ink) {
  std::string s;
  for (int x = 0; x < c.width(); ++x) s += c.at(x, y) == ink ? '#' : '.';
  return s;
}

class FntText : public ::testing::Test {
 protected:
  FntText() : canvas_(40, 20), cache_(canvas_.renderer()), font_(test_font()) {
    canvas_.clear(kGround.r, kGround.g, kGround.b);
  }
  qv7test::SoftCanvas canvas_;
  TextureCache cache_;
  qv7assets::Font font_;
};

TEST_F(FntText, FractionalScaleMakesAdjacentGlyphsTouch) {
  const Rgb red{252, 0, 0};
  draw_fnt_text_f(canvas_.renderer(), cache_, font_, palette(red, red), "AAA", 0.25, 2.0, "t:", 1.5);
  // Left edges lround(0.25) = 0, lround(4.75) = 5, lround(9.25) = 9; the last ends at
  // lround(13.75) = 14. Height lround(6 * 1.5) = 9.
  EXPECT_EQ(row_of(canvas_, 5, red), "##############..........................");
  EXPECT_EQ(canvas_.bounds(red).y, 2);
  EXPECT_EQ(canvas_.bounds(red).h, 9);
  EXPECT_NE(cache_.peek("t:65"), nullptr);
}

TEST_F(FntText, BytesWithoutAGlyphAdvanceHalfTheFontHeight) {
  const Rgb red{252, 0, 0}, blue{0, 0, 252};
  // ' ' and 'z' (outside the font) and 'C' (no width) each advance 6 / 2 = 3.
  draw_fnt_text_f(canvas_.renderer(), cache_, font_, palette(red, blue), "A CzB", 1.0, 1.0, "t:", 1.0);
  EXPECT_EQ(row_of(canvas_, 3, red).substr(0, 20), ".###................");
  EXPECT_EQ(row_of(canvas_, 3, blue).substr(0, 20), ".............##.....");
  // 'D' draws only its set pixel: index 0 is clear.
  canvas_.clear(kGround.r, kGround.g, kGround.b);
  draw_fnt_text_f(canvas_.renderer(), cache_, font_, palette(red, blue), "D", 4.0, 4.0, "t:", 1.0);
  EXPECT_EQ(canvas_.count({0, 0, 40, 20}, red), 1);
  EXPECT_EQ(canvas_.at(4, 4), red);
}

TEST_F(FntText, APrefixKeepsTheFirstPalettesColours) {
  const Rgb red{252, 0, 0}, green{0, 252, 0};
  draw_fnt_text_f(canvas_.renderer(), cache_, font_, palette(red, red), "A", 0, 0, "p:", 1.0);
  draw_fnt_text_f(canvas_.renderer(), cache_, font_, palette(green, green), "A", 10, 0, "p:", 1.0);
  draw_fnt_text_f(canvas_.renderer(), cache_, font_, palette(green, green), "A", 20, 0, "q:", 1.0);
  EXPECT_EQ(canvas_.at(11, 1), red);
  EXPECT_EQ(canvas_.at(21, 1), green);
}

TEST_F(FntText, HudTextRgbTintsTheWhiteGlyphsUnscaled) {
  const Rgb tint{164, 210, 255};
  hud_text_rgb(canvas_.renderer(), cache_, font_, "AB C", 2, 3, tint.r, tint.g, tint.b);
  // A at 2..4, B at 5..6, ' ' 3 wide, C none (advance 3), so nothing beyond 6.
  EXPECT_EQ(row_of(canvas_, 4, tint).substr(0, 12), "..#####.....");
  EXPECT_EQ(canvas_.bounds(tint).h, kHeight);
  SDL_Texture* t = cache_.peek("fntw:65");
  ASSERT_NE(t, nullptr);
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetTextureColorMod(t, &r, &g, &b);
  EXPECT_EQ((Rgb{r, g, b}), (Rgb{255, 255, 255}));
  // A second tint draws from the same texture.
  canvas_.clear(kGround.r, kGround.g, kGround.b);
  hud_text_rgb(canvas_.renderer(), cache_, font_, "A", 2, 3, 255, 255, 0);
  EXPECT_EQ(canvas_.at(3, 4), (Rgb{255, 255, 0}));
  EXPECT_EQ(cache_.peek("fntw:65"), t);
}

TEST(GameFont, UnsetUntilThePresentationSetsIt) {
  EXPECT_EQ(g_game_font, nullptr);
  EXPECT_EQ(g_game_font_pal, nullptr);
}

}  // namespace fnt_text_test
