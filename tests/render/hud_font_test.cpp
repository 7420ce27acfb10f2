/*
 * Checks how the HUD font is installed from a game archive and how its glyphs become textures. The
 * load tests build small archives in memory, call the loader, and look at the global font pointer,
 * its owning storage and the captured log. The glyph tests ask a texture cache for glyphs and read
 * the pixels back from a software canvas. The installed font is process-wide state, so a
 * HudFontScope around each case resets it before and after.
 */
#include "render/hud_font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/soft_canvas.h"
#include "tests/render/hud_font_fixture.h"
#include "tests/fixtures/log_capture.h"

namespace hud_font_test {

using namespace qv7engine;
using qv7rendertest::HudFontScope;
using qv7rendertest::main_with_local;

// Capture has to start before the load, because the returned text is what was logged between the
// two calls.
std::string load_and_capture(const qv7assets::MixFile& main) {
  qv7fixtures::capture_log();
  hud_font_load(main);
  return qv7fixtures::captured_log();
}

TEST(HudFontLoad, InstallsTheFontOfLocalMixOncePerProcess) {
  // A scope without a font still resets the global on entry and exit, so the font loaded below
  // does not reach later tests.
  HudFontScope none(false);
  EXPECT_EQ(load_and_capture(main_with_local({{"game.fnt", qv7rendertest::test_font_bytes()}})), "");
  ASSERT_NE(g_hud_font, nullptr);
  EXPECT_EQ(g_hud_font, g_hud_font_storage.get());
  EXPECT_EQ(g_hud_font->cell_height(), qv7rendertest::kCell);
  EXPECT_EQ(g_hud_font->width('B'), 6);
  const qv7assets::UFont* first = g_hud_font;
  // A second font is not taken while one is installed.
  hud_font_load(main_with_local({{"game.fnt", qv7rendertest::test_font_bytes(16)}}));
  EXPECT_EQ(g_hud_font, first);
  EXPECT_EQ(g_hud_font->cell_height(), qv7rendertest::kCell);
}

TEST(HudFontLoad, FailuresLeaveTheBlockFontAndOnlyDamageIsReported) {
  struct Case {
    const char* what;
    qv7assets::MixFile main;
    std::string log;
  };
  std::vector<Case> cases;
  // An archive that merely lacks game.fnt logs nothing, while a damaged font or a missing
  // local.mix logs one line.
  cases.push_back({"no game.fnt", main_with_local({{"other.fnt", {1, 2, 3}}}), ""});
  std::vector<uint8_t> damaged = qv7rendertest::test_font_bytes();
  damaged[0] = 'F';
  cases.push_back({"damaged game.fnt", main_with_local({{"game.fnt", damaged}}),
                   "[hud] game.fnt unavailable: ufnt: bad magic\n"});
  cases.push_back({"no local.mix", qv7assets::MixFile::open_bytes(qv7fixtures::write_mix({{"cache.mix", {}}})),
                   "[hud] game.fnt unavailable: mix: nested entry not found: local.mix\n"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HudFontScope none(false);
    EXPECT_EQ(load_and_capture(c.main), c.log);
    EXPECT_EQ(g_hud_font, nullptr);
    EXPECT_EQ(g_hud_font_storage, nullptr);
  }
}

TEST(HudGlyphTex, WhiteWhereTheFontIsSetBelowTheSkippedRows) {
  HudFontScope font;
  qv7test::SoftCanvas c(32, 32);
  TextureCache cache(c.renderer());
  SDL_Texture* t = hud_glyph_tex(cache, 'H');
  ASSERT_NE(t, nullptr);
  // The cache key is "ug:" plus the code point in decimal, and 'H' is 72.
  EXPECT_EQ(cache.peek("ug:72"), t);
  EXPECT_EQ(hud_glyph_tex(cache, 'H'), t);
  int w = 0, h = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
  EXPECT_EQ(w, 5);  // the advance, not the cell's 8 columns
  EXPECT_EQ(h, qv7rendertest::kGlyphH);
  // Drawn at (2, 3) over a grey ground: only column 0 is set, on every drawn row; the mark in a
  // skipped row does not show.
  c.clear(50, 50, 50);
  const SDL_Rect dst{2, 3, w, h};
  SDL_RenderCopy(c.renderer(), t, nullptr, &dst);
  const qv7test::Rgb white{255, 255, 255};
  EXPECT_EQ(c.bounds(white).x, 2);
  EXPECT_EQ(c.bounds(white).y, 3);
  EXPECT_EQ(c.bounds(white).w, 1);
  EXPECT_EQ(c.bounds(white).h, qv7rendertest::kGlyphH);
  EXPECT_EQ(c.count({0, 0, 32, 32}, white), qv7rendertest::kGlyphH);
}

TEST(HudGlyphTex, NullWithoutAGlyphAFontOrDrawnRows) {
  qv7test::SoftCanvas c(8, 8);
  {
    HudFontScope font;
    TextureCache cache(c.renderer());
    EXPECT_EQ(hud_glyph_tex(cache, '?'), nullptr);
    EXPECT_EQ(hud_glyph_tex(cache, 0x10000), nullptr);
    EXPECT_EQ(cache.size(), 0u);
  }
  {
    HudFontScope none(false);
    TextureCache cache(c.renderer());
    EXPECT_EQ(hud_glyph_tex(cache, 'A'), nullptr);
  }
  {
    // With a cell of 3 rows, skipping the top three leaves 3 - 3 = 0 rows to draw, so no texture
    // is made or cached.
    HudFontScope three_rows(true, 3);
    TextureCache cache(c.renderer());
    EXPECT_EQ(hud_glyph_tex(cache, 'A'), nullptr);
    EXPECT_EQ(cache.size(), 0u);
  }
}

}  // namespace hud_font_test
