// The flight rules of the three rocket families read from the rules' [General] keys over
// built-in defaults, with their warheads.
#pragma once

#include <string_view>

#include "assets/rules.h"
#include "engine/world/special_records.h"

namespace qv7engine {

RocketParams resolve_rocket_params(const qv7assets::Rules& rules);

// The family a rocket unit type flies by: 0 for the long-range rocket type, 2 for the cruise
// missile type, 1 for any other name. Letter case does not matter.
int rocket_kind_for(const RocketParams& params, std::string_view type);

}  // namespace qv7engine
