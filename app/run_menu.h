#pragma once
#include <memory>
#include "app/event_source.h"
#include "app/scene.h"

namespace qv7engine {

// The game's own mode: opens the window, the texture cache and the settings, checks the game
// folder and runs the first scene (the resume page or the main menu when registered, else the
// boot scene; an error page when game files are missing). `input` null: the window's own input.
// Returns the process exit code: that of the scene the run ended on (kExitNoGameData on the
// missing-files page, kExitLoadFailed on a start-up error page, else 0).
int run_menu(bool no_audio, bool hidden, EventSource* input);
// The same window and settings around a given first scene.
int run_first_scene(bool no_audio, bool hidden, std::unique_ptr<Scene> first);

}  // namespace qv7engine
