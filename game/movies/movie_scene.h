// The campaign's movies: whether any of a list can be found, and the scene that plays a list and
// then hands over to what a factory builds. This build decodes no movies, so none is ever found
// and the movie scene passes straight on to its successor.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/scene.h"

namespace qv7engine {

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

// Whether at least one of the movies can be played; logs each one that cannot.
bool any_movie(const std::vector<std::string>& names);

class MovieScene : public Scene {
 public:
  MovieScene(std::vector<std::string> names, SceneFactory after);

  std::unique_ptr<Scene> next() override;
  const char* name() const override { return "movie"; }
  const std::vector<std::string>& movies() const { return names_; }

 private:
  std::vector<std::string> names_;
  SceneFactory after_;
};

}  // namespace qv7engine
