// The score screen that follows a skirmish or network match.
#pragma once

#include <memory>

#include "app/scene.h"
#include "game/gf_skirmish_stats.h"
#include "engine/world/skirmish_config.h"

namespace qv7engine {

// `result`: 1 or more won, else lost; `frames`: the logic frames the match lasted.
std::unique_ptr<Scene> gf_make_skirmish_result_scene(bool no_audio, const SkirmishConfig& cfg, int result,
                                                     int frames, GfSkirmishStats stats);

}  // namespace qv7engine
