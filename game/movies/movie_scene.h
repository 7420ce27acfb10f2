// The campaign's movies as a scene of their own: a list played one after the other, any key or
// a press of any mouse button but the right one skipping the current movie, then the scene a
// factory builds. The campaign asks `any_movie` first and builds the scene only when one of the
// list can play.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/scene.h"
#include "game/movies/movie_file.h"
#include "game/movies/movie_player.h"

namespace qv7engine {

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

class MovieScene : public Scene {
 public:
  MovieScene(std::vector<std::string> names, SceneFactory after);
  ~MovieScene() override = default;

  void handle(const InputEvent& ev) override;
  void update(double dt) override;
  void render(Platform& platform, TextureCache& cache) override;
  std::unique_ptr<Scene> next() override;
  void play_probe(qv7play::Probe& probe) override;

  const std::vector<std::string>& movies() const { return movies_; }
  const MoviePlayer& player() const { return player_; }
  size_t next_index() const { return next_index_; }
  int played() const { return played_; }
  bool done() const { return done_; }

 private:
  void start_next();

  std::vector<std::string> movies_;
  SceneFactory make_next_;
  MoviePlayer player_;
  size_t next_index_ = 0;
  int played_ = 0;
  bool done_ = false;
};

}  // namespace qv7engine
