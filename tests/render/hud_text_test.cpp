/*
 * Draws HUD text and tooltips on a software canvas and compares exact pixels: ink bounds, shadow,
 * backdrop and border. Most cases run with the small test font installed, whose known widths (A 4,
 * B 6) let every expected coordinate be worked out by hand. The fallback cases run without a font,
 * where text is drawn and measured with the block font. The text colour of tooltips depends on the
 * global sidebar chrome, so tests that change it must put it back.
 */
#include "render/hud_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/block_font.h"
#include "render/sidebar_mix.h"
#include "tests/app/soft_canvas.h"
#include "tests/render/hud_font_fixture.h"

namespace hud_text_test {

using namespace qv7engine;
using qv7rendertest::HudFontScope;
using qv7rendertest::kGlyphH;
using qv7rendertest::kPitch;
using qv7test::Rgb;
using qv7test::same;
using qv7test::str;

// Under the backdrop this becomes 50 * (255 - 175) / 255 = 15.7, which reads back as 15 in
// kDimmed.
constexpr Rgb kGround{50, 50, 50};
constexpr Rgb kBlack{0, 0, 0};
// The same colour as kInkRgb below, in the type the drawing calls take; the two must change
// together or the bounds checks find no ink.
constexpr SDL_Color kInk{200, 40, 10, 255};
constexpr Rgb kInkRgb{200, 40, 10};
// The ground under the backdrop (black at alpha 175).
constexpr Rgb kDimmed{15, 15, 15};

// Member order matters: the cache is built from the canvas's renderer, and destruction runs in
// reverse, so the textures go before the renderer they belong to.
class HudText : public ::testing::Test {
 protected:
  HudText() : canvas_(160, 90), cache_(canvas_.renderer()) { canvas_.clear(kGround.r, kGround.g, kGround.b); }
  // Tooltip tests switch the global chrome, and restoring it here works even when an assertion
  // ends the test early.
  ~HudText() override { g_sidebar_mix = kSidebarMix1; }
  qv7test::SoftCanvas canvas_;
  TextureCache cache_;
  HudFontScope font_;
};

// The 4 by 9 glyph covers most of its shadow. Column 24 stays visible for rows 10 to 19 and row 19
// for columns 20 to 24; they share the corner (24, 19), so the total is 10 + 4, not 10 + 5.
TEST_F(HudText, GlyphWithItsThreeShadowCopies) {
  hud_text(canvas_.renderer(), cache_, "A", 20, 10, kInk, kHudAlignLeft, false, 1.0);
  EXPECT_TRUE(same(canvas_.bounds(kInkRgb), {20, 10, 4, kGlyphH})) << str(canvas_.bounds(kInkRgb));
  EXPECT_EQ(canvas_.count({20, 10, 4, kGlyphH}, kInkRgb), 4 * kGlyphH);
  // The shadow shows one pixel right and one below: an L of 10 + 4 black pixels.
  EXPECT_EQ(canvas_.count({24, 10, 1, kGlyphH + 1}, kBlack), kGlyphH + 1);
  EXPECT_EQ(canvas_.count({20, 10 + kGlyphH, 5, 1}, kBlack), 5);
  EXPECT_EQ(canvas_.count({0, 0, 160, 90}, kBlack), kGlyphH + 1 + 4);
  EXPECT_EQ(canvas_.at(19, 10), kGround);
  EXPECT_EQ(canvas_.at(20, 9), kGround);
}

TEST_F(HudText, EachLineIsAlignedOnItsOwn) {
  struct Case {
    int align;
    SDL_Rect first, second;  // ink bounds of "AB" and of "A" one pitch below
  };
  // "AB" is 4 + 6 = 10 wide, so around x = 60 it starts at 60, 55 or 50. "A" is 4 wide and starts
  // at 60, 58 or 56, which shows that the second line is not placed by the width of the first.
  const Case cases[] = {
      {kHudAlignLeft, {60, 20, 10, kGlyphH}, {60, 20 + kPitch, 4, kGlyphH}},
      {kHudAlignCentre, {55, 20, 10, kGlyphH}, {58, 20 + kPitch, 4, kGlyphH}},
      {kHudAlignRight, {50, 20, 10, kGlyphH}, {56, 20 + kPitch, 4, kGlyphH}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    canvas_.clear(kGround.r, kGround.g, kGround.b);
    hud_text(canvas_.renderer(), cache_, "AB", 60, 20, kInk, c.align, false, 1.0);
    EXPECT_TRUE(same(canvas_.bounds(kInkRgb), c.first)) << str(canvas_.bounds(kInkRgb));
    canvas_.clear(kGround.r, kGround.g, kGround.b);
    hud_text(canvas_.renderer(), cache_, "AB\nA", 60, 20, kInk, c.align, false, 1.0);
    const SDL_Rect both = canvas_.bounds(kInkRgb);
    const SDL_Rect second{both.x, c.second.y, 0, kGlyphH};
    int x0 = 1000, x1 = -1;
    // The bounds of both lines together would hide the shorter one, so this scans a single row, y
    // = 20 + 11 + 2 = 33, which lies below the first line's ink (rows 20 to 28).
    for (int x = 0; x < 160; ++x)
      if (canvas_.at(x, c.second.y + 2) == kInkRgb) x0 = std::min(x0, x), x1 = std::max(x1, x);
    EXPECT_EQ(x0, c.second.x);
    EXPECT_EQ(x1 - x0 + 1, c.second.w);
    EXPECT_EQ(both.y + both.h, second.y + kGlyphH);
  }
}

TEST_F(HudText, BackdropIsFourWiderThanTheWidestLineAndOnePitchTallerPerLineFeed) {
  // Two one-letter lines of different widths: the box spans the wider "B".
  hud_text(canvas_.renderer(), cache_, "A\nB", 30, 20, kInk, kHudAlignLeft, true, 1.0);
  // Two pixels left of and one above the text origin. The width is max(4, 6) + 4 = 10 and the
  // height 15 + 11 = 26 for one line feed.
  const SDL_Rect box{28, 19, 6 + 4, 15 + kPitch};
  EXPECT_EQ(canvas_.at(box.x, box.y), kDimmed);
  EXPECT_EQ(canvas_.at(box.x + box.w - 1, box.y + box.h - 1), kDimmed);
  EXPECT_EQ(canvas_.at(box.x - 1, box.y), kGround);
  EXPECT_EQ(canvas_.at(box.x, box.y - 1), kGround);
  EXPECT_EQ(canvas_.at(box.x + box.w, box.y + 5), kGround);
  EXPECT_EQ(canvas_.at(box.x + 2, box.y + box.h), kGround);
  // Right-aligned, the box ends 2 pixels right of x.
  canvas_.clear(kGround.r, kGround.g, kGround.b);
  // "B" is 6 wide, so the text starts at 94 and the box at 92; its width of 6 + 4 = 10 makes 101
  // the last dimmed column.
  hud_text(canvas_.renderer(), cache_, "B", 100, 20, kInk, kHudAlignRight, true, 1.0);
  EXPECT_EQ(canvas_.at(92, 19), kDimmed);
  EXPECT_EQ(canvas_.at(101, 19), kDimmed);
  EXPECT_EQ(canvas_.at(91, 19), kGround);
  EXPECT_EQ(canvas_.at(102, 19), kGround);
}

TEST_F(HudText, ScaledBackdropAndGlyphs) {
  // Scale 2: box x0 = 30 + (int)((28 - 30) * 2) = 26, y0 = 20 - 2, w = 8 * 2, h = 15 * 2;
  // the glyph is 8 by 18 and its shadow is offset by 2.
  hud_text(canvas_.renderer(), cache_, "A", 30, 20, kInk, kHudAlignLeft, true, 2.0);
  EXPECT_TRUE(same(canvas_.bounds(kInkRgb), {30, 20, 8, 2 * kGlyphH})) << str(canvas_.bounds(kInkRgb));
  EXPECT_EQ(canvas_.at(26, 18), kDimmed);
  // The last pixel of the box: 26 + 16 - 1 = 41 and 18 + 30 - 1 = 47.
  EXPECT_EQ(canvas_.at(41, 47), kDimmed);
  EXPECT_EQ(canvas_.at(25, 18), kGround);
  EXPECT_EQ(canvas_.at(42, 18), kGround);
  EXPECT_EQ(canvas_.at(26, 48), kGround);
  // The glyph ends at column 37, so a shadow offset of 2 leaves columns 38 and 39 black.
  EXPECT_EQ(canvas_.at(38, 22), kBlack);
  EXPECT_EQ(canvas_.at(39, 22), kBlack);
}

TEST_F(HudText, ACodePointTheFontLacksLeavesAGapOfFourPerScale) {
  hud_text(canvas_.renderer(), cache_, "A?A", 20, 10, kInk, kHudAlignLeft, false, 1.0);
  // First A at 20..23 (shadow at 24), nothing at 25..27, second A from 28.
  for (int x = 25; x < 28; ++x) EXPECT_EQ(canvas_.count({x, 0, 1, 90}, kGround), 90) << x;
  EXPECT_EQ(canvas_.at(28, 12), kInkRgb);
  EXPECT_EQ(canvas_.at(31, 12), kInkRgb);
  EXPECT_EQ(canvas_.at(27, 12), kGround);
}

TEST_F(HudText, Utf8IsDecodedIntoOneGlyph) {
  // The literal is split because 'A' is a hex digit: written in one piece, the escape \xA9 would
  // swallow it. The two bytes decode to U+00E9, which is 233 in the cache key, and the widths add
  // up to 5 + 4.
  hud_text(canvas_.renderer(), cache_, "\xC3\xA9" "A", 20, 10, kInk, kHudAlignLeft, false, 1.0);
  EXPECT_TRUE(same(canvas_.bounds(kInkRgb), {20, 10, 5 + 4, kGlyphH})) << str(canvas_.bounds(kInkRgb));
  EXPECT_NE(cache_.peek("ug:233"), nullptr);
}

TEST_F(HudText, TheColoursAlphaAppliesToTheGlyphNotToTheShadow) {
  hud_text(canvas_.renderer(), cache_, "A", 20, 10, {250, 250, 250, 128}, kHudAlignLeft, false, 1.0);
  // Over the shadow copies under it (black): about half of 250.
  const Rgb mid = canvas_.at(21, 12);
  EXPECT_NEAR(mid.r, 125, 2);
  // Column 24 holds shadow alone; pure black there shows that the half alpha was not applied to
  // it.
  EXPECT_EQ(canvas_.at(24, 12), kBlack);
  // The glyph texture is left white and opaque for the next caller.
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_Texture* t = cache_.peek("ug:65");
  ASSERT_NE(t, nullptr);
  // The cached texture is shared by all later draws of this letter, so a tint or alpha left on it
  // would leak into them.
  SDL_GetTextureColorMod(t, &r, &g, &b);
  SDL_GetTextureAlphaMod(t, &a);
  EXPECT_EQ((Rgb{r, g, b}), (Rgb{255, 255, 255}));
  EXPECT_EQ(a, 255);
}

TEST(HudTextFallback, BlockFontOnOneLineAtScaleOne) {
  HudFontScope none(false);
  struct Case {
    int align;
    int text_x;
  };
  // The block font counts 6 pixels per byte and the line feed is a byte too: 4 * 6 = 24, so
  // centring moves the text by 12 and right alignment by 24.
  const Case cases[] = {{kHudAlignLeft, 40}, {kHudAlignCentre, 40 - 3 * 4}, {kHudAlignRight, 40 - 6 * 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    qv7test::SoftCanvas got(100, 40), want(100, 40);
    TextureCache cache(got.renderer());
    // Scale and alpha are ignored; the line feed is a blank cell.
    hud_text(got.renderer(), cache, "A\nB1", 40, 10, {200, 40, 10, 60}, c.align, false, 3.0);
    draw_text(want.renderer(), "A\nB1", c.text_x, 10, 1, 200, 40, 10);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 100; ++x) ASSERT_EQ(got.at(x, y), want.at(x, y)) << x << "," << y;
  }
}

TEST(HudTextFallback, BackdropUsesSixPerByteAndAPitchOfNine) {
  HudFontScope none(false);
  qv7test::SoftCanvas c(100, 60);
  c.clear(kGround.r, kGround.g, kGround.b);
  TextureCache cache(c.renderer());
  // "AB\nC" is 4 bytes: w = 24, one line feed: h = 15 + 9.
  hud_text(c.renderer(), cache, "AB\nC", 30, 10, kInk, kHudAlignLeft, true, 1.0);
  // The box is 24 + 4 = 28 wide and 24 high from (28, 9), so its last pixel is (55, 32).
  EXPECT_EQ(c.at(28, 9), kDimmed);
  EXPECT_EQ(c.at(28 + 27, 9 + 23), kDimmed);
  EXPECT_EQ(c.at(28 + 28, 9), kGround);
  EXPECT_EQ(c.at(28, 9 + 24), kGround);
  EXPECT_EQ(c.at(27, 9), kGround);
}

TEST(HudUiColor, FollowsTheSidebarChrome) {
  // This test does not use the HudText fixture, so it saves and restores the global chrome itself.
  const char* old = g_sidebar_mix;
  g_sidebar_mix = kSidebarMix2;
  EXPECT_EQ(hud_ui_color().r, 255);
  EXPECT_EQ(hud_ui_color().g, 255);
  EXPECT_EQ(hud_ui_color().b, 0);
  EXPECT_EQ(hud_ui_color().a, 255);
  // A null chrome must give the same light blue as the first one.
  for (const char* other : {kSidebarMix1, static_cast<const char*>(nullptr)}) {
    g_sidebar_mix = other;
    const SDL_Color c = hud_ui_color();
    EXPECT_EQ((Rgb{c.r, c.g, c.b}), (Rgb{164, 210, 255}));
    EXPECT_EQ(c.a, 255);
  }
  g_sidebar_mix = old;
}

// Gives the tooltip tests their own suite name while keeping the canvas, cache, font and chrome
// reset of HudText.
class Tooltip : public HudText {};

TEST_F(Tooltip, SitsBelowRightOfThePointInTheChromeColour) {
  // "AB": w = (10 + 8), h = 19.
  draw_tooltip_box(canvas_.renderer(), cache_, "AB", 20, 10, 160, 90, false, 1.0);
  const Rgb blue{164, 210, 255};
  const SDL_Rect border = canvas_.bounds(blue);
  // The panel starts 12 right of and 18 below the point, at (32, 28). Its size is the text's 10
  // plus 8, by 19.
  EXPECT_TRUE(same(border, {32, 28, 18, 19})) << str(border);
  // Border and text share one colour. The frame has 2 * 18 + 2 * 19 - 4 = 70 pixels, the corners
  // being counted once, and the two solid letters add 10 * 9 = 90.
  EXPECT_EQ(canvas_.count(border, blue), 2 * 18 + 2 * 19 - 4 + 10 * kGlyphH);
  EXPECT_EQ(canvas_.at(33, 29), kDimmed);
  EXPECT_EQ(canvas_.at(36, 31), blue);  // text at (bx + 4, by + 3)
  EXPECT_EQ(canvas_.at(35, 31), kDimmed);
  EXPECT_EQ(canvas_.at(36, 30), kDimmed);
}

TEST_F(Tooltip, YellowUnderTheSecondChrome) {
  g_sidebar_mix = kSidebarMix2;
  draw_tooltip_box(canvas_.renderer(), cache_, "A", 20, 10, 160, 90, false, 1.0);
  EXPECT_EQ(canvas_.at(32, 28), (Rgb{255, 255, 0}));
  EXPECT_EQ(canvas_.at(36, 31), (Rgb{255, 255, 0}));
}

TEST_F(Tooltip, IsKeptOnScreen) {
  struct Case {
    const char* what;
    int x, y;
    bool left;
    int screen_w;
    SDL_Rect box;
  };
  // Unclamped, the first box would start at (167, 103) and the third at 10 - 18 - 4 = -12. In the
  // last case 12 - 18 is negative, so the left edge wins and the box overhangs on the right.
  // Anchored left, the box keeps the point's y instead of dropping 18.
  const Case cases[] = {
      {"bottom right corner", 155, 85, false, 160, {160 - 18, 90 - 19, 18, 19}},
      {"anchored left of the point", 60, 30, true, 160, {60 - 18 - 4, 30, 18, 19}},
      {"anchored left at the left edge", 10, 30, true, 160, {0, 30, 18, 19}},
      {"wider than the screen", 5, 5, false, 12, {0, 23, 18, 19}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    canvas_.clear(kGround.r, kGround.g, kGround.b);
    // Only the screen width passed in varies; the canvas stays 160 wide, so an overhanging border
    // can still be measured in full.
    draw_tooltip_box(canvas_.renderer(), cache_, "AB", c.x, c.y, c.screen_w, 90, c.left, 1.0);
    const SDL_Rect border = canvas_.bounds({164, 210, 255});
    EXPECT_TRUE(same(border, c.box)) << str(border);
  }
}

TEST_F(Tooltip, ScaledPanelAndEmptyText) {
  // Empty text draws nothing at all, not even an empty panel.
  draw_tooltip_box(canvas_.renderer(), cache_, "", 20, 10, 160, 90, false, 1.0);
  EXPECT_EQ(canvas_.count({0, 0, 160, 90}, kGround), 160 * 90);
  // Scale 1.5: w = (int)(18 * 1.5) = 27, h = (int)(19 * 1.5) = 28.
  draw_tooltip_box(canvas_.renderer(), cache_, "AB", 20, 10, 160, 90, false, 1.5);
  const SDL_Rect border = canvas_.bounds({164, 210, 255});
  // The scale changes the panel's size but not its distance from the point, which is still 12 and
  // 18. The height 28.5 is cut to 28.
  EXPECT_TRUE(same(border, {32, 28, 27, 28})) << str(border);
}

TEST(TooltipFallback, SizedFromTheBlockFont) {
  HudFontScope none(false);
  qv7test::SoftCanvas c(160, 90);
  TextureCache cache(c.renderer());
  // 3 bytes, one a line feed: w = 6 * 3 + 8, h = 9 + 19.
  draw_tooltip_box(c.renderer(), cache, "A\nB", 0, 0, 160, 90, false, 1.0);
  // From the point (0, 0) the fixed offset alone gives the position. The line feed counts as a
  // byte in the width, 18 + 8 = 26, and adds a pitch of 9 to the height.
  EXPECT_TRUE(same(c.bounds({164, 210, 255}), {12, 18, 26, 28})) << str(c.bounds({164, 210, 255}));
}

}  // namespace hud_text_test
