// Switching a unit's current weapon to a weapon record of the ability layer: a gunner's
// weapon chosen by its passenger takes the place of whatever the unit carried before.
#include "engine/world/abilities.h"
#include "engine/world/world.h"
#include "engine/world/world_w5.h"

namespace qv7engine {

namespace {

// The elite counterpart of a gunner weapon, when the weapon is in the profile's list and its
// counterpart exists.
const WeaponSpec& elite_version(const AbilityProfile& p, const WeaponSpec& spec) {
  for (std::size_t i = 0; i < p.ifv_weapons.size() && i < p.ifv_elite_weapons.size(); ++i)
    if (&p.ifv_weapons[i] == &spec || p.ifv_weapons[i] == spec)
      return p.ifv_elite_weapons[i].present ? p.ifv_elite_weapons[i] : spec;
  return spec;
}

}  // namespace

int World::ability_apply_weapon_fields(int unit, const WeaponSpec& given) {
  if (!valid_unit(unit)) return given.damage;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  const WeaponSpec spec = given;  // the unit's own lists may hold it and are rewritten below
  const WeaponSpec* use = &spec;
  if (vet_any_ && u.vet.vet_armed) {
    if (is_elite(u.vet.veterancy) && u.ability.gunner) use = &elite_version(u.ability, spec);
    const bool computer = ai_enabled(u.house);
    const double firepower =
        computer ? ai_houses_[static_cast<std::size_t>(u.house)].config->mods.fire_power : 1.0;
    const double rate =
        computer ? ai_houses_[static_cast<std::size_t>(u.house)].config->mods.rof : 1.0;
    u.damage = use->damage;
    if (use->damage > 0)
      u.damage = fire_damage(use->damage, u.vet.crate_firepower, vet_applies(u, Ability::Firepower),
                             vet_rules_.veteran_combat, firepower);
    u.rof = rof_frames(use->rof, vet_applies(u, Ability::Rof), vet_rules_.veteran_rof, rate);
  } else {
    u.damage = use->damage;
    u.rof = use->rof;
  }
  const WeaponSpec& w = *use;
  u.range = w.range;
  u.w6.burst = w.burst;
  u.w6.omni_fire = w.omni_fire ? 1 : 0;
  u.w6.wall_flags = w.wall_flags;
  u.verses = w.verses;
  u.cell_spread = w.cell_spread;
  u.percent_at_max = w.percent_at_max;
  u.ability.primary_special = w.special_kind;
  if (w.slot_present) {
    u.primary_aa = u.weapon_aa = w.anti_air;
    u.primary_ag = u.weapon_ag = w.anti_ground;
    u.projectile = w.projectile;
  }
  const bool heals = w.damage < 0;
  u.ability.no_passive_acquire = heals;
  // A passenger's repair weapon makes the vehicle a repair vehicle, and its leaving ends that.
  u.w5.repair_mode = carries_repair_weapon(u);
  if (heals) {
    u.target_unit = -1;
    u.target_building = -1;
    u.attack_ordered = false;
  }
  return spec.damage;
}

}  // namespace qv7engine
