/*
 * Answers what the vehicle drawing needs from the rules text: how many pixels a unit sways this
 * tick, which turret variant it shows and whether the barrel goes under the turret. The sway and
 * turret lookups parse a rules section when a unit first needs it and keep the result in
 * process-wide maps keyed by section name. Later edits to g_walk_rules therefore show only after
 * reset_vehicle_rule_caches. Nothing here locks the maps, so the callers have to share one thread.
 */
#include "game/paint/vehicle_draw_rules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "engine/world/om.h"
#include "engine/world/unit.h"
#include "game/paint/vehicle_draw.h"
#include "render/pres_fx.h"
#include "render/pres_state.h"
#include "render/pres_walk_rates.h"

namespace qv7engine {

namespace {

struct Wobble {
  double per_second = 0;
  double deviation = 0;  // leptons
  bool none = false;
};

struct TurretRules {
  bool charge = false;
  int count = 1;
  std::map<int, int> by_weapon;  // weapon index -> turret index
};

std::map<std::string, Wobble, std::less<>>& wobbles() {
  static std::map<std::string, Wobble, std::less<>> m;
  return m;
}

std::map<std::string, TurretRules, std::less<>>& turret_rules() {
  static std::map<std::string, TurretRules, std::less<>> m;
  return m;
}

// The reference points into `u`, so it must not outlive the unit.
const std::string& section_of(const Unit& u) {
  return u.tgt.tgt_type.name.empty() ? u.type_name : u.tgt.tgt_type.name;
}

std::string rule(std::string_view section, std::string_view key) {
  return PresFx::rget(g_walk_rules, section, key);
}

// An empty value gives `fallback`, but text that does not start with a number gives 0, because
// strtod's end pointer is not asked for.
double rule_real(std::string_view section, std::string_view key, double fallback) {
  const std::string v = rule(section, key);
  return v.empty() ? fallback : std::strtod(v.c_str(), nullptr);
}

int rule_int(std::string_view section, std::string_view key) {
  return static_cast<int>(std::strtol(rule(section, key).c_str(), nullptr, 10));
}

// The first character alone decides: "yes", "True" and "10" count as set, "no" and "0" do not.
bool yes(const std::string& v) {
  if (v.empty()) return false;
  const char c = v[0];
  return c == 'y' || c == 'Y' || c == 't' || c == 'T' || c == '1';
}

// A string equal to the whole tail does not match, so a matching key has at least one character of
// prefix.
bool ends_with_nocase(std::string_view s, std::string_view tail) {
  if (s.size() <= tail.size()) return false;
  const std::string_view end = s.substr(s.size() - tail.size());
  return std::equal(end.begin(), end.end(), tail.begin(), [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
  });
}

const TurretRules& turret_rules_of(const std::string& section) {
  auto& m = turret_rules();
  auto it = m.find(section);
  if (it != m.end()) return it->second;
  TurretRules t;
  t.charge = yes(rule(section, "IsChargeTurret"));
  // A missing count parses as 0 and is raised to 1, which keeps `count - 1` from going negative
  // later.
  t.count = std::max(1, rule_int(section, "TurretCount"));
  constexpr std::string_view kWeapon = "TurretWeapon";
  // Pairs keys by their shared prefix: "AbcTurretWeapon=3" with "AbcTurretIndex=1" maps weapon 3
  // to turret 1. When two prefixes name the same weapon, the one visited last wins.
  for (const auto& [key, value] : g_walk_rules->section(section)) {
    if (!ends_with_nocase(key, kWeapon)) continue;
    const std::string index_key = std::string(key.substr(0, key.size() - kWeapon.size())) + "TurretIndex";
    if (rule(section, index_key).empty()) continue;
    t.by_weapon[rule_int(section, key)] = rule_int(section, index_key);
  }
  return m.emplace(section, std::move(t)).first->second;
}

}  // namespace

// charge and charge_max are not filled in and keep their defaults, so a caller that has charge
// values must set them before calling the three-argument pres_turret_index.
VehicleMarks vehicle_marks(const Unit& u) {
  VehicleMarks m;
  m.shadowless = u.air_naval.an_type.no_shadow;
  m.sinking = u.air_naval.sinking;
  m.crashing = u.air_naval.crashing;
  m.spawn_capacity = u.air_naval.an_type.spawns_number;
  m.spawns_aboard = u.air_naval.spawns_docked;
  m.weapon_switch = u.ability.gunner;
  m.weapon_index = u.ifv_weapon;
  return m;
}

int pres_jumpjet_wobble_px(int index, const Unit& u) {
  if (!g_walk_rules) return 0;
  const std::string& section = section_of(u);
  auto& m = wobbles();
  auto it = m.find(section);
  if (it == m.end()) {
    Wobble w;
    w.per_second = rule_real(section, "JumpjetWobbles",
                             rule_real("JumpjetControls", "WobblesPerSecond", 0.15));
    w.deviation = rule_real(section, "JumpjetDeviation",
                            rule_real("JumpjetControls", "WobbleDeviation", 40));
    w.none = yes(rule(section, "JumpjetNoWobbles"));
    it = m.emplace(section, w).first;
  }
  const Wobble& w = it->second;
  // Written as a negated comparison so that a NaN rate also stops here, and so that the division
  // below never sees zero.
  if (w.none || !(w.per_second > 0) || w.deviation == 0) return 0;
  // per_second full waves a second of the 15-tick clock; each unit's phase 37 ticks further on.
  const double ticks = static_cast<double>(index) * 37 + static_cast<double>(g_pres_tick);
  // At the default 0.15 waves a second one wave lasts 15 / 0.15 = 100 ticks, so neighbouring
  // indexes are 0.37 of a wave apart.
  const double wave = std::sin(ticks * 6.283185307179586 / (15.0 / w.per_second));
  return static_cast<int>(std::lround(wave * w.deviation / 256.0 * kAltitudePixelsPerCell));
}

int pres_turret_index(const Unit& u, const VehicleAssets& va) {
  return pres_turret_index(u, vehicle_marks(u), va);
}

int pres_turret_index(const Unit& u, const VehicleMarks& m, const VehicleAssets& va) {
  if (!va.src || va.src->extra_turrets.empty() || !g_walk_rules) return 0;
  const TurretRules& t = turret_rules_of(section_of(u));
  int k = 0;
  if (t.charge) {
    // Charge 5 of 10 with 4 turrets gives 5 * 4 / 10 = 2; full charge gives 4, which the next line
    // caps at 3. The product is 64-bit so that it cannot overflow, and a zero charge_max divides
    // by 1.
    const int64_t part = int64_t{std::max(0, m.charge)} * t.count / std::max(1, m.charge_max);
    k = static_cast<int>(std::min<int64_t>(t.count - 1, std::max<int64_t>(0, part)));
  } else if (m.weapon_switch) {
    auto it = t.by_weapon.find(m.weapon_index);
    if (it != t.by_weapon.end()) k = it->second;
  }
  // The upper bound is the size itself, not size - 1: with two extra turrets, 0, 1 and 2 are all
  // possible results.
  return std::clamp(k, 0, static_cast<int>(va.src->extra_turrets.size()));
}

bool barrel_before_turret(double turret_facing) {
  const int64_t f = om::ftol(turret_facing);
  // Takes the eighth of a 65536-step turn and rounds it to a quarter. Eighths 7 and 0 give 0, 1
  // and 2 give 1, 3 and 4 give 2, 5 and 6 give 3. The result is thus true from 40960 up through
  // the wrap to 8191.
  const int64_t q = ((((f >> 13) & 7) + 1) >> 1) & 3;
  return q == 0 || q == 3;
}

void reset_vehicle_rule_caches() {
  wobbles().clear();
  turret_rules().clear();
}

}  // namespace qv7engine
