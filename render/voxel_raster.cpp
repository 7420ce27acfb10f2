/*
 * Projects the filled voxels of a model into a small image of palette indices, where the nearest
 * voxel wins a pixel, and turns the indices into RGBA in a separate last step. Drawing walks the
 * sections twice: first over their box corners to size the image, then over their cells to light
 * and plot them. The ring functions repeat this for each facing, so a finished ring can be painted
 * again in another palette without projecting or lighting anything.
 */
#include "render/voxel_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/world/om.h"
#include "render/voxel_normals.h"
#include "render/voxel_view.h"

namespace qv7engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kLightSide = 0.7071;  // the fixed light (-0.7071, -0.7071, 1) before the yaw
constexpr int kUnlitNormal = 252;      // normal indices above this take the plain level
constexpr int kPlainLevel = 16;

// a and b stay unnormalised because light_level adds them as a sideways term of their own, beside
// the unit light.
struct Light {
  double a, b;     // the light's horizontal part, turned into the model frame
  double lx, ly, lz;  // the unit light
};

// The view turns the model by the yaw, so the light is turned back by the same angle and normals
// can be used as stored. At yaw 0, a and b are -0.7071, len is about 1.414 and the unit light is
// about (-0.5, -0.5, 0.7071).
Light light_for(double yaw) {
  const double c = std::cos(yaw), s = std::sin(yaw);
  Light l;
  l.a = -kLightSide * c - kLightSide * s;
  l.b = kLightSide * s - kLightSide * c;
  const double len = std::sqrt(l.a * l.a + l.b * l.b + 1.0);
  l.lx = l.a / len;
  l.ly = l.b / len;
  l.lz = 1.0 / len;
  return l;
}

// The curve d / (3 - 2d) keeps 0 and 1 in place and darkens what lies between: 0.5 gives 0.25. A
// normal pointing straight up at yaw 0 has d = 0.7071 and hz = 0, so 16 * 0.446 = 7.1 and the
// level is 7. The clamp keeps the level a valid row of the lighting table.
int light_level(const Light& l, uint8_t normal_mode, uint8_t normal, int levels) {
  if (normal > kUnlitNormal) return std::min(kPlainLevel, levels - 1);
  const VoxelNormal& n = voxel_normal(normal_mode, normal);
  const double d = std::max(0.0, n.x * l.lx + n.y * l.ly + n.z * l.lz);
  const double hz = std::max(0.0, l.a * n.x + l.b * n.y);
  const std::int64_t level = om::ftol(16.0 * (d / (3.0 - 2.0 * d) + hz));
  return int(std::min<std::int64_t>(std::max<std::int64_t>(level, 0), levels - 1));
}

}  // namespace

// With n = 32 a facing spans 2048 units: 3000 gives 1, 65000 rounds to 32 and wraps to 0, and
// -2048 gives -1, which the second modulo step brings to 31.
int facing_to_index(double facing, int n) {
  if (n <= 0) return 0;
  const std::int64_t k = om::ftol(std::floor(facing / (65536.0 / n) + 0.5));
  return int(((k % n) + n) % n);
}

// n / 4 is an integer division: n = 32 puts yaw 0 at index 8 and a quarter turn at index 0, while
// n = 6 puts yaw 0 at index 1.
double index_to_yaw(int i, int n) {
  if (n <= 0) return 0.0;
  return (i - n / 4) * (-kTwoPi / n);
}

VoxelIndexImage rasterize_model_indices(const qv7assets::VxlModel& model, const qv7assets::HvaModel& hva,
                                        double yaw, const qv7assets::Vpl& vpl, int frame, double pitch) {
  VoxelIndexImage out;
  if (model.sections.empty() || hva.frames.empty() || hva.frames[0].empty()) return out;
  const int f = std::max(frame, 0) % int(hva.frames.size());
  // Frames hold separate lists, so the chosen one is checked as well; section_xform needs at least
  // one entry.
  if (hva.frames[size_t(f)].empty()) return out;
  // A lighting table that cannot cover its own levels would be read past its end.
  const int levels = vpl.section_count;
  if (levels < 1 || vpl.remap.size() < size_t(levels) * 256) return out;

  VoxelView view(yaw, pitch);
  double min_x = 1e9, min_y = 1e9, max_x = -1e9, max_y = -1e9;
  // The projection is affine, so the eight box corners bound every cell of the section. Each bit
  // of `corner` picks the high side of one axis: 5 takes high x, low y and high z.
  for (size_t s = 0; s < model.sections.size(); ++s) {
    const qv7assets::VxlSection& sec = model.sections[s];
    view.set_section(section_xform(hva, f, s), sec.scale);
    for (int corner = 0; corner < 8; ++corner) {
      const auto& lo = sec.min_bounds;
      const auto& hi = sec.max_bounds;
      const VoxelScreenPoint p = view.project(corner & 1 ? hi[0] : lo[0], corner & 2 ? hi[1] : lo[1],
                                              corner & 4 ? hi[2] : lo[2]);
      if (p.x < min_x) min_x = p.x;
      if (p.x > max_x) max_x = p.x;
      if (p.y < min_y) min_y = p.y;
      if (p.y > max_y) max_y = p.y;
    }
  }
  // Still inverted when no corner compared as a number.
  if (min_x > max_x) return out;
  const std::optional<VoxelImageFrame> img = voxel_image_frame(min_x, max_x, min_y, max_y, 5, 5);
  if (!img) return out;
  out.w = img->w;
  out.h = img->h;
  out.ox = img->ox;
  out.oy = img->oy;
  out.entry.assign(size_t(out.w) * size_t(out.h), VoxelIndexImage::kClear);
  // Minus infinity lets the first voxel with a real depth take any pixel.
  std::vector<double> depth(size_t(out.w) * size_t(out.h), -std::numeric_limits<double>::infinity());

  const Light light = light_for(yaw);
  for (size_t s = 0; s < model.sections.size(); ++s) {
    const qv7assets::VxlSection& sec = model.sections[s];
    view.set_section(section_xform(hva, f, s), sec.scale);
    for_each_filled_voxel(sec, [&](const qv7assets::VxlVoxel& v, double x, double y, double z) {
      const VoxelScreenPoint p = view.project(x, y, z);
      const double px = std::round(p.x) + out.ox, py = std::round(p.y) + out.oy;
      // Also false for a point that is not a number, before any integer is made of it.
      if (!(py >= 0 && py < out.h && px >= -1 && px < out.w)) return;
      const int level = light_level(light, sec.normal_mode, v.normal, levels);
      // The table has one row of 256 entries per level: level 7 with colour 20 reads entry 1812.
      const uint8_t index = vpl.remap[size_t(level) * 256 + v.color];
      const int x0 = int(px), row = int(py) * out.w;
      // A voxel covers two pixels side by side. One starting at column -1 still shows its right
      // half in column 0, which is why the test above admits px = -1.
      for (int x = std::max(x0, 0); x <= x0 + 1 && x < out.w; ++x) {
        double& stored = depth[size_t(row + x)];
        // On equal depth the voxel drawn first stays, so section and cell order decide ties.
        if (!(stored < p.depth)) continue;
        stored = p.depth;
        out.entry[size_t(row + x)] = index;
      }
    });
  }
  return out;
}

VoxelSprite paint_voxel_indices(const VoxelIndexImage& image, const qv7assets::Palette& palette) {
  VoxelSprite out;
  out.w = image.w;
  out.h = image.h;
  out.ox = image.ox;
  out.oy = image.oy;
  out.rgba.assign(image.entry.size() * 4, 0);
  uint8_t* px = out.rgba.data();
  // Clear pixels are skipped and keep the zeros from assign; px must still advance past them to
  // stay in step with the entries.
  for (const std::uint16_t e : image.entry) {
    if (e != VoxelIndexImage::kClear) {
      const qv7assets::Palette::Color& c = palette[e];
      px[0] = c.r;
      px[1] = c.g;
      px[2] = c.b;
      px[3] = 255;
    }
    px += 4;
  }
  return out;
}

VoxelSprite rasterize_model(const qv7assets::VxlModel& model, const qv7assets::HvaModel& hva,
                            double yaw, const qv7assets::Vpl& vpl,
                            const qv7assets::Palette& palette, int frame, double pitch) {
  return paint_voxel_indices(rasterize_model_indices(model, hva, yaw, vpl, frame, pitch), palette);
}

VoxelIndexRing build_index_ring(const qv7assets::VxlModel& model, const qv7assets::HvaModel& hva, int n,
                                const qv7assets::Vpl& vpl) {
  VoxelIndexRing ring;
  if (n <= 0) return ring;
  ring.reserve(size_t(n));
  for (int i = 0; i < n; ++i) ring.push_back(rasterize_model_indices(model, hva, index_to_yaw(i, n), vpl, 0, 0.0));
  return ring;
}

FacingSet paint_index_ring(const VoxelIndexRing& ring, const qv7assets::Palette& palette) {
  FacingSet set;
  set.reserve(ring.size());
  for (const VoxelIndexImage& image : ring) set.push_back(paint_voxel_indices(image, palette));
  return set;
}

FacingSet build_facing_set(const qv7assets::VxlModel& model, const qv7assets::HvaModel& hva,
                           int n, const qv7assets::Vpl& vpl, const qv7assets::Palette& palette) {
  return paint_index_ring(build_index_ring(model, hva, n, vpl), palette);
}

}  // namespace qv7engine
