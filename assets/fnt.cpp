#include "assets/fnt.h"

#include <stdexcept>
#include <string>

#include "assets/media_read.h"

namespace qv7assets {

namespace FntL = fnt_layout;
using media::in_bounds;
using media::rd16;

namespace {

[[noreturn]] void fnt_fail(const char* what) { throw std::runtime_error(std::string("fnt: ") + what); }

}  // namespace

Font Font::load(const uint8_t* data, size_t size) {
  if (data == nullptr || size < FntL::kHeaderSize) fnt_fail("truncated header");
  const size_t info = rd16(data + FntL::kInfoBlockAt);
  if (!in_bounds(info, FntL::kInfoBlockSize, size)) fnt_fail("truncated info block");
  Font font;
  font.first_ = data[info + FntL::kInfoFirstAt];
  font.last_ = data[info + FntL::kInfoLastAt];
  font.height_ = data[info + FntL::kInfoHeightAt];
  font.max_width_ = data[info + FntL::kInfoMaxWidthAt];
  if (font.first_ > font.last_) fnt_fail("bad character range");

  const size_t count = size_t(font.last_ - font.first_ + 1);
  const size_t offsets = rd16(data + FntL::kOffsetBlockAt);
  const size_t widths = rd16(data + FntL::kWidthBlockAt);
  const size_t heights = rd16(data + FntL::kHeightBlockAt);
  if (!in_bounds(offsets, count * 2, size) || !in_bounds(widths, count, size) || !in_bounds(heights, count * 2, size))
    fnt_fail("truncated character tables");

  const auto row_bytes_of = [](size_t width) { return (width + FntL::kPixelsPerByte - 1) / FntL::kPixelsPerByte; };
  uint64_t cells = 0;
  for (size_t i = 0; i < count; ++i) {
    const size_t width = data[widths + i];
    const size_t rows = data[heights + i * 2 + 1];
    cells += uint64_t(width) * uint64_t(font.height_);
    if (width == 0 || rows == 0) continue;
    if (!in_bounds(rd16(data + offsets + i * 2), rows * row_bytes_of(width), size)) fnt_fail("truncated glyph data");
  }
  if (cells > kMaxCellPixelsPerByte * size) fnt_fail("glyphs too large for the file");

  font.glyphs_.resize(count);
  for (size_t i = 0; i < count; ++i) {
    FontGlyph& g = font.glyphs_[i];
    g.width = data[widths + i];
    g.height = font.height_;
    g.pixels.assign(size_t(g.width) * size_t(g.height), 0);
    const size_t top = data[heights + i * 2];
    const size_t rows = data[heights + i * 2 + 1];
    const size_t row_bytes = row_bytes_of(size_t(g.width));
    const size_t at = rd16(data + offsets + i * 2);
    // Rows that would fall below the font height are not part of the cell.
    for (size_t r = 0; r < rows && top + r < size_t(g.height); ++r) {
      const uint8_t* src = data + at + r * row_bytes;
      uint8_t* dst = g.pixels.data() + (top + r) * size_t(g.width);
      for (int x = 0; x < g.width; ++x) dst[x] = (x & 1) ? (src[x / 2] >> 4) : (src[x / 2] & 0x0F);
    }
  }
  return font;
}

int Font::width(int code) const {
  if (code < first_ || code > last_) return 0;
  return glyphs_[size_t(code - first_)].width;
}

const FontGlyph& Font::glyph(int code) const {
  if (code < first_ || code > last_) fnt_fail("glyph out of range");
  return glyphs_[size_t(code - first_)];
}

}  // namespace qv7assets
