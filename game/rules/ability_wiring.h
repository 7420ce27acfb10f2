// The ability system's settings from the rules, set once when a match is built: the global
// radiation, teleport, C4 and Ivan bomb numbers, and the ability profiles of the special unit
// types and of the infantry that can man a gunner vehicle.
#pragma once

#include <string>
#include <string_view>

#include "assets/ini.h"
#include "assets/rules.h"
#include "engine/world/world.h"

namespace qv7engine {

// The raw value, empty when the section or key is absent.
std::string ability_ini_str(const qv7assets::Ini& ini, std::string_view section,
                            std::string_view key);
// The first character decides, without regard to case: 1, t or y true, 0, f or n false;
// anything else, or no value, gives `fallback`.
bool ability_flag(const qv7assets::Ini& ini, std::string_view section, std::string_view key,
                  bool fallback);
bool ability_flag(const qv7assets::Ini& ini, std::string_view section, std::string_view key);

// Writes the World's ability rules, then registers the profiles.
void wire_abilities(World& world, const qv7assets::Rules& rules, const qv7assets::Ini& ini);

}  // namespace qv7engine
