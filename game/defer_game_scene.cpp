#include "game/defer_game_scene.h"

#include <stdexcept>

namespace qv7engine {

std::unique_ptr<DeferredScene> defer_game_scene(bool /*no_audio*/, SkirmishConfig /*cfg*/) {
  return defer_scene("LOADING", [] () -> std::unique_ptr<Scene> {
    throw std::runtime_error("the in-game scene is not available");
  });
}

}  // namespace qv7engine
