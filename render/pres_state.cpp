/*
 * Defines the presentation's shared state with the values it has before being set.
 */
#include "render/pres_state.h"

namespace qv7engine {

std::int64_t g_pres_tick = 0;
std::vector<std::int32_t> g_walk_stage;
bool g_pres_low_power = false;
const PresMap* g_map_dressing = nullptr;
std::vector<std::uint8_t> g_pres_crushed;

}  // namespace qv7engine
