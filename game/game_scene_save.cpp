// Saving a match, its state hash and the replay checkpoints.
#include "game/game_scene.h"

#include "engine/world/world_digest.h"

namespace qv7engine {

bool GameScene::save_game(const std::string&, const std::string&) const { return false; }

std::vector<std::uint8_t> GameScene::state_bytes() const { return {}; }

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> GameScene::sim_state_blobs() const { return {}; }

std::uint64_t GameScene::state_hash() const { return world_digest(world_); }

void GameScene::rec_checkpoint() {}

void GameScene::open_command_log() {}

void GameScene::finish_command_log() {}

}  // namespace qv7engine
