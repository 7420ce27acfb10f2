// A base defence's shot: the rearm pause and the fire event, then either a projectile put in
// flight from the structure's centre or an instant area hit at the target.
#include <algorithm>
#include <cstdint>

#include "engine/world/combat_damage.h"
#include "engine/world/combat_rearm.h"
#include "engine/world/combat_target.h"
#include "engine/world/defense_step.h"
#include "engine/world/om.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// A homing projectile leaves a structure above the ground unless its muzzle says otherwise.
constexpr std::int32_t kHomingLaunchHeight = 100;

}  // namespace

// The caller must pass a valid building with a valid type, since both are indexed unchecked. The
// targets are tested only after the rearm pause, flash and event are set, so a shot at a target
// that has just become invalid still costs the defence its pause.
void defense_fire(World& w, int building, int slot, int target_unit, int target_building) {
  const auto& types = w.building_types();
  Building& b = w.buildings_[static_cast<std::size_t>(building)];
  const WeaponSlot* weapon = defense_slot(types[static_cast<std::size_t>(b.type)], slot);
  if (weapon == nullptr) return;
  b.rearm_frames = burst_rearm_frames(b.burst_count(), weapon->burst,
                                      w.house_rof_frames(b.house, weapon->rof), &w.combat_rng_);
  b.last_weapon() = slot;
  b.fire_cooldown = kDefenseFireFlash;
  w.fire_events_.push_back(FireEvent{-1, building, target_unit, target_building, slot, weapon->name});

  // Kind 0 marks a weapon with no projectile, which hits at once even while projectiles are
  // enabled.
  if (w.projectiles_enabled_ && weapon->projectile.kind != 0) {
    w.launch_defense_projectile(building, target_unit, slot, target_building);
    return;
  }
  std::int32_t x = 0, y = 0, z = 0;
  if (target_unit >= 0) {
    if (!w.valid_unit(target_unit)) return;
    const Unit& u = w.units_[static_cast<std::size_t>(target_unit)];
    x = unit_lept_x(u);
    y = unit_lept_y(u);
    z = unit_lept_z(u);
  } else {
    if (!w.valid_building(target_building)) return;
    const Building& t = w.buildings_[static_cast<std::size_t>(target_building)];
    building_aim_lept(t, w.cell_level(t.cell_x, t.cell_y), x, y, z);
  }
  // The area hit needs a unit as its source, so a temporary one carries the slot's damage fields;
  // the unit index stays -1 and the building index names the real source.
  const Unit shooter = w.defense_shooter(building, slot);
  damage_area(w, w.units_, w.buildings_, w.occ_, shooter, -1, building, x, y, z);
}

void World::launch_defense_projectile(int building, int target_unit, int slot,
                                      int target_building) {
  if (!valid_building(building)) return;
  const Building& b = buildings_[static_cast<std::size_t>(building)];
  const auto& types = building_types();
  if (b.type < 0 || static_cast<std::size_t>(b.type) >= types.size()) return;
  const WeaponSlot* weapon = defense_slot(types[static_cast<std::size_t>(b.type)], slot);
  if (weapon == nullptr) return;
  const ProjectileSpec& spec = weapon->projectile;
  // Centre in cell coordinates: cell_x 10 with width 3 gives 11, or 2816 leptons; width 2 gives
  // 10.5, or 2688.
  const double cx = b.cell_x + (b.width - 1) * 0.5;
  const double cy = b.cell_y + (b.height - 1) * 0.5;
  ProjPoint from{om::ftol32(256 * cx), om::ftol32(256 * cy), 0};
  ProjPoint to;
  bool airborne = false;
  if (target_unit >= 0) {
    if (!valid_unit(target_unit)) return;
    const Unit& u = units_[static_cast<std::size_t>(target_unit)];
    // A muzzle height of 1 or more wins; otherwise kind 3 starts at 100 and other kinds at 0.
    from.z = spec.muzzle_height >= 1 ? spec.muzzle_height
             : spec.kind == 3        ? kHomingLaunchHeight
                                     : 0;
    to = {om::ftol32(256 * u.pos_x), om::ftol32(256 * u.pos_y),
          u.flier ? om::ftol32(u.altitude) : 0};
    airborne = u.flier && u.altitude > 0;
    // A unit target takes precedence, so the projectile never carries both a unit and a structure.
    target_building = -1;
  } else {
    if (!valid_building(target_building)) return;
    const Building& t = buildings_[static_cast<std::size_t>(target_building)];
    // Against a structure the homing default does not apply: kind 3 without a muzzle height starts
    // at 0.
    from.z = std::max<std::int32_t>(spec.muzzle_height, 0);
    std::int32_t level_z = 0;
    // Only x and y are kept from the aim point; the height goes to a throwaway because the shot
    // ends at z 0.
    building_aim_lept(t, 0, to.x, to.y, level_z);
    to.z = 0;
    target_unit = -1;
  }

  const LaunchSolution s = compute_launch(spec, proj_rules_, from, to, proj_rng_);
  Projectile p = launched_projectile(spec, s, from, to, proj_frame_);
  p.shooter = -1;
  p.firing_building = building;
  p.weapon_slot = slot;
  p.target_unit = target_unit;
  p.target_building = target_building;
  // The event is recorded before the success test, so a failed launch is still reported but puts
  // nothing in flight.
  proj_events_.push_back(launch_event(p, s));
  if (!s.ok) return;
  if (p.kind == 3) {
    // Homing state must be set before the push below, which stores a copy of p.
    init_homing(p, spec, s.speed);
    p.target_airborne = airborne;
  }
  projectiles_.push_back(p);
}

}  // namespace qv7engine
