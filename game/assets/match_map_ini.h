#pragma once
// The map file of a match read as INI text, straight from its archive: the sections the map
// cell reader does not keep (lighting, [Basic], LocalSize, the object lists).
#include <optional>
#include <string>

#include "assets/ini.h"
#include "engine/world/skirmish_config.h"

namespace qv7engine {

// A campaign mission's map and a chosen map file come from "multimd.mix" by name, the default
// map from "mapsmd03.mix" by id. Empty when the archive lacks the entry; an archive that
// cannot be opened throws its reader's error.
std::optional<qv7assets::Ini> read_match_map_ini(const std::string& install_dir, const SkirmishConfig& config);

}  // namespace qv7engine
