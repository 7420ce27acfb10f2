// (being written)
#include "game/scene/game_scene.h"
#include "play/probe.h"

namespace qv7engine {

void GameScene::probe_power(qv7play::Probe&) const {}

void GameScene::probe_sidebar(qv7play::Probe&) {}

void GameScene::probe_cameos(qv7play::Probe&) const {}

void GameScene::probe_queues(qv7play::Probe&) const {}

void GameScene::probe_base_mode(qv7play::Probe&) const {}

}  // namespace qv7engine
