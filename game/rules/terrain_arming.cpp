/*
 * Reads the terrain, movement, crushing, elevation and combat behaviour rules and writes them into
 * a World whose grid size is already set. The short w5_arm_combat fetches the switches from the
 * environment and passes them to the long one, which does the work through the read_ helpers.
 * Rules are read whether or not a part is switched off; the switch decides if the result reaches
 * the World. Locomotion settings have no switch.
 */
#include "game/rules/terrain_arming.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "assets/land_type.h"
#include "assets/theater.h"
#include "assets/tmp.h"
#include "game/rules/rules_trunc.h"
#include "render/pres_effects.h"

namespace qv7engine {
namespace {

// The fifth speed type has no key: it always moves at full speed.
constexpr const char* kSpeedNames[8] = {"Foot",  "Track",      "Wheel",     "Hover",
                                        nullptr, "Float", "Amphibious", "FloatBeach"};
constexpr int kMinutesToFrames = 900;

bool blank(std::string_view s) {
  return s.find_first_not_of(" \t") == std::string_view::npos;
}

// Has to run before parse_fraction, which looks for '%' in the whole text: a percent sign in a
// trailing comment would otherwise divide a plain number by 100.
std::string cut_comment(std::string s) {
  const std::size_t semi = s.find(';');
  if (semi != std::string::npos) s.resize(semi);
  return s;
}

// strtod stops at the first character that is not part of a number, so "80%" reads as 80 and
// becomes 0.8, while "0.8" stays 0.8. Text with no leading number gives 0.
double parse_fraction(const std::string& s) {
  const double v = std::strtod(s.c_str(), nullptr);
  return s.find('%') != std::string::npos ? v / 100.0 : v;
}

// A value of the section given in minutes, in whole frames; the default when the key is absent.
std::int32_t frames_of(const qv7assets::Rules& r, std::string_view section, std::string_view key,
                       std::int32_t frames) {
  // The text is checked first because the number alone could not tell a missing key from a written
  // 0. A written 0 gives zero frames; there is no lower limit of one here.
  if (r.section_string(section, key, "").empty()) return frames;
  return rules_trunc_i32(r.section_double(section, key, 0) * kMinutesToFrames);
}

// Fills a table with one row per land type and one column per entry of kSpeedNames; the land
// type's name is also the name of its rules section.
LandSpeedRules read_land_speeds(const qv7assets::Rules& r) {
  LandSpeedRules out;
  for (int l = 0; l < qv7assets::kLandTypeCount; ++l) {
    const std::string_view land = qv7assets::land_type_name(static_cast<qv7assets::LandType>(l));
    for (int s = 0; s < 8; ++s) {
      // Full speed is the starting value, so a missing section, a missing key or a blank entry
      // leaves the unit unslowed.
      double v = 1.0;
      if (kSpeedNames[s] != nullptr) {
        const std::string text = cut_comment(r.section_string(land, kSpeedNames[s], ""));
        if (!blank(text)) v = parse_fraction(text);
      }
      // Land can slow a unit but not speed it up: "120%" is stored as 1.0.
      out.land_speed[l][s] = static_cast<float>(std::min(v, 1.0));
    }
  }
  out.tracked_uphill = r.general_double("TrackedUphill", 1.0);
  out.tracked_downhill = r.general_double("TrackedDownhill", 1.0);
  out.wheeled_uphill = r.general_double("WheeledUphill", 1.0);
  out.wheeled_downhill = r.general_double("WheeledDownhill", 1.0);
  out.condition_red = fx_condition_value(r.section_string("AudioVisual", "ConditionRed", ""), 0.25);
  return out;
}

// Land and ramp bytes of every map cell whose tile image can be read.
void read_grids(const World& w, const qv7assets::MapFile* map, Theater* theater,
                std::vector<std::uint8_t>& land, std::vector<std::uint8_t>& ramp) {
  // Negative sizes are raised to zero before the cast, since -1 as a size_t would ask for an
  // enormous grid.
  const std::size_t n = static_cast<std::size_t>(std::max(w.grid_w_, 0)) *
                        static_cast<std::size_t>(std::max(w.grid_h_, 0));
  // Both grids get their full size and zeros before the early return, so the caller can pass them
  // on even when no map or theater is given.
  land.assign(n, 0);
  ramp.assign(n, 0);
  if (map == nullptr || theater == nullptr) return;
  for (const qv7assets::MapCell& c : map->cells) {
    // Without this test a cell with x equal to the width would land on the first cell of the next
    // row, and others would write past the end.
    if (c.x < 0 || c.y < 0 || c.x >= w.grid_w_ || c.y >= w.grid_h_) continue;
    const qv7assets::TmpFile* tmp = theater->tmp_for_tile(c.tile);
    if (tmp == nullptr || c.sub_tile >= tmp->cell_count()) continue;
    const qv7assets::TmpImageHeader* h = nullptr;
    // A tile image that throws costs just its own cell, which stays 0; the remaining cells are
    // still read.
    try {
      h = tmp->image_header(c.sub_tile);
    } catch (const std::exception&) {
      h = nullptr;
    }
    if (h == nullptr) continue;
    // Row by row: on a grid 100 wide, x 3 and y 2 give index 203.
    const std::size_t i = static_cast<std::size_t>(c.y) * static_cast<std::size_t>(w.grid_w_) +
                          static_cast<std::size_t>(c.x);
    land[i] = static_cast<std::uint8_t>(qv7assets::land_type_of_terrain(h->terrain_type));
    ramp[i] = h->ramp_type;
  }
}

// The members of a fresh LocoRules serve as the fallbacks, so changing a default there changes it
// here too. CloseEnough is the exception, with its 2.25 written below.
LocoRules read_loco(const qv7assets::Rules& r) {
  LocoRules l;
  l.path_delay_frames = frames_of(r, "AI", "PathDelay", l.path_delay_frames);
  l.blockage_path_delay = rules_section_i32(r, "AI", "BlockagePathDelay", l.blockage_path_delay);
  // The rule counts cells and the field holds whole leptons.
  l.close_enough = rules_trunc_i32(r.general_double("CloseEnough", 2.25) * kLeptonsPerCell);
  l.condition_yellow = fx_condition_value(r.section_string("AudioVisual", "ConditionYellow", ""), l.condition_yellow);
  l.hover_acceleration = r.general_double("HoverAcceleration", l.hover_acceleration);
  l.hover_brake = r.general_double("HoverBrake", l.hover_brake);
  // Goes through the fraction reader so that "150%" and 1.5 both give 1.5.
  l.hover_boost = w5_rules_fraction(r, "General", "HoverBoost", l.hover_boost);
  return l;
}

CombatW7Rules read_w7(const qv7assets::Rules& r, bool enabled) {
  CombatW7Rules c;
  c.enabled = enabled;
  // Either section can turn the flag on; a "no" in one does not cancel a "yes" in the other.
  c.player_return_fire = r.section_flag("General", "PlayerReturnFire", false) ||
                         r.section_flag("CombatDamage", "PlayerReturnFire", false);
  c.player_scatter = r.section_flag("General", "PlayerScatter", false) ||
                     r.section_flag("CombatDamage", "PlayerScatter", false);
  c.iq_guard_area = rules_section_i32(r, "IQ", "GuardArea", c.iq_guard_area);
  c.iq_auto_crush = rules_section_i32(r, "IQ", "AutoCrush", c.iq_auto_crush);
  c.iq_scatter = rules_section_i32(r, "IQ", "Scatter", c.iq_scatter);
  c.iq_repair_sell = rules_section_i32(r, "IQ", "RepairSell", c.iq_repair_sell);
  c.credit_reserve = r.section_double("AI", "CreditReserve", c.credit_reserve);
  c.max_iq_levels = rules_section_i32(r, "IQ", "MaxIQLevels", c.max_iq_levels);
  // The same key as in read_loco, but kept in cells and with its fraction.
  c.close_enough = r.general_double("CloseEnough", c.close_enough);
  c.normal_targeting_delay = rules_general_i32(r, "NormalTargetingDelay", c.normal_targeting_delay);
  c.guard_area_targeting_delay =
      rules_general_i32(r, "GuardAreaTargetingDelay", c.guard_area_targeting_delay);
  c.incoming = rules_section_i32(r, "CombatDamage", "Incoming", c.incoming);
  c.my_effectiveness_coefficient =
      r.general_double("MyEffectivenessCoefficientDefault", c.my_effectiveness_coefficient);
  c.target_effectiveness_coefficient = r.general_double("TargetEffectivenessCoefficientDefault",
                                                        c.target_effectiveness_coefficient);
  c.target_special_threat_coefficient = r.general_double(
      "TargetSpecialThreatCoefficientDefault", c.target_special_threat_coefficient);
  c.target_strength_coefficient =
      r.general_double("TargetStrengthCoefficientDefault", c.target_strength_coefficient);
  c.target_distance_coefficient =
      r.general_double("TargetDistanceCoefficientDefault", c.target_distance_coefficient);
  c.enemy_house_threat_bonus = r.general_double("EnemyHouseThreatBonus", c.enemy_house_threat_bonus);
  c.base_defense_response = rules_section_i32(r, "AI", "ComputerBaseDefenseResponse", 3);
  // The default quarter of a minute is 225 frames.
  c.base_defense_delay_frames =
      rules_trunc_i32(r.general_double("BaseDefenseDelay", 0.25) * kMinutesToFrames);
  return c;
}

}  // namespace

double w5_rules_fraction(const qv7assets::Rules& rules, std::string_view section,
                         std::string_view key, double fallback) {
  const std::string text = cut_comment(rules.section_string(section, key, ""));
  // Tested after the cut, so a value that holds nothing but a comment gives the fallback instead
  // of being parsed as 0.
  if (blank(text)) return fallback;
  return parse_fraction(text);
}

void w5_arm_combat(World& world, const qv7assets::Rules& rules, const qv7assets::MapFile* map,
                   Theater* theater) {
  const char* off = std::getenv("W5_OFF");
  // getenv gives null when the variable is unset, and a string_view must not be built from null.
  // Empty text contains none of the words, so all parts are armed.
  w5_arm_combat(world, rules, map, theater, off != nullptr ? off : "");
}

void w5_arm_combat(World& world, const qv7assets::Rules& rules, const qv7assets::MapFile* map,
                   Theater* theater, std::string_view off) {
  // A plain substring search: the words need no separator, and "subland" switches off both "sub"
  // and "land".
  auto left_out = [off](std::string_view word) { return off.find(word) != std::string_view::npos; };
  if (!left_out("sub")) world.enable_subcells();

  const LandSpeedRules speeds = read_land_speeds(rules);
  std::vector<std::uint8_t> land;
  std::vector<std::uint8_t> ramp;
  read_grids(world, map, theater, land, ramp);
  if (!left_out("land")) world.arm_land_speed(land, ramp, speeds);

  world.loco_rules_ = read_loco(rules);

  // Crush is given in cells and stored in leptons. The default is written as 460 divided by the
  // cell size so that the multiplication brings back 460.
  const std::int32_t crush = rules_trunc_i32(
      rules.section_double("CombatDamage", "Crush", 460.0 / kLeptonsPerCell) * kLeptonsPerCell);
  const bool auto_crush = rules.section_flag("CombatDamage", "PlayerAutoCrush", false);
  if (!left_out("crush")) {
    CrushRules& c = world.crush_rules_;
    c.crush_enabled = true;
    c.crush_distance = crush;
    c.player_auto_crush = auto_crush;
    // Sits inside the crush block, so "threat" has an effect only while "crush" is not left out.
    c.threat_targeting = !left_out("threat");
  }

  // An increment of zero or less is raised to 1, so the World does not receive an empty step.
  const std::int32_t increment =
      std::max(1, rules_section_i32(rules, "ElevationModel", "ElevationIncrement", 4));
  const double bonus = rules.section_double("ElevationModel", "ElevationIncrementBonus", 2.0);
  const double cap = rules.section_double("ElevationModel", "ElevationBonusCap", 2.0);
  // The fields are filled by position, with the enabling flag first; reordering the members of
  // ElevRules would mix up the values here.
  if (!left_out("elev")) world.elev_rules_ = ElevRules{true, increment, bonus, cap};

  // Assigned even when "w7" is left out: the rules values are stored all the same and just the
  // enabled flag is false.
  world.w7_rules_ = read_w7(rules, !left_out("w7"));
}

}  // namespace qv7engine
