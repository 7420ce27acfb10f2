#pragma once
// The synthetic game folder the game layer's benchmarks read, written once for the program and
// made the engine's game folder.
#include <string>

#include "app/paths.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/game_folder.h"

namespace qv7bench {

inline const std::string& bench_game_folder() {
  static qv7fixtures::ScratchDir dir;
  static const bool written = [] {
    qv7gamedata::write_game_folder(dir.path());
    qv7engine::set_install_dir(dir.path());
    return true;
  }();
  (void)written;
  return dir.path();
}

}  // namespace qv7bench
