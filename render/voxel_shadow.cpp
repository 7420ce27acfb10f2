/*
 * Draws a model's ground shadow by projecting its filled voxels with their height dropped and
 * writing one alpha value wherever they land. The first walk finds the extent and the second
 * plots, both through the same view and section transforms, so each point lands inside the image
 * sized for it.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "render/voxel_raster.h"
#include "render/voxel_view.h"

namespace qv7engine {

VoxelSprite rasterize_shadow(const qv7assets::VxlModel& model, const qv7assets::HvaModel& hva,
                             double yaw, int alpha) {
  VoxelSprite out;
  if (model.sections.empty() || hva.frames.empty() || hva.frames[0].empty()) return out;

  // Two walks over the cells, one for the extent and one to plot, rather than a list of every
  // point: a large model would need far more memory for the list than for the image.
  VoxelView view(yaw, 0.0);
  constexpr double kInf = std::numeric_limits<double>::infinity();
  double min_x = kInf, min_y = kInf, max_x = -kInf, max_y = -kInf;
  bool any = false;
  for (size_t s = 0; s < model.sections.size(); ++s) {
    const qv7assets::VxlSection& sec = model.sections[s];
    view.set_section(section_xform(hva, 0, s), sec.scale);
    for_each_filled_voxel(sec, [&](const qv7assets::VxlVoxel&, double x, double y, double z) {
      const VoxelScreenPoint p = view.project_flat(x, y, z);
      any = true;
      min_x = std::min(min_x, p.x);
      max_x = std::max(max_x, p.x);
      min_y = std::min(min_y, p.y);
      max_y = std::max(max_y, p.y);
    });
  }
  // With no filled cell the extents are still infinite and cannot size an image.
  if (!any) return out;
  const std::optional<VoxelImageFrame> img = voxel_image_frame(min_x, max_x, min_y, max_y, 6, 5);
  if (!img) return out;
  out.w = img->w;
  out.h = img->h;
  out.ox = img->ox;
  out.oy = img->oy;
  out.rgba.assign(size_t(out.w) * size_t(out.h) * 4, 0);

  // Clamped before the cast, which would otherwise wrap 256 to 0.
  const uint8_t a = uint8_t(std::clamp(alpha, 0, 255));
  for (size_t s = 0; s < model.sections.size(); ++s) {
    const qv7assets::VxlSection& sec = model.sections[s];
    view.set_section(section_xform(hva, 0, s), sec.scale);
    for_each_filled_voxel(sec, [&](const qv7assets::VxlVoxel&, double x, double y, double z) {
      const VoxelScreenPoint p = view.project_flat(x, y, z);
      const double px = std::round(p.x) + out.ox, py = std::round(p.y) + out.oy;
      if (!(py >= 0 && py < out.h && px >= -1 && px < out.w)) return;
      const int x0 = int(px), row = int(py) * out.w;
      // Just the alpha byte is written, so the colour stays black. Voxels that overlap store the
      // same value again instead of adding up, which keeps the shadow even, and no depth test is
      // needed.
      for (int x = std::max(x0, 0); x <= x0 + 1 && x < out.w; ++x)
        out.rgba[size_t(row + x) * 4 + 3] = a;
    });
  }
  return out;
}

}  // namespace qv7engine
