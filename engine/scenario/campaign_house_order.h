// The order a campaign mission sets its houses up in: the map's [Houses] order with the
// player's house moved to the front.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "assets/ini.h"

namespace qv7engine {

// The player is found by house name first, then by a house section's Country. Empty when the
// map lists no houses.
std::vector<std::string> campaign_house_order(const qv7assets::Ini& map, std::string_view player);

}  // namespace qv7engine
