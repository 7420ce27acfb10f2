#pragma once
// A battle on the gorge map for the combat tests: the combat profiles of a fixed list of the
// game folder's types, read from its rules, and two armies of opposing houses on the west
// upland, the Concord's (house 0) clearly the stronger: three Lynx tanks and four Pikemen
// before a base of two Dynamos, three Prism Spires and a Pillbox, against a Bison tank, two
// Flak Walkers and two Slingers of the Pact (house 1). Header-only, like gorge_world.h.
//
// The rules resolution the match set-up will use is not built yet. Until it is, the few
// functions here stand in for it on the test side: small and plain, they read each value
// with the Rules accessors as that resolution reads it (weapon, warhead and projectile
// sections, the type's weapon keys, the art's delayed fire), and fill only what a fight
// between these types uses.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/art.h"
#include "assets/ini.h"
#include "assets/rules.h"
#include "engine/world/armor.h"
#include "engine/world/building.h"
#include "engine/world/projectile.h"
#include "engine/world/unit_combat.h"
#include "engine/world/weapon.h"
#include "engine/world/weapon_resolve.h"
#include "engine/world/world.h"
#include "tests/gamedata/ini_files.h"

namespace qv7gamedata {

// The folder's rules and art, parsed, with the rules view on them.
struct GorgeBattleRules {
  std::unique_ptr<qv7assets::Ini> rules_ini;
  std::unique_ptr<qv7assets::Ini> art_ini;
  qv7assets::Rules rules;
  qv7assets::Art art;
};

inline GorgeBattleRules load_gorge_battle_rules() {
  GorgeBattleRules r;
  r.rules_ini = std::make_unique<qv7assets::Ini>(qv7assets::Ini::parse(rules_ini()));
  r.art_ini = std::make_unique<qv7assets::Ini>(qv7assets::Ini::parse(art_ini()));
  r.rules = qv7assets::Rules::load(*r.rules_ini);
  r.art = qv7assets::Art::load(*r.art_ini);
  return r;
}

inline std::int32_t battle_trunc(double v) { return static_cast<std::int32_t>(v); }

inline std::string battle_upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The number block of a primary weapon.
inline qv7engine::WeaponStats battle_weapon_stats(const qv7engine::WeaponSlot& s) {
  qv7engine::WeaponStats w;
  w.damage = s.damage;
  w.rof = s.rof;
  w.range = s.range;
  w.verses = s.verses;
  w.cell_spread = s.cell_spread;
  w.percent_at_max = s.percent_at_max;
  w.affects_allies = s.affects_allies;
  w.inf_death = s.inf_death;
  w.prone_damage = s.prone_damage;
  w.burst = s.burst;
  w.omni_fire = s.omni_fire;
  w.sonic = s.sonic;
  w.wall_flags = s.wall_flags;
  w.shrapnel_count = s.shrapnel_count;
  w.shrapnel_damage = s.shrapnel_damage;
  w.shrapnel_range = s.shrapnel_range;
  w.shrapnel_verses = s.shrapnel_verses;
  return w;
}

inline std::int32_t battle_speed_type(const qv7assets::Rules& r, std::string_view type) {
  std::string v = r.section_string(type, "SpeedType", "");
  for (char& c : v) c = char(std::tolower(static_cast<unsigned char>(c)));
  v = v.substr(0, v.find_first_of(" ;\t"));
  constexpr const char* kNames[] = {"foot",   "track", "wheel",      "hover",
                                    "winged", "float", "amphibious", "floatbeach"};
  for (int i = 0; i < 8; ++i)
    if (v == kNames[i]) return i;
  return qv7engine::kSpeedOther;
}

inline std::int32_t battle_loco_kind(std::string_view clsid, bool infantry) {
  if (clsid.empty()) return infantry ? 1 : 0;
  const std::string head = battle_upper(clsid.substr(0, 9));
  constexpr std::pair<const char*, int> kKinds[] = {{"{4A582741", 0}, {"{4A582742", 2}, {"{4A582744", 1},
                                                    {"{4A582746", 6}, {"{4A582747", 4}, {"{2BEA74E1", 3},
                                                    {"{92612C46", 5}};
  for (const auto& [prefix, kind] : kKinds)
    if (head == prefix) return kind;
  return 7;
}

// The combat profile of a ground unit type: body, movement, and every weapon slot.
inline qv7engine::UnitCombat battle_unit_combat(const qv7assets::Rules& r, std::string_view type) {
  qv7engine::UnitCombat p;
  p.image = r.image(type);
  p.strength = r.strength(type);
  p.sight = std::min(r.sight(type), 10);
  p.armor = r.armor(type);
  if (p.armor.empty()) p.armor = "none";
  p.cost = r.cost(type);
  const int v = r.speed(type);
  p.rules_speed = v;
  p.speed = v <= 0 ? 0.0 : v > 99 ? 255.0 * 15 / 256 : battle_trunc(v * 256.0 / 100.0) * 15.0 / 256.0;
  p.speed_type = battle_speed_type(r, type);
  p.infantry = r.is_infantry(type);
  p.vehicle = !p.infantry;
  p.rot = r.rot(type);
  p.w7.turret = r.has_turret(type);
  p.crusher = r.section_flag(type, "Crusher", false);
  p.crushable = r.section_flag(type, "Crushable", p.infantry);
  p.occupier = r.section_flag(type, "Occupier", false);
  const std::string loco = r.locomotor(type);
  p.loco.kind = battle_loco_kind(loco, p.infantry);
  p.terrain_speed = loco.empty() || battle_upper(loco).rfind("{4A582741", 0) == 0 ||
                   battle_upper(loco).rfind("{2BEA74E1", 0) == 0;
  p.loco.accelerates = r.section_flag(type, "Accelerates", true);
  p.targeting.name = battle_upper(type);
  p.targeting.cost = p.cost;
  p.an_type.organic = p.infantry;

  const qv7engine::WeaponSlot primary =
      qv7engine::resolve_weapon_slot(r, r.section_string(type, "Primary", ""));
  qv7engine::set_primary_stats(p, battle_weapon_stats(primary));
  p.primary_projectile = primary.projectile;
  p.primary_aa = primary.anti_air;
  p.primary_ag = primary.anti_ground;
  p.primary_bridges = primary.wall;
  p.an_type.minimum_range = primary.minimum_range;

  const qv7engine::WeaponSlot elite =
      qv7engine::resolve_weapon_slot(r, r.section_string(type, "ElitePrimary", ""));
  if (elite.present) {
    p.has_elite_stats = true;
    p.elite_stats = battle_weapon_stats(elite);
    p.elite_projectile = elite.projectile;
  }
  p.secondary = qv7engine::resolve_weapon_slot(r, r.section_string(type, "Secondary", ""));
  p.elite_secondary = qv7engine::resolve_weapon_slot(r, r.section_string(type, "EliteSecondary", ""));
  // Inside a garrison a type without its own occupy weapons fires its primary.
  p.occupy_weapon = qv7engine::resolve_weapon_slot(r, r.section_string(type, "OccupyWeapon", ""));
  if (!p.occupy_weapon.present) p.occupy_weapon = primary;
  p.elite_occupy_weapon = qv7engine::resolve_weapon_slot(r, r.section_string(type, "EliteOccupyWeapon", ""));
  if (!p.elite_occupy_weapon.present) p.elite_occupy_weapon = p.occupy_weapon;
  return p;
}

// A structure type with its weapons and defence settings.
inline qv7engine::BuildingTypeDef battle_building_type(const GorgeBattleRules& g, std::string_view type) {
  const qv7assets::Rules& r = g.rules;
  qv7engine::BuildingTypeDef t;
  t.name = std::string(type);
  t.image = r.image(type);
  g.art.foundation(t.image, t.foundation_w, t.foundation_h);
  t.strength = r.strength(type);
  t.sight = r.sight(type);
  t.armor = qv7engine::armor_index(r.armor(type));
  t.cost = r.cost(type);
  t.power = r.power(type);
  t.tech_level = r.tech_level(type);
  qv7engine::fill_building_weapons(r, type, t);
  t.wall = r.section_flag(type, "Wall", false);
  t.insignificant = r.section_flag(type, "Insignificant", false);
  t.prism_type = battle_upper(type) == battle_upper(r.general_string("PrismType", ""));
  const std::string delayed = g.art_ini->get(t.image, "IsAnimDelayedFire");
  if (!delayed.empty() && std::string_view("1TtYy").find(delayed[0]) != std::string_view::npos)
    t.delayed_fire_delay = std::max(0, g.art_ini->get_int(t.image, "DelayedFireDelay", 0));
  return t;
}

struct GorgeBattle {
  static constexpr int kStrongHouse = 0;
  static constexpr int kWeakHouse = 1;
  std::vector<int> strong_units;  // unit indices, in the order placed
  std::vector<int> weak_units;
  std::vector<int> buildings;     // building indices, all the strong house's
};

struct GorgeBattlePlace {
  const char* type;
  int x, y;
};

// Everything stands on the west upland, level ground, the two lines six cells apart.
inline constexpr GorgeBattlePlace kGorgeStrongArmy[] = {
    {"MTNK", 24, 47}, {"MTNK", 24, 50}, {"MTNK", 24, 53},
    {"E1", 25, 48},   {"E1", 25, 49},   {"E1", 25, 51},   {"E1", 25, 52},
};
inline constexpr GorgeBattlePlace kGorgeWeakArmy[] = {
    {"HTNK", 31, 50}, {"FLAKT", 30, 48}, {"FLAKT", 30, 52}, {"E2", 29, 49}, {"E2", 29, 51},
};
// The two Dynamos power the three spires (100 each against a drain of 50 each).
inline constexpr GorgeBattlePlace kGorgeStrongBase[] = {
    {"GAPOWR", 18, 46}, {"GAPOWR", 18, 49}, {"ATESLA", 21, 46},
    {"ATESLA", 21, 50}, {"ATESLA", 21, 54}, {"GAPILL", 23, 56},
};

// Places both armies and the base in a World set up by set_up_gorge_world. The battle's
// structure types become the World's building types; infantry take sub-cell spots, as in a
// match.
inline GorgeBattle set_up_gorge_battle(qv7engine::World& w, const GorgeBattleRules& g) {
  GorgeBattle out;
  w.enable_subcells();
  std::vector<qv7engine::BuildingTypeDef> types;
  std::vector<int> type_of;
  for (const GorgeBattlePlace& b : kGorgeStrongBase) {
    int k = 0;
    while (k < int(types.size()) && types[size_t(k)].name != b.type) ++k;
    if (k == int(types.size())) types.push_back(battle_building_type(g, b.type));
    type_of.push_back(k);
  }
  w.refresh_building_types(types);
  for (size_t i = 0; i < std::size(kGorgeStrongBase); ++i) {
    const GorgeBattlePlace& b = kGorgeStrongBase[i];
    const qv7engine::BuildingTypeDef& t = types[size_t(type_of[i])];
    out.buildings.push_back(w.add_building(type_of[i], b.x, b.y, t.foundation_w, t.foundation_h,
                                           GorgeBattle::kStrongHouse, t.strength, t.armor, 0.0, true, t.sight,
                                           false));
  }
  auto place = [&](const GorgeBattlePlace& u, int house, std::vector<int>& into) {
    w.add_combat_unit(u.x, u.y, house, battle_unit_combat(g.rules, u.type));
    into.push_back(int(w.units_.size()) - 1);
  };
  for (const GorgeBattlePlace& u : kGorgeStrongArmy) place(u, GorgeBattle::kStrongHouse, out.strong_units);
  for (const GorgeBattlePlace& u : kGorgeWeakArmy) place(u, GorgeBattle::kWeakHouse, out.weak_units);
  return out;
}

}  // namespace qv7gamedata
