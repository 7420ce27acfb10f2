// The square rings the set-up places units on: ring r around a cell holds the cells whose
// larger coordinate distance from it is exactly r (ring 0 is the cell itself), visited row by
// row from the top; the top and bottom rows left to right, the rows between only at their two
// ends, left first.
#pragma once

namespace qv7engine {

// Calls fn(x, y) for every cell of ring r around (x, y) in that order until fn returns true;
// returns whether it did.
template <typename Fn>
bool walk_ring(int x, int y, int r, Fn&& fn) {
  for (int dy = -r; dy <= r; ++dy) {
    const bool full_row = dy == -r || dy == r;
    for (int dx = -r; dx <= r; dx += (full_row || r == 0) ? 1 : 2 * r) {
      if (fn(x + dx, y + dy)) return true;
    }
  }
  return false;
}

}  // namespace qv7engine
