/*
 * Builds font files in memory, loads them and compares the decoded glyphs with the specifications
 * they were written from. A glyph is stored as a run of rows placed somewhere in its cell, while
 * the loaded glyph covers the full cell height with zeros around those rows. The remaining tests
 * damage a good file one field at a time, or make its cells far larger than its data, and expect a
 * particular error message.
 */
#include "assets/fnt.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/assets/media_error_of.h"
#include "tests/fixtures/fnt_writer.h"
#include "tests/fixtures/le_bytes.h"

using qv7assets::Font;
using qv7fixtures::FntGlyphSpec;
using qv7test::error_of;

namespace {

// Pixels step by 5 modulo 16, so 16 neighbours in a row all differ and a shifted pixel shows up.
// Seed 1 gives 1, 6, 11, 0, 5 and so on.
FntGlyphSpec glyph(int width, int top, int rows, int seed) {
  FntGlyphSpec g{width, top, rows, {}};
  for (int i = 0; i < width * rows; ++i) g.pixels.push_back(uint8_t((i * 5 + seed) % 16));
  return g;
}

// Codes 32 to 36: a blank space, an odd width, a glyph set lower in its cell, a full one and
// one of width 1.
const std::vector<FntGlyphSpec> kGlyphs = {glyph(0, 0, 0, 0), glyph(5, 1, 7, 1), glyph(4, 3, 5, 2),
                                           glyph(8, 0, 10, 3), glyph(1, 2, 2, 4)};

}  // namespace

TEST(Fnt, GlyphsDecodeIntoFullHeightCells) {
  const Font font = Font::load(qv7fixtures::write_fnt(32, 36, 10, kGlyphs));
  EXPECT_EQ(font.first(), 32);
  EXPECT_EQ(font.last(), 36);
  EXPECT_EQ(font.height(), 10);
  EXPECT_EQ(font.max_width(), 8);
  for (int code = 32; code <= 36; ++code) {
    const FntGlyphSpec& spec = kGlyphs[size_t(code - 32)];
    EXPECT_EQ(font.width(code), spec.width);
    const auto& g = font.glyph(code);
    ASSERT_EQ(g.width, spec.width);
    ASSERT_EQ(g.height, 10);
    ASSERT_EQ(g.pixels.size(), size_t(spec.width) * 10);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < spec.width; ++x) {
        // Code 34 has top 3 and 5 rows, so cell rows 3 to 7 come from the file and rows 0 to 2 and
        // 8 to 9 must be zero.
        const bool stored = y >= spec.top && y < spec.top + spec.rows;
        const uint8_t want = stored ? spec.pixels[size_t((y - spec.top) * spec.width + x)] : 0;
        EXPECT_EQ(g.pixels[size_t(y * spec.width + x)], want) << code << " " << x << "," << y;
      }
  }
}

TEST(Fnt, CodesOutsideTheFont) {
  const Font font = Font::load(qv7fixtures::write_fnt(32, 36, 10, kGlyphs));
  // 31 and 37 are the direct neighbours of the range 32 to 36. For such codes width() answers 0,
  // while glyph() throws.
  for (int code : {-1, 0, 31, 37, 255, 1000}) {
    EXPECT_EQ(font.width(code), 0) << code;
    EXPECT_EQ(error_of([&] { font.glyph(code); }), "fnt: glyph out of range") << code;
  }
  // A font that was never loaded has no characters, so its widths are 0 as well.
  EXPECT_EQ(Font().width('A'), 0);
}

TEST(Fnt, RowsBelowTheCellAreDropped) {
  const Font font = Font::load(qv7fixtures::write_fnt(65, 65, 4, {glyph(2, 2, 5, 0)}));
  // In a cell of height 4 the glyph starts at row 2, so only two of its five rows fit. The cell
  // remains 2 by 4, which is 8 pixels.
  EXPECT_EQ(font.glyph(65).pixels.size(), 8u);
}

TEST(Fnt, DamagedFilesAreRejected) {
  const std::vector<uint8_t> good = qv7fixtures::write_fnt(32, 36, 10, kGlyphs);
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* error;
  };
  // The 14-byte header holds 16-bit positions: the info block at 4, the offsets at 6, the widths
  // at 8 and the heights at 12. The info block follows at 14, with the first and last character in
  // its bytes 2 and 3. A last character of 255 claims 224 characters, more than the tables hold.
  // Byte 20 + 2 * 3 is the fourth glyph offset, that of code 35.
  const Case cases[] = {
      {"short header", [](auto& b) { b.resize(13); }, "fnt: truncated header"},
      {"info block outside", [&](auto& b) { qv7fixtures::set16(b, 4, unsigned(b.size() - 3)); }, "fnt: truncated info block"},
      {"first above last", [](auto& b) { b[14 + 2] = 40; }, "fnt: bad character range"},
      {"more characters than tables", [](auto& b) { b[14 + 3] = 255; }, "fnt: truncated character tables"},
      {"offsets outside", [&](auto& b) { qv7fixtures::set16(b, 6, 0xFFF0); }, "fnt: truncated character tables"},
      {"widths outside", [&](auto& b) { qv7fixtures::set16(b, 8, 0xFFF0); }, "fnt: truncated character tables"},
      {"heights outside", [&](auto& b) { qv7fixtures::set16(b, 12, 0xFFF0); }, "fnt: truncated character tables"},
      {"glyph data outside", [&](auto& b) { qv7fixtures::set16(b, 20 + 2 * 3, 0xFFF0); }, "fnt: truncated glyph data"},
  };
  for (const Case& c : cases) {
    // Damage goes into a fresh copy, so one case cannot cause the error of the next.
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    EXPECT_EQ(error_of([&] { Font::load(bytes); }), c.error) << c.name;
  }
}

// 256 glyphs of 255 by 255 pixels reading one shared row: 16 million cell pixels from a file
// of about 1.3 KB, refused before any cell is allocated. A font of ordinary cells, one row each
// shared the same way, loads.
TEST(Fnt, CellsMustNotOutgrowTheFile) {
  const std::vector<uint8_t> huge = qv7fixtures::write_fnt_shared_row(255, 255);
  // Confirms that the file really is small, without which the refusal below would prove little.
  EXPECT_LT(huge.size(), 1500u);
  EXPECT_EQ(error_of([&] { Font::load(huge); }), "fnt: glyphs too large for the file");
  const Font small = Font::load(qv7fixtures::write_fnt_shared_row(8, 12));
  EXPECT_EQ(small.glyph(200).pixels.size(), 96u);
  EXPECT_EQ(small.glyph(200).pixels[3], 7);
  // Index 8 is the first pixel of the second row in a glyph 8 wide. Only one row is stored, so the
  // rest of the cell is zero.
  EXPECT_EQ(small.glyph(200).pixels[8], 0);
}
