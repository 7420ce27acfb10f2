/*
 * Collects the settings of the special abilities from rules and art and hands them to the World at
 * match set-up. wire_w5 drives it: global rules and unit profiles are read into plain records, the
 * building types get their firing delays, and then the World is armed. Unit types without a
 * special get no profile. The helpers in the unnamed namespace keep no state; the results live in
 * the returned records and in the building assets passed in.
 */
#include "game/rules/w5_wiring.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assets/ini_text.h"
#include "engine/world/abilities.h"
#include "engine/world/weapon_resolve.h"
#include "game/rules/building_death_wiring.h"
#include "game/rules/rules_trunc.h"

namespace qv7engine {

namespace {

using qv7assets::Ini;
using qv7assets::Rules;

constexpr double kW5FramesPerMinute = 900.0;
constexpr double kDefaultAirstrikeRange = 12.0;

// The names of a comma list, each trimmed of blanks, empty ones dropped, order kept.
std::vector<std::string> split_names(std::string_view list) {
  std::vector<std::string> names;
  std::size_t start = 0;
  // A missing comma is held to the list's size, so the last name is taken like the others and
  // start then passes the end. "A,, B" gives "A" and "B".
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string_view item = qv7assets::trim(list.substr(start, comma - start));
    if (!item.empty()) names.emplace_back(item);
    start = comma + 1;
  }
  return names;
}

// The warhead of a weapon when it has the flag set, else empty.
std::string warhead_with(const Rules& rules, const std::string& weapon, std::string_view flag) {
  // Returning the warhead's name rather than a bool lets the caller test the flag and then read
  // more keys from the same warhead.
  if (weapon.empty()) return {};
  const std::string warhead = rules.section_string(weapon, "Warhead", "");
  if (warhead.empty() || !rules.section_flag(warhead, flag, false)) return {};
  return warhead;
}

// Builds the profile from the type's own section and the warheads of its two weapons: slot 1
// decides the electric assault and the airstrike range, slot 0 the parasite settings. Dependent
// values are read only once their main setting is present, otherwise they keep the record's
// defaults.
UnitProfileW5 read_profile(const Rules& rules, const std::string& s) {
  UnitProfileW5 p;
  const std::string secondary = type_weapon_id(rules, s, 1, false);
  if (!warhead_with(rules, secondary, "ElectricAssault").empty()) {
    p.electric_assault = true;
    p.electric_assault_rof = rules_section_i32(rules, secondary, "ROF", 25);
  }
  p.open_topped = rules.section_flag(s, "OpenTopped", false);
  // DeployTime is given in minutes and counts only for a type that carries passengers: 0.5 becomes
  // 450 frames.
  if (rules.section_double(s, "Passengers", 0) > 0)
    p.deploy_time_frames = rules_trunc_i32(rules.section_double(s, "DeployTime", 0) * kW5FramesPerMinute);
  p.airstrike_team = rules_section_i32(rules, s, "AirstrikeTeam", 0);
  if (p.airstrike_team > 0) {
    // The elite values fall back to the ordinary ones just read, so the ordinary value has to be
    // read first.
    p.elite_airstrike_team = rules_section_i32(rules, s, "EliteAirstrikeTeam", p.airstrike_team);
    p.airstrike_team_type = rules.section_string(s, "AirstrikeTeamType", "");
    p.airstrike_recharge_time = rules_section_i32(rules, s, "AirstrikeRechargeTime", 0);
    p.elite_airstrike_recharge_time =
        rules_section_i32(rules, s, "EliteAirstrikeRechargeTime", p.airstrike_recharge_time);
    p.airstrike_range =
        secondary.empty() ? kDefaultAirstrikeRange : rules.weapon_range(secondary);
    // A team without a type to send is no airstrike; zeroing the count also keeps has_special from
    // counting it.
    if (p.airstrike_team_type.empty()) p.airstrike_team = 0;
  }
  const std::string parasite = warhead_with(rules, type_weapon_id(rules, s, 0, false), "Parasite");
  if (!parasite.empty()) {
    p.paralyzes = rules.section_double(parasite, "Paralyzes", 0) > 0;
    p.culling = rules.section_flag(parasite, "Culling", false);
  }
  return p;
}

// Decides whether a profile is stored at all. A new special needs its own test here, or types
// having only that one are left out.
bool has_special(const UnitProfileW5& p) {
  return p.electric_assault || p.open_topped || p.deploy_time_frames > 0 || p.airstrike_team > 0 ||
         p.paralyzes || p.culling;
}

// Leading decimal digits with an optional sign, held within the int32 range; 0 without digits.
std::int32_t leading_int(std::string_view text) {
  std::size_t i = 0;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  std::int64_t v = 0;
  // The running value is capped at 2^32, beyond either int32 end, so a long row of digits cannot
  // overflow and the final clamp still lands on the right end. "-12 x" gives -12.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    v = std::min<std::int64_t>(v * 10 + (text[i] - '0'), std::int64_t{1} << 32);
  if (negative) v = -v;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

RulesW5 read_rules_w5(const Rules& rules) {
  RulesW5 r;
  r.prism_support_modifier = ability_round(rules.general_double("PrismSupportModifier", 150));
  r.prism_support_max = rules_general_i32(rules, "PrismSupportMax", 8);
  r.prism_support_delay = rules_general_i32(rules, "PrismSupportDelay", 45);
  r.prism_support_duration = rules_general_i32(rules, "PrismSupportDuration", 15);
  r.self_heal_infantry_frames = rules_general_i32(rules, "SelfHealInfantryFrames", 50);
  r.self_heal_infantry_amount = rules_general_i32(rules, "SelfHealInfantryAmount", 20);
  r.self_heal_unit_frames = rules_general_i32(rules, "SelfHealUnitFrames", 75);
  r.self_heal_unit_amount = rules_general_i32(rules, "SelfHealUnitAmount", 5);
  r.open_topped_range_bonus = rules.section_double("CombatDamage", "OpenToppedRangeBonus", 2.0);
  r.open_topped_damage_multiplier =
      rules.section_double("CombatDamage", "OpenToppedDamageMultiplier", 1.2);
  r.default_mirage_disguises = split_names(rules.general_string("DefaultMirageDisguises", ""));
  return r;
}

W5Profiles read_w5_profiles(const Rules& rules, const Ini& ini) {
  W5Profiles profiles;
  for (const char* list : {"InfantryTypes", "VehicleTypes", "AircraftTypes"}) {
    if (!ini.has(list)) continue;
    for (const auto& [key, value] : ini.section(list)) {
      // The value, not the key, names the type; a listed name without a section of its own is
      // skipped.
      if (value.empty() || !ini.has(value)) continue;
      const std::string s(value);
      const UnitProfileW5 p = read_profile(rules, s);
      // Profiles are keyed by image name, so types sharing an image share one entry, and the one
      // visited later replaces the earlier.
      if (has_special(p)) profiles[rules.image(s)] = p;
    }
  }
  return profiles;
}

void w5_arm_building_art(BuildingAssets& assets, const Ini& art_ini) {
  for (BuildingTypeDef& t : assets.types) {
    const std::string& section = t.image.empty() ? t.name : t.image;
    const std::string on = art_ini.get(section, "IsAnimDelayedFire", "");
    // The first character alone decides, so "yes", "True" and "1" switch the delay on.
    const bool delayed = !on.empty() && std::string_view("1TYty").find(on[0]) != std::string_view::npos;
    // Negative delays are held at 0, and a type without the flag gets 0 whatever its
    // DelayedFireDelay says.
    const std::int32_t delay =
        delayed ? std::max(leading_int(art_ini.get(section, "DelayedFireDelay", "0")), 0) : 0;
    t.w5.delayed_fire_delay = delay;
    // The base defences read the type's own copy.
    t.delayed_fire_delay = delay;
  }
}

void wire_w5(World& world, BuildingAssets& assets, const Rules& rules, const Ini& rules_ini,
             const Ini& art_ini) {
  const RulesW5 r = read_rules_w5(rules);
  const W5Profiles profiles = read_w5_profiles(rules, rules_ini);
  // The delays must be in the assets before the next call hands the types to the World.
  w5_arm_building_art(assets, art_ini);
  world.refresh_building_types(assets.types);
  world.arm_w5(r, profiles);
  wire_building_deaths(world, assets, rules, rules_ini);
}

}  // namespace qv7engine
