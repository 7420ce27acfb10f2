#pragma once
// The economy of a match on the game folder's rules, for the economy tests: the building tables
// the economy wiring hands the World, a house's production rules, and the free harvester a
// refinery brings when it opens. Header-only, like gorge_battle.h.
//
// The building tables here come from the rules' whole building list (the map structures
// included) without loading any art, so that the economy runs on every structure the maps
// place. A house's production rules are the scene's (make_player_econ_rules) on these tables;
// the free unit of a refinery still has its small stand-in here, reading its numbers with the
// Rules accessors under the keys the scene's step reads.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "assets/ini.h"
#include "assets/rules.h"
#include "engine/world/building.h"
#include "engine/world/harvest.h"
#include "engine/world/om.h"
#include "engine/world/ore_search.h"
#include "engine/world/production.h"
#include "engine/world/stolen_tech.h"
#include "engine/world/unit_type_def.h"
#include "engine/world/wall_layout.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "game/rules/econ_rules.h"
#include "game/rules/player_rules.h"
#include "tests/gamedata/gorge_battle.h"

namespace qv7gamedata {

// Seconds a newly placed structure builds up: the art's build-up time is read by the building
// art tables, which these tests do without.
inline constexpr double kEconBuildupSeconds = 2.0;

// Whether a comma list (an Owner value) names `item`.
inline bool econ_listed(std::string_view list, std::string_view item) {
  while (!list.empty()) {
    const size_t cut = list.find(',');
    std::string_view entry = list.substr(0, cut);
    while (!entry.empty() && entry.front() == ' ') entry.remove_prefix(1);
    while (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
    if (entry == item) return true;
    if (cut == std::string_view::npos) break;
    list.remove_prefix(cut + 1);
  }
  return false;
}

inline std::vector<std::string> econ_list_values(const qv7assets::Ini& ini, std::string_view section) {
  std::vector<std::string> out;
  for (const auto& entry : ini.section(section)) out.emplace_back(entry.second);
  return out;
}

// A building type as production, placement, power and harvesting read it.
inline qv7engine::BuildingTypeDef econ_building_type(const GorgeBattleRules& g, std::string_view type) {
  const qv7assets::Rules& r = g.rules;
  qv7engine::BuildingTypeDef t = battle_building_type(g, type);
  t.adjacent = r.adjacent(type);
  t.construction_yard = r.is_construction_yard(type);
  t.prerequisites = r.prerequisite(type);
  t.ore_purifier = r.section_flag(type, "OrePurifier", false);
  t.unit_repair = r.section_flag(type, "UnitRepair", false);
  t.capturable = r.section_flag(type, "Capturable", false);
  t.spyable = r.section_flag(type, "Spyable", false);
  t.produce_cash_startup = qv7engine::om::ftol32(r.section_double(type, "ProduceCashStartup", 0));
  const std::string powers = r.section_string(type, "PowersUnit", "");
  if (!powers.empty()) t.powers_unit_image = r.image(powers);
  t.unsellable = r.section_flag(type, "Unsellable", false);
  t.spy_sat = r.spy_sat(type);
  // A yard that names the vehicle it packs into may pack up when it is sold.
  t.undeploys = !r.section_string(type, "UndeploysInto", "").empty();
  t.deploy_facing = (static_cast<int>(r.section_double(type, "DeployFacing", 4)) << 5) & 0xFF;
  // The price is the cost less the free unit that comes with the structure.
  const std::string free_unit = r.free_unit(type);
  t.own_cost = free_unit.empty() ? t.cost : std::max(0, t.cost - r.cost(free_unit));
  const std::string factory = battle_upper(r.section_string(type, "Factory", ""));
  if (factory == "INFANTRYTYPE") t.factory_kind = 1;
  if (factory == "UNITTYPE") t.factory_kind = r.section_flag(type, "Naval", false) ? 3 : 2;
  if (factory == "AIRCRAFTTYPE") t.factory_kind = 4;
  return t;
}

// The building tables of a match: the rules' building list in its order, and the building-wide
// repair and sell values as the building asset loader reads them.
inline qv7engine::BuildingAssets econ_building_tables(const GorgeBattleRules& g) {
  qv7engine::BuildingAssets t;
  for (const std::string& name : econ_list_values(*g.rules_ini, "BuildingTypes")) {
    t.types.push_back(econ_building_type(g, name));
    qv7engine::append_building_side_tables(t, g.rules, g.art, name, g.rules.image(name));
  }
  qv7engine::read_prereq_groups(g.rules, t);
  // No sprites, but the economy's build-up time.
  qv7engine::BuildingArt art;
  art.buildup_seconds = kEconBuildupSeconds;
  t.art.assign(t.types.size(), art);
  qv7engine::read_building_repair_values(g.rules, t);
  return t;
}

// The same tables as a match launch takes them: every structure with its art loaded and the
// economy's build-up time.
inline qv7engine::BuildingAssets launch_building_assets(const GorgeBattleRules& g) {
  qv7engine::BuildingAssets b = econ_building_tables(g);
  for (qv7engine::BuildingArt& art : b.art) art.has_main = true;
  b.loaded = true;
  return b;
}

inline int econ_type_index(const qv7engine::BuildingAssets& e, std::string_view name) {
  for (size_t i = 0; i < e.types.size(); ++i)
    if (e.types[i].name == name) return int(i);
  return -1;
}

// A house's unit roster: every infantry, vehicle and aircraft type its country may own.
inline std::vector<qv7engine::UnitTypeDef> econ_unit_roster(const GorgeBattleRules& g,
                                                           std::string_view country) {
  const qv7assets::Rules& r = g.rules;
  std::vector<qv7engine::UnitTypeDef> out;
  for (const char* list : {"InfantryTypes", "VehicleTypes", "AircraftTypes"}) {
    for (const std::string& name : econ_list_values(*g.rules_ini, list)) {
      if (!econ_listed(r.section_string(name, "Owner", ""), country)) continue;
      qv7engine::UnitTypeDef u;
      u.name = name;
      u.cost = r.cost(name);
      u.tech_level = r.tech_level(name);
      u.kind = r.is_infantry(name) ? qv7engine::kUnitKindInfantry : qv7engine::kUnitKindVehicle;
      u.prerequisites = r.prerequisite(name);
      u.combat = battle_unit_combat(r, name);
      u.aircraft = std::string_view(list) == "AircraftTypes";
      u.naval = u.kind != qv7engine::kUnitKindInfantry && !u.aircraft && r.section_flag(name, "Naval", false);
      u.harvester = r.harvester(name);
      if (u.harvester) u.storage = r.storage(name);
      u.teleport_harvester = name == "CMIN";
      u.stolen_tech_bits = qv7engine::requires_stolen_bits(r, name);
      u.base_tech_level = u.tech_level;
      if (u.stolen_tech_bits != 0) u.tech_level = 0;
      out.push_back(std::move(u));
    }
  }
  return out;
}

inline int econ_unit_index(const qv7engine::PlayerEconRules& rules, std::string_view name) {
  for (size_t i = 0; i < rules.units.size(); ++i)
    if (rules.units[i].name == name) return int(i);
  return -1;
}

// The production rules of a house playing `country` at tech level `tech_level`, as the scene
// makes them from these tables in a skirmish: the factories by their Factory keys.
inline qv7engine::PlayerEconRules econ_player_rules(const GorgeBattleRules& g,
                                                    const qv7engine::BuildingAssets& e,
                                                    std::string_view country, int tech_level) {
  const qv7assets::Rules& r = g.rules;
  qv7engine::EconRulesSources s;
  s.rules = &r;
  s.buildings = &e;
  s.units = econ_unit_roster(g, country);
  s.factory_types[0] = qv7engine::rp_factory_types(e, r, "BuildingType", false);
  s.factory_types[1] = s.factory_types[0];
  s.factory_types[2] = qv7engine::rp_factory_types(e, r, "InfantryType", false);
  s.factory_types[3] = qv7engine::rp_factory_types(e, r, "UnitType", false);
  s.factory_types[4] = qv7engine::rp_factory_types(e, r, "UnitType", true);
  s.factory_types[5] = qv7engine::rp_factory_types(e, r, "AircraftType", false);
  s.real_play = true;
  s.build_speed = r.general_double("BuildSpeed", 0.7);
  s.low_power_mod = r.general_double("LowPowerPenaltyModifier", 1.0);
  s.multiple_factory = r.general_double("MultipleFactory", 0.8);
  s.own_allowed = true;
  s.country = std::string(country);
  s.tech_level = tech_level;
  return qv7engine::make_player_econ_rules(s);
}

// The free unit of every structure that opened since the last call: a harvester on the first
// free cell around the cell below the middle of its footprint. `served` is the caller's memory
// of each structure's state between calls.
inline std::vector<int> econ_spawn_free_units(qv7engine::World& w, const GorgeBattleRules& g,
                                              std::vector<std::int32_t>& served) {
  const qv7assets::Rules& r = g.rules;
  const auto& types = w.building_types();
  std::vector<bool> grants;
  for (const qv7engine::BuildingTypeDef& t : types) grants.push_back(!r.free_unit(t.name).empty());
  std::vector<int> spawned;
  for (const std::int64_t b : qv7engine::free_unit_grand_openings(w.buildings(), grants, served)) {
    const qv7engine::Building s = w.buildings()[size_t(b)];
    const std::string unit = r.free_unit(types[size_t(s.type)].name);
    if (!r.harvester(unit)) continue;
    const int cx = s.cell_x + s.width / 2, cy = s.cell_y + s.height;
    bool placed = false;
    for (int ring = 0; ring <= 8 && !placed; ++ring)
      for (int y = cy - ring; y <= cy + ring && !placed; ++y)
        for (int x = cx - ring; x <= cx + ring && !placed; ++x) {
          if (std::max(std::abs(x - cx), std::abs(y - cy)) != ring || !w.walkable(x, y)) continue;
          if (w.unit_at_cell(x, y) >= 0 || w.building_at_cell(x, y) >= 0) continue;
          w.add_harvester(x, y, s.house, battle_unit_combat(r, unit), unit == "CMIN",
                          r.storage(unit));
          spawned.push_back(int(w.units().size()) - 1);
          placed = true;
        }
  }
  served.resize(w.buildings().size(), -1);
  return spawned;
}

}  // namespace qv7gamedata
