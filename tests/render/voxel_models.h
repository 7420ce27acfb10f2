#pragma once
// Small hand-built voxel models, animations, lighting tables and palettes for the rasterizer
// tests, with positions that can be worked out on paper.
#include <array>
#include <cstdint>
#include <vector>

#include "assets/hva.h"
#include "assets/pal.h"
#include "assets/vpl.h"
#include "assets/vxl.h"
#include "render/voxel_raster.h"
#include "tests/fixtures/vpl_writer.h"

namespace qv7test {

using Matrix = std::array<float, 12>;
inline constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

inline Matrix moved(float x, float y, float z) { return {1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z}; }

// A section of the given counts with bounds (0, 0, 0) to (hx, hy, hz), scale 1 and no cells.
inline qv7assets::VxlSection box_section(int xs, int ys, int zs, float hx, float hy, float hz,
                                         uint8_t mode = 4) {
  qv7assets::VxlSection s;
  s.name = "Box";
  s.xsize = xs;
  s.ysize = ys;
  s.zsize = zs;
  s.scale = 1.0f;
  s.max_bounds = {hx, hy, hz};
  s.normal_mode = mode;
  s.voxels.assign(size_t(xs) * size_t(ys) * size_t(zs), {});
  return s;
}

// One filled cell of colour 10 in a one-unit box.
inline qv7assets::VxlSection one_voxel(uint8_t normal, uint8_t mode = 4, uint8_t colour = 10) {
  qv7assets::VxlSection s = box_section(1, 1, 1, 1, 1, 1, mode);
  s.voxels[0] = {colour, normal, 1};
  return s;
}

inline qv7assets::VxlModel model_of(std::vector<qv7assets::VxlSection> sections) {
  qv7assets::VxlModel m;
  m.sections = std::move(sections);
  return m;
}

// An animation of the given frames, each a list of section transforms.
inline qv7assets::HvaModel hva_of(const std::vector<std::vector<Matrix>>& frames) {
  qv7assets::HvaModel h;
  h.frame_count = int(frames.size());
  for (const auto& f : frames) {
    std::vector<qv7assets::HvaSectionXform> list;
    for (const Matrix& m : f) list.push_back({m});
    h.frames.push_back(std::move(list));
  }
  return h;
}

inline qv7assets::HvaModel still() { return hva_of({{kIdentity}}); }

// Entry i is red i, green 255 - i, blue 7: a pixel's red is the palette index it came from.
inline qv7assets::Palette index_palette() {
  qv7assets::Palette p;
  for (int i = 0; i < 256; ++i) p[size_t(i)] = {uint8_t(i), uint8_t(255 - i), 7, 255};
  return p;
}

// Level l turns colour c into c + l, so a pixel's red less its colour is its light level.
inline qv7assets::Vpl levels_vpl(int levels = 32) { return qv7fixtures::test_vpl(levels); }

inline std::array<uint8_t, 4> pixel(const qv7engine::VoxelSprite& s, int x, int y) {
  const size_t at = (size_t(y) * size_t(s.w) + size_t(x)) * 4;
  return {s.rgba[at], s.rgba[at + 1], s.rgba[at + 2], s.rgba[at + 3]};
}

inline int opaque_pixels(const qv7engine::VoxelSprite& s) {
  int n = 0;
  for (size_t i = 3; i < s.rgba.size(); i += 4) n += s.rgba[i] != 0;
  return n;
}

inline bool same_sprite(const qv7engine::VoxelSprite& a, const qv7engine::VoxelSprite& b) {
  return a.w == b.w && a.h == b.h && a.ox == b.ox && a.oy == b.oy && a.rgba == b.rgba;
}

inline bool is_empty(const qv7engine::VoxelSprite& s) {
  return s.w == 0 && s.h == 0 && s.ox == 0 && s.oy == 0 && s.rgba.empty();
}

}  // namespace qv7test
