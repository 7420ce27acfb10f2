// Questions about a unit's state that many steps ask.
#pragma once

#include <cstdint>

#include "engine/world/unit.h"

namespace qv7engine {

// In the air: a flier above the ground.
inline bool unit_airborne(const Unit& u) { return u.flier && u.altitude > 0; }

// Alive, not dying and not carried: on the map and able to act.
inline bool unit_free_in_play(const Unit& u) { return u.alive_not_dying() && u.carrier < 0; }

// What World::unit_at_cell finds in a cell: alive, not dying, not carried, not in the air.
inline bool unit_holds_cell(const Unit& u) {
  return u.alive && !(u.death_clock >= 0) && u.carrier < 0 && !(u.flier && u.flight_state != 0);
}

// No path, or every step of it taken.
inline bool unit_path_done(const Unit& u) {
  return u.path.empty() || u.path_step >= static_cast<std::int64_t>(u.path.size());
}

// Steps of its path still to take.
inline bool unit_has_steps(const Unit& u) {
  return u.path_step < static_cast<std::int64_t>(u.path.size());
}

// Ordered onto a unit or a structure.
inline bool unit_has_target(const Unit& u) { return u.target_unit >= 0 || u.target_building >= 0; }

}  // namespace qv7engine
