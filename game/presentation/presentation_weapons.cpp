// The weapon a unit fires now and its fire coordinate, each resolved once per key, and the
// warhead animations and splashes where a shot or a death weapon goes off.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "assets/ini_number.h"
#include "assets/ini_text.h"
#include "game/presentation/presentation.h"
#include "render/pres_log.h"

namespace qv7engine {

namespace {

// Each entry of the splash list covers this much damage: 0 to 34 picks the first entry, 35 to 69
// the second.
constexpr int kSplashDamageStep = 35;
constexpr int kImpactDamageStep = 25;
// A hit at this lift or higher gets the ordinary warhead animation, even above water.
constexpr double kSplashMaxLift = 30;

// Rounds the position to the nearest cell, so 4.6 tests cell 5. A missing world, a cell off the
// map or an empty water grid all count as dry land.
bool weapons_water(const World* world, double x, double y) {
  if (!world) return false;
  const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
  if (!world->on_map(cx, cy) || world->water_passable_.empty()) return false;
  const std::size_t i = std::size_t(cy) * std::size_t(world->grid_w_) + std::size_t(cx);
  return i < world->water_passable_.size() && world->water_passable_[i] != 0;
}

}  // namespace

std::string Presentation::rules_value(std::string_view section, std::string_view key) const {
  return rules_ini_ ? pres_clean(rules_ini_->get(section, key)) : std::string();
}

std::string Presentation::art_value(std::string_view section, std::string_view key) const {
  return art_ini_ ? pres_clean(art_ini_->get(section, key)) : std::string();
}

// Chooses which keys both lookups below read. A WeaponCount of at least 1 selects the numbered
// weapons through ifv_weapon; otherwise weapon_slot selects primary or secondary. The index is
// zero-based in both cases.
Presentation::WeaponPick Presentation::weapon_pick(const World& world, const Unit& u) const {
  WeaponPick p;
  p.name = u.type_name;
  p.elite = world.vet_any_ && u.rank > 1;
  const int count = qv7assets::leading_int(rules_value(p.name, "WeaponCount")).value_or(0);
  if (count >= 1) {
    p.multi = 1;
    // A negative ifv_weapon falls back to the first numbered weapon.
    p.index = std::max(u.ifv_weapon, 0);
  } else {
    p.index = u.weapon_slot == 1 ? 1 : 0;
  }
  return p;
}

// Looks the weapon up in the rules once for each combination of type, index, elite state and key
// style. An empty result is cached too, so a type without a weapon is not searched again.
std::string Presentation::fired_weapon(const World& world, const Unit& u) {
  const WeaponPick p = weapon_pick(world, u);
  char key[64];
  std::snprintf(key, sizeof key, "%s|%d|%d|%d", p.name.c_str(), p.index, p.elite ? 1 : 0, p.multi);
  if (auto it = weapon_cache_.find(key); it != weapon_cache_.end()) return it->second;
  std::string weapon;
  if (p.multi) {
    // The keys count from one, so index 0 reads Weapon1 and, for an elite unit, tries EliteWeapon1
    // first.
    const std::string k = std::to_string(p.index + 1);
    if (p.elite) weapon = rules_value(p.name, "EliteWeapon" + k);
    if (weapon.empty()) weapon = rules_value(p.name, "Weapon" + k);
  } else {
    const std::string b = p.index == 1 ? "Secondary" : "Primary";
    if (p.elite) weapon = rules_value(p.name, "Elite" + b);
    if (weapon.empty()) weapon = rules_value(p.name, b);
    // A type without Primary or Secondary may still name its weapons by number, even when its
    // WeaponCount is absent or zero.
    if (weapon.empty()) weapon = rules_value(p.name, p.index == 1 ? "Weapon2" : "Weapon1");
  }
  return weapon_cache_.emplace(key, weapon).first->second;
}

// Follows the same choice as fired_weapon but reads the art data, so weapon and coordinate stay
// paired. Missing values become zeros, and the result is cached.
std::array<double, 3> Presentation::fire_flh(const World& world, const Unit& u) {
  const WeaponPick p = weapon_pick(world, u);
  char key[80];
  std::snprintf(key, sizeof key, "%s|%d|%d|%d", u.type_name.c_str(), p.index, p.elite ? 1 : 0, p.multi);
  if (auto it = flh_cache_.find(key); it != flh_cache_.end()) return it->second;
  std::string value;
  if (p.multi) {
    const std::string k = std::to_string(p.index + 1);
    if (p.elite) value = art_value(u.type_name, "EliteWeapon" + k + "FLH");
    if (value.empty()) value = art_value(u.type_name, "Weapon" + k + "FLH");
  } else {
    const std::string k = p.index == 1 ? "SecondaryFireFLH" : "PrimaryFireFLH";
    if (p.elite) value = art_value(u.type_name, "Elite" + k);
    if (value.empty()) value = art_value(u.type_name, k);
  }
  std::array<double, 3> flh{};
  std::size_t at = 0;
  // Splits at commas. For "100,50" the second pass ends at the string's end and sets the start to
  // 7, past the size of 6, so the loop stops before substr could throw and the third number stays
  // 0.
  for (std::size_t i = 0; i < 3 && at <= value.size() && !value.empty(); ++i) {
    const std::size_t comma = std::min(value.find(',', at), value.size());
    flh[i] = qv7assets::leading_double(pres_clean(std::string_view(value).substr(at, comma - at))).value_or(0);
    at = comma + 1;
  }
  return flh_cache_.emplace(key, flh).first->second;
}

// With a world, the weapon follows the unit's current slot and rank; without one, it comes from
// the type name alone.
void Presentation::impact(const Unit& u, int damage, double x, double y, int level, double lift) {
  const FxWeapon* w = world_ ? &fx_.weapon_def(fired_weapon(*world_, u)) : fx_.unit_weapon(u.type_name);
  if (!w || w->warhead_anims.empty()) return;
  const std::vector<std::string>& anims = w->warhead_anims;
  const bool water = weapons_water(world_, x, y);
  const int d = std::max(damage, 0);
  if (w->conventional && !effects_.splash_list_.empty() && water && lift < kSplashMaxLift) {
    const int n = static_cast<int>(effects_.splash_list_.size());
    // Clamping before the division keeps the index in the list: with three entries, damage 40
    // gives 1, and damage 200 becomes 104 and gives 2.
    const std::string& splash = effects_.splash_list_[std::size_t(std::min(d, kSplashDamageStep * n - 1) / kSplashDamageStep)];
    // If the splash cannot be spawned, control falls through to the ordinary warhead animation.
    if (const FxAnimType* t = fx_.spawn(splash, x, y, level, 0, -1)) {
      ++effects_.splashes_started_;
      if (!impact_water_sound_.empty()) audio_.play_at(impact_water_sound_, x, y, "impact water");
      else audio_.play_at(t->start_sound, x, y, "splash");
      pres_log(frame_, "fx splash " + splash);
      return;
    }
  }
  // Damage 60 divides to 2, which a list of two entries limits to index 1.
  const std::string& anim = anims[std::size_t(std::min(d / kImpactDamageStep, static_cast<int>(anims.size()) - 1))];
  const FxAnimType* t = fx_.spawn(anim, x, y, level, lift, -1);
  // The water sound replaces the animation's own sound and plays even if nothing was spawned.
  if (water && !impact_water_sound_.empty()) audio_.play_at(impact_water_sound_, x, y, "impact water");
  else if (t) audio_.play_at(t->start_sound, x, y, "impact");
  pres_log(frame_, "fx impact " + anim);
}

// Starts from a weapon name instead of a unit and returns true only when an animation was actually
// spawned.
bool Presentation::death_weapon_fx(const std::string& weapon, int damage, double x, double y, int level) {
  const std::string warhead = rules_value(weapon, "Warhead");
  if (warhead.empty()) return false;
  const std::vector<std::string> list = w5_split(rules_value(warhead, "AnimList"));
  const std::string conventional = qv7assets::to_lower(rules_value(warhead, "Conventional"));
  // Only the first letter counts, in either case, so "Yes" and "true" both enable it while "1"
  // does not.
  const bool conv = !conventional.empty() && (conventional[0] == 'y' || conventional[0] == 't');
  const int d = std::max(damage, 0);
  std::string anim;
  const bool splash = conv && !effects_.splash_list_.empty() && weapons_water(world_, x, y);
  // The choice of splash is final here: unlike in impact, a splash that fails to spawn ends the
  // call without trying the warhead's list.
  if (splash) {
    const int n = static_cast<int>(effects_.splash_list_.size());
    anim = effects_.splash_list_[std::size_t(std::min(d, kSplashDamageStep * n - 1) / kSplashDamageStep)];
  } else if (!list.empty()) {
    const int n = static_cast<int>(list.size());
    anim = list[std::size_t(std::min(d, kImpactDamageStep * n - 1) / kImpactDamageStep)];
  }
  if (anim.empty()) {
    pres_log(frame_, "fx death weapon " + weapon + " (no anim)");
    return false;
  }
  const FxAnimType* t = fx_.spawn(anim, x, y, level, 0, -1);
  if (!t) {
    pres_log(frame_, "fx death weapon " + weapon + " " + anim + " (no art)");
    return false;
  }
  if (splash) ++effects_.splashes_started_;
  audio_.play_at(t->start_sound, x, y, "death weapon");
  ++event_counts_["death weapon"];
  pres_log(frame_, "fx death weapon " + weapon + " " + anim);
  return true;
}

}  // namespace qv7engine
