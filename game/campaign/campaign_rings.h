// The campaign's cell searches walk square rings of growing radius around a centre: each ring
// row by row from the top, each row from the left, skipping cells of smaller rings and cells off
// the map. The first cell accepted is the answer.
#pragma once

#include "engine/world/world.h"

namespace qv7engine {

template <typename Accept>
bool campaign_ring_search(const World& world, int cx, int cy, int radius, int& out_x, int& out_y,
                          const Accept& accept) {
  for (int r = 0; r <= radius; ++r) {
    for (int y = cy - r; y <= cy + r; ++y) {
      const bool full_row = r == 0 || y == cy - r || y == cy + r;
      for (int x = cx - r; x <= cx + r; x += full_row ? 1 : 2 * r) {
        if (!world.on_map(x, y) || !accept(x, y)) continue;
        out_x = x;
        out_y = y;
        return true;
      }
    }
  }
  return false;
}

}  // namespace qv7engine
