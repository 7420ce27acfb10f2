// The mission's computer houses start building when the map's triggers say so: a house whose
// trigger flags ask for production gets its country's buildings and the map's base nodes, one
// that asks for AI triggers gets the global AI data merged with the map's own, a roster cut to
// its side, and the map's team settings. What is armed stays armed for the mission.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <set>
#include <utility>

#include "assets/ini_text.h"
#include "assets/rules.h"
#include "engine/world/world.h"
#include "game/assets/building_roster.h"
#include "game/assets/game_data_access.h"
#include "game/campaign/camp_files.h"
#include "game/campaign/campaign_runtime.h"
#include "game/rules/skirmish_ai.h"

namespace qv7engine {

namespace {

constexpr std::uint8_t kProductionArmed = 1;
constexpr std::uint8_t kMapAiArmed = 2;
constexpr std::uint8_t kProductionTaken = 4;
// Frames between the team decisions of houses listed one after another.
constexpr double kProductionStaggerFrames = 175.0;

std::string production_building_id(const AiHouseConfig& config, std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= config.building_types.size()) return {};
  return config.building_types[static_cast<std::size_t>(index)].name;
}

std::uint8_t production_bits(bool production, bool map_ai) {
  return static_cast<std::uint8_t>((map_ai ? kMapAiArmed : 0) | (production ? kProductionArmed : 0) | kProductionTaken);
}

bool production_truth(const std::string& value) {
  return !value.empty() && (value[0] == '1' || value[0] == 'T' || value[0] == 'Y');
}

// The house's place in the map's [Houses] list; the list's length when it is not there.
int production_listed_position(const qv7assets::Ini& map, const std::string& house) {
  const std::string wanted = qv7assets::to_upper(house);
  int i = 0;
  for (const auto& entry : map.section("Houses")) {
    if (qv7assets::to_upper(camp::trim_comment(std::string(entry.second))) == wanted) return i;
    ++i;
  }
  return i;
}

void production_write_section(std::string& out, const qv7assets::Ini& doc, const std::string& name) {
  for (const auto& entry : doc.section(name)) {
    out.append(entry.first);
    out += '=';
    out.append(entry.second);
    out += '\n';
  }
}

// The team side of a house armed for the map's AI triggers: the global AI data merged with the
// map's, a roster cut to what the house's side and parent country may build, factories of the
// parent country, and the map's team settings.
AiTeamConfig production_map_ai_teams(const CampaignRuntime& r, const qv7assets::Rules& rules,
                                     const qv7assets::Ini& rules_ini, const BuildingAssets& buildings,
                                     const std::string& house, int side, const std::string& country,
                                     AiDifficulty difficulty) {
  const World& world = *r.world_;
  const qv7assets::Ini& map = r.map_ini_;
  std::string parent = camp::trim_comment(map.get(country, "ParentCountry", ""));
  if (parent.empty()) parent = country;
  UnitRoster roster;
  for (const UnitTypeDef& type : *r.scene_roster_)
    if (aiside::owned_by(rules, type.name, side, parent)) roster.types.push_back(type);

  // Around the player's first live unit, else the middle of the map.
  int ref_x = world.grid_w_ / 2;
  int ref_y = world.grid_h_ / 2;
  for (const Unit& u : world.units_) {
    if (!u.alive_not_dying() || u.house != 0) continue;
    ref_x = u.cell_x;
    ref_y = u.cell_y;
    break;
  }

  const std::string ignore = camp::trim_comment(map.get("Basic", "IgnoreGlobalAITriggers", "no"));
  qv7assets::Ini global;
  if (!production_truth(qv7assets::to_upper(ignore))) {
    try {
      global = load_ini_from_qv7md(r.data_dir_, "aimd.ini");
    } catch (const std::exception&) {
      global = qv7assets::Ini{};  // the map's own data alone
    }
  }
  const qv7assets::Ini merged = qv7assets::Ini::parse(CampaignRuntime::merged_ai_ini(global, map));
  AiTeamConfig teams =
      make_ai_team_config(buildings, roster, rules, merged, difficulty, ref_x, ref_y, true, world.map_);
  // The map's own triggers are meant for this house, whatever their allowed value says.
  for (AITriggerType& trigger : teams.aimd.ai_trigger_types) trigger.usable = true;
  const AiHouseConfig parent_config = make_ai_config(buildings, rules, difficulty, 0.0, side, parent);
  const std::vector<int> barracks =
      factory_types_for(buildings, production_building_id(parent_config, parent_config.catalog.barracks).c_str());
  const std::vector<int> factories =
      factory_types_for(buildings, production_building_id(parent_config, parent_config.catalog.war_factory).c_str());
  teams.infantry_factories.assign(barracks.begin(), barracks.end());
  teams.vehicle_factories.assign(factories.begin(), factories.end());
  teams.trigger_side = side == 1 ? 2 : 1;
  teams.house_level = map.get_int(house, "TechLevel", 10);
  teams.country = country;
  fill_ai_building_maps(teams, buildings, rules, rules_ini);
  return teams;
}

}  // namespace

std::string CampaignRuntime::merged_ai_ini(const qv7assets::Ini& global, const qv7assets::Ini& map) {
  std::string out;
  for (const char* list : {"TaskForces", "ScriptTypes", "TeamTypes"}) {
    out += '[';
    out += list;
    out += "]\n";
    std::vector<std::string> ids;
    std::set<std::string> taken;
    for (const qv7assets::Ini* doc : {&global, &map}) {
      for (const auto& entry : doc->section(list)) {
        std::string id = camp::trim_comment(std::string(entry.second));
        if (id.empty() || !taken.insert(qv7assets::to_upper(id)).second) continue;
        ids.push_back(std::move(id));
      }
    }
    for (std::size_t n = 0; n < ids.size(); ++n) out += std::to_string(n) + "=" + ids[n] + "\n";
    for (const std::string& id : ids) {
      out += "[" + id + "]\n";
      production_write_section(out, map.has(id) ? map : global, id);
    }
  }
  for (const char* list : {"AITriggerTypes", "AITriggerTypesEnable"}) {
    out += '[';
    out += list;
    out += "]\n";
    std::set<std::string> map_keys;
    for (const auto& entry : map.section(list)) map_keys.insert(qv7assets::to_upper(entry.first));
    for (const auto& entry : global.section(list)) {
      if (map_keys.count(qv7assets::to_upper(entry.first)) != 0) continue;
      out.append(entry.first);
      out += '=';
      out.append(entry.second);
      out += '\n';
    }
    production_write_section(out, map, list);
  }
  return out;
}

void CampaignRuntime::arm_production_houses() {
  if (house_names_.size() < 2 || world_ == nullptr || !triggers_) return;
  World& world = *world_;
  for (std::size_t idx = 1; idx < house_names_.size(); ++idx) {
    const int h = static_cast<int>(idx);
    const int side = world.house_side(h);
    if (!world.house_combatant(h) || world.human_commanded(h) || side == 3) continue;

    const int house_type = idx < house_type_of_.size() ? house_type_of_[idx] : -1;
    const std::uint32_t flags = triggers_->house_flags(house_type);
    const bool production = (flags & 1u) != 0 && idx < base_nodes_.size() && !base_nodes_[idx].empty();
    const bool ai_triggers = (flags & 4u) != 0 && scene_roster_ != nullptr && map_ini_.has("AITriggerTypes");

    if (production_state_.size() < house_names_.size()) production_state_.resize(house_names_.size(), 0);
    std::uint8_t state = production_state_[idx];
    if (state == 0 && world.ai_enabled(h)) {
      // A house that is a computer player already has what it wishes for now.
      state = production_bits(production, ai_triggers);
      production_state_[idx] = state;
    }
    if (!(production && (state & kProductionArmed) == 0) && !(ai_triggers && (state & kMapAiArmed) == 0)) continue;
    const bool arm_production = production || (state & kProductionArmed) != 0;
    const bool arm_ai = ai_triggers || (state & kMapAiArmed) != 0;

    static const qv7assets::Ini kNoRules;
    const qv7assets::Ini& rules_ini = rules_ini_ ? *rules_ini_ : kNoRules;
    static const BuildingAssets kNoBuildings;
    const BuildingAssets& buildings = building_assets_ ? *building_assets_ : kNoBuildings;
    const qv7assets::Rules rules = qv7assets::Rules::load(rules_ini);
    const std::string& name = house_names_[idx];
    const std::string country = camp::trim_comment(map_ini_.get(name, "Country", ""));
    AiHouseConfig config = make_ai_config(buildings, rules, launch_.difficulty, 0.0, side, country);
    if (!arm_production) config.catalog = AiCatalog{};

    if (arm_ai) {
      config.team =
          production_map_ai_teams(*this, rules, rules_ini, buildings, name, side, country, config.difficulty);
    }

    int iq = map_ini_.get_int(name, "IQ", 0);
    const int max_iq = std::atoi(camp::trim_comment(rules_ini.get("IQ", "MaxIQLevels", "5")).c_str());
    if (iq > max_iq) iq = 1;
    const int superweapons = std::atoi(camp::trim_comment(rules_ini.get("IQ", "SuperWeapons", "4")).c_str());
    config.fire_superweapons = superweapons <= iq;

    production_state_[idx] = production_bits(arm_production, arm_ai);
    world.enable_ai_house(h, std::move(config));
    if (arm_production && idx < base_nodes_.size()) world.set_ai_base_nodes(h, base_nodes_[idx]);

    const int position = production_listed_position(map_ini_, name);
    if (world.ai_enabled(h) && idx < world.ai_houses_.size())
      world.ai_houses_[idx].team_timer = static_cast<double>(frame_) - kProductionStaggerFrames * position;

    char line[200];
    std::snprintf(line, sizeof line, "[camp] f%ld %s%s: %s nodes=%d", static_cast<long>(frame_),
                  arm_production ? "production begins" : "", arm_ai ? " +map AI triggers" : "", name.c_str(),
                  idx < base_nodes_.size() ? static_cast<int>(base_nodes_[idx].size()) : 0);
    log_.emplace_back(line);
  }
}

}  // namespace qv7engine
