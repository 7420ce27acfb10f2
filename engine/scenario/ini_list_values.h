// The values of a list section of an INI document ([InfantryTypes], [Countries], ...), in file
// order: the rosters, the map trigger reader and the demos share this one reader.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "assets/ini.h"

namespace qv7engine {

// Each entry's value cut at its first ';' and trimmed at both ends of every character up to and
// including the space; empty values are left out. An absent section gives an empty list.
std::vector<std::string> ini_list_values(const qv7assets::Ini& ini, std::string_view section);

}  // namespace qv7engine
