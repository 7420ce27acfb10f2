// The attack run of a fixed-wing aircraft: closing in, the salvo at a unit or a structure,
// and paying for it with ammunition or the free shots of a plain-shot salvo.
#include <algorithm>
#include <cstddef>

#include "engine/world/combat_damage.h"
#include "engine/world/combat_step_parts.h"
#include "engine/world/fixed_wing.h"
#include "engine/world/om.h"
#include "engine/world/walls.h"
#include "engine/world/weapon_choice.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// Runs one step of an attack by a fixed-wing aircraft. fixed_wing_attack checks that there is a
// target and something to fire, then distance, rearm time and altitude, and returns without firing
// until they all fit. It then hands the salvo to the unit or the building routine, which picks the
// weapon slot and delivers each shot as a projectile or a direct hit. Afterwards it restarts the
// rearm timer, records a fire event and charges ammunition or a free shot. Once both are used up,
// head_home ends the run.
constexpr double kBomberReach = 15.0;  // leptons from the aim point before a bomb drops
// One round pays for the first salvo and four more calls: with ammo 1 the aircraft fires five
// times before it turns home.
constexpr int kPlainShotFreeShots = 4;

bool unit_target_gone(const Unit& t) { return !t.alive_not_dying() || t.carrier >= 0; }

bool building_gone(const Building& b) {
  return !b.alive || b.state == kBuildingDestroyed || b.strength <= 0;
}

// A shell in flight when the World simulates them and the weapon has a body to fly.
bool shot_flies(const World& w, const Unit& u) {
  return w.projectiles_enabled_ && u.projectile.kind != 0 && !u.projectile.inviso;
}

// The paid salvo fires the whole burst, at least one shot; while free shots remain each call fires
// just one. It has to be read before fixed_wing_attack updates strafe_shots.
int salvo_size(const Unit& u) {
  return u.air_naval.strafe_shots < 1 ? std::max(1, static_cast<int>(u.w6.burst)) : 1;
}

void fire_at_unit(World& w, int unit, int target) {
  {
    Unit& u = w.units_[static_cast<std::size_t>(unit)];
    const int slot = unit_weapon_for_unit(u, w.units_[static_cast<std::size_t>(target)]);
    // The slot is switched before the salvo size and the kind of shot are read from the unit. A
    // negative slot leaves the current weapon in place and the salvo still goes ahead.
    if (slot >= 0) activate_weapon_slot(u, slot, active_vet_rules(w));
  }
  const int shots = salvo_size(w.units_[static_cast<std::size_t>(unit)]);
  for (int s = 0; s < shots; ++s) {
    // Tested before every shot, since an earlier one of the same salvo may have finished the
    // target.
    if (unit_target_gone(w.units_[static_cast<std::size_t>(target)])) break;
    const Unit& u = w.units_[static_cast<std::size_t>(unit)];
    if (shot_flies(w, u)) {
      w.launch_projectile(unit, target, -1);
    } else if (u.cell_spread >= 1) {
      // The spread hit may reach the shooter's own record: hand it a copy.
      const Unit shooter = u;
      apply_spread_damage(w.units_, w.occ_, shooter, w.units_[static_cast<std::size_t>(target)]);
    } else {
      deliver_unit_hit(w.units_, w.occ_, unit, target);
    }
  }
}

void fire_at_building(World& w, int unit, int building) {
  {
    const Building& b = w.buildings_[static_cast<std::size_t>(building)];
    // The cell at the structure's middle decides whether it counts as on water: cell_x 10 and
    // width 3 test column 11.
    const bool on_water = w.an_victim_naval_cell(b.cell_x + b.width / 2, b.cell_y + b.height / 2);
    Unit& u = w.units_[static_cast<std::size_t>(unit)];
    const int slot = unit_weapon_for_building(u, b.armor, b.bomb_frame >= 0, on_water);
    if (slot >= 0) activate_weapon_slot(u, slot, active_vet_rules(w));
  }
  const int shots = salvo_size(w.units_[static_cast<std::size_t>(unit)]);
  for (int s = 0; s < shots; ++s) {
    const Building& b = w.buildings_[static_cast<std::size_t>(building)];
    if (building_gone(b)) break;
    const Unit& u = w.units_[static_cast<std::size_t>(unit)];
    if (shot_flies(w, u)) {
      w.launch_projectile(unit, -1, building);
    } else if (b.invulnerable_frames <= 0) {
      // The ordinary hit follows only when the wall routine returns 0.
      if (w6_wall_building_hit(w, w.units_, w.buildings_, building, u.w6.wall_flags, u.damage) ==
          0)
        deliver_building_hit(w.units_, w.buildings_, unit, building);
    }
  }
}

void head_home(Unit& u) {
  u.air_naval.strafe_shots = 0;
  u.air_naval.wing_state = 3;
}

}  // namespace

void fixed_wing_attack(World& w, int unit, double aim_x, double aim_y) {
  Unit& u = w.units_[static_cast<std::size_t>(unit)];
  const int tu = u.air_naval.target_unit;
  const int tb = u.air_naval.target_building;
  // Empty ammunition alone does not end the run: free shots from the last paid round may still be
  // fired.
  if ((tu < 0 && tb < 0) || (u.air_naval.ammo <= 0 && u.air_naval.strafe_shots <= 0)) {
    head_home(u);
    return;
  }
  const double dx = (aim_x - u.pos_x) * 256.0, dy = (aim_y - u.pos_y) * 256.0;
  const double dist = om::sqrt(dx * dx + dy * dy);
  // Aircraft that are neither fighters nor plain-shot carriers must be almost above the aim point;
  // the others may fire from weapon range.
  if (!u.air_naval.an_type.fighter && !u.air_naval.an_type.plain_projectile && dist > kBomberReach)
    return;
  // Positions are in cells and distances in leptons, 256 to a cell. A range below one cell counts
  // as one.
  const double reach = std::max(u.range, 1.0) * 256.0;
  const double floor = w.an_.params.flight_level * 0.5;
  if (dist > reach || u.rearm >= 1 || u.altitude < floor) return;

  if (tu >= 0)
    fire_at_unit(w, unit, tu);
  else
    fire_at_building(w, unit, tb);

  // The unit is looked up again after the salvo, which worked on the world's unit list.
  Unit& s = w.units_[static_cast<std::size_t>(unit)];
  // Truncation could give 0, so at least 1 is kept; the rearm test above then holds back the next
  // call until the timer has run down.
  s.rearm = std::max(1, static_cast<int>(s.rof));
  s.fire_timer = kFirePoseSeconds;
  w.fire_events_.push_back(FireEvent{unit, -1, tu, tb, s.weapon_slot, {}});
  if (s.air_naval.strafe_shots < 1) {
    --s.air_naval.ammo;
    if (s.air_naval.an_type.plain_projectile) s.air_naval.strafe_shots = kPlainShotFreeShots;
  } else {
    --s.air_naval.strafe_shots;
  }
  if (s.air_naval.ammo <= 0 && s.air_naval.strafe_shots <= 0) head_home(s);
}

}  // namespace qv7engine
