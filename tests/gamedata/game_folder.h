#pragma once
// The synthetic game folder: a small game of our own under the file names the engine opens,
// built in memory from the writers of tests/fixtures and written out by make_gamedata.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/fixtures/bink_video_writer.h"

namespace qv7gamedata {

struct GameFile {
  std::string name;  // path inside the folder ("Movies/..." lies in a subfolder)
  std::vector<uint8_t> bytes;
};

// Every file of the folder, in name order. The same build gives the same bytes.
std::vector<GameFile> build_game_folder();

// Writes the folder's files into `dir` (created when missing, existing files replaced) and
// returns their names. Throws std::runtime_error when a file cannot be written.
std::vector<std::string> write_game_folder(const std::string& dir);

// The same, always building the files anew (write_game_folder copies them from a cache kept
// beside the running program when one of its build is there).
std::vector<std::string> write_built_game_folder(const std::string& dir);

// One file of the folder by its name: read from the cache write_game_folder keeps (made first
// when missing), so that a suite needing one archive does not build every file; built when
// there is no cache. Throws std::runtime_error for a name the folder lacks.
std::vector<uint8_t> game_folder_file(const std::string& name);

// The folder's movies: "qv7ts_s.bik" in "language.mix" (33x17, four frames), "Movies/DIZintro.bik"
// (64x48, two seconds, mono DCT sound) and "DIZwin.bik" in "movmd01.mix" (the same with stereo FFT
// sound); each with the pictures its frames decode to.
enum class GameMovie { small, clip_mono_dct, clip_stereo_fft };
qv7fixtures::BinkTestMovie game_folder_movie(GameMovie which);

}  // namespace qv7gamedata
