// The game's Unicode bitmap font (magic "fonT"): a map from every UTF-16 code unit to a
// symbol, each symbol a width byte and a 1-bit cell of fixed size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qv7assets {

namespace ufnt_layout {
constexpr char kMagic[4] = {'f', 'o', 'n', 'T'};
constexpr size_t kBytesPerRowAt = 4;    // u32: bytes in one row of a symbol's cell
constexpr size_t kCellHeightAt = 8;     // u32: rows in a symbol's cell
constexpr size_t kLineHeightAt = 12;    // u32: distance between lines of text
constexpr size_t kSymbolCountAt = 16;   // u32
constexpr size_t kSymbolSizeAt = 20;    // u32: bytes per symbol, 1 + bytes per row * cell height
constexpr size_t kHeaderSize = 28;      // the last u32 is not used
constexpr size_t kIndexEntries = 0x10000;  // u16 per code unit: its symbol, 0 for none
constexpr size_t kIndexSize = kIndexEntries * 2;
constexpr size_t kSymbolsAt = kHeaderSize + kIndexSize;
// A symbol: u8 advance width, then its cell rows, most significant bit leftmost.
// Larger cells than these are not a font.
constexpr uint32_t kMaxBytesPerRow = 64;
constexpr uint32_t kMaxCellHeight = 256;
}  // namespace ufnt_layout

class UFont {
 public:
  UFont() = default;

  // Throws "ufnt: too short", "ufnt: bad magic", "ufnt: inconsistent header" or
  // "ufnt: truncated symbol data".
  static UFont load(const uint8_t* data, size_t size);
  static UFont load(std::vector<uint8_t> bytes);

  int bytes_per_row() const { return int(bytes_per_row_); }
  int cell_height() const { return int(cell_height_); }
  int line_height() const { return int(line_height_); }
  int symbol_count() const { return int(symbol_count_); }

  // Advance in pixels; 0 when the font lacks the code point or it is above 0xFFFF.
  int width(uint32_t code_point) const;
  // 1 when that pixel of the glyph's cell is set, else 0 (also outside the cell).
  int pixel(uint32_t code_point, int x, int y) const;
  // Width of the widest line-feed-separated line of UTF-8 text.
  int text_width(std::string_view utf8) const;

  // Lead byte 0xF0 or more starts 4 bytes, 0xE0 to 0xEF 3, 0xC0 to 0xDF 2, anything else is
  // a code point of its own; a sequence cut off by the end yields the bits read so far.
  static std::vector<uint32_t> decode_utf8(std::string_view utf8);

 private:
  const uint8_t* symbol(uint32_t code_point) const;  // null when the font lacks it

  std::vector<uint8_t> bytes_;
  uint32_t bytes_per_row_ = 0;
  uint32_t cell_height_ = 0;
  uint32_t line_height_ = 0;
  uint32_t symbol_count_ = 0;
  uint32_t symbol_size_ = 0;
};

}  // namespace qv7assets
