#include "render/voxel_view.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "render/voxel_raster.h"

namespace qv7engine {

namespace {
constexpr double kAcross = 0.70711;  // screen x per unit of Xt + Yt
constexpr double kDown = 0.35355;    // screen y per unit of Xt - Yt
constexpr double kUp = 0.86603;      // screen y per unit of height
constexpr double kDepthFlat = 0.61237;
constexpr double kDepthUp = 0.5;
// A hot spot beyond this is no image anyone can draw; it also keeps the integer casts defined.
constexpr double kFarOrigin = 1e9;
}  // namespace

VoxelView::VoxelView(double yaw, double pitch)
    : cp_(pitch == 0 ? 1.0 : std::cos(pitch)),
      sp_(pitch == 0 ? 0.0 : std::sin(pitch)),
      cy_(std::cos(yaw)),
      sy_(std::sin(yaw)) {}

void VoxelView::set_section(const qv7assets::HvaSectionXform& m, float scale) {
  m_ = &m;
  // The translation takes the section scale in single precision, as the model data is stored.
  tx_ = double(m.m[3] * scale);
  ty_ = double(m.m[7] * scale);
  tz_ = double(m.m[11] * scale);
}

VoxelView::Turned VoxelView::turn(double x, double y, double z) const {
  const auto& m = m_->m;
  const double X = m[0] * x + m[1] * y + m[2] * z + tx_;
  const double Y = m[4] * x + m[5] * y + m[6] * z + ty_;
  const double Z = m[8] * x + m[9] * y + m[10] * z + tz_;
  const double Xp = cp_ * X - sp_ * Z;
  const double Zp = sp_ * X + cp_ * Z;
  return {cy_ * Xp - sy_ * Y, sy_ * Xp + cy_ * Y, Zp};
}

VoxelScreenPoint VoxelView::project(double x, double y, double z) const {
  const Turned t = turn(x, y, z);
  return {(t.xt + t.yt) * kAcross, (t.xt - t.yt) * kDown - t.z * kUp,
          (t.xt - t.yt) * kDepthFlat + t.z * kDepthUp};
}

VoxelScreenPoint VoxelView::project_flat(double x, double y, double z) const {
  const Turned t = turn(x, y, z);
  return {(t.xt + t.yt) * kAcross, (t.xt - t.yt) * kDown, 0.0};
}

const qv7assets::HvaSectionXform& section_xform(const qv7assets::HvaModel& hva, int frame,
                                                size_t s) {
  const auto& list = hva.frames[size_t(frame)];
  return list[std::min(s, list.size() - 1)];
}

std::optional<VoxelImageFrame> voxel_image_frame(double min_x, double max_x, double min_y,
                                                 double max_y, int extra_w, int extra_h) {
  const double w = std::ceil(max_x - min_x) + extra_w;
  const double h = std::ceil(max_y - min_y) + extra_h;
  const bool sized = w >= 1 && w <= kVoxelImageMax && h >= 1 && h <= kVoxelImageMax;
  if (!sized || !(std::fabs(min_x) <= kFarOrigin && std::fabs(min_y) <= kFarOrigin)) {
    SDL_Log("[render] voxel image %.0f x %.0f is over %d by %d; the model draws nothing",
            w, h, kVoxelImageMax, kVoxelImageMax);
    return std::nullopt;
  }
  return VoxelImageFrame{int(w), int(h), int(std::round(-min_x)) + 2, int(std::round(-min_y)) + 2};
}

}  // namespace qv7engine
