/*
 * Loads a bitmap font into one byte buffer and answers glyph queries straight from it. Loading
 * checks the header and the extent of the symbol data once, and the accessors rely on those
 * checks. A code point goes through an index table to a fixed-size symbol record, from which width
 * and pixels are read; text measuring decodes UTF-8 and adds up the widths. Characters without a
 * glyph have width 0 and blank pixels.
 */
#include "assets/ufnt.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "assets/media_read.h"

namespace qv7assets {

namespace UfntL = ufnt_layout;
using media::in_bounds;
using media::rd16;
using media::rd32;

UFont UFont::load(const uint8_t* data, size_t size) {
  // Null and short input must be caught before the copy below reads the range.
  if (data == nullptr || size < UfntL::kSymbolsAt) throw std::runtime_error("ufnt: too short");
  return load(std::vector<uint8_t>(data, data + size));
}

UFont UFont::load(std::vector<uint8_t> bytes) {
  // Callers can enter here directly, so the size is tested again; it covers the header reads that
  // follow.
  if (bytes.size() < UfntL::kSymbolsAt) throw std::runtime_error("ufnt: too short");
  const uint8_t* p = bytes.data();
  if (std::memcmp(p, UfntL::kMagic, sizeof UfntL::kMagic) != 0) throw std::runtime_error("ufnt: bad magic");
  UFont font;
  font.bytes_per_row_ = rd32(p + UfntL::kBytesPerRowAt);
  font.cell_height_ = rd32(p + UfntL::kCellHeightAt);
  font.line_height_ = rd32(p + UfntL::kLineHeightAt);
  font.symbol_count_ = rd32(p + UfntL::kSymbolCountAt);
  font.symbol_size_ = rd32(p + UfntL::kSymbolSizeAt);
  // A record is one width byte followed by the rows, so 2 bytes per row and 16 rows need a symbol
  // size of at least 33. The upper limits are tested before the product is formed, and records may
  // be larger than needed.
  if (font.bytes_per_row_ == 0 || font.bytes_per_row_ > UfntL::kMaxBytesPerRow || font.cell_height_ == 0 ||
      font.cell_height_ > UfntL::kMaxCellHeight || font.line_height_ > UfntL::kMaxCellHeight ||
      font.symbol_size_ < 1 + font.bytes_per_row_ * font.cell_height_)
    throw std::runtime_error("ufnt: inconsistent header");
  // The product is taken in 64 bits because two 32-bit header values could wrap and pass the
  // check.
  if (!in_bounds(UfntL::kSymbolsAt, uint64_t(font.symbol_count_) * font.symbol_size_, bytes.size()))
    throw std::runtime_error("ufnt: truncated symbol data");
  // `p` is not used past this point; the font keeps the buffer and works with offsets into it.
  font.bytes_ = std::move(bytes);
  return font;
}

const uint8_t* UFont::symbol(uint32_t code_point) const {
  // A default-constructed font has no bytes and so no glyph for any code point.
  if (code_point >= UfntL::kIndexEntries || bytes_.empty()) return nullptr;
  const uint32_t index = rd16(bytes_.data() + UfntL::kHeaderSize + code_point * 2);
  // Symbol 0 stands for "no glyph"; an index past the symbols is a damaged entry, read the same.
  if (index == 0 || index >= symbol_count_) return nullptr;
  // The index is below the symbol count, so the record lies in the range checked on loading. The
  // pointer is valid only while the font keeps its buffer.
  return bytes_.data() + UfntL::kSymbolsAt + size_t(index) * symbol_size_;
}

int UFont::width(uint32_t code_point) const {
  const uint8_t* s = symbol(code_point);
  return s ? s[0] : 0;
}

int UFont::pixel(uint32_t code_point, int x, int y) const {
  const uint8_t* s = symbol(code_point);
  // The signs are tested first, since a negative coordinate would turn into a large value in the
  // unsigned comparisons. The bound is the cell, not the glyph's own width.
  if (s == nullptr || x < 0 || y < 0 || uint32_t(x) >= bytes_per_row_ * 8 || uint32_t(y) >= cell_height_) return 0;
  // The leftmost pixel is the highest bit. With 2 bytes per row, x = 10 and y = 3 read byte 1 + 6
  // + 1 = 8 of the record, shifted right by 5.
  const uint8_t row_byte = s[1 + size_t(y) * bytes_per_row_ + size_t(x) / 8];
  return (row_byte >> (7 - x % 8)) & 1;
}

int UFont::text_width(std::string_view utf8) const {
  int widest = 0;
  int line = 0;
  for (uint32_t cp : decode_utf8(utf8)) {
    if (cp == '\n') {
      // A newline starts a new line without adding width, so the result is that of the widest
      // line, not the sum.
      line = 0;
      continue;
    }
    line += width(cp);
    widest = std::max(widest, line);
  }
  return widest;
}

std::vector<uint32_t> UFont::decode_utf8(std::string_view utf8) {
  std::vector<uint32_t> out;
  // Each code point uses at least one byte, so the byte count is enough room.
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    // The lead byte sets how many bytes follow. C3 A9 gives 3 from the lead, then 3 * 64 + 41 =
    // 233.
    const uint8_t lead = uint8_t(utf8[i++]);
    uint32_t cp = lead;
    size_t more = 0;
    if (lead >= 0xF0) {
      cp = lead & 0x07;
      more = 3;
    } else if (lead >= 0xE0) {
      cp = lead & 0x0F;
      more = 2;
    } else if (lead >= 0xC0) {
      cp = lead & 0x1F;
      more = 1;
    }
    // The check on `i` ends a sequence cut off by the end of the text, which yields the bits
    // gathered so far. Following bytes give their low six bits without a test of their upper two.
    for (; more > 0 && i < utf8.size(); --more) cp = (cp << 6) | (uint8_t(utf8[i++]) & 0x3F);
    out.push_back(cp);
  }
  return out;
}

}  // namespace qv7assets
