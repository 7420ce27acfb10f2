#pragma once
// A map's own rule sections merged over the rules INI: a map section continues the rules'
// section of that name (its keys win), and list sections gain the map's new names under keys of
// their own ("W2CA0", "W2CA1", ...). The map's data sections are left out.
#include <string_view>

#include "assets/ini.h"

namespace qv7engine::camp {

// Sections that are map data, never rules (names as the INI stores them: upper-case).
bool map_only_section(std::string_view section);

// List sections merged by value.
bool rules_list_section(std::string_view section);

qv7assets::Ini overlay_map_rules(const qv7assets::Ini& rules, const qv7assets::Ini& map);

}  // namespace qv7engine::camp
