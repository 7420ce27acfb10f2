#include "render/pres_view.h"

namespace qv7engine {

const World* g_state_world = nullptr;
PresLight* g_light = nullptr;
std::map<std::int32_t, std::int64_t> g_flash_units;
std::map<std::int32_t, std::int64_t> g_flash_buildings;
std::vector<std::uint8_t> g_pres_crushed;
std::int64_t g_iron_frames = 750;

// The presentation's light map replaces this; without one every level is lit like the ground.
double PresLight::object_rel(int) const { return 1.0; }

void PresLight::pass(SDL_Renderer*, int, int, const Camera&) {}

}  // namespace qv7engine
