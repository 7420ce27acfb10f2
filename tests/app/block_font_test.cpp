/*
 * Checks the block font at two levels: the seven row bytes glyph_rows gives for a character, and
 * the pixels draw_text leaves on a software canvas. The drawing tests compare against colours read
 * back from the canvas, so they also catch ink outside the glyphs.
 */
#include "app/block_font.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/app/soft_canvas.h"

namespace {

using qv7engine::glyph_rows;
using qv7test::Rgb;

// A glyph is seven bytes, one per row from the top; both pointers must have that many readable.
bool same_glyph(const std::uint8_t* a, const std::uint8_t* b) { return std::memcmp(a, b, 7) == 0; }

TEST(BlockFont, LowerCaseHasItsOwnGlyphsAndMissingCharactersAreBlank) {
  // Paths and options are shown as they must be typed: every lower-case letter is its own glyph.
  const std::uint8_t blank[7] = {};
  for (char c = 'a'; c <= 'z'; ++c) {
    EXPECT_FALSE(same_glyph(glyph_rows(c), blank)) << c;
    for (char d = 'A'; d <= 'Z'; ++d) EXPECT_FALSE(same_glyph(glyph_rows(c), glyph_rows(d))) << c << d;
    // Comparing with earlier letters alone covers each lower-case pair once and never a letter
    // with itself.
    for (char d = 'a'; d < c; ++d) EXPECT_FALSE(same_glyph(glyph_rows(c), glyph_rows(d))) << c << d;
  }
  const std::uint8_t d[7] = {0x01, 0x01, 0x0D, 0x13, 0x11, 0x11, 0x0F};
  EXPECT_TRUE(same_glyph(glyph_rows('d'), d));
  // The last two characters are negative where char is signed, so the lookup has to cope with them
  // as well as with plain ASCII gaps.
  for (char c : {' ', '@', '"', '#', '$', '&', '*', ';', '^', '`', '{', '~', '\n',
                 static_cast<char>(0xC3), static_cast<char>(0xFF)}) {
    EXPECT_TRUE(same_glyph(glyph_rows(c), blank)) << int(static_cast<unsigned char>(c));
  }
  const std::uint8_t q[7] = {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D};
  EXPECT_TRUE(same_glyph(glyph_rows('Q'), q));
  const std::uint8_t underscore[7] = {0, 0, 0, 0, 0, 0, 0x1F};
  EXPECT_TRUE(same_glyph(glyph_rows('_'), underscore));
  for (int c = 0; c < 256; ++c) {  // only bits 0..4 are ever set
    const std::uint8_t* g = glyph_rows(static_cast<char>(c));
    for (int j = 0; j < 7; ++j) EXPECT_EQ(g[j] & 0xE0, 0) << c;
  }
}

TEST(BlockFont, DigitTableMatchesDigitGlyphs) {
  for (int d = 0; d < 10; ++d) {
    // Digits lie seven bytes apart in the table, so digit 3 starts at byte 21.
    EXPECT_TRUE(same_glyph(&qv7engine::kDigits[static_cast<std::size_t>(7 * d)],
                           glyph_rows(static_cast<char>('0' + d))))
        << d;
  }
}

// At scale 2 a five-column glyph is 10 pixels wide and the advance is 12, so the A covers x 10 to
// 19 and the 1 starts at 22.
TEST(BlockFont, DrawTextPaintsScaledSquaresAtSixPixelAdvance) {
  qv7test::SoftCanvas c(64, 48);
  qv7engine::draw_text(c.renderer(), "A1", 10, 20, 2, 200, 100, 50);
  const Rgb ink{200, 100, 50};
  const std::uint8_t a[7] = {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11};
  const std::uint8_t one[7] = {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E};
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      bool lit = false;
      int j = (y - 20) / 2;
      // y is tested as well as j because integer division rounds towards zero: y = 19 also gives j
      // = 0.
      if (y >= 20 && j < 7) {
        // Bit 0x10 is the leftmost column: x = 13 is column 1 and tests 0x08.
        if (x >= 10 && x < 20) lit = a[j] & (0x10 >> ((x - 10) / 2));
        if (x >= 22 && x < 32) lit = one[j] & (0x10 >> ((x - 22) / 2));
      }
      ASSERT_EQ(c.at(x, y) == ink, lit) << x << "," << y;
    }
  }
}

TEST(BlockFont, EmptyTextOnlySetsColour) {
  qv7test::SoftCanvas c(8, 8);
  qv7engine::draw_text(c.renderer(), "", 0, 0, 1, 9, 8, 7);
  EXPECT_EQ(c.count({0, 0, 8, 8}, Rgb{0, 0, 0}), 64);
  // The renderer's draw colour is state that outlives the call, so it is read back although no
  // pixel changed.
  Uint8 r, g, b, a;
  SDL_GetRenderDrawColor(c.renderer(), &r, &g, &b, &a);
  EXPECT_EQ((Rgb{r, g, b}), (Rgb{9, 8, 7}));
  EXPECT_EQ(a, 255);
}

}  // namespace
