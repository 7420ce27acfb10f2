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
#include "game/assets/map_bundle.h"

namespace qv7engine {

inline constexpr const char* kStartupLoadTitle = "LOADING GAME DATA";
inline constexpr const char* kRulesIniName = "rulesmd.ini";
inline constexpr const char* kArtIniName = "artmd.ini";
// The expansion's string table first: it carries the base game's labels too.
inline constexpr const char* kStringTableNames[] = {"qv7md.csf", "qv7.csf"};

struct GameData {
  std::string dir;                    // the game folder it came from
  MapSelection map_selection;         // the map loaded
  std::vector<std::string> archives;  // the art archive set, in search order
  qv7assets::Ini rules;
  qv7assets::Ini art;
  std::vector<std::pair<std::string, qv7assets::CsfStrings>> strings;  // the tables found, by name
  std::optional<Assets> assets;  // the default map and its theater
};

// Opens the game data of env_install_dir(), reporting each stage through load_progress and
// logging each archive and file. Throws a runtime error naming what could not be read: a
// GameFileError naming the game file when a file of the folder fails to read.
GameData load_game_data();

// What a load found, one line each, for the page shown while no menu exists: the folder, the
// archives, the rules and art, the string tables, the map and its theater.
std::vector<std::string> describe_game_data(const GameData& data);

// The first scene: a deferred build of load_game_data whose successor is `next(data)`. A failed
// load ends on the start-up failure page, from which another folder may be chosen and loaded.
// The quit timer (arm_quit_after_load) is armed however the load ends.
using AfterLoad = std::function<std::unique_ptr<Scene>(const GameData&)>;
std::unique_ptr<Scene> make_startup_scene(AfterLoad next);

}  // namespace qv7engine
