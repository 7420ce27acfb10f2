// A small World for the feature-wave-5 specials: three playing houses on an open map, with
// helpers that place units and structures the way the specials' tests need them.
#pragma once

#include <string>
#include <vector>

#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine::testing {

// Building type indices of w5_types().
inline constexpr int kW5Plain = 0;
inline constexpr int kW5Healer = 1;     // infantry and vehicle self-heal 1 each
inline constexpr int kW5Defence = 2;    // overpowerable, needs 50 power
inline constexpr int kW5Gap = 3;        // gap radius 3, needs 20 power
inline constexpr int kW5Plant = 4;      // gives 100 power

inline std::vector<BuildingTypeDef> w5_types() {
  std::vector<BuildingTypeDef> t(5);
  t[kW5Plain].name = "PLAIN";
  t[kW5Healer].name = "HEALER";
  t[kW5Healer].w5.infantry_self_heal = 1;
  t[kW5Healer].w5.units_self_heal = 1;
  t[kW5Defence].name = "DEFENCE";
  t[kW5Defence].powered = true;
  t[kW5Defence].power = -50;
  t[kW5Defence].w5.overpowerable = true;
  t[kW5Gap].name = "GAP";
  t[kW5Gap].powered = true;
  t[kW5Gap].power = -20;
  t[kW5Gap].w5.gap_radius = 3;
  t[kW5Plant].name = "PLANT";
  t[kW5Plant].power = 100;
  return t;
}

// Houses 0, 1 and 2, each its own team, none computer-run.
inline void w5_houses(World& w) {
  for (int h = 0; h < 3; ++h) w.set_house(h, World::HouseRec{});
}

inline int w5_building(World& w, int type, int x, int y, int owner, int size = 1) {
  return w.add_building(type, x, y, size, size, owner, 500, 0, 0.0, true, 0, false);
}

// A unit at full strength `max` with `hp` left.
inline int w5_unit(World& w, int x, int y, int owner, int hp = 100, int max = 100,
                   const std::string& type = "U") {
  Unit& u = w.add_unit(x, y, type, 0);
  u.house = owner;
  u.strength = hp;
  u.max_strength = max;
  u.pos_x = x;
  u.pos_y = y;
  return static_cast<int>(w.units_.size()) - 1;
}

inline Building& bld(World& w, int i) { return w.buildings_[static_cast<std::size_t>(i)]; }

// Houses 0 to 2 on an open 16 by 16 map with the w5_types() structures; the specials are not
// armed, so each test arms them with the rules it checks.
struct W5World {
  qv7assets::MapFile map = flat_map(16, 16);
  World w{map};
  W5World() {
    w5_houses(w);
    w.refresh_building_types(w5_types());
  }
};

}  // namespace qv7engine::testing
