// Small maps built in memory for World tests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "assets/map.h"
#include "engine/world/world.h"

namespace qv7engine::testing {

// One game frame: the World steps 15 times a second.
inline constexpr double kFrame = 1.0 / 15.0;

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

// A plain unit at (x, y) of the movement domain (0 land, 1 water, 2 amphibious); its index.
inline int add_domain_unit(World& w, int x, int y, int domain = 0) {
  w.add_unit(x, y, "U", 0).move_class = domain;
  return static_cast<int>(w.units_.size()) - 1;
}

// An armed tank of `owner` at (x, y) with a short gun; its index.
inline int add_test_tank(World& w, int x, int y, int owner) {
  UnitCombat p;
  p.image = "TANK";
  p.strength = 100;
  p.damage = 10;
  p.range = 3;
  w.add_combat_unit(x, y, owner, p);
  return static_cast<int>(w.units_.size()) - 1;
}

inline Unit& unit(World& w, int i) { return w.units_[static_cast<std::size_t>(i)]; }

}  // namespace qv7engine::testing
