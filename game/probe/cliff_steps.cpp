// (being written)
#include "game/scene/game_scene.h"
#include "play/probe.h"

namespace qv7engine {

void GameScene::r210_track_steps() {}

void GameScene::r210_play_probe(qv7play::Probe&) const {}

}  // namespace qv7engine
