// The ability layer's part of a logic frame. Its passes run in a fixed order over units and
// buildings in table order, and time counts in the layer's own frame counter.
#include <algorithm>

#include "engine/world/abilities.h"
#include "engine/world/world.h"

namespace qv7engine {

// Every pass sees the same ability_frame_, because the counter moves only after the last one. The
// order matters: radiation left by deploy fire in this frame is already there when step_radiation
// runs, and the death pass follows the damage passes.
void World::step_abilities(double) {
  // The counter still advances here, so frame stamps keep meaning elapsed frames even while the
  // passes are skipped.
  if (!abilities_any_) {
    ++ability_frame_;
    return;
  }
  rad_init_for_map();
  // Binding comes before the passes, which read the per-unit ability data.
  for (std::size_t i = 0; i < units_.size(); ++i)
    if (!units_[i].ability_bound) ability_bind_unit(static_cast<int>(i));
  ability_step_gunners();
  ability_step_pending_shots();
  ability_step_deploy_fire();
  ability_step_parasites();
  ability_step_erase_links();
  ability_step_erasing_units();
  ability_step_erasing_buildings();
  ability_step_bombs();
  step_radiation();
  ability_death_pass();
  ability_step_freezes();
  ++ability_frame_;
}

void World::ability_step_gunners() {
  for (std::size_t i = 0; i < units_.size(); ++i) {
    const Unit& u = units_[i];
    if (!u.ability.gunner || !u.alive_not_dying() || u.ability.ifv_weapons.empty()) continue;
    const int first = u.cargo.empty() ? -1 : u.cargo.front();
    // An empty hold gives first = -1 and so mode 0; otherwise only the front passenger decides the
    // mode.
    const int mode = valid_unit(first) ? units_[static_cast<std::size_t>(first)].ability.ifv_mode : 0;
    const std::vector<WeaponSpec>& weapons = u.ability.ifv_weapons;
    int index = ifv_weapon_index(mode, static_cast<int>(weapons.size()));
    // A slot without a weapon falls back to slot 0.
    if (!weapons[static_cast<std::size_t>(index)].present) index = 0;
    // Stopping here when nothing changed means the weapon fields and the event are issued once per
    // switch, not each frame.
    if (index == u.ifv_weapon) continue;
    const int unit = static_cast<int>(i);
    units_[i].ifv_weapon = index;
    ability_apply_weapon_fields(unit, weapons[static_cast<std::size_t>(index)]);
    ability_event(AbilityEventKind::WeaponModeChanged, unit, -1, index, mode, false);
  }
}

void World::ability_step_pending_shots() {
  // A non-negative unit or building index marks a shot still waiting to be resolved.
  for (std::size_t i = 0; i < units_.size(); ++i)
    if (units_[i].ability_unit >= 0 || units_[i].ability_building >= 0)
      ability_fire_event(static_cast<int>(i));
}

void World::ability_step_deploy_fire() {
  const std::int64_t now = static_cast<std::int64_t>(ability_frame_);
  for (std::size_t i = 0; i < units_.size(); ++i) {
    Unit& u = units_[i];
    if (!u.deployed || !ability_in_play(u) || !u.ability.deploy_fire_weapon.present ||
        u.deploy_fire)
      continue;
    // deploy_fire_frame is the first frame on which the unit may fire again.
    if (u.deploy_fire_frame > now) continue;
    const WeaponSpec w = u.ability.deploy_fire_weapon;
    int delay = w.rof;
    if (vet_any_ && u.vet.vet_armed && vet_applies(u, Ability::Rof))
      delay = rof_frames(w.rof, true, vet_rules_.veteran_rof, 1.0);
    // Firing on frame 100 with a delay of 30 stores 130, so frames 101 to 129 are skipped. A delay
    // of zero or less still waits one frame.
    u.deploy_fire_frame = now + std::max(delay, 1);
    const int unit = static_cast<int>(i);
    ability_event(AbilityEventKind::DeployFired, unit, -1, u.cell_x, u.cell_y, false);
    u.anim.fire_request = true;
    ability_area_damage(unit, u.pos_x, u.pos_y, w, w.damage, unit_abs_z(unit));
    if (w.rad_level > 0)
      rad_.detonate(u.cell_x, u.cell_y, ability_trunc(w.cell_spread), w.rad_level,
                    static_cast<std::uint64_t>(now), ability_rules_);
  }
}

}  // namespace qv7engine
