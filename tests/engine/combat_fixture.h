// Small fighting worlds for the target choice, acquisition and turret tests.
#pragma once

#include <cstdint>
#include <vector>

#include "assets/map.h"
#include "engine/world/world.h"

namespace qv7engine::testing {

// A map whose cell levels come from a row-major table of width columns.
inline qv7assets::MapFile level_map(int width, int height, const std::vector<std::uint8_t>& levels) {
  qv7assets::MapFile map;
  map.width = width;
  map.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t k = static_cast<std::size_t>(y * width + x);
      map.cells.push_back({x, y, 0u, 0, k < levels.size() ? levels[k] : std::uint8_t{0}});
    }
  map.build_index();
  return map;
}

// An armed unit of the owner at (x, y) with a primary weapon of range cells; its index.
inline int add_shooter(World& w, int x, int y, int owner, double range = 5.0, int damage = 50) {
  Unit& u = w.add_unit(x, y, "U", 0);
  u.owner = owner;
  u.health = u.strength = 100;
  u.damage = damage;
  u.range = range;
  u.vet.primary.damage = damage;
  u.vet.primary.range = range;
  return static_cast<int>(w.units_.size()) - 1;
}

inline Unit& unit(World& w, int i) { return w.units_[static_cast<std::size_t>(i)]; }

}  // namespace qv7engine::testing
