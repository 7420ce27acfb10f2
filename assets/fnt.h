// The game's classic bitmap fonts: per character an advance width and 4-bit pixels that
// index the font's 16-colour ramp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv7assets {

namespace fnt_layout {
constexpr size_t kHeaderSize = 14;      // u16 file size, u8 kind, u8 block count, five u16 block offsets
constexpr size_t kInfoBlockAt = 4;      // info: u16 tag, u8 first code, u8 last code, u8 height, u8 max width
constexpr size_t kOffsetBlockAt = 6;    // u16 per character: file offset of its pixels
constexpr size_t kWidthBlockAt = 8;     // u8 per character: advance and pixel width
constexpr size_t kDataBlockAt = 10;     // the pixels (reached through the offset block)
constexpr size_t kHeightBlockAt = 12;   // u16 per character: low byte blank rows on top, high byte rows stored
constexpr size_t kInfoBlockSize = 6;
constexpr size_t kInfoFirstAt = 2;
constexpr size_t kInfoLastAt = 3;
constexpr size_t kInfoHeightAt = 4;
constexpr size_t kInfoMaxWidthAt = 5;
// Two pixels a byte, the left one in the low nibble; a row takes (width + 1) / 2 bytes.
constexpr int kPixelsPerByte = 2;
}  // namespace fnt_layout

struct FontGlyph {
  int32_t width = 0;
  int32_t height = 0;           // the font height: every glyph is a full-height cell
  std::vector<uint8_t> pixels;  // width * height colour indices 0 to 15, row by row; 0 is clear
};

class Font {
 public:
  Font() = default;

  // All glyph cells together hold at most this many pixels per byte of the file: a glyph
  // without stored rows costs five bytes of tables and is a clear cell of its width.
  static constexpr uint64_t kMaxCellPixelsPerByte = 64;

  // Throws "fnt: " errors for a damaged file. Every glyph's data and the cells' total size
  // are checked before any cell is allocated.
  static Font load(const uint8_t* data, size_t size);
  static Font load(const std::vector<uint8_t>& bytes) { return load(bytes.data(), bytes.size()); }

  int first() const { return first_; }
  int last() const { return last_; }
  int height() const { return height_; }
  int max_width() const { return max_width_; }

  // The advance of a character code; 0 outside first() to last().
  int width(int code) const;
  // Throws "fnt: glyph out of range" outside first() to last().
  const FontGlyph& glyph(int code) const;

 private:
  int first_ = 0;
  int last_ = -1;
  int height_ = 0;
  int max_width_ = 0;
  std::vector<FontGlyph> glyphs_;  // codes first_ to last_
};

}  // namespace qv7assets
