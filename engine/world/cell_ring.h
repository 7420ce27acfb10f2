#pragma once
// The ring of cells at Chebyshev distance r around a centre, in the formation planners' fixed
// order: top and bottom rows column by column, then left and right columns row by row. The
// order decides which of equally good cells a plan takes, so every plan walks it through here.
#include "engine/world/cellxy.h"

namespace qv7engine {

// Visits the ring's cells in order; stops, and returns true, when visit returns true.
template <typename Visit>
bool visit_ring(Cellxy c, int r, Visit&& visit) {
  for (int x = c.x - r; x <= c.x + r; ++x) {
    if (visit(Cellxy{x, c.y - r})) return true;
    if (visit(Cellxy{x, c.y + r})) return true;
  }
  for (int y = c.y - r + 1; y <= c.y + r - 1; ++y) {
    if (visit(Cellxy{c.x - r, y})) return true;
    if (visit(Cellxy{c.x + r, y})) return true;
  }
  return false;
}

}  // namespace qv7engine
