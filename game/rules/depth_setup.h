// Arming a World's structure depth before the first frame: the land of every cell with its
// overlays and cliffs, the cells structures may stand on, the bridges of the map, and the
// garrison, bridge and disguise rules; and the structure types a map places that the World must
// simulate.
#pragma once

#include <string>

#include "assets/art.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "game/assets/map_bundle.h"

namespace qv7engine {

// Land terrain, buildable-cell grid, low and high bridges of the match's map.
void depth_set_terrain(World& world, Assets& assets);

// The garrison, bridge and disguise rules.
void depth_arm_rules(World& world, const qv7assets::Rules& rules);

// Whether a map structure of this type must become a World building: one infantry may
// occupy, a bridge repair hut, or one an engineer captures.
bool depth_world_building(const qv7assets::Rules& rules, const std::string& type);

// The index of `type` (any case) in the building tables, appending it from the rules and art
// when missing: its type record, its sprite with its own palette, and a neutral entry in every
// side table. The sprite is looked up through the match's asset search, of which `archive` is
// the main archive.
int depth_register_building(BuildingAssets& assets, const qv7assets::MixFile& archive, const qv7assets::Rules& rules,
                            const qv7assets::Art& art, const std::string& type);

}  // namespace qv7engine
