// The square rings the cheats search for a free spot around a base cell: ring 1 first, each ring
// row by row from the top and each row from the left, only the cells on the ring's edge.
#pragma once

#include <algorithm>
#include <cstdlib>

namespace qv7engine {

// True at the first cell `take` accepts; false when no cell of rings 1 to `rings` does.
template <class Take>
bool cheat_rings_find(int cx, int cy, int rings, Take&& take) {
  for (int r = 1; r <= rings; ++r)
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        if (take(cx + dx, cy + dy)) return true;
      }
  return false;
}

}  // namespace qv7engine
