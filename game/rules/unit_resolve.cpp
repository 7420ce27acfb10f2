/*
 * Builds the full combat description of one unit type from its rules section. resolve_combat_unit
 * takes the basic stats, then the weapon in the first normal slot and its warhead, then movement
 * by locomotor, then veterancy and the elite weapon. The order matters, since later steps replace
 * earlier results: the launcher override rewrites damage figures, and resolve_an_type, called
 * last, can replace the movement values with those of an aircraft or rocket.
 */
#include "game/rules/unit_resolve.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "app/logging.h"
#include "assets/ini_text.h"
#include "engine/world/om.h"
#include "engine/world/projectile_rules.h"
#include "engine/world/weapon_resolve.h"
#include "game/rules/unit_tgt_rules.h"
#include "game/rules/veterancy_rules.h"

namespace qv7engine {
namespace {

// Movement names compare with tabs, CRs and spaces anywhere in them dropped.
std::string movement_name(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c != '\t' && c != '\r' && c != ' ') out.push_back(c);
  }
  return qv7assets::to_lower(out);
}

// Passed as the fallback for the type's own key, which gives three levels: the type's section,
// then the shared JumpjetControls, then the number in the code.
double jumpjet_control(const qv7assets::Rules& r, std::string_view key, double fallback) {
  return r.section_double("JumpjetControls", key, fallback);
}

void read_jumpjet(const qv7assets::Rules& r, std::string_view type, std::string_view weapon,
                  UnitCombat& c) {
  const std::int32_t s =
      om::ftol32(r.section_double(type, "JumpjetSpeed", jumpjet_control(r, "Speed", 14.0)));
  const double climb = r.section_double(type, "JumpjetClimb", jumpjet_control(r, "Climb", 5.0));
  // Has no shared level: a type without JumpjetCrash gets 12 directly, which makes a descent rate
  // of 180.
  const double crash = r.section_double(type, "JumpjetCrash", 12.0);
  // Held to 0 to 127 before scaling; the default of 4 becomes an air_turn_rate of 15360.
  const std::int32_t turn = std::clamp<std::int32_t>(
      om::ftol32(r.section_double(type, "JumpJetTurnRate", jumpjet_control(r, "TurnRate", 4.0))), 0,
      127);
  c.flight_level =
      r.section_double(type, "JumpjetHeight", jumpjet_control(r, "CruiseHeight", 500.0));
  c.climb_rate = climb * 15;
  c.descent_rate = crash * 15;
  // The same conversion to cells per second as for aircraft: the default 14 gives about 0.82.
  c.cruise_speed = s * 15.0 / 256;
  c.air_turn_rate = turn * 256.0 * 15;
  c.an_type.jumpjet_accel =
      r.section_double(type, "JumpJetAccel", jumpjet_control(r, "Acceleration", 2.0));
  c.balloon_hover = r.balloon_hover(type);
  // Depends on the weapon here, whereas read_aircraft sets it to true for all its types.
  c.omni_fire = r.weapon_omnifire(weapon);
}

// Gives 2 for a type that is amphibious by MovementZone or, failing that, by SpeedType, and 0 for
// the rest. The value 1 is set by the caller for naval types.
std::int32_t water_mode_of(const qv7assets::Rules& r, std::string_view type) {
  const std::string zone = movement_name(r.section_string(type, "MovementZone", ""));
  if (zone == "amphibious" || zone == "amphibiousdestroyer" || zone == "amphibiouscrusher") return 2;
  return movement_name(r.section_string(type, "SpeedType", "")) == "amphibious" ? 2 : 0;
}

// A launcher whose spawn is the game's long-range rocket hits with the rocket's numbers.
void apply_launcher_override(const qv7assets::Rules& r, std::string_view type,
                             std::string_view weapon, UnitCombat& c) {
  if (!r.section_flag(weapon, "Spawner", false)) return;
  const std::string spawns = r.section_string(type, "Spawns", "");
  // An exact comparison, letter case included: a spawn spelled differently from V3RocketType
  // leaves the launcher's own numbers in place.
  if (spawns.empty() || spawns != r.general_string("V3RocketType", "V3ROCKET")) return;
  if (!r.section_flag(spawns, "MissileSpawn", false)) return;
  // Damage, verses, spread and falloff are replaced. Range, rate of fire, prone damage and death
  // type stay those of the launcher's weapon.
  c.damage = om::ftol32(r.general_double("V3RocketDamage", 200));
  const std::string v3 = r.section_string("CombatDamage", "V3Warhead", "V3WH");
  c.verses = r.verses(v3);
  c.cell_spread = r.section_double(v3, "CellSpread", 0.0);
  c.percent_at_max = r.section_double(v3, "PercentAtMax", 1.0);
}

// Combines two sources: burst, firing flags, wall flags, shrapnel and projectile come ready from
// the slot, the rest is looked up by weapon name. The normal weapon's values in c are not touched,
// so both sets stay available.
void read_elite_primary(const qv7assets::Rules& r, const WeaponSlot& slot, UnitCombat& c) {
  const std::string& e = slot.name;
  c.has_elite_stats = true;
  WeaponStats& w = c.elite_stats;
  w.damage = r.weapon_damage(e);
  w.rof = r.weapon_rof(e);
  w.burst = slot.burst;
  w.omni_fire = slot.omni_fire;
  w.sonic = slot.sonic;
  w.wall_flags = slot.wall_flags;
  w.range = r.weapon_range(e);
  const std::string wh = r.weapon_warhead(e);
  w.verses = r.verses(wh);
  w.cell_spread = r.section_double(wh, "CellSpread", 0.0);
  w.percent_at_max = r.section_double(wh, "PercentAtMax", 1.0);
  w.affects_allies = r.section_flag(wh, "AffectsAllies", true);
  w.inf_death = om::ftol32(r.section_double(wh, "InfDeath", 0.0));
  w.prone_damage = warhead_prone_damage(r, wh);
  w.shrapnel_count = slot.shrapnel_count;
  w.shrapnel_damage = slot.shrapnel_damage;
  w.shrapnel_range = slot.shrapnel_range;
  w.shrapnel_verses = slot.shrapnel_verses;
  c.elite_projectile = slot.projectile;
  c.has_elite_primary = true;
}

}  // namespace

// Turns the rules' speed into cells per second. The division by 100 is done in whole numbers
// first: 33 becomes 84 and then about 4.92, and 50 becomes 128 and then 7.5. From 100 up the speed
// stays at 255 steps, about 14.94.
double unit_move_speed(std::int32_t v) {
  if (v <= 0) return 0.0;
  if (v > 99) return 255 * 15.0 / 256;
  return (v * 256 / 100) * 15.0 / 256;
}

std::int32_t speed_type_code(std::string_view value) {
  std::string word = qv7assets::to_lower(value);
  // Drops a trailing comment or blank, so "Track ; heavy" is read as "track". Text that starts
  // with a blank becomes empty and ends as kSpeedOther.
  word = word.substr(0, word.find_first_of(" ;\t"));
  // The position in this list is the code returned. It follows the same order as kSpeedNames in
  // terrain_arming.cpp, where the winged place has no key, so the two lists must change together.
  static constexpr std::string_view kNames[] = {"foot",   "track", "wheel",      "hover",
                                                "winged", "float", "amphibious", "floatbeach"};
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(std::size(kNames)); ++i) {
    if (word == kNames[i]) return i;
  }
  return kSpeedOther;
}

ResolvedUnit resolve_combat_unit(const qv7assets::Rules& r, std::string_view type) {
  static constexpr std::string_view kJumpjetClsid = "{92612C46-F71F-11d1-AC9F-006008055BB5}";
  static constexpr std::string_view kNavalClsid = "{2BEA74E1-7CCA-11d3-BE14-00104B62A16C}";
  ResolvedUnit out;
  UnitCombat& c = out.combat;
  c.image = r.image(type);
  const std::int32_t v = r.speed(type);
  // The unconverted value, kept because resolve_an_type works out flight speed from it; c.speed
  // holds the converted one.
  out.speed = v;
  c.speed = unit_move_speed(v);
  c.speed_type = speed_type_code(r.section_string(type, "SpeedType", ""));
  c.strength = r.strength(type);
  c.sight = r.sight(type);
  c.armor = r.armor(type);
  c.targeting = resolve_unit_w6(r, type);

  const TypeWeapons tw = resolve_type_weapons(r, type);
  const WeaponSlot& primary = tw.normal[0];
  const std::string& w = primary.name;
  c.damage = r.weapon_damage(w);
  c.rof = r.weapon_rof(w);
  // Without a primary these members keep their defaults instead of being overwritten from an empty
  // slot.
  if (primary.present) {
    c.w6.burst = primary.burst;
    c.w6.omni_fire = primary.omni_fire ? 1 : 0;
    c.w6.sonic = primary.sonic ? 1 : 0;
    c.w6.bomb_disarm = primary.bomb_disarm;
    c.w6.wall_flags = primary.wall_flags;
  }
  c.w6.powered_unit = r.section_flag(type, "PoweredUnit", false);
  // True without a primary as well, matching the default of the key.
  c.w6.decloak_to_fire = primary.present ? r.section_flag(w, "DecloakToFire", true) : true;
  c.w6.open_transport_weapon = om::ftol32(r.section_double(type, "OpenTransportWeapon", -1.0));
  c.w6.air_range_bonus = r.section_double(type, "AirRangeBonus", 0.0);
  c.w6.deployed_crushable = r.section_flag(type, "DeployedCrushable", true);
  c.w6.can_approach_target = r.section_flag(type, "CanApproachTarget", true);
  c.w6.omni_crusher = r.section_flag(type, "OmniCrusher", false);
  c.w6.omni_crush_resistant = r.section_flag(type, "OmniCrushResistant", false);

  c.range = r.weapon_range(w);
  const std::string wh = r.weapon_warhead(w);
  c.verses = r.verses(wh);
  c.inf_death = om::ftol32(r.section_double(wh, "InfDeath", 0.0));
  c.prone_damage = warhead_prone_damage(r, wh);
  c.deploys_into = r.section_string(type, "DeploysInto", "");
  c.cell_spread = r.section_double(wh, "CellSpread", 0.0);
  c.percent_at_max = r.section_double(wh, "PercentAtMax", 1.0);
  c.affects_allies = r.section_flag(wh, "AffectsAllies", true);
  c.primary_projectile = resolve_projectile_spec(r, w);
  c.shrapnel_count = primary.shrapnel_count;
  c.shrapnel_damage = primary.shrapnel_damage;
  c.shrapnel_range = primary.shrapnel_range;
  c.shrapnel_verses = primary.shrapnel_verses;
  c.disguise_when_still = r.section_flag(type, "CanDisguise", false) &&
                          r.section_flag(type, "DisguiseWhenStill", false);
  // Must follow the weapon and warhead reads above, which would otherwise overwrite the rocket's
  // numbers.
  apply_launcher_override(r, type, w, c);
  c.passengers = om::ftol32(r.section_double(type, "Passengers", 0.0));
  c.size_limit = om::ftol32(r.section_double(type, "SizeLimit", 0.0));
  c.size = om::ftol32(r.section_double(type, "Size", 1.0));

  const std::string loco = qv7assets::to_lower(r.locomotor(type));
  // Both sides are lowered because the ids above are in mixed case and rules files may spell them
  // either way.
  c.flier = !loco.empty() && loco == qv7assets::to_lower(kJumpjetClsid);
  if (c.flier) read_jumpjet(r, type, w, c);
  c.naval = !loco.empty() && loco == qv7assets::to_lower(kNavalClsid);
  if (c.naval) {
    // Naval types get 1 whatever their MovementZone says, and jumpjets skip both branches and keep
    // the default.
    c.move_class = 1;
  } else if (!c.flier) {
    c.move_class = water_mode_of(r, type);
  }

  c.cost = r.cost(type);
  c.trainable = r.section_flag(type, "Trainable", true);
  c.dont_score = r.section_flag(type, "DontScore", false);
  c.self_healing = r.section_flag(type, "SelfHealing", false);
  c.crate_goodie = r.section_flag(type, "CrateGoodie", false);
  c.veteran_abilities = parse_abilities(r.section_string(type, "VeteranAbilities", ""));
  c.elite_abilities = parse_abilities(r.section_string(type, "EliteAbilities", ""));
  c.rules_speed = v;
  // A type without a named elite primary leaves has_elite_stats and has_elite_primary as they
  // were.
  if (!tw.elite[0].name.empty()) read_elite_primary(r, tw.elite[0], c);
  fill_unit_combat_extras(r, type, tw, c);
  // Runs after the jumpjet and naval choices so that its flight values win for a type that is also
  // an aircraft or a missile.
  resolve_an_type(r, type, w, tw.normal[1].name, out);

  LogLine(true) << "[unit] id=" << type << " image=" << c.image << " speed=" << v
                << " strength=" << c.strength << " armor=" << c.armor << " primary=" << w
                << " damage=" << c.damage << " rof=" << c.rof << " range=" << c.range << " warhead=" << wh;
  return out;
}

}  // namespace qv7engine
