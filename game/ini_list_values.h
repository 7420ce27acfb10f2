// The values of a list section of an INI document ([InfantryTypes], [Countries], ...), in file
// order. The scenario data layer is to own this reader; until it exists the rosters use this one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "assets/ini.h"

namespace qv7engine {

// Each entry's value cut at its first ';' and trimmed of spaces and control characters at both
// ends; empty values are left out. An absent section gives an empty list.
std::vector<std::string> ini_list_values(const qv7assets::Ini& ini, std::string_view section);

}  // namespace qv7engine
