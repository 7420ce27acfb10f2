// A unit type's targeting and threat settings, read from its rules section.
#pragma once

#include <string_view>

#include "assets/rules.h"
#include "engine/world/unit_blocks.h"

namespace qv7engine {

UnitTypeTgt resolve_unit_w6(const qv7assets::Rules& rules, std::string_view type);

}  // namespace qv7engine
