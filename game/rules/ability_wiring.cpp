/*
 * Turns the rules into the World's ability settings, in two passes led by wire_abilities. The
 * first fills one AbilityRules with the global numbers; the second builds a list of candidate
 * types and registers a resolved AbilityProfile for each one that has a section in the ini. Flags
 * and weapon names are read from the Ini through ability_flag and ability_ini_str, which other
 * wiring code can share, while numbers come through Rules. Weapon names become WeaponSpec values
 * on the way, so a profile holds resolved weapons and not names.
 */
#include "game/rules/ability_wiring.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/world/om.h"
#include "engine/world/weapon_resolve.h"
#include "game/rules/weapon_spec_resolve.h"

namespace qv7engine {
namespace {

// The special unit types, in the order their profiles are registered.
constexpr const char* kCandidates[] = {"DRON", "DESO", "CLEG", "TANY",  "GHOST", "IVAN", "TERROR",
                                       "FV",   "DTRUCK", "APOC", "DOG", "ADOG",  "SQD"};

// A gunner's weapon list is indexed by its passenger's mode; a count no rules file needs is
// held here so that a stray huge number cannot exhaust memory while the match is built.
constexpr std::int32_t kMaxGunnerWeapons = 256;

// Reads the value as a double first and converts it afterwards, so a number written with a
// fraction goes through the same om::ftol32 conversion as the other whole-number settings here.
std::int32_t section_int(const qv7assets::Rules& r, std::string_view section,
                         std::string_view key, double fallback) {
  return om::ftol32(r.section_double(section, key, fallback));
}

// The built-in list comes first, then each infantry type with a nonzero IFVMode that is not in it
// yet. With IFVMode=2 on a type outside the list, that type is appended after SQD.
std::vector<std::string> candidate_types(const qv7assets::Rules& r, const qv7assets::Ini& ini) {
  std::vector<std::string> out(std::begin(kCandidates), std::end(kCandidates));
  for (const auto& [key, value] : ini.section("InfantryTypes")) {
    if (value.empty()) continue;
    if (r.section_double(value, "IFVMode", 0.0) == 0.0) continue;
    // Keeps a type that is both built in and listed under InfantryTypes, such as TANY, from being
    // registered twice.
    if (std::find(out.begin(), out.end(), value) != out.end()) continue;
    out.emplace_back(value);
  }
  return out;
}

// The Ivan bomb's blast: the built-in numbers, or those of the warhead the rules name.
WeaponSpec ivan_weapon(const qv7assets::Rules& r, const qv7assets::Ini& ini, std::int32_t damage) {
  // The given damage holds in both cases; a named warhead replaces only the blast's spread, verses
  // and effects.
  WeaponSpec w = default_ivan_weapon();
  w.damage = damage;
  const std::string wh = ability_ini_str(ini, "CombatDamage", "IvanWarhead");
  if (wh.empty()) return w;
  // The defaults must go first, or the warhead's verses would be appended behind them and the
  // armour indices would shift.
  w.verses.clear();
  for (const int v : r.verses(wh)) w.verses.push_back(v);
  w.cell_spread = r.section_double(wh, "CellSpread", 1.5);
  w.percent_at_max = r.section_double(wh, "PercentAtMax", 0.25);
  w.affects_allies = r.section_flag(wh, "AffectsAllies", true);
  w.prone_damage = warhead_prone_damage(r, wh);
  w.wall_flags = warhead_wall_flags(r, wh);
  w.inf_death = om::ftol32(r.section_double(wh, "InfDeath", 0.0));
  return w;
}

AbilityRules resolve_ability_rules(const qv7assets::Rules& r, const qv7assets::Ini& ini) {
  AbilityRules a;
  a.rad_duration_multiple = section_int(r, "Radiation", "RadDurationMultiple", 1);
  a.rad_application_delay = section_int(r, "Radiation", "RadApplicationDelay", 16);
  a.rad_level_max = section_int(r, "Radiation", "RadLevelMax", 500);
  a.rad_level_delay = section_int(r, "Radiation", "RadLevelDelay", 90);
  a.rad_level_factor = r.section_double("Radiation", "RadLevelFactor", 0.2);
  const std::string rad_warhead = ability_ini_str(ini, "Radiation", "RadSiteWarhead");
  if (!rad_warhead.empty()) {
    // Without a named warhead the verses that AbilityRules starts with stay in force.
    a.rad_site_verses.clear();
    for (const int v : r.verses(rad_warhead)) a.rad_site_verses.push_back(v);
  }
  a.chrono_distance_factor = om::ftol32(r.general_double("ChronoDistanceFactor", 48));
  a.chrono_trigger = ability_flag(ini, "General", "ChronoTrigger", true);
  a.chrono_minimum_delay = om::ftol32(r.general_double("ChronoMinimumDelay", 16));
  a.chrono_range_minimum = om::ftol32(r.general_double("ChronoRangeMinimum", 0));
  a.c4_delay = r.section_double("CombatDamage", "C4Delay", 0.03);
  a.ivan_damage = section_int(r, "CombatDamage", "IvanDamage", 450);
  a.ivan_timed_delay = section_int(r, "CombatDamage", "IvanTimedDelay", 450);
  // Needs ivan_damage, so it has to follow the line that sets it.
  a.ivan_blast = ivan_weapon(r, ini, a.ivan_damage);
  return a;
}

// `prefix` followed by 1..n; with `fallback`, an invalid first entry becomes that weapon.
std::vector<WeaponSpec> gunner_weapons(const qv7assets::Rules& r, const qv7assets::Ini& ini,
                                       std::string_view type, const std::string& prefix,
                                       std::int32_t n, const WeaponSpec* fallback) {
  // Entry i of the rules lands at index i - 1: with prefix Weapon and n = 3, Weapon1 to Weapon3
  // fill indices 0 to 2. A missing weapon still takes its place, which keeps the later ones
  // aligned with their numbers. A count of zero or less gives an empty list.
  std::vector<WeaponSpec> out;
  for (std::int32_t i = 1; i <= n; ++i)
    out.push_back(resolve_weapon_spec(r, ini, ability_ini_str(ini, type, prefix + std::to_string(i))));
  if (fallback && !out.empty() && !out.front().present) out.front() = *fallback;
  return out;
}

AbilityProfile resolve_profile(const qv7assets::Rules& r, const qv7assets::Ini& ini,
                               std::string_view type) {
  AbilityProfile p;
  // Both weapons are resolved up front because several fields below draw on them: the C4 range,
  // the death weapon, the deploy weapon and the gunner's first slot.
  const WeaponSpec primary = resolve_weapon_spec(r, ini, r.primary(type));
  const WeaponSpec secondary = resolve_weapon_spec(r, ini, ability_ini_str(ini, type, "Secondary"));
  p.primary_special = primary.special_kind;
  p.c4 = ability_flag(ini, type, "C4", false);
  // The reach of C4 is that of the secondary weapon, and 1.5 for a type without one.
  p.c4_range = secondary.present ? secondary.range : 1.5;
  p.teleporter = ability_flag(ini, type, "Teleporter", false);
  p.explodes = ability_flag(ini, type, "Explodes", false);

  const std::string death = ability_ini_str(ini, type, "DeathWeapon");
  // The primary steps in only when no DeathWeapon is named. A name that does not resolve to a
  // present weapon leaves the type without a death weapon.
  p.death_weapon = death.empty() ? primary : resolve_weapon_spec(r, ini, death);
  // Scales the profile's own copy: damage 100 with a modifier of 0.5 becomes 50, while primary
  // keeps its 100 for the gunner fallback below.
  if (p.death_weapon.present)
    p.death_weapon.damage = om::ftol32(
        p.death_weapon.damage * r.section_double(type, "DeathWeaponDamageModifier", 1.0));

  // Both flags are required; Deployer alone leaves deploy_fire_weapon unset.
  p.deploy_fire = ability_flag(ini, type, "Deployer", false) &&
                     ability_flag(ini, type, "DeployFire", false);
  if (p.deploy_fire) p.deploy_fire_weapon = secondary;

  p.immune_to_radiation = ability_flag(ini, type, "ImmuneToRadiation", false);
  p.parasiteable = ability_flag(ini, type, "Parasiteable", true);
  p.warpable = ability_flag(ini, type, "Warpable", true);
  // The ini keys grant an ability and the fields deny it, hence the negation: with the key absent
  // the flag is true and the field false.
  p.no_passive_acquire = !ability_flag(ini, type, "CanPassiveAquire", true);
  p.no_retaliate = !ability_flag(ini, type, "CanRetaliate", true);
  p.suppression_threshold = section_int(r, type, "SuppressionThreshold", 0);
  p.ifv_mode = section_int(r, type, "IFVMode", 0);

  p.gunner = ability_flag(ini, type, "Gunner", false);
  if (p.gunner) {
    // The cap bounds the top only; a negative count passes through and yields empty lists.
    const std::int32_t n = std::min(section_int(r, type, "WeaponCount", 0), kMaxGunnerWeapons);
    p.ifv_weapons = gunner_weapons(r, ini, type, "Weapon", n, &primary);
    // No fallback here, so an elite slot that is not present remains recognisable as such.
    p.ifv_elite_weapons = gunner_weapons(r, ini, type, "EliteWeapon", n, nullptr);
  }
  p.infantry = r.is_infantry(type);
  return p;
}

}  // namespace

std::string ability_ini_str(const qv7assets::Ini& ini, std::string_view section,
                            std::string_view key) {
  return ini.get(section, key, {});
}

bool ability_flag(const qv7assets::Ini& ini, std::string_view section, std::string_view key,
                  bool fallback) {
  const std::string v = ability_ini_str(ini, section, key);
  if (v.empty()) return fallback;
  // One character settles it, so both "on" and "off" begin with an undecided letter and give the
  // fallback.
  switch (v.front()) {
    case '1': case 't': case 'T': case 'y': case 'Y':
      return true;
    case '0': case 'f': case 'F': case 'n': case 'N':
      return false;
    default:
      return fallback;
  }
}

bool ability_flag(const qv7assets::Ini& ini, std::string_view section, std::string_view key) {
  return ability_flag(ini, section, key, false);
}

void wire_abilities(World& world, const qv7assets::Rules& rules, const qv7assets::Ini& ini) {
  world.ability_rules_ = resolve_ability_rules(rules, ini);
  for (const std::string& type : candidate_types(rules, ini)) {
    // Built-in candidates need not exist in the loaded rules; those without a section get no
    // profile.
    if (!ini.has(type)) continue;
    // The profile is filed under the type's image name, which can differ from the type's own name.
    world.register_ability_profile(rules.image(type), resolve_profile(rules, ini, type));
  }
}

}  // namespace qv7engine
