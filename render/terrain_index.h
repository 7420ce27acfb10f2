// The depth order of a map's cells and the walk over the cells a view can see. The order is
// worked out once per map and kept; every per-cell pass of a frame (ground, ore, shroud) walks
// only the diagonals that can reach the view.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "assets/map.h"
#include "engine/world/iso_project.h"

namespace qv7engine {

// The drawing order of one map's cell records, kept for the last map asked about.
struct MapIndex {
  // Identity of the map it was built for; compared, never followed.
  const qv7assets::MapFile* map = nullptr;
  std::size_t count = 0;
  const qv7assets::MapCell* base = nullptr;

  // Record indices by x + y, then level, then x, all ascending.
  std::vector<uint32_t> order;
  // For each diagonal from min_diagonal to the last one + 1, the position in `order` of its
  // first record; the last entry is the record count.
  std::vector<int32_t> start;
  int32_t min_diagonal = 0;
  int32_t max_level = 0;
};

// The index of `map`, rebuilt when the map, its record count or its record storage changed
// since the last call.
const MapIndex& map_index(const qv7assets::MapFile& map);

using VisibleCellFn = std::function<void(const qv7assets::MapCell& cell, int32_t sx, int32_t sy)>;

// Calls `fn` in drawing order for every cell whose 60 by 30 box, grown by `margin` pixels on
// every side, overlaps the view; (sx, sy) is the box's top-left corner with the camera added.
void for_each_visible_cell(const qv7assets::MapFile& map, Camera camera, int32_t view_w, int32_t view_h,
                           int32_t margin, const VisibleCellFn& fn);

// The diagonal positions (indices into `start`) a view can reach, given how far a drawn box may
// reach above (`reach_up`, pixels above the box top) and below (`reach_down`, below the box
// top) its cell box; false when there are none.
bool visible_diagonals(const MapIndex& idx, Camera camera, int32_t view_h, int64_t reach_up,
                       int64_t reach_down, int64_t& first, int64_t& last);

// Forgets the kept index, so that the next call builds it afresh (tests; a freed map).
void reset_map_index();

}  // namespace qv7engine
