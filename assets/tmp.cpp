#include "assets/tmp.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace qv7assets {
namespace {

constexpr size_t kFileHeaderBytes = 16;   // columns, rows, cell width, cell height (int32 each)
constexpr size_t kImageHeaderBytes = 52;
constexpr int kDiamondStep = 4;           // pixels a diamond row widens or narrows by

[[noreturn]] void tmp_fail(const std::string& what) { throw std::runtime_error("tmp: " + what); }

int32_t i32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

TmpImageHeader read_header(const uint8_t* p) {
  TmpImageHeader h;
  h.x = i32(p + 0);
  h.y = i32(p + 4);
  h.extra_offset = i32(p + 8);
  h.z_offset = i32(p + 12);
  h.extra_z_offset = i32(p + 16);
  h.extra_x = i32(p + 20);
  h.extra_y = i32(p + 24);
  h.extra_width = i32(p + 28);
  h.extra_height = i32(p + 32);
  h.flags = static_cast<uint32_t>(i32(p + 36));
  h.height = p[40];
  h.terrain_type = p[41];
  h.ramp_type = p[42];
  std::memcpy(h.radar_left, p + 43, 3);
  std::memcpy(h.radar_right, p + 46, 3);
  return h;
}

bool extra_present(const TmpImageHeader& h) {
  return (h.flags & kTmpHasExtra) && h.extra_width > 0 && h.extra_height > 0;
}

// The diamond's rows, widening by kDiamondStep pixels to the middle row and narrowing after,
// centred in a cell_w by cell_h image.
TmpImage decode_diamond(const uint8_t* src, int cell_w, int cell_h) {
  TmpImage img;
  img.width = cell_w;
  img.height = cell_h;
  img.pixels.assign(static_cast<size_t>(cell_w) * static_cast<size_t>(cell_h), 0);
  int row_w = 0;
  int x = cell_w / 2;
  for (int y = 0; y < cell_h; ++y) {
    if (y < cell_h / 2) {
      row_w += kDiamondStep;
      x -= kDiamondStep / 2;
    } else {
      row_w -= kDiamondStep;
      x += kDiamondStep / 2;
    }
    std::memcpy(img.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(cell_w) + static_cast<size_t>(x),
                src, static_cast<size_t>(row_w));
    src += row_w;
  }
  return img;
}

}  // namespace

TmpFile TmpFile::load(const uint8_t* data, size_t size) {
  if (size < kFileHeaderBytes) tmp_fail("truncated header");
  TmpFile t;
  t.cols_ = i32(data);
  t.rows_ = i32(data + 4);
  t.cell_w_ = i32(data + 8);
  t.cell_h_ = i32(data + 12);
  if (t.cols_ < 0 || t.rows_ < 0) tmp_fail("bad size " + std::to_string(t.cols_) + "x" + std::to_string(t.rows_));
  const uint64_t count = static_cast<uint64_t>(t.cols_) * static_cast<uint64_t>(t.rows_);
  if (count > (size - kFileHeaderBytes) / 4) tmp_fail("truncated cell index");

  // The diamond widens by kDiamondStep pixels a row down to its middle: width is twice height.
  if (t.cell_h_ <= 0 || t.cell_h_ % 2 != 0 || static_cast<int64_t>(t.cell_w_) != 2 * static_cast<int64_t>(t.cell_h_))
    tmp_fail("bad cell size " + std::to_string(t.cell_w_) + "x" + std::to_string(t.cell_h_));
  const uint64_t diamond = static_cast<uint64_t>(t.cell_w_) * static_cast<uint64_t>(t.cell_h_) / 2;
  if (diamond > size) tmp_fail("bad cell size " + std::to_string(t.cell_w_) + "x" + std::to_string(t.cell_h_));

  // First the layout, then the pixels: an image is decoded once, for the first cell naming it.
  // Images that do not overlap hold their diamonds and extras in distinct bytes, so together
  // they decode to at most twice the file's size (a diamond is half its cell).
  struct Source {
    size_t image_at;
    size_t extra_at;
  };
  std::vector<Source> sources;
  std::unordered_map<uint32_t, size_t> image_of;  // by offset of the image header
  const uint64_t pixel_budget = 2 * static_cast<uint64_t>(size);
  uint64_t pixels = 0;
  t.cells_.resize(count);
  for (uint64_t i = 0; i < count; ++i) {
    const uint32_t at = static_cast<uint32_t>(i32(data + kFileHeaderBytes + 4 * i));
    if (at == 0) continue;  // a cell without image
    if (at > size || size - at < kImageHeaderBytes + diamond)
      tmp_fail("image " + std::to_string(i) + " out of range");
    Cell& c = t.cells_[i];
    c.present = true;
    c.header = read_header(data + at);
    const auto [known, added] = image_of.try_emplace(at, sources.size());
    c.image = known->second;
    if (!added) continue;
    Source src{at + kImageHeaderBytes, 0};
    pixels += 2 * diamond;
    if (extra_present(c.header)) {
      const int64_t extra_at = static_cast<int64_t>(at) + c.header.extra_offset;
      const uint64_t extra_bytes =
          static_cast<uint64_t>(c.header.extra_width) * static_cast<uint64_t>(c.header.extra_height);
      if (extra_at < 0 || static_cast<uint64_t>(extra_at) > size || size - static_cast<uint64_t>(extra_at) < extra_bytes)
        tmp_fail("extra image " + std::to_string(i) + " out of range");
      src.extra_at = static_cast<size_t>(extra_at);
      pixels += extra_bytes;
    }
    if (pixels > pixel_budget) tmp_fail("images larger than the file");
    sources.push_back(src);
  }

  t.images_.resize(sources.size());
  for (size_t k = 0; k < sources.size(); ++k) {
    Decoded& d = t.images_[k];
    d.cell = decode_diamond(data + sources[k].image_at, t.cell_w_, t.cell_h_);
  }
  for (const Cell& c : t.cells_) {
    // A cell without image has no entry of its own: its index would name another cell's, or
    // none at all when no cell has one.
    if (!c.present || !extra_present(c.header)) continue;
    Decoded& d = t.images_[c.image];
    if (!d.extra.pixels.empty()) continue;
    d.extra.width = c.header.extra_width;
    d.extra.height = c.header.extra_height;
    const uint8_t* src = data + sources[c.image].extra_at;
    d.extra.pixels.assign(src, src + static_cast<size_t>(d.extra.width) * static_cast<size_t>(d.extra.height));
  }
  return t;
}

const TmpFile::Cell& TmpFile::cell(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= cells_.size())
    tmp_fail("tile index out of range: " + std::to_string(index));
  return cells_[static_cast<size_t>(index)];
}

const TmpImageHeader* TmpFile::image_header(int index) const {
  const Cell& c = cell(index);
  return c.present ? &c.header : nullptr;
}

const TmpImage& TmpFile::decode(int index) const {
  static const TmpImage kNone;
  const Cell& c = cell(index);
  return c.present ? images_[c.image].cell : kNone;
}

const TmpImage& TmpFile::decode_extra(int index) const {
  static const TmpImage kNone;
  const Cell& c = cell(index);
  return c.present && extra_present(c.header) ? images_[c.image].extra : kNone;
}

bool TmpFile::has_extra(int index) const {
  const Cell& c = cell(index);
  return c.present && extra_present(c.header);
}

int TmpFile::tile_x(int index) const { return cell(index).header.x; }
int TmpFile::tile_y(int index) const { return cell(index).header.y; }
int TmpFile::extra_x(int index) const { return cell(index).header.extra_x; }
int TmpFile::extra_y(int index) const { return cell(index).header.extra_y; }

}  // namespace qv7assets
