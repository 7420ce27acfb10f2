// Lookups over a match's building tables by roster id: the index, the factory list and the
// buildings one side is offered on a building tab of the sidebar.
#pragma once

#include <string_view>
#include <vector>

#include "game/assets/building_assets.h"

namespace qv7engine {

// The index of the first type whose name equals `id` byte for byte, -1 when none does.
int roster_index(const BuildingAssets& assets, std::string_view id);

// The id's roster index as a one-entry list; empty when the id is not in the roster.
std::vector<int> factory_types_for(const BuildingAssets& assets, const char* id);

// The roster indices offered on one building tab (`combat_tab` false for the first, true for
// the second) to the side whose ids begin with the first two characters of `side_prefix`
// ("GA", "NA"): loaded, with a cameo, a tech level above 0 and the tab's combat flag, ordered
// by tech level and, within one level, by roster order.
std::vector<int> building_buildable_tab(const BuildingAssets& assets, bool combat_tab,
                                        const char* side_prefix);

}  // namespace qv7engine
