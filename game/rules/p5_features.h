// Match set-up: veterancy for every match, and crates when the match asks for them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "assets/rules.h"
#include "engine/world/unit_type_def.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "engine/world/skirmish_config.h"

namespace qv7engine {

// When 0 or more, the crate seed every match uses (a network match sets the seed all peers
// share); -1 leaves the seed to the match.
extern std::int64_t g_crate_seed_override;
// The crate seed of the last match set up.
extern std::uint32_t g_crate_seed_used;

// The crate seed of a campaign mission: FNV-1a over the upper-cased map name.
std::uint32_t crate_map_seed(std::string_view campaign_map);

void enable_p5_features(World& world, const qv7assets::Rules& rules,
                        const BuildingAssets& buildings, const SkirmishConfig& config,
                        const std::vector<std::vector<UnitTypeDef>>& rosters);

}  // namespace qv7engine
