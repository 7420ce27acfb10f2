#pragma once
// Which map cell a point of the radar panel shows: on the minimap the presentation drew (a
// diamond per cell, half as high as wide), or on the plain grid the panel falls back to.
#include <cstdint>

#include "game/presentation/pres_radar.h"
#include "render/sidebar_layout.h"

namespace qv7engine {

// The panel's sprite shows each frame of its opening and closing for this many presentation
// ticks.
inline constexpr int kRadarTicksPerFrame = 4;

// Whether the panel still plays its opening after the radar came online at `online_since`:
// only with a minimap painter and a loaded sprite of more than two frames.
bool radar_panel_opening(int frames, bool sprite, bool painter, std::int64_t tick, std::int64_t online_since);

// The cell under (x, y) of the drawn minimap, clamped to its map; false when the minimap is not
// on screen, the point lies outside it or its scale is not positive.
bool radar_minimap_cell(const PresRadar& radar, int x, int y, int& cx, int& cy);

// The cell under (x, y) when a map of w by h cells fills `rect` as a plain grid; false outside
// the rectangle or for an empty map.
bool radar_grid_cell(const SbRect& rect, int w, int h, int x, int y, int& cx, int& cy);

}  // namespace qv7engine
