// Small worlds for the superweapon tests: a flat map, plain units and structures, and helpers
// to read the superweapon event queue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/world.h"
#include "tests/engine/world_fixture.h"

namespace qv7engine::testing {

inline constexpr double kSwFrame = 1.0 / 15.0;

inline SwVerses sw_hundred() {
  SwVerses v;
  v.fill(100);
  return v;
}

struct SwWorld {
  qv7assets::MapFile map;
  World w;
  explicit SwWorld(int width = 32, int height = 32) : map(flat_map(width, height)), w(map) {}

  Unit& unit(int i) { return w.units_[static_cast<std::size_t>(i)]; }
  Building& building(int i) { return w.buildings_[static_cast<std::size_t>(i)]; }

  // A unit of the given kind at (x, y) with 100 strength, armour 0; its index.
  int add(int x, int y, int owner = 0) {
    Unit& u = w.add_unit(x, y, "U", 0);
    u.house = owner;
    u.strength = u.max_strength = 100;
    return static_cast<int>(w.units_.size()) - 1;
  }
  int tank(int x, int y, int owner = 0) {
    const int i = add(x, y, owner);
    unit(i).vehicle = true;
    return i;
  }
  int infantry(int x, int y, int owner = 0) {
    const int i = add(x, y, owner);
    unit(i).infantry = true;
    return i;
  }
  int ship(int x, int y, int owner = 0) {
    const int i = add(x, y, owner);
    unit(i).naval = true;
    unit(i).move_class = 1;
    return i;
  }
  int structure(int type, int x, int y, int wdt, int hgt, int owner = 0, int strength = 1000) {
    return w.add_building(type, x, y, wdt, hgt, owner, strength, 0, 0.0, true, 4, false);
  }

  // A ready superweapon of the type for the house, with the given strike values.
  void ready(int house, SuperweaponType type, int damage = 600, double spread = 10,
             double percent = 0.02) {
    w.grant_superweapon_type(house, type, 0, false, damage, spread, percent, sw_hundred());
    w.step_superweapon(kSwFrame);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) w.step(kSwFrame);
  }
  std::vector<SwEvent> events(SwEventKind kind) const {
    std::vector<SwEvent> out;
    for (const SwEvent& e : w.an_.sw_events)
      if (e.kind == static_cast<std::int32_t>(kind)) out.push_back(e);
    return out;
  }
};

}  // namespace qv7engine::testing
