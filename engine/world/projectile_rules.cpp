/*
 * Turns the text of the rules into the plain numbers and flags that the flight code works with. A
 * weapon name leads to its projectile's section, whose flags and numbers are read one key at a
 * time, with a default for each missing key. Speeds and distances are converted to whole leptons
 * here, so later steps need no rules lookup.
 */
#include "engine/world/projectile_rules.h"

#include <algorithm>
#include <cstdint>

#include "engine/world/om.h"
#include "engine/world/unit.h"

namespace qv7engine {
namespace {


// A missing key reads as empty text and so as false.
bool flag(const qv7assets::Rules& r, std::string_view section, std::string_view key) {
  return ini_bool_value(r.section_string(section, key, ""), false);
}

}  // namespace

// Without a semicolon, find returns npos and substr keeps the whole text. " Foo ; old" becomes
// "Foo".
std::string strip_comment_trim(std::string_view text) {
  text = text.substr(0, text.find(';'));
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// Only the first character left after trimming counts, so "10" is true, while "on" gives the
// fallback.
bool ini_bool_value(std::string_view text, bool fallback) {
  const std::string v = strip_comment_trim(text);
  if (v.empty()) return fallback;
  switch (v[0]) {
    case '1': case 'T': case 't': case 'Y': case 'y': return true;
    case '0': case 'F': case 'f': case 'N': case 'n': return false;
    default: return fallback;
  }
}

ProjectileSpec resolve_projectile_spec(const qv7assets::Rules& r, std::string_view weapon) {
  ProjectileSpec p;
  if (weapon.empty()) return p;
  const std::string proj = strip_comment_trim(r.weapon_projectile(weapon));
  if (proj.empty()) return p;
  p.arcing = flag(r, proj, "Arcing");
  p.inviso = flag(r, proj, "Inviso");
  p.inaccurate = flag(r, proj, "Inaccurate");
  p.flak_scatter = flag(r, proj, "FlakScatter");
  p.floater = flag(r, proj, "Floater");
  const bool vertical = flag(r, proj, "Vertical");
  // Truncated before the kind is chosen, so a ROT of 0.9 becomes 0 and the shot does not home.
  p.rot = om::ftol32(r.section_double(proj, "ROT", 0.0));
  p.acceleration = om::ftol32(r.section_double(proj, "Acceleration", 3.0));
  p.level = flag(r, proj, "Level");
  p.airburst = flag(r, proj, "Airburst");
  p.very_high = flag(r, proj, "VeryHigh");
  p.subject_to_cliffs = flag(r, proj, "SubjectToCliffs");
  p.subject_to_elevation = flag(r, proj, "SubjectToElevation");
  p.subject_to_walls = flag(r, proj, "SubjectToWalls");
  p.course_lock_duration = om::ftol32(r.section_double(proj, "CourseLockDuration", 0.0));
  p.detonation_altitude = om::ftol32(r.section_double(proj, "DetonationAltitude", 0.0));
  p.speed = weapon_speed_leptons(r.weapon_speed(weapon));
  p.range = om::ftol32(r.weapon_range(weapon) * kLeptonsPerCell);
  // The order sets the precedence: Inviso wins over Vertical, and Vertical over any ROT. Only a
  // shot with neither flag and a ROT of at least 1 homes.
  p.kind = p.inviso ? 0 : vertical ? 2 : p.rot < 1 ? 1 : 3;
  return p;
}

ProjectileRules resolve_projectile_rules(const qv7assets::Rules& r) {
  ProjectileRules out;
  out.gravity = r.section_double("AudioVisual", "Gravity", 6.0);
  // Given in cells and stored in leptons, so the default 1.0 becomes 256; the safety altitude
  // below is already in leptons and is only truncated.
  out.ballistic_scatter =
      om::ftol32(r.section_double("CombatDamage", "BallisticScatter", 1.0) * kLeptonsPerCell);
  out.missile_rot_var = r.general_double("MissileROTVar", 0.25);
  out.missile_safety_altitude = om::ftol32(r.general_double("MissileSafetyAltitude", 750.0));
  return out;
}

}  // namespace qv7engine
