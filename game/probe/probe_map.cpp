// (being written)
#include "game/scene/game_scene.h"
#include "play/probe.h"

namespace qv7engine {

void GameScene::probe(std::map<std::string, std::int64_t>&) {}

}  // namespace qv7engine
