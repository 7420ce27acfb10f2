/*
 * Decides whether a house has a working radar by scanning the world's buildings for a standing one
 * whose type name is in the radar list. The observer flag is tested first, so for the local house
 * it overrides both low power and the lack of a building.
 */
#include "game/interface/operational_radar.h"

#include <cstddef>
#include <string_view>

#include "engine/world/building_lookup.h"
#include "render/local_house.h"

namespace qv7engine {

bool g_observer_radar = false;

namespace {

bool operational_radar_type(const BuildingAssets& assets, int type) {
  // The index is checked before the cast is used, so a negative or unknown type simply counts as
  // no radar.
  if (type < 0 || static_cast<std::size_t>(type) >= assets.types.size()) return false;
  const std::string_view name = assets.types[static_cast<std::size_t>(type)].name;
  for (const char* radar : kRadarBuildings)
    if (name == radar) return true;
  return false;
}

}  // namespace

bool house_owns_operational_radar(const World& world, const BuildingAssets& assets, int house) {
  if (g_observer_radar && house == g_local_house) return true;
  if (world.house_low_power(house)) return false;
  for (const Building& b : world.buildings())
    if (b.house == house && building_standing(b) && operational_radar_type(assets, b.type))
      return true;
  return false;
}

}  // namespace qv7engine
