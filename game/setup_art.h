// The unit art a match's set-up reads: the infantry bundle, one vehicle type's art and the
// harvesters'. Until the vehicle tables are loaded per match, the set-up's callers fill the two
// vehicle records themselves; their fields carry the names of the tables' own, so that those
// tables can take their place.
#pragma once

#include <cstdint>

#include "engine/world/unit_combat.h"
#include "game/unit_assets.h"

namespace qv7engine {

// One vehicle type's art.
struct VehicleAssets {
  UnitCombat profile;
  bool loaded = false;
};

// The harvester and the chrono harvester, with their Storage values.
struct MinerAssets {
  VehicleAssets harvester;
  VehicleAssets chrono;
  std::int32_t harvester_storage = 0;
  std::int32_t chrono_storage = 0;
};

}  // namespace qv7engine
