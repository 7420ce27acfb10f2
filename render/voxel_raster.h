#pragma once
// Voxel models turned into small RGBA images from the fixed isometric camera: a lit model at a
// yaw, animation frame and pitch, its flat ground shadow, and rings of pre-rendered facings.
// Everything here is pure and may run on any thread.
#include <cstdint>
#include <vector>

#include "assets/hva.h"
#include "assets/pal.h"
#include "assets/vpl.h"
#include "assets/vxl.h"

namespace qv7engine {

// One rendered image. The hot spot (ox, oy) is the pixel the model origin projects onto.
// An empty sprite has every integer 0 and no pixels.
struct VoxelSprite {
  int w = 0;
  int h = 0;
  int ox = 0;
  int oy = 0;
  std::vector<uint8_t> rgba;  // w * h * 4 bytes, rows top down, red, green, blue, alpha
};

// The sprites of one model part, indexed by facing index; sprite i is seen at
// index_to_yaw(i, size()).
using FacingSet = std::vector<VoxelSprite>;

// A rendered image before its palette: per pixel the palette index of the voxel drawn there,
// or kClear. Which voxel wins a pixel and how it is lit do not depend on the palette, so one
// drawing serves every house colour of a model.
struct VoxelIndexImage {
  static constexpr std::uint16_t kClear = 0xffff;
  int w = 0;
  int h = 0;
  int ox = 0;
  int oy = 0;
  std::vector<std::uint16_t> entry;  // w * h, rows top down
};
using VoxelIndexRing = std::vector<VoxelIndexImage>;

// Neither image may be larger than this on either side: the bounds of a damaged model, times its
// transform and scale, could otherwise ask for gigabytes.
inline constexpr int kVoxelImageMax = 1024;

// The nearest of n evenly spaced facings to a 16-bit game facing (65536 a turn); negative facings
// wrap.
int facing_to_index(double facing, int n);
// The yaw in radians of facing i of n: 0 at n/4, decreasing as the index grows.
double index_to_yaw(int i, int n);

// The lit model at HVA frame `frame` (wrapped into the animation; negative means 0), seen at
// `yaw` and tilted by `pitch`, coloured through `vpl` into `palette`: its index image painted.
VoxelSprite rasterize_model(const qv7assets::VxlModel& model, const qv7assets::HvaModel& hva,
                            double yaw, const qv7assets::Vpl& vpl,
                            const qv7assets::Palette& palette, int frame, double pitch);
// The model's ground shadow at `yaw` from HVA frame 0: black, `alpha` clamped to 0..255.
VoxelSprite rasterize_shadow(const qv7assets::VxlModel& model, const qv7assets::HvaModel& hva,
                             double yaw, int alpha);
// What rasterize_model draws, with each pixel's palette index in place of its colour.
VoxelIndexImage rasterize_model_indices(const qv7assets::VxlModel& model, const qv7assets::HvaModel& hva,
                                        double yaw, const qv7assets::Vpl& vpl, int frame, double pitch);
// The image in `palette`'s colours: a drawn pixel takes its entry's colour at full alpha, a
// clear one stays 0 in all four bytes.
VoxelSprite paint_voxel_indices(const VoxelIndexImage& image, const qv7assets::Palette& palette);
// The index images of build_facing_set, and the facing set they paint in `palette`.
VoxelIndexRing build_index_ring(const qv7assets::VxlModel& model, const qv7assets::HvaModel& hva, int n,
                                const qv7assets::Vpl& vpl);
FacingSet paint_index_ring(const VoxelIndexRing& ring, const qv7assets::Palette& palette);
// n sprites at frame 0 and pitch 0, sprite i at index_to_yaw(i, n). n = 0 (or, in error, a
// negative n) gives an empty set.
FacingSet build_facing_set(const qv7assets::VxlModel& model, const qv7assets::HvaModel& hva,
                           int n, const qv7assets::Vpl& vpl, const qv7assets::Palette& palette);

}  // namespace qv7engine
