#pragma once
// The tables a match on the synthetic game folder takes, loaded as the game scene loads them:
// the building tables, a house's unit roster and its production rules, and the free harvester
// a refinery brings when it opens. Header-only, like gorge_battle.h.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/paths.h"
#include "assets/art.h"
#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "engine/world/production.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "game/assets/building_roster.h"
#include "game/assets/player_roster.h"
#include "game/assets/unit_roster.h"
#include "game/assets/vehicle_assets.h"
#include "game/rules/econ_rules.h"
#include "game/rules/player_rules.h"
#include "game/skirmish/start_base.h"
#include "tests/gamedata/unit_art.h"

namespace qv7gamedata {

// The folder's building tables. The folder becomes the game folder of the process first: the
// loader searches its archives for the art.
inline qv7engine::BuildingAssets folder_building_assets(const std::string& folder, const qv7assets::Rules& rules,
                                                        const qv7assets::Art& art) {
  qv7engine::set_install_dir(folder);
  const qv7assets::MixFile main = qv7assets::MixFile::open_path(folder + qv7engine::kBaseMainArchive);
  const qv7assets::MixFile language = qv7assets::MixFile::open_path(folder + "language.mix");
  return qv7engine::load_building_assets(main, language, rules, art);
}

// The unit roster of a house playing `country` at `tech_level`, as a skirmish player's.
inline qv7engine::UnitRoster folder_unit_roster(const std::string& folder, const qv7assets::Rules& rules,
                                                const qv7assets::Ini& rules_ini, const qv7assets::Art& art,
                                                const std::string& country, int tech_level) {
  const qv7assets::MixFile main = qv7assets::MixFile::open_path(folder + qv7engine::kBaseMainArchive);
  const qv7engine::UnitAssets units = folder_unit_assets(folder, main);
  return qv7engine::load_player_unit_roster(folder, main, units, rules, art, rules_ini, country, tech_level,
                                            nullptr);
}

// The production rules of a house playing `country` at `tech_level` with the roster `units`, as
// the scene makes them in real play: the factories by their Factory keys.
inline qv7engine::PlayerEconRules folder_player_rules(const qv7assets::Rules& rules,
                                                      const qv7engine::BuildingAssets& buildings,
                                                      std::vector<qv7engine::UnitTypeDef> units,
                                                      std::string_view country, int tech_level) {
  qv7engine::EconRulesSources s;
  s.rules = &rules;
  s.buildings = &buildings;
  s.units = std::move(units);
  s.factory_types[0] = qv7engine::rp_factory_types(buildings, rules, "BuildingType", false);
  s.factory_types[1] = s.factory_types[0];
  s.factory_types[2] = qv7engine::rp_factory_types(buildings, rules, "InfantryType", false);
  s.factory_types[3] = qv7engine::rp_factory_types(buildings, rules, "UnitType", false);
  s.factory_types[4] = qv7engine::rp_factory_types(buildings, rules, "UnitType", true);
  s.factory_types[5] = qv7engine::rp_factory_types(buildings, rules, "AircraftType", false);
  s.real_play = true;
  s.build_speed = rules.general_double("BuildSpeed", 0.7);
  s.low_power_mod = rules.general_double("LowPowerPenaltyModifier", 1.0);
  s.multiple_factory = rules.general_double("MultipleFactory", 0.8);
  s.own_allowed = true;
  s.country = std::string(country);
  s.tech_level = tech_level;
  return qv7engine::make_player_econ_rules(s);
}

inline int econ_unit_index(const qv7engine::PlayerEconRules& rules, std::string_view name) {
  for (size_t i = 0; i < rules.units.size(); ++i)
    if (rules.units[i].name == name) return int(i);
  return -1;
}

// The free harvesters of a match's refineries, served as the scene's frame serves them.
struct FolderFreeUnits {
  qv7engine::MinerAssets miners;
  std::vector<std::int32_t> served;  // each structure's state between calls

  FolderFreeUnits(const std::string& folder, const qv7assets::Rules& rules) {
    const qv7assets::MixFile main = qv7assets::MixFile::open_path(folder + qv7engine::kBaseMainArchive);
    const qv7engine::UnitAssets units = folder_unit_assets(folder, main);
    miners = qv7engine::load_miner_assets(folder, main, units.pal, rules);
  }

  // The units that came with the structures opened since the last call.
  std::vector<int> spawn(qv7engine::World& w, const qv7engine::BuildingAssets& buildings,
                         const qv7assets::Rules& rules) {
    const int before = int(w.units().size());
    qv7engine::spawn_free_units_on_open(w, buildings, rules, miners, served);
    std::vector<int> out;
    for (int u = before; u < int(w.units().size()); ++u) out.push_back(u);
    return out;
  }
};

}  // namespace qv7gamedata
