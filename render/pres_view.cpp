/*
 * Gives the per-match view state its starting values: no World, no light model, nothing flashing.
 */
#include "render/pres_view.h"

namespace qv7engine {

const World* g_state_world = nullptr;
PresLight* g_light = nullptr;
std::map<std::int32_t, std::int64_t> g_flash_units;
std::map<std::int32_t, std::int64_t> g_flash_buildings;
std::vector<std::uint8_t> g_pres_crushed;
std::int64_t g_iron_frames = 750;


}  // namespace qv7engine
