// The engine's first scene: opens the player's game data behind the loading frame (the archive
// set, the rules, art and string tables, the default map and its theater), logs what it found
// and hands over to the scene that follows. A failure shows the error page.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/scene.h"
#include "assets/csf.h"
#include "assets/ini.h"
#include "game/map_bundle.h"

namespace qv7engine {

inline constexpr const char* kStartupLoadTitle = "LOADING GAME DATA";
inline constexpr const char* kBaseMainArchive = "qv7.mix";
inline constexpr const char* kRulesIniName = "rulesmd.ini";
inline constexpr const char* kArtIniName = "artmd.ini";
// The expansion's string table first: it carries the base game's labels too.
inline constexpr const char* kStringTableNames[] = {"qv7md.csf", "qv7.csf"};
// Automated runs: the process quits this many milliseconds after the load has finished.
inline constexpr const char* kQuitAfterLoadVar = "QV7_QUIT_AFTER_LOAD_MS";

struct GameData {
  std::vector<std::string> archives;  // the art archive set, in search order
  qv7assets::Ini rules;
  qv7assets::Ini art;
  std::vector<std::pair<std::string, qv7assets::CsfStrings>> strings;  // the tables found, by name
  std::optional<Assets> assets;  // the default map and its theater
};

// Opens the game data of env_install_dir(), reporting each stage through load_progress and
// logging each archive and file. Throws a runtime error naming what could not be read.
GameData load_game_data();

// The first scene: a deferred build of load_game_data whose successor is `next()`.
std::unique_ptr<Scene> make_startup_scene(std::function<std::unique_ptr<Scene>()> next);

// When QV7_QUIT_AFTER_LOAD_MS holds a number of milliseconds, starts a timer that posts a quit
// event after that time (once per process). Returns whether a timer was started.
bool arm_quit_after_load();

// The value of QV7_QUIT_AFTER_LOAD_MS: a decimal number of milliseconds of at most nine digits;
// nullopt when unset, empty or anything else.
std::optional<uint32_t> quit_after_load_ms(const char* value);

}  // namespace qv7engine
