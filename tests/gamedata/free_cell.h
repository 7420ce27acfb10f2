#pragma once
// Where a match test may put a unit down: the first free, walkable cell around a wanted one.
// Header-only, like match_tables.h.

#include <algorithm>
#include <cstdlib>

#include "engine/world/cellxy.h"
#include "engine/world/world.h"

namespace qv7gamedata {

// The first free, walkable cell on the rings around (x, y), centre first, up to 12 cells out;
// (-1, -1) when there is none.
inline qv7engine::Cellxy free_cell_near(const qv7engine::World& w, int x, int y) {
  for (int r = 0; r <= 12; ++r)
    for (int cy = y - r; cy <= y + r; ++cy)
      for (int cx = x - r; cx <= x + r; ++cx) {
        if (std::max(std::abs(cx - x), std::abs(cy - y)) != r) continue;
        if (!w.walkable(cx, cy) || w.unit_at_cell(cx, cy) >= 0) continue;
        if (w.building_at_cell(cx, cy) >= 0) continue;
        return {cx, cy};
      }
  return {-1, -1};
}

}  // namespace qv7gamedata
