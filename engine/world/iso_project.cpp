/*
 * Converts between map cells and screen pixels, and derives overlay, altitude and camera offsets.
 * Column minus row gives the horizontal position and their sum the vertical one, less the height;
 * picking inverts these two sums. The map box is gathered by projecting the cells, and the camera
 * is computed from that box. A change to the projection must therefore be matched in the inverse
 * and in the top vertex formula.
 */
#include "engine/world/iso_project.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/world/om.h"
#include "engine/world/unit.h"

namespace qv7engine {

namespace {

// Far outside any map's box, so that the first cell sets both ends.
constexpr int32_t kBoundsStart = 0x40000000;
constexpr int32_t kTunnelOverlay = 126;
constexpr int32_t kLowOverlay = 239;
// Frames of a bridge overlay that show a span rather than an end.
constexpr int32_t kBridgeSpanFirst = 9;
constexpr int32_t kBridgeSpanLast = 17;
constexpr double kTwoTo31 = 2147483648.0;

}  // namespace

ScreenPos cell_to_screen(int32_t cx, int32_t cy, int32_t level, int32_t tile_w, int32_t tile_h,
                         int32_t level_h) {
  return {(cx - cy) * (tile_w / 2), (cx + cy) * (tile_h / 2) - level * level_h};
}

void screen_to_cell(int32_t x, int32_t y, int32_t tile_w, int32_t tile_h, int32_t& cx, int32_t& cy) {
  // Undoes the projection at level 0: e is cx - cy and f is cx + cy. With 60 by 30 tiles, (60, 60)
  // gives e 2 and f 4, hence cell (3, 1).
  const double e = x / (tile_w * 0.5);
  const double f = y / (tile_h * 0.5);
  // std::round takes halves away from zero, which the inverse of the corner point needs.
  cx = static_cast<int32_t>(std::round((e + f) * 0.5));
  cy = static_cast<int32_t>(std::round((f - e) * 0.5));
}

ScreenPos cell_top_vertex(int32_t cx, int32_t cy, int32_t level) {
  return {(cx - cy + 1) * (kCellScreenW / 2), (cx + cy - level) * kLevelScreenH};
}

int32_t overlay_y_offset(bool wall_or_crate, bool railroad, int32_t overlay_id, bool bridge, int32_t frame) {
  int32_t base = railroad ? -1 : 0;
  if (overlay_id == kTunnelOverlay)
    base -= 13;
  else if (wall_or_crate)
    base -= 12;
  // A bridge never reaches the low-overlay shift below. Frame 9 adds -31 to base, frame 8 adds
  // -16.
  if (bridge) return (frame >= kBridgeSpanFirst && frame <= kBridgeSpanLast) ? base - 31 : base - 16;
  return overlay_id == kLowOverlay ? base - 15 : base;
}

ScreenPos overlay_draw_center(int32_t cx, int32_t cy, int32_t level, int32_t y_offset) {
  const ScreenPos top = cell_top_vertex(cx, cy, level);
  return {top.first, top.second + kCellScreenH / 2 + y_offset};
}

bool terrain_screen_bounds(const qv7assets::MapFile& map, int32_t& min_x, int32_t& min_y, int32_t& max_x,
                           int32_t& max_y) {
  if (map.cells.empty()) return false;
  int32_t lo_x = kBoundsStart, lo_y = kBoundsStart, hi_x = -kBoundsStart, hi_y = -kBoundsStart;
  for (const qv7assets::MapCell& c : map.cells) {
    const auto [sx, sy] = cell_to_screen(c.x, c.y, c.level, kCellScreenW, kCellScreenH, kLevelScreenH);
    lo_x = std::min(lo_x, sx);
    lo_y = std::min(lo_y, sy);
    hi_x = std::max(hi_x, sx + kCellScreenW);
    hi_y = std::max(hi_y, sy + kCellScreenH);
  }
  min_x = lo_x;
  min_y = lo_y;
  max_x = hi_x;
  max_y = hi_y;
  return true;
}

int32_t altitude_to_screen_dy(double altitude) {
  // The negated test also sends NaN to 0.
  if (!(altitude > 0)) return 0;
  const double v = altitude * (1.0 / kLeptonsPerCell) * kAltitudePixelsPerCell;
  if (!(v < kTwoTo31)) return 0;
  const int32_t r = om::ftol32(v);
  // Rounds to the nearest pixel, halves up: 256 leptons make 36.74, so 36 becomes 37. At the
  // largest int32 the step up would overflow, so 0 is returned.
  if (v - r < 0.5) return r;
  return r == std::numeric_limits<int32_t>::max() ? 0 : r + 1;
}

Camera centered_camera(const qv7assets::MapFile& map, int32_t view_w, int32_t view_h) {
  int32_t min_x = 0, min_y = 0, max_x = 0, max_y = 0;
  if (!terrain_screen_bounds(map, min_x, min_y, max_x, max_y)) return {};
  // A lone cell (0, 0) at level 0 has the box (0, 0) to (60, 30); a 1280 by 720 view then gives
  // the camera (610, 345).
  return {view_w / 2 - (min_x + max_x) / 2, view_h / 2 - (min_y + max_y) / 2};
}

}  // namespace qv7engine
