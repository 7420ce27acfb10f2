// Small worlds for the ability layer's tests: a flat map, units of named types and helpers to
// read the queued ability events.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/world.h"
#include "tests/engine/world_fixture.h"

namespace qv7engine::testing {

// A World on a flat 24 by 12 map (the World keeps a pointer to the map).
inline World ability_world() {
  static const qv7assets::MapFile map = flat_map(24, 12);
  World w{map};
  return w;
}

// A unit of `type` at (x, y) with the given strength, bound to its profile as a unit made
// by the World would be; its index.
inline int add_typed(World& w, int x, int y, const std::string& type, int owner, int strength) {
  Unit& u = w.add_unit(x, y, type, 0);
  u.house = owner;
  u.strength = u.max_strength = strength;
  const int i = static_cast<int>(w.units_.size()) - 1;
  if (w.abilities_any_) w.ability_bind_unit(i);
  return i;
}

inline Unit& at(World& w, int i) { return w.units_[static_cast<std::size_t>(i)]; }

inline AbilityEvent ability_ev(AbilityEventKind k, int first, int second, int value, int value2,
                               bool on_building = false) {
  return AbilityEvent{static_cast<std::int32_t>(k), first, second, value, value2, on_building};
}

// The queued events of one kind, in order.
inline std::vector<AbilityEvent> events_of(const World& w, AbilityEventKind k) {
  std::vector<AbilityEvent> out;
  for (const AbilityEvent& e : w.ability_events_)
    if (e.kind == static_cast<std::int32_t>(k)) out.push_back(e);
  return out;
}

inline void run_frames(World& w, int n) {
  for (int i = 0; i < n; ++i) w.step(kFrame);
}

// A valid weapon record of the ability layer.
inline WeaponSpec ability_weapon(int damage, double spread = 0, int rof = 0) {
  WeaponSpec s;
  s.present = true;
  s.damage = damage;
  s.cell_spread = spread;
  s.rof = rof;
  return s;
}

}  // namespace qv7engine::testing
