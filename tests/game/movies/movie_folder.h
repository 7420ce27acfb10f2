// A game folder of its own for the movie tests, with a movie folder named by QV7_MOVIE_DIR;
// both go, and the earlier settings come back, at the end.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/paths.h"
#include "game/movies/movie_file.h"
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

// The candidates the lookup passes over, each with the reason it names: a movie of no frames, a
// file shorter than a header, one without the signature, an archive entry that runs past the
// archive's end, and an entry larger than a movie may be.
enum class Refusal { no_frames, short_file, foreign, cut_entry, huge_entry };

struct RefusedCase {
  Refusal kind;
  std::string reason;
};

inline std::vector<RefusedCase> refused_cases() {
  return {{Refusal::no_frames, "bink: no frames to show"},
          {Refusal::short_file, "bink: shorter than header"},
          {Refusal::foreign, "bink: bad magic (not \"BIK\")"},
          {Refusal::cut_entry, "mix: entry out of range"},
          {Refusal::huge_entry, "bink: " + std::to_string(qv7engine::kMovieMaxBytes + 1) + " bytes, more than the " +
                                    std::to_string(qv7engine::kMovieMaxBytes) + " a movie may take in memory"}};
}

// Writes the candidate of that kind for the movie `stem` (lower case): a loose file in the movie
// folder, or an archive "movies_<stem>.mix" in the game folder. Returns the source the lookup
// names it by.
inline std::string write_refused(const MovieFolder& f, Refusal kind, const std::string& stem) {
  const std::string file = stem + ".bik";
  std::vector<uint8_t> movie = small_movie();
  switch (kind) {
    case Refusal::no_frames: {
      qv7fixtures::BinkMovieInput empty;
      empty.frames = 0;
      empty.keyframes = {};
      movie = qv7fixtures::write_bink(empty);
      break;
    }
    case Refusal::short_file:
      movie.resize(43);
      break;
    case Refusal::foreign:
      movie[0] = 'X';
      break;
    case Refusal::cut_entry:
    case Refusal::huge_entry: {
      std::vector<uint8_t> mix = qv7fixtures::write_mix({{file, movie}});
      if (kind == Refusal::cut_entry) {
        mix.pop_back();  // the archive ends one byte inside its only entry
      } else {
        // The only index entry's size word (after the flags, count and body size, id and offset).
        const uint64_t size = qv7engine::kMovieMaxBytes + 1;
        for (int i = 0; i < 4; ++i) mix[4 + 6 + 8 + size_t(i)] = static_cast<uint8_t>(size >> (8 * i));
      }
      const std::string archive = f.game.path() + "movies_" + stem + ".mix";
      qv7fixtures::write_file(archive, mix);
      return archive + ":" + file;
    }
  }
  qv7fixtures::write_file(f.movies.path() + file, movie);
  return f.movies.path() + file;
}

}  // namespace qv7test
