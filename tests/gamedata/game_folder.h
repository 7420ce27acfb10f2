#pragma once
// The synthetic game folder: a small game of our own under the file names the engine opens,
// built in memory from the writers of tests/fixtures and written out by make_gamedata.

#include <cstdint>
#include <string>
#include <vector>

namespace qv7gamedata {

struct GameFile {
  std::string name;  // file name inside the folder
  std::vector<uint8_t> bytes;
};

// Every top-level file of the folder, in name order. The same build gives the same bytes.
std::vector<GameFile> build_game_folder();

// Writes the folder's files into `dir` (created when missing, existing files replaced) and
// returns their names. Throws std::runtime_error when a file cannot be written.
std::vector<std::string> write_game_folder(const std::string& dir);

// The same, always building the files anew (write_game_folder copies them from a cache kept
// beside the running program when one of its build is there).
std::vector<std::string> write_built_game_folder(const std::string& dir);

}  // namespace qv7gamedata
