// The end of a match: outcome, score statistics and the successor scene.
#include "game/game_scene.h"

namespace qv7engine {

void GameScene::gf_update(int) {}

GfSkirmishStats GameScene::gf_stats() const { return {}; }

void GameScene::gf_abort_answer(int answer) { abort_answer_ = answer; }

void GameScene::gf_eva(const std::string&) {}

}  // namespace qv7engine
