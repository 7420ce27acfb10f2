/*
 * Turns the superweapon section of the rules into two value structs: the settings the World
 * carries, and the nuclear strike's own numbers. Both resolvers read, convert units and return by
 * value, so neither needs the other to run first. Periods given in minutes become logic frames, or
 * seconds for the nuclear recharge. The lightning and C4 figures are found in two steps: one key
 * names the warhead, and the warhead's own section then gives the numbers.
 */
#include "game/rules/superweapon_rules.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "app/logging.h"
#include "engine/world/om.h"
#include "engine/world/rocket_rules.h"
#include "engine/world/weapon_resolve.h"
#include "game/rules/rules_trunc.h"

namespace qv7engine {

namespace {

// 900 a minute is 15 logic frames a second.
constexpr double kFramesPerMinute = 900;

// A period in minutes as logic frames, never below one.
std::int32_t general_minutes(const qv7assets::Rules& r, const char* key, double fallback) {
  // The default CloakDelay of 0.02 minutes gives 18 frames, and RepairRate 0.016 gives 14.4, kept
  // as 14. A zero, negative or very short period ends up as 1.
  return std::max(1, rules_trunc_i32(r.general_double(key, fallback) * kFramesPerMinute));
}

// A list value yields its first entry.
std::string general_first(const qv7assets::Rules& r, const char* key, const char* fallback) {
  std::string v = r.section_string("General", key, fallback);
  // Without a comma, find gives npos, the largest size, so min keeps the whole text. "E1,E2"
  // becomes "E1"; a value that starts with a comma becomes empty, not the fallback.
  v.resize(std::min(v.size(), v.find(',')));
  return v;
}

// The first eleven entries; the classes a short list leaves out take 100.
SwVerses first_verses(const qv7assets::Rules& r, const std::string& warhead) {
  const std::vector<int> list = r.verses(warhead);
  SwVerses out;
  out.fill(100);
  for (std::size_t i = 0; i < out.size() && i < list.size(); ++i) out[i] = list[i];
  return out;
}

// The half is added on the side of the sign, because the cut goes toward zero: 2.5 becomes 3 and
// -2.5 becomes -3.
std::int32_t round_away(double v) { return rules_trunc_i32(v < 0 ? v - 0.5 : v + 0.5); }

}  // namespace

SwParams resolve_sw_params(const qv7assets::Rules& r) {
  SwParams p;
  p.nuke_rad_level = rules_trunc_i32(r.section_double("NukePayload", "RadLevel", 500));
  p.iron_curtain_duration = rules_general_i32(r, "IronCurtainDuration", 750);
  p.chrono_delay = rules_general_i32(r, "ChronoDelay", 60);
  p.lightning_deferment = rules_general_i32(r, "LightningDeferment", 250);
  p.lightning_damage = rules_general_i32(r, "LightningDamage", 250);
  p.lightning_storm_duration = rules_general_i32(r, "LightningStormDuration", 180);
  p.lightning_hit_delay = rules_general_i32(r, "LightningHitDelay", 10);
  p.lightning_scatter_delay = rules_general_i32(r, "LightningScatterDelay", 5);
  p.lightning_cell_spread = rules_general_i32(r, "LightningCellSpread", 10);
  p.lightning_separation = rules_general_i32(r, "LightningSeparation", 3);
  // Spread, falloff, verses and wall flags below are read from this one section, so naming another
  // warhead in LightningWarhead changes them together.
  const std::string ion = general_first(r, "LightningWarhead", "IonWH");
  p.lightning_wh_cell_spread = r.section_double(ion, "CellSpread", 2.0);
  p.lightning_wh_percent_at_max = r.section_double(ion, "PercentAtMax", 0.5);
  p.lightning_wh_verses = first_verses(r, ion);
  p.lightning_wh_wall_flags = warhead_wall_flags(r, ion);
  p.nuke_wall_flags = warhead_wall_flags(r, r.section_string("NukePayload", "Warhead", "NUKE"));
  p.amer_para_drop_inf = general_first(r, "AmerParaDropInf", "E1");
  p.amer_para_drop_num = rules_general_i32(r, "AmerParaDropNum", 8);
  p.ally_para_drop_inf = general_first(r, "AllyParaDropInf", "E1");
  p.ally_para_drop_num = rules_general_i32(r, "AllyParaDropNum", 6);
  p.sov_para_drop_inf = general_first(r, "SovParaDropInf", "E2");
  p.sov_para_drop_num = rules_general_i32(r, "SovParaDropNum", 9);
  p.paradrop_radius = rules_general_i32(r, "ParadropRadius", 1024);
  // The rule is a negative speed and the field a positive rate, so -5 is stored as 5. Values that
  // would come out at zero or below are raised to 1.
  p.parachute_fall_rate = std::max(1, round_away(-r.general_double("ParachuteMaxFallRate", -5)));
  p.cloak_delay_frames = general_minutes(r, "CloakDelay", 0.02);
  p.ship_sinking_weight = r.general_double("ShipSinkingWeight", 3.0);
  p.reload_frames = general_minutes(r, "ReloadRate", 0.3);
  p.flight_level = rules_general_i32(r, "FlightLevel", 1500);
  p.rockets = resolve_rocket_params(r);
  p.repair_step = rules_general_i32(r, "RepairStep", 7);
  p.repair_rate_frames = general_minutes(r, "RepairRate", 0.016);
  // The game's files write this one as a percentage ("20%"); a plain number is a fraction.
  p.repair_percent = r.general_double("RepairPercent", 0.15);
  // The number arrives undivided, 20 for "20%", so the raw text is checked for the sign. With the
  // key absent the text is empty and the default 0.15 stays as it is.
  if (r.general_string("RepairPercent", "").find('%') != std::string::npos) p.repair_percent /= 100;
  const std::string c4 = r.section_string("CombatDamage", "C4Warhead", "Super");
  const std::vector<int> c4_verses = r.verses(c4);
  // An empty list leaves the default of SwParams in place. Unlike first_verses, this copies the
  // list at its full length.
  if (!c4_verses.empty()) p.c4_verses.assign(c4_verses.begin(), c4_verses.end());
  p.c4_cell_spread = r.section_double(c4, "CellSpread", 0);
  p.c4_percent_at_max = r.section_double(c4, "PercentAtMax", 1.0);
  return p;
}

NukeRules resolve_superweapon(const qv7assets::Rules& r) {
  NukeRules n;
  // Minutes to seconds: the default 10 becomes 600, the same as the struct's own default.
  n.recharge_secs = r.section_double("NukeSpecial", "RechargeTime", 10) * 60;
  n.damage = rules_trunc_i32(r.section_double("NukePayload", "Damage", 600));
  n.cell_spread = r.section_double("NUKE", "CellSpread", 10);
  n.percent_at_max = r.section_double("NUKE", "PercentAtMax", 0.02);
  n.verses = first_verses(r, "NUKE");
  n.valid = true;
  LogLine() << "[sw] resolve nuke recharge_secs=" << n.recharge_secs << " damage=" << n.damage
            << " cell_spread=" << n.cell_spread << " percent_at_max=" << n.percent_at_max << "\n";
  return n;
}

}  // namespace qv7engine
