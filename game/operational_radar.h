#pragma once
// Whether a house's radar works: the sidebar opens its radar panel on it.
#include "engine/world/world.h"
#include "game/building_assets.h"

namespace qv7engine {

// True when the house owns a complete, live, switched-on building whose type carries the radar
// ability and the house is not short of power.
bool house_owns_operational_radar(const World& world, const BuildingAssets& assets, int house);

}  // namespace qv7engine
