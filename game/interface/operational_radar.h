#pragma once
// Whether a house's radar works: the sidebar opens its radar panel on it, the presentation
// plays the radar's sounds and the panel answers clicks.
#include "engine/world/world.h"
#include "game/assets/building_assets.h"

namespace qv7engine {

// The structure types that carry a radar, by rules name.
inline constexpr const char* kRadarBuildings[] = {"GAAIRC", "AMRADR", "NARADR", "NAPSIS"};

// Set while the local player watches a network game after defeat: the radar stays open to the
// observer. Main thread.
extern bool g_observer_radar;

// True for the local house while g_observer_radar is set; otherwise, unless the house is short
// of power, when it owns a radar structure that stands (not dying or sold).
bool house_owns_operational_radar(const World& world, const BuildingAssets& assets, int house);

}  // namespace qv7engine
