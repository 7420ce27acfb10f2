// The isometric geometry every drawing pass, picking and effect placement share: where a cell,
// an overlay sprite or a flying object lands on the screen, which cell lies under a screen
// point, how large the whole map is on screen, and the camera that shifts the picture.
#pragma once

#include <cstdint>
#include <utility>

#include "assets/map.h"

namespace qv7engine {

// A cell is a diamond in a 60 by 30 pixel box; each height level lifts it by 15 pixels.
inline constexpr int32_t kCellScreenW = 60;
inline constexpr int32_t kCellScreenH = 30;
inline constexpr int32_t kLevelScreenH = 15;
// An altitude of one cell (256 leptons) lifts an object by this many pixels.
inline constexpr double kAltitudePixelsPerCell = 36.74;
// The view every caller centres the map in.
inline constexpr int32_t kCameraViewW = 1280;
inline constexpr int32_t kCameraViewH = 720;

// The offset in screen pixels added to every projected position. A small value: read, never
// changed, by the projection; the input model pans and clamps it.
struct Camera {
  int32_t x = 0;
  int32_t y = 0;
};

// Screen pixels (x, y) before the camera is added.
using ScreenPos = std::pair<int32_t, int32_t>;

// The top-left corner of the cell's bounding box.
ScreenPos cell_to_screen(int32_t cx, int32_t cy, int32_t level, int32_t tile_w, int32_t tile_h,
                         int32_t level_h);

// The cell whose bounding-box corner is nearest to a screen point, ignoring height; halves
// round away from zero. Callers subtract the camera first.
void screen_to_cell(int32_t x, int32_t y, int32_t tile_w, int32_t tile_h, int32_t& cx, int32_t& cy);

// The top corner of the cell's diamond.
ScreenPos cell_top_vertex(int32_t cx, int32_t cy, int32_t level);

// The vertical shift in pixels of an overlay sprite. Ore and crates on the map pass
// (true, false, -1, false, 0).
int32_t overlay_y_offset(bool wall_or_crate, bool railroad, int32_t overlay_id, bool bridge, int32_t frame);

// Where the centre of an overlay sprite's canvas goes: the diamond's centre moved by `y_offset`.
ScreenPos overlay_draw_center(int32_t cx, int32_t cy, int32_t level, int32_t y_offset);

// The screen box of all the map's cell records; false, with the outputs untouched, for a map
// without any.
bool terrain_screen_bounds(const qv7assets::MapFile& map, int32_t& min_x, int32_t& min_y, int32_t& max_x,
                           int32_t& max_y);

// The upward shift in pixels of an object flying `altitude` leptons above the ground; 0 on or
// below the ground and for a shift that does not fit 32 bits.
int32_t altitude_to_screen_dy(double altitude);

// The camera that centres the map's screen box in a view; (0, 0) for a map without cells.
Camera centered_camera(const qv7assets::MapFile& map, int32_t view_w, int32_t view_h);

}  // namespace qv7engine
