// A structure type that the building tables lack, read from the rules and art alone and
// appended to a match's tables: map structures and scripted placements name types the fixed
// roster does not hold.
#pragma once

#include <string>

#include "assets/art.h"
#include "assets/rules.h"
#include "game/assets/building_assets.h"

namespace qv7engine {

// The type record of `key` (upper case): identity and image, footprint from the image's art
// (1 by 1 without one, held to 1..kMaxFoundationSide), strength (1 when not positive), sight,
// armour, cost, power, adjacency, tech level, cameo, first explosion, the sell, repair,
// capture, spy and unit-repair flags, weapons and occupancy, and wall damage levels.
BuildingTypeDef rules_building_type(const qv7assets::Rules& rules, const qv7assets::Art& art, const std::string& key);

// The type's sprite with its own palette and invisibility flag; has_main false (and nothing
// else set) when the sprite is not found.
BuildingArt rules_building_art(const qv7assets::Rules& rules, const qv7assets::Art& art, const std::string& key,
                               const std::string& image);

// Appends a type and its art; every side table gains a neutral entry (zero, empty). Returns
// the new index.
int append_building_type(BuildingAssets& tables, BuildingTypeDef def, BuildingArt art);

}  // namespace qv7engine
