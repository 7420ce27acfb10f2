// The crate settings of the rules: counts, reach, lifetime and the powerup table.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "assets/rules.h"
#include "engine/world/special_records.h"

namespace qv7engine {

// [CrateRules] over the defaults; each powerup listed in [Powerups] replaces its default row.
CrateRules resolve_crate_rules(const qv7assets::Rules& rules);

// One [Powerups] line: share, animation, water flag, argument ("50%" reads as 0.5).
PowerupDef parse_powerup(std::string_view line);

// The built-in rows of every powerup the rules do not list.
std::array<PowerupDef, kPowerupCount> default_powerups();

// Without the white space (as the C library tests it) at both ends.
std::string trim(std::string_view text);

}  // namespace qv7engine
