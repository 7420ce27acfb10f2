// Least definitions of the scene's presentation, map dressing, campaign, real-play and roster
// steps, each replaced by its real body in its own file.
#include "game/game_scene.h"

namespace qv7engine {

// init_presentation
void GameScene::init_presentation() {}

// init_map_dressing
void GameScene::init_map_dressing() {}

// start_vxl_prewarm
void GameScene::start_vxl_prewarm() {}

// setup_campaign
void GameScene::setup_campaign(const SkirmishConfig&) {}

// camp_load_lists
void GameScene::camp_load_lists() {}

// campaign_audio_pump
void GameScene::campaign_audio_pump() {}

// campaign_visuals_pump
void GameScene::campaign_visuals_pump() {}

// rp_setup
void GameScene::rp_setup() {}

// rp_after_world_step
void GameScene::rp_after_world_step() {}

// gf_load_assets
void GameScene::gf_load_assets(const std::vector<std::string>&) {}

// load_unloading_classes
void GameScene::load_unloading_classes() {}

// load_extra_roster
UnitRoster& GameScene::load_extra_roster(int slot) {
  for (auto& e : extra_rosters_)
    if (e.first == slot) return e.second;
  extra_rosters_.emplace_back(slot, UnitRoster{});
  return extra_rosters_.back().second;
}

// make_econ_rules
PlayerEconRules GameScene::make_econ_rules(int) const { return PlayerEconRules{}; }

// install_econ_rules
int GameScene::install_econ_rules() { return 0; }

}  // namespace qv7engine
