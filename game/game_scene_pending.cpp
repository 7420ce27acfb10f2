// Least definitions of the scene's presentation, map dressing, campaign, real-play and roster
// steps, each replaced by its real body in its own file.
#include "game/game_scene.h"

namespace qv7engine {

// setup_campaign
void GameScene::setup_campaign(const SkirmishConfig&) {}

// camp_load_lists
void GameScene::camp_load_lists() {}

// campaign_audio_pump
void GameScene::campaign_audio_pump() {}

// campaign_visuals_pump
void GameScene::campaign_visuals_pump() {}

}  // namespace qv7engine
