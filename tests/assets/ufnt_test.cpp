/*
 * Writes a small bitmap font of five glyphs, loads it as a UFont and checks glyph widths, single
 * pixels, text measuring and UTF-8 decoding. The file has a 28-byte header, an index of 0x10000
 * two-byte entries addressed by code point, and then the symbols. Lookups that find nothing give 0
 * instead of failing, whereas a damaged header or a cut file makes the load throw. The tests share
 * one glyph table, and those that damage the font work on their own copy of its bytes.
 */
#include "assets/ufnt.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/assets/media_error_of.h"
#include "tests/fixtures/ufnt_writer.h"
#include "tests/fixtures/le_bytes.h"

using qv7assets::UFont;
using qv7fixtures::UFontGlyphSpec;
using qv7test::error_of;

namespace {

constexpr int kRowBytes = 2;  // 16 pixels wide cells
constexpr int kCellHeight = 5;

// Makes a bitmap with one byte per pixel, row after row, 2 * 8 * 5 = 80 entries. As 7 leaves 1
// when divided by 3, every third pixel is set, and the seed modulo 3 chooses which.
UFontGlyphSpec glyph(uint32_t code, int width, int seed) {
  UFontGlyphSpec g{code, width, {}};
  for (int i = 0; i < kRowBytes * 8 * kCellHeight; ++i) g.bits.push_back(uint8_t((i * 7 + seed) % 3 == 0));
  return g;
}

// The code points cover one-, two- and three-byte UTF-8, and 0xFFFF uses the last index entry. The
// widths all differ, so a mixed-up glyph shows in width().
const std::vector<UFontGlyphSpec> kUFontGlyphs = {glyph('A', 7, 0), glyph(' ', 4, 1), glyph(0xE9, 6, 2),
                                                   glyph(0x4E2D, 12, 3), glyph(0xFFFF, 3, 4)};

std::vector<uint8_t> font_bytes() { return qv7fixtures::write_ufnt(kRowBytes, kCellHeight, 9, kUFontGlyphs); }

}  // namespace

TEST(UFont, HeaderWidthsAndPixels) {
  const UFont font = UFont::load(font_bytes());
  EXPECT_EQ(font.bytes_per_row(), kRowBytes);
  EXPECT_EQ(font.cell_height(), kCellHeight);
  EXPECT_EQ(font.line_height(), 9);
  for (const auto& g : kUFontGlyphs) {
    EXPECT_EQ(font.width(g.code), g.width) << g.code;
    for (int y = 0; y < kCellHeight; ++y)
      for (int x = 0; x < kRowBytes * 8; ++x)
        EXPECT_EQ(font.pixel(g.code, x, y), g.bits[size_t(y * kRowBytes * 8 + x)]) << g.code << " " << x << "," << y;
  }
}

TEST(UFont, MissingGlyphsAndPixelsOutsideTheCell) {
  const UFont font = UFont::load(font_bytes());
  // 0x10000 is the first code point past the index, so it has to be refused before the table is
  // read.
  for (uint32_t cp : {uint32_t('B'), uint32_t(0), uint32_t(0x10000), uint32_t(0x1F600)}) {
    EXPECT_EQ(font.width(cp), 0) << cp;
    EXPECT_EQ(font.pixel(cp, 0, 0), 0) << cp;
  }
  const uint32_t a = 'A';
  const int full_row = kRowBytes * 8;
  // One step outside the cell on each side. Without a range check, x = 16 in row 0 would land on
  // the first pixel of row 1.
  for (auto [x, y] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{full_row, 0}, std::pair{0, kCellHeight}})
    EXPECT_EQ(font.pixel(a, x, y), 0) << x << "," << y;
  // A font that was never loaded has no index to read, yet must answer like one with no glyphs.
  EXPECT_EQ(UFont().width('A'), 0);
}

TEST(UFont, IndexEntriesPastTheSymbolsReadAsMissing) {
  std::vector<uint8_t> bytes = font_bytes();
  // Overwrites the low byte of the entry for 'Z', a two-byte value at 28 + code * 2. The bad entry
  // does not stop the load; it only makes that one character missing.
  bytes[28 + 'Z' * 2] = 200;  // symbol 200 of 6
  const UFont font = UFont::load(bytes);
  EXPECT_EQ(font.width('Z'), 0);
  EXPECT_EQ(font.pixel('Z', 0, 0), 0);
}

TEST(UFont, TextWidthIsTheWidestLine) {
  const UFont font = UFont::load(font_bytes());
  struct Case {
    const char* text;
    int width;
  };
  // Widths add up without extra spacing: "A A" is 7 + 4 + 7 = 18. Lines are measured separately
  // and the largest wins, so three A's give 21. The literal "\xC3\xA9" "A" is split because a hex
  // escape would otherwise take the A as another digit.
  const Case cases[] = {
      {"", 0},
      {"A", 7},
      {"A A", 18},
      {"AB", 7},                       // B is missing
      {"A\nAAA\nA", 21},
      {"\xC3\xA9" "A", 13},            // U+00E9 then A
      {"\xE4\xB8\xAD\n\xC3\xA9", 12},  // U+4E2D on its own line
      {"\xEF\xBF\xBF", 3},             // U+FFFF
      {"\xF0\x9F\x98\x80", 0},         // above 0xFFFF
  };
  for (const Case& c : cases) EXPECT_EQ(font.text_width(c.text), c.width) << c.text;
}

TEST(UFont, DecodeUtf8) {
  struct Case {
    std::string text;
    std::vector<uint32_t> code_points;
  };
  // Malformed input never throws. The lead byte alone decides how many bytes are taken, and each
  // following byte adds its low six bits unchecked: 0xC3 then 'A' (0x41) gives (3 << 6) | 1 =
  // 0xC1. A sequence cut short returns what was gathered, so 0xE4 0xB8 gives 0x138.
  const Case cases[] = {
      {"", {}},
      {"Az", {'A', 'z'}},
      {"\xC3\xA9", {0xE9}},
      {"\xE4\xB8\xAD", {0x4E2D}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\x80\xBF", {0x80, 0xBF}},               // stray continuation bytes stand alone
      {"\xE4\xB8", {(0x4u << 6) | 0x38}},       // cut short: the bits read so far
      {"\xC3", {0x03}},
      {"\xFF\x80\x80\x80", {(0x7u << 18)}},     // 0xF0 and above start four bytes
      {"\xC3" "A", {(0x03u << 6) | 0x01}},      // continuation bits are taken as they come
  };
  for (const Case& c : cases) EXPECT_EQ(UFont::decode_utf8(c.text), c.code_points) << c.text;
}

TEST(UFont, DamagedFilesAreRejected) {
  const std::vector<uint8_t> good = font_bytes();
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* error;
  };
  // Row bytes are stored at offset 4, cell height at 8, symbol count at 16 and symbol size at 20.
  // A symbol size of 10 is just the 2 * 5 bytes of the bitmap, and the loader wants more than
  // that. The huge values would overflow 32-bit products, so they test that sizes are compared
  // without wrapping.
  const Case cases[] = {
      {"empty", [](auto& b) { b.clear(); }, "ufnt: too short"},
      {"index table cut", [](auto& b) { b.resize(28 + 0x20000 - 1); }, "ufnt: too short"},
      {"bad magic", [](auto& b) { b[3] = 't'; }, "ufnt: bad magic"},
      {"zero row bytes", [&](auto& b) { qv7fixtures::set32(b, 4, 0); }, "ufnt: inconsistent header"},
      {"huge row bytes", [&](auto& b) { qv7fixtures::set32(b, 4, 0x40000000); }, "ufnt: inconsistent header"},
      {"zero cell height", [&](auto& b) { qv7fixtures::set32(b, 8, 0); }, "ufnt: inconsistent header"},
      {"huge cell height", [&](auto& b) { qv7fixtures::set32(b, 8, 0x7FFFFFFF); }, "ufnt: inconsistent header"},
      {"symbol smaller than its cell", [&](auto& b) { qv7fixtures::set32(b, 20, 10); }, "ufnt: inconsistent header"},
      {"symbols cut", [](auto& b) { b.pop_back(); }, "ufnt: truncated symbol data"},
      {"symbol count huge", [&](auto& b) { qv7fixtures::set32(b, 16, 0xFFFFFFFF); }, "ufnt: truncated symbol data"},
      {"symbol size huge", [&](auto& b) { qv7fixtures::set32(b, 20, 0xFFFFFFFF); }, "ufnt: truncated symbol data"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one kind of damage from reaching the next, and both load
    // overloads must report the same error.
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    EXPECT_EQ(error_of([&] { UFont::load(bytes); }), c.error) << c.name;
    EXPECT_EQ(error_of([&] { UFont::load(bytes.data(), bytes.size()); }), c.error) << c.name;
  }
}
