// Distances on the map plane in cells, through the table square root so that every peer
// computes the same bits.
#pragma once

#include "engine/world/building.h"
#include "engine/world/om.h"
#include "engine/world/unit.h"

namespace qv7engine {

inline double cell_distance(double ax, double ay, double bx, double by) {
  return om::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by));
}

// The distance between two units' positions.
inline double unit_distance(const Unit& a, const Unit& b) { return cell_distance(a.pos_x, a.pos_y, b.pos_x, b.pos_y); }

// The distance from a point to the nearest cell of a structure's foundation; -1 for none.
inline double foundation_distance(const Building& b, double x, double y) {
  double best = -1;
  for (const Cellxy& c : foundation_cells(b.cell_x, b.cell_y, b.width, b.height)) {
    const double d = cell_distance(x, y, c.x, c.y);
    if (best < 0 || d < best) best = d;
  }
  return best;
}

}  // namespace qv7engine
