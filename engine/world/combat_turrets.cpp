/*
 * Turns vehicles toward what they attack and tells whether a turret has arrived. step_turrets
 * changes the units in place: wanted_facing picks a direction from the unit's targets, and the
 * turret or the body moves toward it by a step of turn_rate * dt. A vehicle that can't aim apart
 * from its body gets the body's facing copied to its turret, so vehicle_aimed needs to look at the
 * turret alone.
 */
#include "engine/world/combat_turrets.h"

#include <cmath>

#include "assets/fetch_line.h"
#include "engine/world/combat_target.h"
#include "engine/world/facing.h"
#include "engine/world/om.h"

namespace qv7engine {
namespace {

double facing_to(const Unit& u, double px, double py) {
  return facing_u16_from_delta(px - u.pos_x, py - u.pos_y);
}

// The foundation cell nearest to the unit by squared distance, the first of equal ones;
// (0, 0) for a foundation without cells.
Cellxy nearest_foundation_cell(const Unit& u, const Building& b) {
  Cellxy best{0, 0};
  double best_d = 0;
  bool found = false;
  for (const Cellxy& c : foundation_cells(b.cell_x, b.cell_y, b.width, b.height)) {
    const double dx = c.x - u.pos_x, dy = c.y - u.pos_y;
    const double d = dx * dx + dy * dy;
    if (!found || d < best_d) {
      best = c;
      best_d = d;
      found = true;
    }
  }
  return best;
}

// The target unit goes first, then the building, then the attack cell. An index past its list
// falls through to the next choice, but a dead unit or destroyed building ends the search with the
// body facing, which swings a free turret back to the front.
double wanted_facing(const Unit& u, const std::vector<Unit>& units,
                     const std::vector<Building>& buildings) {
  const int t = u.target_unit;
  if (t >= 0 && static_cast<std::size_t>(t) < units.size()) {
    const Unit& v = units[static_cast<std::size_t>(t)];
    return v.alive_not_dying() ? facing_to(u, v.pos_x, v.pos_y) : u.body_facing;
  }
  const int b = u.target_building;
  if (b >= 0 && static_cast<std::size_t>(b) < buildings.size()) {
    const Building& bb = buildings[static_cast<std::size_t>(b)];
    if (!bb.alive || bb.state == kBuildingDestroyed) return u.body_facing;
    const Cellxy c = nearest_foundation_cell(u, bb);
    return facing_to(u, c.x, c.y);
  }
  if (u.attack_cell_x >= 0) return facing_to(u, u.attack_cell_x, u.attack_cell_y);
  return u.body_facing;
}

bool turret_has_target(const Unit& u) {
  return u.target_unit >= 0 || u.target_building >= 0 || u.attack_cell_x >= 0;
}

}  // namespace

void step_turrets(std::vector<Unit>& units, const std::vector<Building>& buildings, double dt,
                  const LiveUnits* live) {
  auto turn = [&](std::size_t k) {
    Unit& u = units[k];
    if (!u.vehicle || !u.alive_not_dying() || u.carrier >= 0) return;
    const double step = u.turn_rate * dt;
    if (u.w7.type_w7.turret || u.flier || u.omni_fire || u.w6.omni_fire != 0) {
      u.turret_facing = turn_toward(u.turret_facing, wanted_facing(u, units, buildings), step);
      return;
    }
    // A body turns only to aim at rest: the facing wanted is worked out for those alone.
    if (turret_has_target(u) && !unit_moving(u) && !u.frozen)
      u.body_facing = turn_toward(u.body_facing, wanted_facing(u, units, buildings), step);
    // Copied even when the body didn't turn here, so the turret also follows a body that is
    // driving or frozen.
    u.turret_facing = u.body_facing;
  };
  for_each_unit(live, units, [](const Unit* u) {
    qv7assets::fetch_line(&u->turn_rate);
    qv7assets::fetch_line(&u->turret_facing);
    qv7assets::fetch_line(&u->w7.type_w7.turret);
  }, turn);
}

bool vehicle_aimed(const Unit& u, double wanted) {
  // Facings wrap at 65536: wanted 100 against a turret at 65500 gives -65400, folded to 136, so
  // not aimed.
  double d = om::fmod(wanted - u.turret_facing, 65536.0);
  if (d > 32768.0) d -= 65536.0;
  if (d < -32768.0) d += 65536.0;
  return std::fabs(d) == 0.0;
}

}  // namespace qv7engine
