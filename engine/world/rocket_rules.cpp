/*
 * Resolves the three rocket families' flight blocks by laying rules values over built-in defaults.
 * Each row of the family table goes through resolve_block, which reads the prefixed keys and then
 * looks up a normal and an elite warhead. A row's position is also the number rocket_kind_for
 * returns and the index into the resolved blocks, so the two orders must stay in step.
 */
#include "engine/world/rocket_rules.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/ini_text.h"
#include "engine/world/om.h"
#include "engine/world/projectile_rules.h"
#include "engine/world/weapon_resolve.h"

namespace qv7engine {
namespace {

// One row of built-in data. Each warhead_key names the rules key that may choose a warhead, and
// the member after it is the section used when that key yields nothing.
struct Family {
  const char* prefix;
  RocketBlock defaults;
  const char* warhead_key;
  const char* warhead;
  const char* elite_warhead_key;
  const char* elite_warhead;
};

// Pitches are fractions of a right angle, so 0.5 is 45 degrees. Neighbouring parameters share a
// type, so swapped arguments would still compile. The raise rate and altitude are the same for all
// families and are set inside.
RocketBlock block_defaults(std::int32_t pause, std::int32_t tilt, double pitch_initial,
                           double pitch_final, double turn_rate, double acceleration,
                           std::int32_t damage, std::int32_t elite_damage,
                           std::int32_t body_length, bool lazy_curve) {
  RocketBlock b;
  b.pause_frames = pause;
  b.tilt_frames = tilt;
  b.pitch_initial = pitch_initial;
  b.pitch_final = pitch_final;
  b.turn_rate = turn_rate;
  b.raise_rate = 1;
  b.acceleration = acceleration;
  b.altitude = 768;
  b.damage = damage;
  b.elite_damage = elite_damage;
  b.body_length = body_length;
  b.lazy_curve = lazy_curve;
  return b;
}

const Family* families() {
  // The table is built once, on the first call, and lives until the program ends, so the returned
  // pointer stays valid. Row 0 is V3Rocket, 1 DMisl and 2 CMisl.
  static const Family kFamilies[kRocketFamilies] = {
      {"V3Rocket", block_defaults(0, 60, 0.21, 0.5, 0.05, 0.4, 200, 400, 256, true),
       "V3Warhead", "V3WH", "V3EliteWarhead", "V3EWH"},
      {"DMisl", block_defaults(20, 60, 0.0, 0.5, 0.08, 0.8, 300, 600, 128, false),
       "DMislWarhead", "DMISLWH", "DMislEliteWarhead", "DMISLEWH"},
      {"CMisl", block_defaults(20, 100, 1.0, 1.0, 0.1, 1.0, 200, 250, 128, false),
       "CMislWarhead", "CMISLWH", "CMislEliteWarhead", "CMISLEWH"},
  };
  return kFamilies;
}

// The text before its first ';' or ',', without blanks and tabs at either end.
std::string trimmed(std::string_view text) {
  // With no separator, find_first_of gives npos and the whole text is kept. A value such as "V3WH
  // ; note" becomes "V3WH", and one that starts with a separator becomes empty, which callers
  // treat as not set.
  return std::string(qv7assets::trim_space_tab(text.substr(0, text.find_first_of(";,"))));
}

std::string warhead_key(const qv7assets::Rules& r, const char* key, const char* fallback) {
  // CombatDamage wins over the general section, and the built-in name comes last.
  std::string name = trimmed(r.section_string("CombatDamage", key, ""));
  if (name.empty()) name = trimmed(r.general_string(key, ""));
  if (name.empty()) name = fallback;
  return name;
}

RocketWarhead resolve_warhead(const qv7assets::Rules& r, const std::string& name) {
  RocketWarhead w;
  w.name = name;
  w.cell_spread = r.section_double(name, "CellSpread", 0.0);
  w.percent_at_max = r.section_double(name, "PercentAtMax", 1.0);
  const std::vector<int> verses = r.verses(name);
  // A list shorter than the armour classes is filled up with 100, and surplus entries are ignored.
  for (std::size_t i = 0; i < w.verses.size(); ++i) w.verses[i] = i < verses.size() ? verses[i] : 100;
  w.wall_flags = warhead_wall_flags(r, name);
  return w;
}

RocketBlock resolve_block(const qv7assets::Rules& r, const Family& f) {
  // Working on a copy leaves the shared table untouched. Both helpers pass the member's present
  // value as the fallback before they overwrite it, so the defaults must be in place first.
  RocketBlock b = f.defaults;
  const std::string prefix = f.prefix;
  const auto real = [&](const char* suffix, double& v) { v = r.general_double(prefix + suffix, v); };
  const auto whole = [&](const char* suffix, std::int32_t& v) {
    // Whole-number keys are read as reals and truncated, so 12.7 becomes 12.
    v = static_cast<std::int32_t>(om::ftol(r.general_double(prefix + suffix, v)));
  };
  // Prefix and suffix join into one key, here V3RocketPauseFrames for the first family.
  whole("PauseFrames", b.pause_frames);
  whole("TiltFrames", b.tilt_frames);
  real("PitchInitial", b.pitch_initial);
  real("PitchFinal", b.pitch_final);
  real("TurnRate", b.turn_rate);
  whole("RaiseRate", b.raise_rate);
  real("Acceleration", b.acceleration);
  whole("Altitude", b.altitude);
  whole("Damage", b.damage);
  whole("EliteDamage", b.elite_damage);
  whole("BodyLength", b.body_length);
  b.lazy_curve = ini_bool_value(trimmed(r.general_string(prefix + "LazyCurve", "")), b.lazy_curve);
  // The warhead keys come complete from the table, since they do not follow the prefix: the first
  // family uses V3Warhead.
  b.warhead = resolve_warhead(r, warhead_key(r, f.warhead_key, f.warhead));
  b.elite_warhead = resolve_warhead(r, warhead_key(r, f.elite_warhead_key, f.elite_warhead));
  return b;
}

std::string type_name(const qv7assets::Rules& r, const char* key, const std::string& fallback) {
  const std::string name = trimmed(r.general_string(key, ""));
  return name.empty() ? fallback : name;
}

}  // namespace

RocketParams resolve_rocket_params(const qv7assets::Rules& r) {
  RocketParams p;
  for (int i = 0; i < kRocketFamilies; ++i)
    p.blocks[static_cast<std::size_t>(i)] = resolve_block(r, families()[i]);
  // A default-constructed record supplies the fallback type names, so they are written down only
  // in RocketParams.
  const RocketParams d;
  p.v3_type = type_name(r, "V3RocketType", d.v3_type);
  p.dmisl_type = type_name(r, "DMislType", d.dmisl_type);
  p.cmisl_type = type_name(r, "CMislType", d.cmisl_type);
  return p;
}

int rocket_kind_for(const RocketParams& params, std::string_view type) {
  // The first match wins, so if both types had the same name the result would be 0. The dmisl_type
  // is not compared, because its family is also the answer for unknown names.
  if (qv7assets::iequals(type, params.v3_type)) return 0;
  if (qv7assets::iequals(type, params.cmisl_type)) return 2;
  return 1;
}

}  // namespace qv7engine
