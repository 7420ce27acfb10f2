#pragma once
// Where the engine finds the player's game folder and keeps its own files.
#include <string>
#include <vector>

#include "assets/atomic_file.h"

namespace qv7engine {

// The folder of the settings file, hotkeys and saved games, ending in "/": QV7_PREF_DIR when set,
// else SDL's preference path; empty when neither is known.
std::string pref_dir_path();
// "Saved Games" in the preference folder, created when missing, without a trailing "/"; empty
// when there is no preference folder or the folder cannot be made.
std::string save_games_dir();
// The settings file "QV7.INI" in the preference folder; empty without a preference folder.
std::string data_dir_ini_path();

// The game folder given by --data; empty when the option was not given.
extern std::string g_data_dir_cli;

// The last candidate of the game-folder search: a fixed folder a packaged install would use.
inline constexpr const char* kFixedInstallDir = "/opt/qv7/game/";
// The archive whose presence marks a folder as the game folder.
inline constexpr const char* kInstallMarkerFile = "qv7.mix";

struct InstallDirCandidates {
  std::string cli;        // --data
  std::string env;        // QV7_INSTALL_DIR
  std::string settings;   // [Engine] DataDir
  std::string program;    // the folder of the executable
  std::string registry;   // the retail install path (answers nothing on this platform)
  std::string fixed;      // kFixedInstallDir
};

// The candidates as this process sees them.
InstallDirCandidates install_dir_candidates();
// The game folder the candidates give, ending in "/": the first of cli, env and settings that is
// set; else the first candidate that holds kInstallMarkerFile; else the fixed folder.
std::string choose_install_dir(const InstallDirCandidates& c);
// The game folder, resolved on the first call and cached for the process.
std::string env_install_dir();
// Replaces the cached game folder: the player has just pointed at the right one.
void set_install_dir(const std::string& dir);

// `dir` with a "/" at its end (empty stays empty).
std::string with_trailing_slash(std::string dir);
using qv7assets::make_dirs;

}  // namespace qv7engine
