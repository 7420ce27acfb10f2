// Starting the front end once the game data has loaded: the rules view and the menu art the
// shell pages share, kept for the rest of the process.
#pragma once

#include "assets/ini.h"

namespace qv7engine {

// Loads the menu art of the game folder (and its audio unless `no_audio`), keeps a copy of the
// rules, and points g_menu_rules, g_menu_art and the shell widgets' art at them. A second call
// replaces what the first one loaded.
void start_front_end(const qv7assets::Ini& rules, bool no_audio);

}  // namespace qv7engine
