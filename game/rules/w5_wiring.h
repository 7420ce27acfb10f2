// Match set-up of the feature-wave-5 specials: their global rules and the special settings
// of each unit type from the rules, the delayed-fire settings of building types from the art,
// then the arming of the World and the wiring of building deaths.
#pragma once

#include "assets/ini.h"
#include "assets/rules.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"

namespace qv7engine {

// The global rules of the specials as the rules files give them.
RulesW5 read_rules_w5(const qv7assets::Rules& rules);
// The special settings of every listed infantry, vehicle and aircraft type that has one, by
// the type's image name.
W5Profiles read_w5_profiles(const qv7assets::Rules& rules, const qv7assets::Ini& ini);

void wire_w5(World& world, BuildingAssets& assets, const qv7assets::Rules& rules,
             const qv7assets::Ini& rules_ini, const qv7assets::Ini& art_ini);
// Fills the delayed-fire delay of every building type from its art section.
void w5_arm_building_art(BuildingAssets& assets, const qv7assets::Ini& art_ini);

}  // namespace qv7engine
