// Arming a match's World with the rules of terrain and movement once it has been built from
// its map: land speeds with the land and ramp grids, locomotion timings, crushing, the
// elevation bonus and the combat behaviour settings, and sub-cell placement of infantry.
//
// The environment variable W5_OFF leaves parts out: each of the words "sub", "land",
// "crush", "threat", "elev" and "w7" anywhere in its value switches off one part, which then
// keeps the World's defaults.
#pragma once

#include <string_view>

#include "assets/map.h"
#include "assets/rules.h"
#include "engine/world/world.h"

namespace qv7engine {

class Theater;

// The key's value cut at the first ';'; the fallback when nothing but blanks and tabs is left,
// else its leading number, divided by 100 when it holds a '%'.
double w5_rules_fraction(const qv7assets::Rules& rules, std::string_view section,
                         std::string_view key, double fallback);

// Without a map (or without a theater to read its tiles) the land and ramp grids stay all
// Clear and flat.
void w5_arm_combat(World& world, const qv7assets::Rules& rules, const qv7assets::MapFile* map,
                   Theater* theater);

// The same with the switches given as the text W5_OFF would hold.
void w5_arm_combat(World& world, const qv7assets::Rules& rules, const qv7assets::MapFile* map,
                   Theater* theater, std::string_view off);

}  // namespace qv7engine
