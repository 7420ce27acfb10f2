// (being written)
#include "game/scene/game_scene.h"
#include "play/probe.h"

namespace qv7engine {

void GameScene::net_probe(qv7play::Probe&) const {}

}  // namespace qv7engine
