/*
 * Wraps the building of a match, from a set-up or a save, in a closure that owns its data, for the
 * loading scene to run later.
 */
#include "game/scene/defer_game_scene.h"

#include <utility>

#include "app/platform.h"
#include "game/scene/game_scene.h"

namespace qv7engine {

std::unique_ptr<DeferredScene> defer_game_scene(bool no_audio, SkirmishConfig cfg) {
  return defer_scene("LOADING", [no_audio, cfg = std::move(cfg)]() -> std::unique_ptr<Scene> {
    // Comes before the construction because the constructor reads kWinW and kWinH for the sidebar,
    // viewport and camera.
    game_logical_size(GameScene::kWinW, GameScene::kWinH);
    return std::make_unique<GameScene>(no_audio, cfg);
  });
}

std::unique_ptr<DeferredScene> defer_load_scene(bool no_audio, save::SaveFile file) {
  return std::make_unique<DeferredScene>(
      "LOADING",
      [no_audio, file = std::move(file)]() -> std::unique_ptr<Scene> {
        game_logical_size(GameScene::kWinW, GameScene::kWinH);
        return std::make_unique<GameScene>(no_audio, file);
      },
      LoadingPainter{}, kLoadFailedTitle);
}

}  // namespace qv7engine
