// The start-up that goes straight into a match: the default skirmish of the player's rules,
// built behind its loading screen as the program's first scene.
#pragma once

#include <memory>

#include "app/scene.h"

namespace qv7engine {

// A BootScene holding the deferred build of the default skirmish; the scene loop replaces it on
// the first frame, so the match's loading screen is the second frame. Reads "rulesmd.ini" of the
// game folder now (for the set-up's starting money) and throws a GameFileError when it cannot.
std::unique_ptr<Scene> make_quick_skirmish_scene(bool no_audio);

}  // namespace qv7engine
