// The veterancy numbers of the whole game and the ability keyword lists of unit types, read
// from the rules.
#pragma once

#include <cstdint>
#include <string_view>

#include "assets/rules.h"
#include "engine/world/veterancy.h"

namespace qv7engine {

// [General] veterancy keys over the built-in defaults.
VeterancyRules resolve_veterancy_rules(const qv7assets::Rules& rules);

// A comma list of ability keywords, matched without regard to case or surrounding blanks; the
// text after a ';' is a comment, and unknown words are ignored. One bit per Ability.
std::uint32_t parse_abilities(std::string_view text);

}  // namespace qv7engine
