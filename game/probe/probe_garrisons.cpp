// (being written)
#include "game/scene/game_scene.h"
#include "play/probe.h"

namespace qv7engine {

void GameScene::probe_garrisons(qv7play::Probe&) {}

void GameScene::probe_sel_near(qv7play::Probe&) const {}

}  // namespace qv7engine
