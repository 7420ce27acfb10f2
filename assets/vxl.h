// The game's voxel models: named sections, each a grid of up to 255 voxels a side stored as
// runs along z, with its bounds, scale and normal table kind.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qv7assets {

namespace vxl_layout {
constexpr char kMagic[16] = "Voxel Animation";  // 15 letters and a zero
constexpr size_t kSectionCountAt = 20;          // u32; u32 palette count comes before it
constexpr size_t kTailerCountAt = 24;           // u32, equal to the section count
constexpr size_t kBodySizeAt = 28;              // u32: bytes of voxel data after the section headers
constexpr size_t kRemapStartAt = 32;            // u8
constexpr size_t kRemapEndAt = 33;              // u8
constexpr size_t kPaletteAt = 34;               // 256 RGB triples
constexpr size_t kHeaderSize = 802;
constexpr size_t kSectionHeaderSize = 28;       // 16-byte name, u32 number, u32 1, u32 0
constexpr size_t kNameSize = 16;
constexpr size_t kTailerSize = 92;
// Tailer fields, offsets into one tailer.
constexpr size_t kSpanStartsAt = 0;   // u32: offset in the body of the column start table
constexpr size_t kSpanEndsAt = 4;     // u32: offset in the body of the column end table
constexpr size_t kSpanDataAt = 8;     // u32: offset in the body of the column data
constexpr size_t kScaleAt = 12;       // f32
constexpr size_t kTransformAt = 16;   // 12 f32, a 3x4 matrix in row order
constexpr size_t kMinBoundsAt = 64;   // 3 f32
constexpr size_t kMaxBoundsAt = 76;   // 3 f32
constexpr size_t kSizeAt = 88;        // u8 x, y, z voxel counts
constexpr size_t kNormalModeAt = 91;  // u8: 2 or 4
// The normal tables: mode 2 indexes one of 36 directions, mode 4 one of 244.
constexpr uint8_t kNormalModeSmall = 2;
constexpr uint8_t kNormalModeLarge = 4;
constexpr uint8_t kNormalsSmall = 36;
constexpr uint8_t kNormalsLarge = 244;
// A column: (u8 skip, u8 count, count times (u8 colour, u8 normal), u8 count again) until the
// column's z is full. Tables hold one i32 per column, x fastest; -1 marks an empty column.
constexpr int32_t kEmptyColumn = -1;
}  // namespace vxl_layout

struct VxlVoxel {
  uint8_t color = 0;
  uint8_t normal = 0;
  uint8_t filled = 0;  // 0 for an empty cell
};
static_assert(sizeof(VxlVoxel) == 3, "a voxel cell is three bytes");

struct VxlSection {
  std::string name;
  int32_t xsize = 0;
  int32_t ysize = 0;
  int32_t zsize = 0;
  float scale = 0.0f;  // multiplies the animation's translation
  std::array<float, 12> transform{};  // the file's own 3x4 matrix, row order
  std::array<float, 3> min_bounds{};
  std::array<float, 3> max_bounds{};
  uint8_t normal_mode = 0;  // 2 or 4; every voxel's normal indexes that mode's table
  std::vector<VxlVoxel> voxels;  // xsize * ysize * zsize cells, index (z * ysize + y) * xsize + x

  size_t index(int x, int y, int z) const {
    return (size_t(z) * size_t(ysize) + size_t(y)) * size_t(xsize) + size_t(x);
  }
};

struct VxlModel {
  uint8_t remap_start = 0;
  uint8_t remap_end = 0;
  std::array<uint8_t, 768> palette{};  // the file's RGB triples as stored
  std::vector<VxlSection> sections;     // in file order
};

// Limits on what a file may ask for; no game model comes near them.
constexpr uint32_t kVxlMaxSections = 256;
constexpr uint64_t kVxlMaxModelCells = uint64_t(1) << 25;  // sum of x * y * z over the sections
constexpr float kVxlMaxBound = 1024.0f;                     // bounds and scale, in magnitude

// The number of normals in the table of `normal_mode` (2 or 4), 0 for any other mode.
uint8_t vxl_normal_count(uint8_t normal_mode);

// Throws "vxl: " errors for a malformed file. Normal indices are kept as the file holds them:
// the rasterizer clamps them to its table and draws 253 to 255 unlit. The work is bounded by the file's size: the sections' column
// tables must fit the body side by side (a table shared between sections would multiply
// the walk), and every run must move up its column.
VxlModel load_vxl(const uint8_t* data, size_t size);
inline VxlModel load_vxl(const std::vector<uint8_t>& bytes) { return load_vxl(bytes.data(), bytes.size()); }

}  // namespace qv7assets
