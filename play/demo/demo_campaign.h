#pragma once
// The campaign demo and the campaign survey: campaign missions played without a player through
// the campaign runtime a campaign match uses, and a scripted kill of a house's base that must
// bring the mission's win.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/demo_report.h"
#include "assets/art.h"
#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "game/assets/building_assets.h"
#include "game/assets/map_bundle.h"
#include "game/assets/unit_assets.h"
#include "play/demo/demo_harness.h"

namespace qv7engine {

class World;
class CampaignRuntime;

// The data a campaign mission loads, as a campaign match does: the map (looked up by its
// lower-case name in its campaign archive), the infantry, the language archive, the rules with
// the map's own rule sections laid over them, the art and the structures. Members are loaded in
// the order they are declared; the rules and art keep reading the INI documents they came from,
// so the record never moves. Loading errors are thrown.
struct CampaignMissionData {
  explicit CampaignMissionData(const std::string& map);
  CampaignMissionData(const CampaignMissionData&) = delete;
  CampaignMissionData& operator=(const CampaignMissionData&) = delete;

  std::string data_dir;
  qv7assets::MixFile main;
  Assets assets;
  UnitAssets units;
  qv7assets::MixFile language;
  qv7assets::Ini rules_ini;
  qv7assets::Rules rules;
  qv7assets::Ini art_ini;
  qv7assets::Art art;
  BuildingAssets buildings;
};

// One mission in play: its World and the runtime beside it. The runtime keeps pointers into the
// World and the data, so neither moves while it lives.
struct CampaignMission {
  std::unique_ptr<World> world;
  std::unique_ptr<CampaignRuntime> runtime;
  CampaignMission();
  CampaignMission(CampaignMission&&) noexcept;
  CampaignMission& operator=(CampaignMission&&) noexcept;
  ~CampaignMission();
};
// The World of the map without squads, its terrain depth, then the runtime of the launch
// (difficulty 1) with the infantry animations registered again.
CampaignMission start_campaign_mission(CampaignMissionData& data, const std::string& map, const std::string& side);

// The mission has an outcome and at least its borrowed frames have run since.
bool campaign_mission_finished(const CampaignRuntime& runtime);

// Strikes every standing building of `house` whose upper-case type name begins with `prefix`
// (every building for an empty prefix) with damage equal to its strength; the count struck.
// A house of -1 or outside the World strikes nothing.
int campaign_scripted_kill(World& world, int house, std::string_view prefix);

// QV7_CAMP_ONLY read with atoi (a non-number or an empty value reads 0); none when unset.
std::optional<int> campaign_only_choice();

// One row of the mission table.
struct CampaignDemoMission {
  std::string map;
  std::string side;
  std::string kill_house;   // empty: no scripted kill
  std::string kill_prefix;  // empty: every building of the kill house
};
const std::vector<CampaignDemoMission>& campaign_demo_missions();

// One mission run; it loads all its own data. `frame` carries the renderer and image paths of
// the drawn run; its camera is ignored (the run finds its own).
DemoRun simulate_campaign(const CampaignDemoMission& mission, const DemoFrame& frame);

// The in-memory save and load of a running mission; its lines. Clears `ok` when the loaded
// mission did not continue as the saved one.
std::vector<std::string> campaign_saveload_segment(bool& ok);

// "--demo-campaign": the missions chosen by QV7_CAMP_ONLY and the segment; the exit code.
int run_demo_campaign();

// "--campaign-survey": every campaign map of both sides run headless for a few hundred frames;
// 0 when every attempted map ran.
int run_campaign_survey();

}  // namespace qv7engine
