// What each building type does when it is destroyed, as the ability system carries it out:
// whether it explodes with a death weapon and whether a delay-kill warhead may doom it.
#pragma once

#include "assets/ini.h"
#include "assets/rules.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"

namespace qv7engine {

// Fills the death settings of every type of `tables`, then installs the type list in the World.
// Runs once per match, after the building types are loaded.
void wire_building_deaths(World& world, BuildingAssets& tables, const qv7assets::Rules& rules,
                          const qv7assets::Ini& ini);

}  // namespace qv7engine
