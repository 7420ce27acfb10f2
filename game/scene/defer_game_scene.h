// The hand-over from a set-up (the skirmish page, the score screen's restart, the quick-skirmish
// start-up) to a match: the in-game scene is built behind a loading screen.
#pragma once

#include <memory>

#include "app/deferred_scene.h"
#include "engine/save/save_file.h"
#include "engine/world/skirmish_config.h"

namespace qv7engine {

// A loading scene whose build constructs the match of `cfg`; the caller hands it over through
// its own `next`.
std::unique_ptr<DeferredScene> defer_game_scene(bool no_audio, SkirmishConfig cfg);

// A loading scene whose build continues the saved match; a save that does not load ends on
// the page titled kLoadFailedTitle.
inline constexpr const char* kLoadFailedTitle = "COULD NOT LOAD THAT SAVED GAME";
std::unique_ptr<DeferredScene> defer_load_scene(bool no_audio, save::SaveFile file);

}  // namespace qv7engine
