#pragma once
// The tint a building is drawn with: the light at its height, the iron curtain's glow and the
// campaign's flash, all in one brightness in thousandths of plain (0 black, 2000 white).
#include <optional>

#include "engine/world/building.h"
#include "render/obj_tint.h"

namespace qv7engine {

class World;

// Null while the presentation state belongs to another World or nothing changes the light.
std::optional<ObjTint> building_obj_tint(const World& world, const Building& b, int index);

}  // namespace qv7engine
