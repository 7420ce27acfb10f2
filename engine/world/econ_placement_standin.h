// TEMPORARY STAND-IN, to be replaced by the placement rules of the buildings layer: the result
// record of a placement test, so that the economy's placement command can be built and tested
// before the full rule set lands.
#pragma once

#include <vector>

namespace qv7engine {

struct PlacementCheck {
  bool ok = false;
  bool near_base = false;
  std::vector<bool> cells;  // one per footprint cell, row by row; set = legal
  friend bool operator==(const PlacementCheck&, const PlacementCheck&) = default;
};

class World;

// Whether a one-cell wall may stand at (x, y) with adjacency waived: the gap-fill test of the
// wall placement, until the full placement check can be called for it.
bool standin_wall_cell_ok(const World& w, int x, int y);

}  // namespace qv7engine
