#pragma once
// The presentation's per-match view state that the unit painter reads: whose eyes the view is
// drawn through, which World the state belongs to, the light model, the flashing and crushed
// units and the iron curtain's length. The presentation owns and sets them; drawing only
// reads. Main thread.
#include <cstdint>
#include <map>
#include <vector>

#include <SDL.h>

#include "engine/world/iso_project.h"
#include "render/local_house.h"
#include "render/pres_light.h"

namespace qv7engine {

class World;

// The World the presentation state was set up for; null before.
extern const World* g_state_world;
// Units flashing after a hit: unit index to the World frame the flash ends at.
extern std::map<std::int32_t, std::int64_t> g_flash_units;
// One byte per unit index, non-zero for a unit being crushed.
extern std::vector<std::uint8_t> g_pres_crushed;
// Buildings flashing for the campaign: building index to the World frame the flash ends at.
extern std::map<std::int32_t, std::int64_t> g_flash_buildings;
// The iron curtain's full duration in frames.
extern std::int64_t g_iron_frames;

}  // namespace qv7engine
