// Small fighting worlds for the target choice, acquisition and turret tests.
#pragma once

#include <cstdint>
#include <vector>

#include "assets/map.h"
#include "engine/world/damage_hooks.h"
#include "engine/world/world.h"
#include "tests/engine/world_fixture.h"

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
  u.house = owner;
  u.strength = u.max_strength = 100;
  u.damage = damage;
  u.range = range;
  u.vet.weapon_stats.damage = damage;
  u.vet.weapon_stats.range = range;
  return static_cast<int>(w.units_.size()) - 1;
}

// Houses 0 and 1 fight, house 2 is neutral. Building type 0 is an occupiable structure of
// capacity 3 (firing from inside when `fires`), type 1 a plain one. Returns the index of the
// neutral house's 2x2 structure of that type at (6, 6).
inline int add_neutral_bunker(World& w, bool fires) {
  w.set_house(0, HouseRec{0, 0, "", 0, true, false});
  w.set_house(1, HouseRec{1, 1, "", 1, true, false});
  w.set_house(2, HouseRec{3, 2, "", 2, false, false});
  BuildingTypeDef t;
  t.can_be_occupied = true;
  t.can_occupy_fire = fires;
  t.max_occupants = 3;
  w.refresh_building_types({t, BuildingTypeDef{}});
  return w.add_building(0, 6, 6, 2, 2, 2, 400, 0, 0, true, 0, false);
}

// Points the hit log at a local list for one test and restores it.
struct LogScope {
  std::vector<HitRec> hits;
  std::vector<HitRec>* before = hit_log();
  LogScope() { hit_log() = &hits; }
  ~LogScope() { hit_log() = before; }
};

}  // namespace qv7engine::testing
