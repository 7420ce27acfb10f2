// (being written)
#include "game/scene/game_scene.h"
#include "play/probe.h"

namespace qv7engine {

void GameScene::probe_audio_counts(qv7play::Probe&) const {}

void GameScene::probe_effects(qv7play::Probe&) const {}

void GameScene::probe_voices(qv7play::Probe&) {}

void GameScene::probe_event_counts(qv7play::Probe&) const {}

void GameScene::probe_drawing_counts(qv7play::Probe&) const {}

}  // namespace qv7engine
