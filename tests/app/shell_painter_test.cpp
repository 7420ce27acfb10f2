/*
 * Draws shell widgets into an in-memory canvas and checks the result by exact colour: where a
 * tone's pixels lie, how many there are, or what one pixel holds. Expected rectangles come from
 * the same canvas-to-pixel transform the painter is given. Most painters here get neither a
 * texture cache nor menu art, which exercises the block font and flat shapes; a recording art
 * object and a real cache cover the other paths.
 */
#include "app/shell_painter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell_geometry.h"
#include "app/shell_list.h"
#include "app/shell_widgets.h"
#include "app/texture_cache.h"
#include "app/utf8_cut.h"
#include "tests/app/soft_canvas.h"

namespace shell_painter_test {

using namespace qv7engine;
using qv7test::Rgb;
using qv7test::same;

Rgb rgb(SDL_Color c) { return {c.r, c.g, c.b}; }
// Shared edges count as inside. When nothing was drawn, bounds() gives a zero rectangle at the
// origin, which fails here for a box that starts right of or below the origin.
bool inside(SDL_Rect in, SDL_Rect out) {
  return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w && in.y + in.h <= out.y + out.h;
}

struct PainterTest : ::testing::Test {
  // The canvas must stay declared before the painter, whose initialiser takes the renderer from
  // it.
  qv7test::SoftCanvas canvas{1280, 720};
  ShellPainter p{canvas.renderer(), nullptr, nullptr, kShellXform};
};

TEST_F(PainterTest, BlockTextIsCentredInItsBox) {
  // Centred, the text starts at 310 + (300 - 22) / 2 = 449 and 150 + (30 - 14) / 2 = 158.
  p.text12("AB", 100, 100, 200, 20, kAlignCentre, ShellTone::bright);
  // Glyph scale 2 at the 1.5 shell scale; box (310, 150, 300, 30); text 22 by 14 pixels.
  EXPECT_TRUE(same(canvas.bounds(rgb(kShellBright)), SDL_Rect{449, 158, 22, 14}));
  canvas.clear(0, 0, 0);
  // Right aligned, the text ends with the box: 310 + 300 - 22 = 588.
  p.text("AB", 100, 100, 200, 20, kAlignRight, ShellTone::dim, "opd:", 12);
  EXPECT_TRUE(same(canvas.bounds(rgb(kShellDim)), SDL_Rect{588, 158, 22, 14}));
  canvas.clear(0, 0, 0);
  p.text_left("AB", 100, 100, 200, 20, ShellTone::heading, "oph:", 12);
  EXPECT_EQ(canvas.bounds(rgb(kShellHeading)).x, 310);
}

TEST_F(PainterTest, LongTextIsCutToItsBox) {
  p.text12("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 20, 20, 60, 16, kAlignLeft, ShellTone::bright);
  SDL_Rect drawn = canvas.bounds(rgb(kShellBright));
  // A painter that dropped text too long for its box would leave nothing to measure, so some
  // pixels are required first.
  EXPECT_GT(drawn.w, 0);
  EXPECT_TRUE(inside(drawn, kShellXform.dev(20, 20, 60, 16)));
}

TEST_F(PainterTest, FitCutsWholeCharactersOnly) {
  // The texts use characters of one, two, three and four bytes. For the first, 30 units allow 45
  // pixels: "HEL" takes 34 and "HELL" would take 46.
  struct Case { std::string text; int width; } cases[] = {
      {"HELLO WORLD", 30},
      {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6", 25},
      {"A\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", 17},
      {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 9},
      {"AB\xC3", 200},  // a damaged tail is kept byte for byte when it fits
  };
  for (const Case& c : cases) {
    std::string cut = p.fit(c.text, c.width);
    ASSERT_EQ(c.text.compare(0, cut.size(), cut), 0);
    EXPECT_LE(p.text_width_px(cut), static_cast<int>(c.width * 1.5 + 0.5)) << c.text;
    if (cut.size() < c.text.size()) {
      // The cut lands on a character start: the next byte is no continuation byte.
      EXPECT_NE(static_cast<unsigned char>(c.text[cut.size()]) & 0xC0, 0x80) << c.text;
      EXPECT_LT(cut.size(), c.text.size());
      // Adding the next whole character must overflow the width, which proves that the cut is the
      // longest one that fits and not merely a short one.
      std::string one_more = c.text.substr(0, cut.size() + utf8_char_len(c.text, cut.size()));
      EXPECT_GT(p.text_width_px(one_more), static_cast<int>(c.width * 1.5 + 0.5)) << c.text;
    }
  }
  EXPECT_EQ(p.fit("", 10), "");
  EXPECT_EQ(p.fit("ABC", 0), "");
}

TEST_F(PainterTest, FillIsOpaqueAndRestoresBlending) {
  // SDL starts with blending off, so a different mode is set first; otherwise a fill that left
  // blending off behind it would pass.
  SDL_SetRenderDrawBlendMode(canvas.renderer(), SDL_BLENDMODE_BLEND);
  p.fill({0, 0, 10, 10}, 10, 20, 30);
  SDL_BlendMode mode;
  SDL_GetRenderDrawBlendMode(canvas.renderer(), &mode);
  EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);
  EXPECT_EQ(canvas.count(kShellXform.dev(0, 0, 10, 10), Rgb{10, 20, 30}), 15 * 15);
}

TEST_F(PainterTest, CheckboxWithoutArt) {
  p.checkbox({100, 100, 200, 16}, true, "SHOW", true);
  // The box is 18 units high on a 16 unit row, so it starts one unit above it, at 99. The mark is
  // inset by 5 on each side (5 + 8 + 5 = 18), and the label starts 8 units after the box, at 126.
  SDL_Rect box = kShellXform.dev(100, 99, 18, 18);
  EXPECT_TRUE(same(canvas.bounds(rgb(kShellEdge)), box));
  EXPECT_TRUE(same(canvas.bounds(rgb(kShellMark)), kShellXform.dev(105, 104, 8, 8)));
  EXPECT_EQ(canvas.bounds(rgb(kShellBright)).x, kShellXform.dev(126, 0, 0, 0).x);
  canvas.clear(0, 0, 0);
  p.checkbox({100, 100, 200, 16}, false, "SHOW", false);
  EXPECT_TRUE(same(canvas.bounds(rgb(kShellEdgeDim)), box));
  EXPECT_EQ(canvas.count(box, rgb(kShellMark)), 0);
  EXPECT_GT(canvas.count(kShellXform.dev(126, 100, 174, 16), rgb(kShellDim)), 0);
}

TEST_F(PainterTest, TrackbarThumbAndDisabledShade) {
  SDL_Rect bar{100, 200, 200, 16};
  p.trackbar(bar, 5, 10, true, "5", true);
  int tx = 100 + trackbar_thumb_x(5, 10, 200, kTrackbarValueBoxW);
  EXPECT_TRUE(same(canvas.bounds(rgb(kShellMark)), kShellXform.dev(tx, 200, 12, 16)));
  EXPECT_GT(canvas.count(kShellXform.dev(251, 200, 49, 16), rgb(kShellBright)), 0);
  // Disabling darkens what is already there, which would not show on black, so the page is made
  // light first. The sampled spot lies clear of the thumb, which sits at the left end for position
  // 0.
  canvas.clear(200, 200, 200);
  p.trackbar(bar, 0, 10, false, "", false);
  SDL_Rect inner = kShellXform.dev(150, 202, 10, 10);
  Rgb shaded = canvas.at(inner.x + 2, inner.y + 2);
  EXPECT_LT(shaded.r, 200);
  EXPECT_GT(shaded.r, 0);
}

TEST_F(PainterTest, ComboOpenFillsAndEditShowsCaret) {
  p.combo({100, 100, 120, 18}, "MAP", true, true);
  EXPECT_GT(canvas.count(kShellXform.dev(100, 100, 120, 18), rgb(kShellPressed)), 100);
  EXPECT_GT(canvas.count(kShellXform.dev(100, 100, 120, 18), rgb(kShellBright)), 0);
  canvas.clear(0, 0, 0);
  p.combo({100, 100, 120, 18}, "MAP", true, false);
  EXPECT_EQ(canvas.count(kShellXform.dev(100, 100, 120, 18), rgb(kShellPressed)), 0);

  canvas.clear(9, 9, 9);
  p.edit({100, 300, 120, 18}, "NAME", true, true);
  // The caret has the colour of the text and stands after it, so it shows up as a wider bounding
  // box.
  SDL_Rect with_caret = canvas.bounds(rgb(kShellBright));
  canvas.clear(9, 9, 9);
  p.edit({100, 300, 120, 18}, "NAME", true, false);
  SDL_Rect without = canvas.bounds(rgb(kShellBright));
  EXPECT_GT(with_caret.w, without.w);
  // A long text being typed shows its end, inside the box.
  canvas.clear(9, 9, 9);
  const std::string typed = std::string(60, 'X').append("END");
  p.edit({100, 300, 120, 18}, typed, true, true);
  EXPECT_TRUE(inside(canvas.bounds(rgb(kShellBright)), kShellXform.dev(100, 300, 120, 18)));
}

TEST(ShellList, HitRevealAndDraw) {
  ShellList l;
  // Rows are 18 units high, so exactly seven of the ten are visible.
  l.x = 100, l.y = 100, l.w = 200, l.h = 7 * 18;
  for (int i = 0; i < 10; ++i) l.rows.push_back("ROW " + std::to_string(i));
  EXPECT_EQ(l.hit(110, 100), 0);
  EXPECT_EQ(l.hit(110, 100 + 18 * 6 + 17), 6);
  EXPECT_EQ(l.hit(110, 99), -1);
  EXPECT_EQ(l.hit(299, 110), -1) << "the arrow column is no row";
  // reveal() scrolls by as little as it can and returns the new top row: row 9 becomes the last of
  // seven, so the top is 9 - 6 = 3. Row 5 is then already in view and changes nothing, while row 1
  // lies above and becomes the top.
  EXPECT_EQ(l.reveal(9), 3);
  EXPECT_EQ(l.hit(110, 100), 3);
  EXPECT_EQ(l.reveal(5), 3);
  EXPECT_EQ(l.reveal(1), 1);
  EXPECT_EQ(l.reveal(-4), 0);
  // With fewer rows left, a click on the blank space below them must not give an index past the
  // end.
  l.rows.resize(2);
  EXPECT_EQ(l.hit(110, 100 + 18 * 3), -1);
  EXPECT_EQ(l.reveal(1), 0);

  qv7test::SoftCanvas c(1280, 720);
  ShellPainter p{c.renderer(), nullptr, nullptr, kShellXform};
  // Row 1 starts at 100 + 18 = 118. It alone may carry the selection fill, so row 0 is checked for
  // its absence.
  l.selected = 1;
  l.draw(p, true);
  EXPECT_GT(c.count(kShellXform.dev(101, 118, 198, 18), rgb(kShellPressed)), 0);
  EXPECT_GT(c.count(kShellXform.dev(101, 118, 198, 18), rgb(kShellHeading)), 0);
  EXPECT_EQ(c.count(kShellXform.dev(101, 100, 198, 18), rgb(kShellPressed)), 0);
}

TEST(ShellWrap, BreaksAtSpacesLineFeedsAndInsideLongWords) {
  qv7test::SoftCanvas c(8, 8);
  ShellPainter p{c.renderer(), nullptr, nullptr, kShellXform};
  // 8 cells per canvas width 67 (2·(6·8 − 1) = 94 pixels ≤ 100.5).
  auto lines = shell_wrap(p, "ONE TWO THREE\nFOUR  SUPERCALIFRAGILISTIC", 67);
  // A word goes to the next line when it would need a ninth cell, and the spaces at the break are
  // dropped, both of them after FOUR. A word longer than a line is cut into 8, 8 and 4 letters.
  std::vector<std::string> want = {"ONE TWO", "THREE", "FOUR", "SUPERCAL", "IFRAGILI", "STIC"};
  EXPECT_EQ(lines, want);
  for (const auto& l : lines) EXPECT_EQ(p.fit(l, 67), l);
  // Two line feeds in a row keep the empty line between them.
  EXPECT_EQ(shell_wrap(p, "A\n\nB", 67), (std::vector<std::string>{"A", "", "B"}));
}

// A stand-in for the menu art that records what the widgets ask of it.
struct RecordingArt : ShellArt {
  // The drawing hooks are const, so the records they append to have to be mutable.
  mutable std::vector<std::string> pieces;
  mutable std::vector<std::string> texts;
  bool has_font() const override { return true; }
  int text_width(std::string_view t) const override { return 7 * static_cast<int>(t.size()); }
  int font_height() const override { return 12; }
  void draw_text(SDL_Renderer*, TextureCache*, std::string_view t, double, double, ShellTone,
                 std::string_view prefix, double) const override {
    // The prefix is kept in the record because it is what tells an enabled label from a disabled
    // one.
    texts.push_back(std::string(prefix) + std::string(t));
  }
  int frames(std::string_view) const override { return 1; }
  bool draw_frame(SDL_Renderer*, TextureCache*, std::string_view name, int, const SDL_Rect&,
                  SDL_Color) const override {
    pieces.emplace_back(name);
    // Reporting success tells the painter that the piece was drawn, so it leaves out its flat
    // shapes.
    return true;
  }
};

TEST(ShellArtHooks, WidgetsDrawThroughTheArtWhenItIsThere) {
  qv7test::SoftCanvas c(1280, 720);
  RecordingArt art;
  ShellPainter p{c.renderer(), nullptr, &art, kShellXform};
  p.checkbox({10, 10, 100, 16}, true, "ON", true);
  p.checkbox({10, 40, 100, 16}, false, "OFF", false);
  EXPECT_EQ(art.pieces, (std::vector<std::string>{"opt:chk_on", "opt:chk_off"}));
  EXPECT_EQ(art.texts, (std::vector<std::string>{"opy:ON", "opd:OFF"}));
  EXPECT_EQ(c.count({0, 0, 400, 200}, rgb(kShellEdge)), 0) << "no flat fallback over the art";
  // Art font at glyph scale 1 (12 points at 1.5): 7 pixels a letter, 21 pixels for 14 units.
  EXPECT_EQ(p.fit("ABCDEFGHIJ", 14), "ABC");
}

}  // namespace shell_painter_test

namespace shell_painter_test {

TEST(ShellPainterPcx, PictureIsCachedAndBlendedOrCopied) {
  qv7test::SoftCanvas c(64, 64);
  qv7engine::TextureCache cache(c.renderer());
  // The identity transform makes canvas units equal pixels. Each of the 2 by 2 picture's pixels
  // then covers 10 by 10, so (12, 12) samples index 0 and (25, 12) index 1.
  ShellPainter p{c.renderer(), &cache, nullptr, ShellXform{1, 0, 0}};
  qv7assets::PcxImage img;
  img.width = 2, img.height = 2;
  img.pixels = {0, 1, 1, 0};
  img.palette[1] = {200, 40, 20, 255};
  c.clear(9, 99, 9);
  EXPECT_TRUE(p.pcx("pcx:test", img, {10, 10, 20, 20}, true));
  EXPECT_EQ(c.at(12, 12), (Rgb{9, 99, 9})) << "index 0 lets the page show through";
  EXPECT_EQ(c.at(25, 12), (Rgb{200, 40, 20}));
  EXPECT_NE(cache.peek("pcx:test"), nullptr);
  // The key is already cached, so one texture has to serve both the blended and the copied
  // drawing.
  EXPECT_TRUE(p.pcx("pcx:test", img, {40, 10, 20, 20}, false));
  EXPECT_EQ(c.at(42, 12), (Rgb{0, 0, 0})) << "copied: index 0 is black";
  qv7assets::PcxImage empty;
  EXPECT_FALSE(p.pcx("pcx:empty", empty, {0, 0, 5, 5}, true));
  ShellPainter no_cache{c.renderer(), nullptr, nullptr, ShellXform{1, 0, 0}};
  // The picture is drawn from a cached texture, so a painter without a cache has to report
  // failure.
  EXPECT_FALSE(no_cache.pcx("pcx:test", img, {0, 0, 5, 5}, true));
}

}  // namespace shell_painter_test

namespace shell_painter_test {

TEST(ShellWidgets, StatusLineAndSmallButton) {
  qv7test::SoftCanvas c(1280, 720);
  ShellPainter p{c.renderer(), nullptr, nullptr, kShellXform};
  shell_status_line(p, "READY TO START A VERY LONG STATUS TEXT THAT DOES NOT FIT IN ONE LINE AT ALL");
  SDL_Rect drawn = c.bounds(rgb(kShellBright));
  SDL_Rect box = kShellXform.dev(kShellStatusBox);
  EXPECT_EQ(drawn.x, box.x);
  EXPECT_TRUE(inside(drawn, box));

  c.clear(0, 0, 0);
  SDL_Rect b{100, 100, 80, 20};
  // The three flags are hover, pressed and enabled, in that order. The samples are taken on the
  // left border and just inside the corner, clear of the label.
  shell_small_button(p, b, "OK", false, true, true);
  SDL_Rect d = kShellXform.dev(b);
  EXPECT_EQ(c.at(d.x + 2, d.y + 2), rgb(kShellPressed));
  EXPECT_EQ(c.at(d.x, d.y + 5), rgb(kShellEdge));
  EXPECT_GT(c.count(d, rgb(kShellBright)), 0);
  c.clear(0, 0, 0);
  shell_small_button(p, b, "OK", true, false, false);
  EXPECT_EQ(c.at(d.x, d.y + 5), rgb(kShellEdgeDim)) << "disabled ignores hover";
  EXPECT_EQ(c.count(d, rgb(kShellBright)), 0);
  EXPECT_GT(c.count(d, rgb(kShellDim)), 0);
  c.clear(0, 0, 0);
  shell_small_button(p, b, "OK", true, false, true);
  EXPECT_EQ(c.at(d.x, d.y + 5), rgb(kShellMark));
}

}  // namespace shell_painter_test
