#pragma once
// The fixed isometric camera both voxel rasterizers share: a section's animation transform,
// an optional pitch, the yaw, then the orthographic projection.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "assets/hva.h"
#include "assets/vxl.h"

namespace qv7engine {

struct VoxelScreenPoint {
  double x = 0;      // pixels right of the model origin
  double y = 0;      // pixels below it
  double depth = 0;  // larger is nearer the viewer
};

class VoxelView {
 public:
  VoxelView(double yaw, double pitch);

  // Uses the animation transform `m` and section `scale` for the points that follow.
  void set_section(const qv7assets::HvaSectionXform& m, float scale);
  VoxelScreenPoint project(double x, double y, double z) const;
  // The point seen from above with its height dropped, as its shadow falls.
  VoxelScreenPoint project_flat(double x, double y, double z) const;

 private:
  struct Turned {
    double xt, yt, z;
  };
  Turned turn(double x, double y, double z) const;

  double cp_, sp_, cy_, sy_;
  const qv7assets::HvaSectionXform* m_ = nullptr;
  double tx_ = 0, ty_ = 0, tz_ = 0;
};

// The transform section `s` takes in animation frame `frame`: sections past the frame's list
// reuse its last entry. The frame must hold at least one.
const qv7assets::HvaSectionXform& section_xform(const qv7assets::HvaModel& hva, int frame,
                                                size_t s);

// Calls fn(cell, x, y, z) for every filled cell of `s` in z, y, x order, x innermost, with the
// cell's minimum corner in model units. Sections without height, or whose grid is shorter than
// their counts say, give nothing.
template <class Fn>
void for_each_filled_voxel(const qv7assets::VxlSection& s, Fn&& fn) {
  if (s.xsize <= 0 || s.ysize <= 0 || s.zsize <= 0) return;
  const uint64_t cells = uint64_t(s.xsize) * uint64_t(s.ysize) * uint64_t(s.zsize);
  if (s.voxels.size() < cells) return;
  float step[3];
  const int32_t count[3] = {s.xsize, s.ysize, s.zsize};
  for (int a = 0; a < 3; ++a) step[a] = (s.max_bounds[a] - s.min_bounds[a]) / float(count[a]);
  const qv7assets::VxlVoxel* cell = s.voxels.data();
  for (int k = 0; k < s.zsize; ++k)
    for (int j = 0; j < s.ysize; ++j)
      for (int i = 0; i < s.xsize; ++i, ++cell) {
        if (cell->filled == 0) continue;
        fn(*cell, i * double(step[0]) + s.min_bounds[0], j * double(step[1]) + s.min_bounds[1],
           k * double(step[2]) + s.min_bounds[2]);
      }
}

// The size and hot spot of an image spanning [min_x, max_x] by [min_y, max_y] plus the margins.
struct VoxelImageFrame {
  int w, h, ox, oy;
};
// Empty, after one "[render]" line, when the image would be over kVoxelImageMax on a side or
// the extents are not numbers.
std::optional<VoxelImageFrame> voxel_image_frame(double min_x, double max_x, double min_y,
                                                 double max_y, int extra_w, int extra_h);

}  // namespace qv7engine
