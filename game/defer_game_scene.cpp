/*
 * Postpones building the GameScene behind a "LOADING" scene; the closure owns the configuration
 * and sets the logical size before constructing the scene.
 */
#include "game/defer_game_scene.h"

#include <utility>

#include "app/platform.h"
#include "game/game_scene.h"

namespace qv7engine {

std::unique_ptr<DeferredScene> defer_game_scene(bool no_audio, SkirmishConfig cfg) {
  return defer_scene("LOADING", [no_audio, cfg = std::move(cfg)]() -> std::unique_ptr<Scene> {
    game_logical_size(GameScene::kWinW, GameScene::kWinH);
    return std::make_unique<GameScene>(no_audio, cfg);
  });
}

}  // namespace qv7engine
