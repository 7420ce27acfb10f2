/*
 * Scans the buildings for a running one with the radar ability, then lets the house's low power
 * veto the result.
 */
#include "game/operational_radar.h"

#include <cstddef>

namespace qv7engine {

bool house_owns_operational_radar(const World& world, const BuildingAssets& assets, int house) {
  bool owns = false;
  for (const Building& b : world.buildings()) {
    if (!b.in_use || b.state != kBuildingComplete || b.owner != house || b.powered_off) continue;
    // A type outside the table counts as having no radar.
    if (b.type >= 0 && static_cast<std::size_t>(b.type) < assets.types.size() &&
        assets.types[static_cast<std::size_t>(b.type)].w5.radar)
      owns = true;
  }
  return owns && !world.house_low_power(house);
}

}  // namespace qv7engine
