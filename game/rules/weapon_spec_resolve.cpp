/*
 * Gathers a weapon, its warhead and its projectile slot into one flat record. The weapon's section
 * names the warhead, whose keys fill the damage and effect fields, and resolve_weapon_slot adds
 * the targeting and burst fields.
 */
#include "game/rules/weapon_spec_resolve.h"

#include <algorithm>
#include <string>

#include "engine/world/om.h"
#include "engine/world/weapon_resolve.h"
#include "game/rules/ability_wiring.h"

namespace qv7engine {
namespace {

// The weapon's own Suicide wins over what its warhead says; of the warhead's kinds the first
// listed wins.
WeaponSpecial special_of(const qv7assets::Ini& ini, std::string_view weapon,
                         std::string_view warhead) {
  if (ability_flag(ini, weapon, "Suicide")) return WeaponSpecial::Suicide;
  if (ability_flag(ini, warhead, "Parasite")) return WeaponSpecial::Parasite;
  if (ability_flag(ini, warhead, "Temporal")) return WeaponSpecial::Temporal;
  if (ability_flag(ini, warhead, "IvanBomb")) return WeaponSpecial::IvanBomb;
  return WeaponSpecial::None;
}

}  // namespace

WeaponSpec resolve_weapon_spec(const qv7assets::Rules& r, const qv7assets::Ini& ini,
                               std::string_view weapon) {
  WeaponSpec s;
  // Present is set only past this check, so callers can tell a real weapon from the default
  // record.
  if (weapon.empty() || !ini.has(weapon)) return s;
  s.present = true;
  s.damage = r.weapon_damage(weapon);
  s.rof = r.weapon_rof(weapon);
  s.range = r.weapon_range(weapon);
  const std::string wh = r.weapon_warhead(weapon);

  for (const int v : r.verses(wh)) s.verses.push_back(v);
  s.cell_spread = r.section_double(wh, "CellSpread", 0.0);
  s.percent_at_max = r.section_double(wh, "PercentAtMax", 1.0);
  s.affects_allies = r.section_flag(wh, "AffectsAllies", true);
  s.prone_damage = warhead_prone_damage(r, wh);
  s.inf_death = om::ftol32(r.section_double(wh, "InfDeath", 0.0));
  s.wall_flags = warhead_wall_flags(r, wh);

  // The radiation level belongs to the weapon's section, not to the warhead's like its neighbours.
  s.rad_level = om::ftol32(r.section_double(weapon, "RadLevel", 0.0));

  // The flag and its two numbers are read independently: the numbers are filled even when the flag
  // is off, so the flag has to be tested first.
  s.causes_delay_kill = ability_flag(ini, wh, "CausesDelayKill");
  s.delay_kill_frames = om::ftol32(r.section_double(wh, "DelayKillFrames", 0.0));
  s.delay_kill_at_max = r.section_double(wh, "DelayKillAtMax", 1.0);

  s.special_kind = special_of(ini, weapon, wh);

  const WeaponSlot slot = resolve_weapon_slot(r, weapon);
  s.slot_present = slot.present;
  s.anti_air = slot.anti_air;
  s.anti_ground = slot.anti_ground;
  s.projectile = slot.projectile;
  // A burst is at least one shot: a slot giving 0 or a negative count becomes 1, as does a weapon
  // without a slot.
  s.burst = slot.present ? std::max<std::int32_t>(1, slot.burst) : 1;
  s.omni_fire = slot.present && slot.omni_fire;
  return s;
}

}  // namespace qv7engine
