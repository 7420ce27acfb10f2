#include "game/skirmish_result_scene.h"

namespace qv7engine {

// Until the score screen exists a finished match returns to whatever follows an empty successor.
std::unique_ptr<Scene> gf_make_skirmish_result_scene(bool, const SkirmishConfig&, int, int, GfSkirmishStats) {
  return nullptr;
}

}  // namespace qv7engine
