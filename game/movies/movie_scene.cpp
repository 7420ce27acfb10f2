#include "game/movies/movie_scene.h"

#include <SDL.h>

namespace qv7engine {

bool any_movie(const std::vector<std::string>& names) {
  for (const std::string& name : names) SDL_Log("[movie] %s unavailable", name.c_str());
  return false;
}

MovieScene::MovieScene(std::vector<std::string> names, SceneFactory after)
    : names_(std::move(names)), after_(std::move(after)) {}

std::unique_ptr<Scene> MovieScene::next() {
  // Nothing to play: the successor follows at once, and only once.
  if (!after_) return nullptr;
  SceneFactory after = std::move(after_);
  after_ = nullptr;
  return after();
}

}  // namespace qv7engine
