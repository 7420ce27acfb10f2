// The game's voxel lighting table: for each light level, the palette index every colour
// takes at that level.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv7assets {

namespace vpl_layout {
constexpr size_t kRemapStartAt = 0;    // u32
constexpr size_t kRemapEndAt = 4;      // u32
constexpr size_t kSectionCountAt = 8;  // u32: light levels
constexpr size_t kPaletteAt = 16;      // after a u32 that is not used: 256 RGB triples
constexpr size_t kHeaderSize = 16 + 768;
constexpr size_t kSectionSize = 256;   // one palette index per colour
constexpr uint32_t kMaxSections = 256;
}  // namespace vpl_layout

struct Vpl {
  uint8_t remap_start = 0;
  uint8_t remap_end = 0;
  int32_t section_count = 0;            // 1 to 256
  std::array<uint8_t, 768> palette{};   // the file's RGB triples as stored
  std::vector<uint8_t> remap;           // section_count * 256: [level * 256 + colour]

  // Throws "vpl: truncated header (", "vpl: implausible section_count " or
  // "vpl: size mismatch: have " errors. Bytes past the last section are ignored.
  static Vpl load(const uint8_t* data, size_t size);
  static Vpl load(const std::vector<uint8_t>& bytes) { return load(bytes.data(), bytes.size()); }
};

}  // namespace qv7assets
