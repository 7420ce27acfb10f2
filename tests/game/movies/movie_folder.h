// A game folder of its own for the movie tests, with a movie folder named by QV7_MOVIE_DIR;
// both go, and the earlier settings come back, at the end.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/paths.h"
#include "tests/fixtures/bink_test_movie.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/scratch_dir.h"

namespace qv7test {

class MovieFolder {
 public:
  explicit MovieFolder(bool with_movie_dir = true) : before_(qv7engine::env_install_dir()) {
    if (const char* env = std::getenv("QV7_MOVIE_DIR")) env_before_ = env;
    qv7engine::set_install_dir(game.path());
    if (with_movie_dir) {
      std::string dir = movies.path();
      dir.pop_back();  // the lookup adds the separator itself
      setenv("QV7_MOVIE_DIR", dir.c_str(), 1);
    } else {
      unsetenv("QV7_MOVIE_DIR");
    }
  }
  ~MovieFolder() {
    qv7engine::set_install_dir(before_);
    if (env_before_)
      setenv("QV7_MOVIE_DIR", env_before_->c_str(), 1);
    else
      unsetenv("QV7_MOVIE_DIR");
  }
  MovieFolder(const MovieFolder&) = delete;
  MovieFolder& operator=(const MovieFolder&) = delete;

  qv7fixtures::ScratchDir game, movies;

 private:
  std::string before_;
  std::optional<std::string> env_before_;
};

inline std::vector<uint8_t> small_movie(int frames = 3, int width = 16, int height = 16) {
  return qv7fixtures::bink_test_movie({.width = width, .height = height, .frames = frames});
}

}  // namespace qv7test
