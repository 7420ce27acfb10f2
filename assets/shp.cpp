#include "assets/shp.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "assets/media_read.h"

namespace qv7assets {

namespace ShpL = shp_layout;
using media::in_bounds;
using media::rd16;
using media::rd32;

namespace {

[[noreturn]] void shp_fail(const char* what) { throw std::runtime_error(std::string("shp: ") + what); }

// Checks the length-prefixed line tables of the frames; throws when a line runs past the
// file or cannot hold its own length field. Frames that start at the same offset share the
// lines already checked there. Every line takes at least two bytes, so tables that do not
// overlap hold at most size / 2 lines together; walking more means they overlap.
class LineChecker {
 public:
  explicit LineChecker(const std::vector<uint8_t>& bytes)
      : bytes_(bytes), budget_(bytes.size() / ShpL::kLineLengthSize) {}

  void check(size_t offset, int32_t rows) {
    Walked& w = walked_.try_emplace(offset, Walked{0, offset}).first->second;
    for (; w.rows < rows; ++w.rows) {
      if (budget_ == 0) shp_fail("line tables overlap");
      --budget_;
      if (!in_bounds(w.end, ShpL::kLineLengthSize, bytes_.size())) shp_fail("truncated frame data");
      const size_t length = rd16(bytes_.data() + w.end);
      if (length < ShpL::kLineLengthSize) shp_fail("bad line length");
      if (!in_bounds(w.end, length, bytes_.size())) shp_fail("truncated frame data");
      w.end += length;
    }
  }

 private:
  struct Walked {
    int32_t rows;  // lines checked from the offset on
    size_t end;    // where the next line starts
  };
  const std::vector<uint8_t>& bytes_;
  size_t budget_;
  std::unordered_map<size_t, Walked> walked_;
};

// One packed line: literal bytes, except 0 followed by a count of clear pixels. Anything
// beyond the frame width is dropped.
void unpack_rle_line(const uint8_t* src, const uint8_t* end, uint8_t* row, size_t width) {
  size_t x = 0;
  while (src < end && x < width) {
    if (*src == 0) {
      if (end - src < 2) return;
      x += src[1];
      src += 2;
      continue;
    }
    const size_t room = std::min<size_t>(size_t(end - src), width - x);
    const void* zero = std::memchr(src, 0, room);
    const size_t run = zero ? size_t(static_cast<const uint8_t*>(zero) - src) : room;
    std::memcpy(row + x, src, run);
    x += run;
    src += run;
  }
}

}  // namespace

ShpFile ShpFile::load(const uint8_t* data, size_t size) {
  if (data == nullptr || size < ShpL::kHeaderSize) shp_fail("too small");
  return load(std::vector<uint8_t>(data, data + size));
}

ShpFile ShpFile::load(std::vector<uint8_t> bytes) {
  if (bytes.size() < ShpL::kHeaderSize) shp_fail("too small");
  const uint8_t* p = bytes.data();
  // The older sprite format starts with a frame count instead of this zero word.
  if (rd16(p) != 0) shp_fail("bad header");
  const size_t count = rd16(p + 6);
  if (!in_bounds(ShpL::kHeaderSize, count * ShpL::kFrameHeaderSize, bytes.size())) shp_fail("truncated frame headers");

  ShpFile shp;
  shp.width_ = rd16(p + 2);
  shp.height_ = rd16(p + 4);
  shp.frames_.resize(count);
  shp.storage_.resize(count);
  LineChecker lines(bytes);
  const uint64_t pixel_budget = kMaxPixelsPerByte * bytes.size();
  uint64_t pixels_total = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* h = p + ShpL::kHeaderSize + i * ShpL::kFrameHeaderSize;
    ShpFrame& f = shp.frames_[i];
    f = {rd16(h), rd16(h + 2), rd16(h + 4), rd16(h + 6)};
    Storage& s = shp.storage_[i];
    s.kind = h[ShpL::kFrameFlagsAt];
    s.offset = rd32(h + ShpL::kFrameOffsetAt);
    const uint64_t pixels = uint64_t(f.width) * uint64_t(f.height);
    if (pixels > kMaxFramePixels) shp_fail("frame too large");
    pixels_total += pixels;
    if (pixels_total > pixel_budget) shp_fail("frames too large for the file");
    if (pixels == 0 || s.offset == 0) continue;
    switch (s.kind) {
      case ShpL::kRaw:
      case ShpL::kRawAlt:
        if (!in_bounds(s.offset, pixels, bytes.size())) shp_fail("truncated frame data");
        break;
      case ShpL::kLines:
      case ShpL::kLinesRle:
        lines.check(s.offset, f.height);
        break;
      default:
        shp_fail("unknown frame compression");
    }
  }
  shp.bytes_ = std::move(bytes);
  return shp;
}

const ShpFrame& ShpFile::frame_info(int frame) const {
  if (frame < 0 || size_t(frame) >= frames_.size()) shp_fail("frame index out of range");
  return frames_[size_t(frame)];
}

std::vector<uint8_t> ShpFile::decode_indexed(int frame) const {
  const ShpFrame& f = frame_info(frame);
  std::vector<uint8_t> out(size_t(f.width) * size_t(f.height));
  decode_indexed_into(frame, out.data());
  return out;
}

void ShpFile::decode_indexed_into(int frame, uint8_t* out) const {
  const ShpFrame& f = frame_info(frame);
  const Storage& s = storage_[size_t(frame)];
  const size_t width = size_t(f.width);
  const size_t pixels = width * size_t(f.height);
  if (pixels == 0) return;
  if (s.offset == 0) {
    std::memset(out, 0, pixels);
    return;
  }
  const uint8_t* src = bytes_.data() + s.offset;
  if (s.kind == ShpL::kRaw || s.kind == ShpL::kRawAlt) {
    std::memcpy(out, src, pixels);
    return;
  }
  // Line lengths were checked against the file when it was loaded.
  std::memset(out, 0, pixels);
  for (int32_t y = 0; y < f.height; ++y) {
    const size_t length = rd16(src);
    const uint8_t* line = src + ShpL::kLineLengthSize;
    const uint8_t* end = src + length;
    uint8_t* row = out + size_t(y) * width;
    if (s.kind == ShpL::kLines)
      std::memcpy(row, line, std::min(size_t(end - line), width));
    else
      unpack_rle_line(line, end, row, width);
    src = end;
  }
}

}  // namespace qv7assets
