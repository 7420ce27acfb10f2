#pragma once
// What the input model asks of a unit, in the World's terms: usable, carried, where it stands
// on the screen, and the roles the cursor rules tell apart.
#include <cmath>
#include <cstdint>

#include "engine/world/ability_records.h"
#include "engine/world/iso_project.h"
#include "engine/world/unit.h"

namespace qv7engine {

// Alive and not dying.
inline bool input_unit_usable(const Unit& u) { return u.alive && u.death_clock < 0; }
// Aboard a transport, a plane or a host.
inline bool input_unit_carried(const Unit& u) { return u.carrier >= 0; }
// A spawned child (a carrier's plane, a missile): never selectable.
inline bool input_unit_spawned(const Unit& u) { return u.air_naval.spawner >= 0; }
inline bool input_unit_transport(const Unit& u) { return u.passengers > 0; }
inline bool input_unit_has_bomb(const Unit& u) { return u.bomb_frame >= 0; }
// Its ability attaches a timed bomb to the unit it attacks.
inline bool input_unit_bomber(const Unit& u) { return u.ability.primary_special == WeaponSpecial::IvanBomb; }
// A deployed non-vehicle that deploys to fire, or deploys at all, stays where it is.
inline bool input_unit_immobile(const Unit& u) {
  return u.deployed && !u.vehicle && (u.deploy_fire || u.ability.deploy_fire);
}

// The unit's position in cells with its sub-cell offset.
inline double input_unit_x(const Unit& u) { return u.pos_x + u.offset_x / 256.0; }
inline double input_unit_y(const Unit& u) { return u.pos_y + u.offset_y / 256.0; }

// Where the unit stands on the screen (camera included), ignoring altitude.
inline void input_unit_ground_point(const Unit& u, const Camera& cam, int& sx, int& sy) {
  const double x = input_unit_x(u), y = input_unit_y(u);
  sx = static_cast<int>(std::round((x - y) * 30.0)) + cam.x + 30;
  sy = static_cast<int>(std::round(15.0 * (x + y) - 15.0 * u.height)) + cam.y + 15;
}

// The ground point, raised by the altitude of a flier in the air.
inline void input_unit_lifted_point(const Unit& u, const Camera& cam, int& sx, int& sy) {
  input_unit_ground_point(u, cam, sx, sy);
  if (u.flier && u.altitude > 0) sy -= altitude_to_screen_dy(u.altitude);
}

}  // namespace qv7engine
