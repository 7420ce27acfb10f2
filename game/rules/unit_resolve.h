// A unit type's combat profile read from the rules: every unit type a match may create is
// resolved once at set-up, and the profile is then copied wherever a unit of it is made.
#pragma once

#include <cstdint>
#include <string_view>

#include "assets/rules.h"
#include "engine/world/unit_combat.h"

namespace qv7engine {

struct ResolvedUnit {
  UnitCombat combat;
  std::int32_t speed = 0;  // the raw rules Speed; callers recompute the profile's speed from it
};

// Never fails: a missing section, key or weapon gives the fallbacks. Writes one "[unit]" line
// to standard error.
ResolvedUnit resolve_combat_unit(const qv7assets::Rules& rules, std::string_view type);

// The air and naval record of the profile, then the aircraft members. Reads `out.speed` and
// the members resolution filled before it; `primary` and `secondary` are the weapon names.
void resolve_an_type(const qv7assets::Rules& rules, std::string_view type, std::string_view primary,
                     std::string_view secondary, ResolvedUnit& out);

// Ground speed in cells per second for a raw rules Speed.
double unit_move_speed(std::int32_t raw_speed);

// The SpeedType code of a rules value: case-blind, cut at the first blank or ';'.
std::int32_t speed_type_code(std::string_view value);

}  // namespace qv7engine
