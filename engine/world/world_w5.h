// Shared tests of the feature-wave-5 specials: which units may act and which structures stand.
#pragma once

#include <cstdint>

#include "engine/world/building.h"
#include "engine/world/unit.h"

namespace qv7engine {

// Alive and not dying.
inline bool w5_live(const Unit& u) { return u.alive && u.death_clock < 0; }
// Not inside another unit.
inline bool w5_free(const Unit& u) { return u.carrier < 0; }
inline bool w5_path_done(const Unit& u) {
  return u.path_step >= static_cast<std::int64_t>(u.path.size());
}
// Standing with nothing to do: no route left, no target and no attack order.
inline bool w5_idle(const Unit& u) {
  return w5_path_done(u) && u.target_unit < 0 && u.target_building < 0 && !u.attack_ordered;
}
// A vehicle whose weapon in use heals (a negative damage) is a repair vehicle: it mends allied
// vehicles instead of attacking. Soldiers with such a weapon are not repair vehicles.
inline bool carries_repair_weapon(const Unit& u) { return u.vehicle && u.damage < 0; }
// In use and not dying.
inline bool w5_standing(const Building& b) { return b.alive && b.state != kBuildingDestroyed; }

}  // namespace qv7engine
