/*
 * Acts for house 0 in demos that have no player. The placement helper and the exit-cell test both
 * read the World's occupancy grid, so a structure added by the first can alter what the second
 * answers; nothing is cached between calls.
 */
#include "play/demo/demo_build.h"

#include "engine/world/building_placement.h"
#include "engine/world/world.h"

namespace qv7engine {

bool place_player_building(World& world, const BuildingAssets& buildings, int type, int x0, int y,
                           int& out_x, int& out_y) {
  if (type < 0 || static_cast<std::size_t>(type) >= buildings.types.size()) return false;
  const BuildingTypeDef& def = buildings.types[static_cast<std::size_t>(type)];
  const PlacementArea area{&world.passable_, world.grid_w_, world.grid_h_};
  for (int x = x0; x <= x0 + 6; ++x) {
    const PlacementCheck check =
        placement_check(x, y, def.foundation_w, def.foundation_h, 0, def.adjacent, area,
                        world.occ_, world.buildings_, false, nullptr, nullptr, nullptr);
    if (!check.ok) continue;
    // The art list may be shorter than the type list; a type beyond its end gets a build-up time
    // of 0.
    const double buildup = static_cast<std::size_t>(type) < buildings.art.size()
                               ? buildings.art[static_cast<std::size_t>(type)].buildup_seconds
                               : 0.0;
    world.add_building(type, x, y, def.foundation_w, def.foundation_h, 0, def.strength, def.armor,
                       buildup, true, def.sight, def.spy_sat);
    out_x = x;
    out_y = y;
    return true;
  }
  return false;
}

double factory_speedup(const World& world, const std::vector<std::int32_t>& factory_types,
                       double factor) {
  return world.econ_factory_speedup(0, factory_types, factor);
}

bool DemoExitCellFree::operator()(int x, int y) const {
  if (!world.walkable(x, y)) return false;
  // The bounds test must come before at(): a walkable cell off the occupancy grid is refused here
  // and never looked up.
  if (x < 0 || y < 0 || x >= world.occ_.w || y >= world.occ_.h) return false;
  return world.occ_.at(x, y) < 0;
}

}  // namespace qv7engine
