// (being written)
#include "game/scene/game_scene.h"
#include "play/probe.h"

namespace qv7engine {

void GameScene::probe_timer_lines(qv7play::Probe&) {}

void GameScene::probe_view(qv7play::Probe&) const {}

void GameScene::probe_interface(qv7play::Probe&) const {}

void GameScene::probe_outcome(qv7play::Probe&) const {}

void GameScene::probe_banner_map(qv7play::Probe&) const {}

}  // namespace qv7engine
