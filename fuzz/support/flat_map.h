#pragma once
// The map the save targets build their World on: 16 by 16 cells of flat, clear ground, made once.
#include "assets/map.h"

namespace qv7fuzz {

inline const qv7assets::MapFile& flat_fuzz_map() {
  static const qv7assets::MapFile map = [] {
    qv7assets::MapFile m;
    m.width = 16;
    m.height = 16;
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x) m.cells.push_back({x, y, 0u, 0, 0});
    m.build_index();
    return m;
  }();
  return map;
}

}  // namespace qv7fuzz
