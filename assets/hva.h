// The game's voxel animations: per frame, one 3x4 transform for each section of a model.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qv7assets {

namespace hva_layout {
constexpr size_t kNameSize = 16;       // the file's own name, then each section name
constexpr size_t kFrameCountAt = 16;   // u32
constexpr size_t kSectionCountAt = 20; // u32
constexpr size_t kHeaderSize = 24;
constexpr size_t kMatrixSize = 48;     // 12 f32; frame-major, then section
}  // namespace hva_layout

// A 3x4 matrix in row order: m[0..3], m[4..7], m[8..11]; the fourth column is the translation.
struct HvaSectionXform {
  std::array<float, 12> m{};
};

struct HvaModel {
  int frame_count = 0;
  std::vector<std::string> section_names;
  std::vector<std::vector<HvaSectionXform>> frames;  // frame_count lists of one per section
};

// Limits on what a file may ask for; no game animation comes near them.
constexpr uint32_t kHvaMaxFrames = 65536;
constexpr uint32_t kHvaMaxSections = 256;
constexpr float kHvaMaxValue = 65536.0f;  // matrix entries, in magnitude

// Throws "hva: " errors for a malformed file; a file with frames but no sections is one.
HvaModel load_hva(const uint8_t* data, size_t size);
inline HvaModel load_hva(const std::vector<uint8_t>& bytes) { return load_hva(bytes.data(), bytes.size()); }

}  // namespace qv7assets
