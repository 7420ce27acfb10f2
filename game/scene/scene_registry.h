#pragma once
// The game layer's scenes that the application layer starts (the first scene, the main menu,
// the resume page, the campaign and replays of the command line, network matches), registered
// in g_scene_factories. The entry point calls this once; so do the tests that run the program's
// own road through the scene loop.

namespace qv7engine {

void register_game_scenes();

}  // namespace qv7engine
