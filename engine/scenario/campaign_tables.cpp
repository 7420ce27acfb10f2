/*
 * Turns three ini documents into lookup tables and answers questions about them. parse() has to
 * run first: it fills the battle and stage lists and keeps copies of the mission and map selection
 * documents, which mission() and side_stages() read on each call. next_scenario() joins the two
 * halves of the map selection, going from a side's numbered list to the stages it names and on to
 * their followers.
 */
#include "engine/scenario/campaign_tables.h"

#include <algorithm>

#include "assets/ini_text.h"
#include "engine/scenario/campaign_text.h"

namespace qv7engine {

namespace {

bool campaign_tables_digit_key(std::string_view key) {
  return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string campaign_tables_text(const qv7assets::Ini& ini, std::string_view section, std::string_view key) {
  return campaign_text::strip(ini.find(section, key));
}

}  // namespace

void CampaignTables::parse(const qv7assets::Ini& battle_ini, const qv7assets::Ini& mission_ini,
                           const qv7assets::Ini& map_selection) {
  battles.clear();
  for (const auto& [key, value] : battle_ini.section("Battles")) {
    BattleEntry entry;
    entry.name = campaign_text::strip(value);
    // A listed battle without a section of its own is dropped, so battles can be shorter than the
    // list in the file.
    if (entry.name.empty() || !battle_ini.has(entry.name)) continue;
    entry.scenario = campaign_tables_text(battle_ini, entry.name, "Scenario");
    entry.description = campaign_tables_text(battle_ini, entry.name, "Description");
    entry.final_movie = campaign_tables_text(battle_ini, entry.name, "FinalMovie");
    entry.cd = battle_ini.get_int(entry.name, "CD", -1);
    entry.debug_only = campaign_text::yes(battle_ini.get(entry.name, "DebugOnly", "no"));
    battles.push_back(std::move(entry));
  }
  missions = mission_ini;
  mapsel = map_selection;
  stages.clear();
  for (const std::string& name : mapsel.section_names()) {
    MapSelStage stage;
    stage.name = name;
    bool is_stage = false;
    for (const auto& [key, value] : mapsel.section(name)) {
      // An exact comparison, which matches only a key stored in upper case. The key alone makes
      // the section a stage, even with an empty value; a side's section, with just numbered keys,
      // does not become one.
      if (key == "SCENARIO") {
        stage.scenario = campaign_text::strip(value);
        is_stage = true;
      } else if (campaign_tables_digit_key(key)) {
        std::string next = campaign_text::strip(value);
        if (!next.empty()) stage.next.push_back(std::move(next));
      }
    }
    if (is_stage) stages.push_back(std::move(stage));
  }
}

// The pointer goes into the battles vector, so it holds only until the next parse() or another
// change to that vector. The same goes for stage() and its vector.
const BattleEntry* CampaignTables::battle(std::string_view name) const {
  const auto it = std::find_if(battles.begin(), battles.end(),
                               [name](const BattleEntry& b) { return qv7assets::iequals(b.name, name); });
  return it == battles.end() ? nullptr : &*it;
}

const MapSelStage* CampaignTables::stage(std::string_view name) const {
  const auto it = std::find_if(stages.begin(), stages.end(),
                               [name](const MapSelStage& s) { return qv7assets::iequals(s.name, name); });
  return it == stages.end() ? nullptr : &*it;
}

MissionInfo CampaignTables::mission(std::string_view map) const {
  MissionInfo info;
  // The map name is put in upper case before the lookup and has to equal the section name in full,
  // including any extension.
  const std::string section = qv7assets::to_upper(map);
  if (!missions.has(section)) return info;
  info.found = true;
  info.briefing = campaign_tables_text(missions, section, "Briefing");
  info.ui_name = campaign_tables_text(missions, section, "UIName");
  info.load_message = campaign_tables_text(missions, section, "LSLoadMessage");
  info.load_briefing = campaign_tables_text(missions, section, "LSLoadBriefing");
  info.background_640 = campaign_tables_text(missions, section, "LS640BkgdName");
  info.background_800 = campaign_tables_text(missions, section, "LS800BkgdName");
  info.brief_x = missions.get_int(section, "LS800BriefLocX", 20);
  info.brief_y = missions.get_int(section, "LS800BriefLocY", 20);
  return info;
}

std::vector<std::string> CampaignTables::side_stages(std::string_view side) const {
  std::vector<std::string> out;
  for (const auto& [key, value] : mapsel.section(side)) {
    if (!campaign_tables_digit_key(key)) continue;
    std::string name = campaign_text::strip(value);
    if (!name.empty()) out.push_back(std::move(name));
  }
  return out;
}

// Take a side listing S1 and S2, where S1 has scenario A and followers S2, S3, and S2 has scenario
// B. Asked for A, the loop finds S1, then S2 as its first follower, and returns B. S3 would be
// used only if S2 were no stage or had an empty scenario.
std::string CampaignTables::next_scenario(std::string_view side, std::string_view scenario) const {
  for (const std::string& name : side_stages(side)) {
    const MapSelStage* holder = stage(name);
    if (holder == nullptr || !qv7assets::iequals(holder->scenario, scenario)) continue;
    for (const std::string& next : holder->next) {
      const MapSelStage* follow = stage(next);
      if (follow != nullptr && !follow->scenario.empty()) return follow->scenario;
    }
    // The first stage that holds the scenario decides; later stages with the same scenario are not
    // tried.
    return {};
  }
  return {};
}

}  // namespace qv7engine
