#pragma once
// The unit normals a voxel's normal index points into: one table per normal mode of a section.
#include <array>
#include <cstdint>

namespace qv7engine {

struct VoxelNormal {
  double x, y, z;
};

inline constexpr int kNormals2Count = 36;
inline constexpr int kNormals4Count = 245;

// Mode 2 sections index this table.
extern const std::array<VoxelNormal, kNormals2Count> kNormals2;
// Every other mode indexes this one. Its last five entries repeat one direction.
extern const std::array<VoxelNormal, kNormals4Count> kNormals4;

// The normal of index `index` in the table of `normal_mode`; an index past the table takes the
// table's last entry.
const VoxelNormal& voxel_normal(uint8_t normal_mode, uint8_t index);

}  // namespace qv7engine
