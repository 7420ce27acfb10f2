// What the match set-up asks of the computer players: a provisional configuration for a
// computer house and the country a house plays. Until the computer players are built, these
// stand in for their own: the configuration carries only what AiHouseConfig holds (the
// difficulty); the rules' AI lists, the side, the country and the credits are taken but not
// used yet. The full configuration replaces this one after the launch.
#pragma once

#include <string>

#include "assets/rules.h"
#include "engine/world/ai_house_config.h"
#include "game/building_assets.h"

namespace qv7engine {

AiHouseConfig make_ai_config(const BuildingAssets& assets, const qv7assets::Rules& rules,
                             AiDifficulty difficulty, double credits, int side,
                             const std::string& country);

namespace aiside {

// "Russians" for side 1 and "Americans" otherwise when the country is empty or, with rules
// whose side list ("Vuv" for side 1, "DIZ" otherwise) is not empty, not on that list
// (compared upper-cased); otherwise the country itself.
std::string house_country(int side, const std::string& country, const qv7assets::Rules* rules);

}  // namespace aiside

}  // namespace qv7engine
