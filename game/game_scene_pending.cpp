// Least definitions of the scene's presentation, map dressing, campaign, real-play and roster
// steps, each replaced by its real body in its own file.
#include "game/game_scene.h"

namespace qv7engine {

// campaign_audio_pump
void GameScene::campaign_audio_pump() {}

// campaign_visuals_pump
void GameScene::campaign_visuals_pump() {}

}  // namespace qv7engine
