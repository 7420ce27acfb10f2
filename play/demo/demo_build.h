#pragma once
// How the economy-side demos lay out house 0's base and run its factories without a player.
#include <cstdint>
#include <vector>

#include "game/assets/building_assets.h"

namespace qv7engine {

class World;

// Puts a finished structure of type `type` for house 0 on the first placeable cell of
// x0 .. x0 + 6 in row y (adjacency applies). Writes the cell and returns true on success; the
// outputs are left alone otherwise.
bool place_player_building(World& world, const BuildingAssets& buildings, int type, int x0, int y,
                           int& out_x, int& out_y);

// House 0's production factor for one factory category: (1 / factor) to the power of its
// active factories of the listed types less one; 1.0 with one factory or a factor of 0 or below.
double factory_speedup(const World& world, const std::vector<std::int32_t>& factory_types,
                       double factor);

// Which cells may receive a unit leaving a factory: walkable, on the occupancy grid and without
// an occupant on any level.
struct DemoExitCellFree {
  const World& world;
  bool operator()(int x, int y) const;
};

}  // namespace qv7engine
