// The economy settings a match's World receives from the game's rules when it is built: its
// building types and refineries, the money value of ore and gems, ore growth and spread, the
// repair and sell rules, the purifier bonus and the harvesters' scan ranges.
#pragma once

#include <cstdint>
#include <vector>

#include "assets/rules.h"
#include "engine/world/harvest.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"

namespace qv7engine {

// The map's ore and gems are these two rules sections.
inline constexpr const char* kOreSection = "Riparius";
inline constexpr const char* kGemSection = "Cruentus";

// Indices, ascending, of every building type whose rules section names a free unit.
std::vector<std::int32_t> refinery_type_indices(const BuildingAssets& tables,
                                                const qv7assets::Rules& rules);

// Runs once per match, before any house economy is enabled.
void wire_economy(World& world, const BuildingAssets& tables, const qv7assets::Rules& rules);

}  // namespace qv7engine
