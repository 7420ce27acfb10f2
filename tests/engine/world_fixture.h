// Small maps built in memory for World tests.
#pragma once

#include <cstdint>

#include "assets/map.h"

namespace qv7engine::testing {

// A width by height rectangle of cells, every one tile 0 at the given level.
inline qv7assets::MapFile flat_map(int width, int height, std::uint8_t level = 0) {
  qv7assets::MapFile map;
  map.width = width;
  map.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) map.cells.push_back({x, y, 0u, 0, level});
  map.build_index();
  return map;
}

}  // namespace qv7engine::testing
