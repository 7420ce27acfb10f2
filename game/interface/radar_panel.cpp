/*
 * Turns a point on the radar panel into a map cell, for the drawn minimap or the plain grid, and
 * tells whether the opening animation still runs. The minimap lookup undoes the drawing's origin,
 * scale and diamond projection.
 */
#include "game/interface/radar_panel.h"

#include <algorithm>
#include <cmath>

namespace qv7engine {

namespace {

// Sizes below 2 return early, since std::clamp needs an upper bound not below the lower.
int radar_panel_clamp(int v, int size) {
  if (size < 2) return 0;
  return std::clamp(v, 0, size - 1);
}

}  // namespace

bool radar_panel_opening(int frames, bool sprite, bool painter, std::int64_t tick, std::int64_t online_since) {
  if (!painter || !sprite || frames <= 2) return false;
  // With 10 frames, ticks 0 to 3 after coming online give frame 1, and the opening ends at tick
  // 32, when frame 9 is reached.
  const std::int64_t frame = (tick - online_since) / kRadarTicksPerFrame + 1;
  return frame < frames - 1 && frame != 0;
}

bool radar_minimap_cell(const PresRadar& radar, int x, int y, int& cx, int& cy) {
  // The negated comparison also rejects a scale that is not a number.
  if (!radar.drawn_ || !radar.rect_.contains(x, y) || !(radar.scale_ > 0)) return false;
  const double u = (x - radar.origin_x_) / radar.scale_ + radar.u0_;
  const double v = (y - radar.origin_y_) / (radar.scale_ * 0.5) + radar.v0_;
  // Here u is column minus row and v their sum: u = 10 and v = 50 give cell (30, 20).
  cx = radar_panel_clamp(static_cast<int>(std::floor((u + v) * 0.5)), radar.map_w_);
  cy = radar_panel_clamp(static_cast<int>(std::floor((v - u) * 0.5)), radar.map_h_);
  return true;
}

bool radar_grid_cell(const SbRect& rect, int w, int h, int x, int y, int& cx, int& cy) {
  if (!rect.contains(x, y) || w <= 0 || h <= 0) return false;
  cx = std::min(static_cast<int>((x - rect.x) / (static_cast<double>(rect.w) / w)), w - 1);
  cy = std::min(static_cast<int>((y - rect.y) / (static_cast<double>(rect.h) / h)), h - 1);
  return true;
}

}  // namespace qv7engine
