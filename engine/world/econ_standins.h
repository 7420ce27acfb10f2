// TEMPORARY STAND-INS for the wall arithmetic of the walls layer, used by the production
// commands until that layer lands. Remove when it provides the same functions.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/cellxy.h"

namespace qv7engine {

// trunc(trunc(cost x speed x 0.9) x coefficient); 0 out of range.
std::int64_t wall_build_frames(int cost, double build_speed, double coefficient);

// The gap cells between a wall just placed at (x, y) and the house's own walls up to `range`
// cells away, north, east, south, west in turn; a cell where no wall may stand ends that
// direction without filling.
template <class OwnWall, class CanPlace>
std::vector<Cellxy> wall_line_fill(int x, int y, int range, OwnWall&& own_wall,
                                   CanPlace&& can_place) {
  static constexpr int kDx[4] = {0, 1, 0, -1};
  static constexpr int kDy[4] = {-1, 0, 1, 0};
  std::vector<Cellxy> out;
  for (int d = 0; d < 4; ++d) {
    for (int i = 1; i <= range; ++i) {
      const int cx = x + i * kDx[d];
      const int cy = y + i * kDy[d];
      if (own_wall(cx, cy)) {
        for (int k = 1; k < i; ++k) out.push_back({x + k * kDx[d], y + k * kDy[d]});
        break;
      }
      if (!can_place(cx, cy)) break;
    }
  }
  return out;
}

}  // namespace qv7engine
