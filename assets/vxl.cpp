/*
 * Parses a voxel model in two passes over its sections: the first reads and checks every tailer
 * and adds up the sizes, the second allocates each grid and fills it column by column through
 * read_column. The file lies as header, section headers, body, tailers, and offsets into the body
 * are checked against the body's size, not the file's. A failed check throws, so a caller gets a
 * whole model or none.
 */
#include "assets/vxl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "assets/media_read.h"

namespace qv7assets {

namespace VxlL = vxl_layout;
using media::in_bounds;
using media::rd32;
using media::rdf32;

namespace {

[[noreturn]] void vxl_fail(const std::string& what) { throw std::runtime_error("vxl: " + what); }

// A name that uses all 16 bytes has no closing zero, so the scan also stops at the field's end.
std::string fixed_name(const uint8_t* p) {
  size_t n = 0;
  while (n < VxlL::kNameSize && p[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(p), n);
}

float checked_float(const uint8_t* p, const char* what) {
  const float v = rdf32(p);
  // NaN needs the isfinite test, because a comparison such as NaN > 1024 is false and would let it
  // through.
  if (!std::isfinite(v) || std::fabs(v) > kVxlMaxBound) vxl_fail(std::string("implausible ") + what);
  return v;
}

// Fills one column of `s` from the run data at `pos` inside `body`. Every run must move z
// up, so a column takes at most zsize runs.
void read_column(const uint8_t* body, size_t body_size, size_t pos, int x, int y, VxlSection& s) {
  // With zsize 5, the runs (skip 1, count 2) and (skip 2, count 0) take z from 0 to 3 and then to
  // 5, filling cells 1 and 2. A run may thus only skip, which is how a column ends in empty cells.
  int z = 0;
  while (z < s.zsize) {
    if (!in_bounds(pos, 2, body_size)) vxl_fail("truncated span data");
    const int skip = body[pos];
    const int count = body[pos + 1];
    if (skip == 0 && count == 0) vxl_fail("empty span");
    z += skip;
    pos += 2;
    // Must come before the writes, since index() checks nothing; it also catches a bare skip past
    // the top.
    if (z + count > s.zsize) vxl_fail("span overruns column");
    // The one extra byte is the repeated count: 3 voxels need 7 bytes here.
    if (!in_bounds(pos, size_t(count) * 2 + 1, body_size)) vxl_fail("truncated span data");
    for (int i = 0; i < count; ++i, ++z, pos += 2)
      s.voxels[s.index(x, y, z)] = {body[pos], body[pos + 1], 1};
    ++pos;  // the count repeated, for walking a column backwards
  }
}

}  // namespace

uint8_t vxl_normal_count(uint8_t normal_mode) {
  if (normal_mode == VxlL::kNormalModeSmall) return VxlL::kNormalsSmall;
  if (normal_mode == VxlL::kNormalModeLarge) return VxlL::kNormalsLarge;
  return 0;
}

VxlModel load_vxl(const uint8_t* data, size_t size) {
  if (data == nullptr || size < VxlL::kHeaderSize) vxl_fail("truncated header");
  if (std::memcmp(data, VxlL::kMagic, sizeof VxlL::kMagic) != 0) vxl_fail("bad magic");
  const uint32_t count = rd32(data + VxlL::kSectionCountAt);
  if (count > kVxlMaxSections) vxl_fail("implausible section count " + std::to_string(count));
  if (rd32(data + VxlL::kTailerCountAt) != count) vxl_fail("section and tailer counts differ");
  const uint64_t body_size = rd32(data + VxlL::kBodySizeAt);
  // Summed in 64 bits, so a body size near 2^32 cannot wrap round and pass the bounds checks.
  const uint64_t body_at = VxlL::kHeaderSize + uint64_t(count) * VxlL::kSectionHeaderSize;
  const uint64_t tailers_at = body_at + body_size;
  if (!in_bounds(VxlL::kHeaderSize, count * VxlL::kSectionHeaderSize, size)) vxl_fail("truncated section headers");
  if (!in_bounds(body_at, body_size, size)) vxl_fail("truncated body");
  if (!in_bounds(tailers_at, uint64_t(count) * VxlL::kTailerSize, size)) vxl_fail("truncated section tailers");

  VxlModel model;
  model.remap_start = data[VxlL::kRemapStartAt];
  model.remap_end = data[VxlL::kRemapEndAt];
  std::memcpy(model.palette.data(), data + VxlL::kPaletteAt, model.palette.size());
  model.sections.resize(count);
  // Body offsets read in the first pass and used again in the second.
  std::vector<uint64_t> starts(count), spans(count);
  uint64_t cells_total = 0;
  uint64_t table_bytes = 0;
  // Every section is checked before any voxel grid is allocated.
  for (uint32_t i = 0; i < count; ++i) {
    VxlSection& s = model.sections[i];
    s.name = fixed_name(data + VxlL::kHeaderSize + i * VxlL::kSectionHeaderSize);
    const uint8_t* t = data + tailers_at + uint64_t(i) * VxlL::kTailerSize;
    s.scale = checked_float(t + VxlL::kScaleAt, "scale");
    for (size_t k = 0; k < 12; ++k) s.transform[k] = rdf32(t + VxlL::kTransformAt + k * 4);
    for (size_t k = 0; k < 3; ++k) {
      s.min_bounds[k] = checked_float(t + VxlL::kMinBoundsAt + k * 4, "bounds");
      s.max_bounds[k] = checked_float(t + VxlL::kMaxBoundsAt + k * 4, "bounds");
    }
    s.xsize = t[VxlL::kSizeAt];
    s.ysize = t[VxlL::kSizeAt + 1];
    s.zsize = t[VxlL::kSizeAt + 2];
    s.normal_mode = t[VxlL::kNormalModeAt];
    if (vxl_normal_count(s.normal_mode) == 0) vxl_fail("bad normal mode " + std::to_string(s.normal_mode));
    const uint64_t columns = uint64_t(s.xsize) * uint64_t(s.ysize);
    starts[i] = rd32(t + VxlL::kSpanStartsAt);
    // An offset equal to the body's size passes, as a section with only empty columns has no runs;
    // read_column checks each read itself.
    spans[i] = rd32(t + VxlL::kSpanDataAt);
    // The end table only serves walking columns backwards; it is not needed here.
    if (!in_bounds(starts[i], columns * 4, body_size) || spans[i] > body_size) vxl_fail("column tables outside the body");
    cells_total += columns * uint64_t(s.zsize);
    table_bytes += columns * 4;
  }
  // At three bytes a cell, the limit of 2^25 cells holds the grids to 96 MiB in all.
  if (cells_total > kVxlMaxModelCells) vxl_fail("model too large");
  // With each section's table its own, the columns walked (and, at 255 cells a column, the
  // cells filled) stay within a fixed multiple of the body's size.
  if (table_bytes > body_size) vxl_fail("column tables exceed the body");

  const uint8_t* body = data + body_at;
  for (uint32_t i = 0; i < count; ++i) {
    VxlSection& s = model.sections[i];
    const size_t columns = size_t(s.xsize) * size_t(s.ysize);
    // Cells that no run reaches keep this default, with filled 0.
    s.voxels.assign(columns * size_t(s.zsize), VxlVoxel{});
    if (s.zsize == 0) continue;
    for (size_t c = 0; c < columns; ++c) {
      const int32_t start = int32_t(rd32(body + starts[i] + c * 4));
      if (start == VxlL::kEmptyColumn) continue;
      if (start < 0) vxl_fail("bad column offset");
      // Columns are numbered x fastest: with xsize 10, column 23 is x 3, y 2. An xsize of 0 cannot
      // divide here, as there are then no columns to loop over.
      read_column(body, size_t(body_size), size_t(spans[i] + uint64_t(start)), int(c % size_t(s.xsize)),
                  int(c / size_t(s.xsize)), s);
    }
  }
  return model;
}

}  // namespace qv7assets
