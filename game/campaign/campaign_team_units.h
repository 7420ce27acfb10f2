// How a map team's script sees and orders one unit: inside a transport, moving, busy, and the
// move and attack orders that go to a fixed-wing aircraft first.
#pragma once

#include <cstdint>

#include "engine/world/flight.h"
#include "engine/world/world.h"

namespace qv7engine {

inline bool team_unit_inside(const Unit& u) { return u.carrier >= 0; }

inline bool team_unit_moving(const Unit& u) {
  return !u.path.empty() && u.path_step < static_cast<std::int64_t>(u.path.size());
}

// An aircraft still on its way: a move not yet taken up, an attack or move flight, or lifting off.
inline bool team_unit_airborne_busy(const Unit& u) {
  return u.flier && (u.move_ordered || u.air_naval.wing_state == 1 || u.air_naval.wing_state == 2 ||
                     u.flight_state == kFlightClimbing);
}

inline bool team_unit_busy(const Unit& u) {
  return team_unit_moving(u) || u.target_unit >= 0 || u.target_building >= 0 || team_unit_airborne_busy(u);
}

inline void team_order_move(World& world, int unit, int x, int y) {
  if (!world.order_fixed_wing(unit, -1, -1, x, y)) world.order_unit_move(unit, x, y);
}

inline void team_order_attack(World& world, int unit, int target, bool building) {
  if (building) {
    if (!world.order_fixed_wing(unit, -1, target, -1, -1)) world.ai_order_attack_building(unit, target);
  } else if (!world.order_fixed_wing(unit, target, -1, -1, -1)) {
    world.ai_order_attack(unit, target);
  }
}

inline std::int64_t team_cell_distance2(int ax, int ay, int bx, int by) {
  const std::int64_t dx = ax - bx, dy = ay - by;
  return dx * dx + dy * dy;
}

}  // namespace qv7engine
