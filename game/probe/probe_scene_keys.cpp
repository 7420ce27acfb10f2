// (being written)
#include "game/scene/game_scene.h"
#include "play/probe.h"

namespace qv7engine {

void GameScene::probe_scene_keys(qv7play::Probe&) const {}

}  // namespace qv7engine
