// The campaign's own tables: the battles a player can start ("battle.ini"), the stages that chain
// each side's missions ("mapsel.ini") and each map's briefing and loading-screen data
// ("mission.ini"). Built for a lookup and thrown away; nothing changes after construction.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "assets/ini.h"

namespace qv7engine {

struct BattleEntry {
  std::string name;
  std::string scenario;
  std::string description;
  std::string final_movie;  // as written: "<none>" stays
  int cd = -1;
  bool debug_only = false;
};

struct MapSelStage {
  std::string name;  // upper-case, as the document stores it
  std::string scenario;
  std::vector<std::string> next;  // the stages that may follow
};

struct MissionInfo {
  bool found = false;
  std::string briefing;
  std::string ui_name;
  std::string load_message;
  std::string load_briefing;
  std::string background_640;
  std::string background_800;
  int brief_x = 20;
  int brief_y = 20;
};

struct CampaignTables {
  std::vector<BattleEntry> battles;
  qv7assets::Ini missions;
  qv7assets::Ini mapsel;
  std::vector<MapSelStage> stages;

  void parse(const qv7assets::Ini& battle, const qv7assets::Ini& mission, const qv7assets::Ini& map_selection);

  // The first entry of that name without regard to ASCII case; null when none.
  const BattleEntry* battle(std::string_view name) const;
  const MapSelStage* stage(std::string_view name) const;
  // The map's section of the mission file; `found` false and the defaults when it has none.
  MissionInfo mission(std::string_view map) const;
  // The stage names a side section lists under its numbered keys, in file order.
  std::vector<std::string> side_stages(std::string_view side) const;
  // The map after `scenario` on the side's chain; empty at the end of the chain or off it.
  std::string next_scenario(std::string_view side, std::string_view scenario) const;
};

}  // namespace qv7engine
