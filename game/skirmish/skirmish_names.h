// The names of a match set-up that pick files (map, game-mode rules, campaign map, scenario)
// come from lobbies, saves and command logs. They name entries inside the game's archives
// and may never act as file-system paths.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/world/skirmish_config.h"

namespace qv7engine {

inline constexpr std::size_t kMaxEntryNameLength = 255;

// Empty (no name), or a bare entry name: no path separators, no "..", no drive or stream
// colon, no control characters, at most kMaxEntryNameLength bytes, and not "." alone.
bool is_bare_entry_name(std::string_view name);

// Clears every name of the set-up that is not a bare entry name (and has_map_file with a
// cleared map_file). Returns true when every name was acceptable as it stood.
bool clear_unsafe_skirmish_names(SkirmishConfig& cfg);

}  // namespace qv7engine
