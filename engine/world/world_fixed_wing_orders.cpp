// Orders of fixed-wing aircraft: an attack or move run, leaving the map by the nearest edge,
// and being brought down.
#include <algorithm>

#include "engine/world/flight.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// The aircraft forgets what combat or an earlier order gave it; it flies its own run.
void drop_ground_orders(Unit& u) {
  u.target_unit = -1;
  u.target_building = -1;
  u.attack_ordered = false;
  u.path.clear();
  u.path_step = 0;
  u.move_ordered = false;
}

}  // namespace

bool World::order_fixed_wing(int unit, int target_unit, int target_building, int x, int y) {
  if (!valid_unit(unit)) return false;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  if (!u.air_naval.an_type.uses_ammo || u.air_naval.an_type.spawned) return false;
  an_.active = true;
  u.air_naval.target_unit = target_unit;
  u.air_naval.target_building = target_building;
  u.air_naval.target_cell.x = x;
  u.air_naval.target_cell.y = y;
  drop_ground_orders(u);
  if (target_unit >= 0 || target_building >= 0) {
    u.air_naval.strafe_shots = 0;
    // Without ammunition the order stands but the aircraft keeps what it was doing.
    if (u.air_naval.ammo <= 0) return true;
    u.air_naval.wing_state = 1;
  } else {
    u.air_naval.wing_state = 2;
  }
  if (u.flight_state == kFlightGrounded) {
    occ_.release_all_of(unit, -1, -1);
    u.flight_state = kFlightClimbing;
  }
  return true;
}

bool World::order_leave_map(int unit) {
  if (!valid_unit(unit)) return false;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  if (!u.alive_not_dying() || !u.flier || !u.air_naval.an_type.uses_ammo ||
      u.air_naval.an_type.spawned)
    return false;
  if (u.air_naval.an_type.airport_bound && !u.air_naval.drop_plane) {
    an_.active = true;
    an_crash_alive(unit);
    return true;
  }
  // The nearest edge; ties go left, right, top, bottom.
  const int x = u.cell_x, y = u.cell_y;
  const int w = grid_w_, h = grid_h_;
  const int near = std::min({y, x, w - 1 - x, h - 1 - y});
  int ex = x, ey = h - 1;
  if (x == near) {
    ex = 0;
    ey = y;
  } else if (w - 1 - x == near) {
    ex = w - 1;
    ey = y;
  } else if (y == near) {
    ey = 0;
  }
  an_.active = true;
  drop_ground_orders(u);
  u.air_naval.target_unit = -1;
  u.air_naval.wing_state = 5;
  u.air_naval.drops_left = 0;
  u.air_naval.drop_type.clear();
  u.air_naval.route[0] = x;
  u.air_naval.route[1] = y;
  u.air_naval.route[2] = ex;
  u.air_naval.route[3] = ey;
  if (u.flight_state == kFlightGrounded) {
    occ_.release_all_of(unit, -1, -1);
    u.flight_state = kFlightClimbing;
  }
  return true;
}

void World::an_crash_alive(int unit) {
  if (!unit_alive_not_dying(unit)) return;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  u.air_naval.fall_frames = std::max(u.strength, 1);
  u.strength = 0;
  u.vet.killer = -1;
  u.death_clock = 0;
  occ_.release_all_of(unit, -1, -1);
  u.target_unit = -1;
  u.target_building = -1;
  u.path.clear();
  u.path_step = 0;
  if (u.altitude <= 0) u.altitude = 1;
}

}  // namespace qv7engine
