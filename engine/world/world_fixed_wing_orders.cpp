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
  u.path_pos = 0;
  u.flight_dest_set = false;
}

}  // namespace

bool World::order_fixed_wing(int unit, int target_unit, int target_building, int x, int y) {
  if (!valid_unit(unit)) return false;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  if (!u.an.type.uses_ammo || u.an.type.spawned) return false;
  an_.active = true;
  u.an.target_unit = target_unit;
  u.an.target_building = target_building;
  u.an.dest_x = x;
  u.an.dest_y = y;
  drop_ground_orders(u);
  if (target_unit >= 0 || target_building >= 0) {
    u.an.burst_left = 0;
    // Without ammunition the order stands but the aircraft keeps what it was doing.
    if (u.an.plane_ammo <= 0) return true;
    u.an.mission = 1;
  } else {
    u.an.mission = 2;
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
  if (!u.alive_not_dying() || !u.flies || !u.an.type.uses_ammo || u.an.type.spawned)
    return false;
  if (u.an.type.airport_bound && !u.an.leave_permit) {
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
  u.an.target_unit = -1;
  u.an.mission = 5;
  u.an.para_count = 0;
  u.an.para_type.clear();
  u.an.drop_x = x;
  u.an.drop_y = y;
  u.an.exit_x = ex;
  u.an.exit_y = ey;
  if (u.flight_state == kFlightGrounded) {
    occ_.release_all_of(unit, -1, -1);
    u.flight_state = kFlightClimbing;
  }
  return true;
}

void World::an_crash_alive(int unit) {
  if (!unit_alive_not_dying(unit)) return;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  u.an.crash_hp = std::max(u.health, 1);
  u.health = 0;
  u.vet.killer = -1;
  u.dying_clock = 0;
  occ_.release_all_of(unit, -1, -1);
  u.target_unit = -1;
  u.target_building = -1;
  u.path.clear();
  u.path_pos = 0;
  if (u.altitude <= 0) u.altitude = 1;
}

}  // namespace qv7engine
