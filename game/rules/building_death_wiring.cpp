/*
 * Reads the explosion and delay-kill settings into each building type, resolves and scales the
 * death weapon of those that explode, and hands the finished list to the World.
 */
#include "game/rules/building_death_wiring.h"

#include "engine/world/om.h"
#include "game/rules/ability_wiring.h"
#include "game/rules/weapon_spec_resolve.h"

namespace qv7engine {

void wire_building_deaths(World& world, BuildingAssets& tables, const qv7assets::Rules& rules,
                          const qv7assets::Ini& ini) {
  bool any_explodes = false;
  for (BuildingTypeDef& t : tables.types) {
    BldTypeW5& d = t.w5;
    d.explodes = ability_flag(ini, t.name, "Explodes", false);
    d.eligible_for_delay_kill = ability_flag(ini, t.name, "EligibleForDelayKill", false);
    d.death_weapon = d.explodes
                         ? resolve_weapon_spec(rules, ini, ability_ini_str(ini, t.name, "DeathWeapon"))
                         : WeaponSpec{};
    // Types without a usable death weapon stop here, so they neither get scaled nor switch the
    // ability step on.
    if (!d.death_weapon.present) continue;
    d.death_weapon.damage = om::ftol32(
        d.death_weapon.damage * rules.section_double(t.name, "DeathWeaponDamageModifier", 1.0));
    any_explodes = true;
  }
  // Must follow the loop, since the World is given the completed settings.
  world.refresh_building_types(tables.types);
  // Structures that blow up need the ability step even when no unit type has a profile.
  if (any_explodes) world.abilities_any_ = true;
}

}  // namespace qv7engine
