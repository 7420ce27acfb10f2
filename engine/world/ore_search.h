// The geometry of the harvester cycle: the nearest reachable ore, the refinery to return to,
// the cell a harvester docks on, the ground around a dock where nobody may idle, parking
// cells out of the way, and the chrono harvester's jump. Distances are Chebyshev.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/building.h"
#include "engine/world/cellxy.h"

namespace qv7engine {

class OreField;
struct Occupancy;
struct Unit;

// The parts of a structure the harvester cycle reads, in one place.
struct RefineryView {
  std::int32_t type = -1;
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 1;
  std::int32_t height = 1;
  std::int32_t owner = -1;
  std::int32_t state = 0;
  bool alive = false;
};
RefineryView refinery_view(const Building& b);
// The cell below the middle of the foundation.
Cellxy below_middle(const RefineryView& r);
// Distance from a cell to the foundation rectangle, 0 inside it.
int distance_to_foundation(const RefineryView& r, int x, int y);
int chebyshev(int ax, int ay, int bx, int by);
// In the grid and not 0 in the row-major byte grid.
bool grid_allows(const std::vector<std::uint8_t>& allowed, int w, int h, int x, int y);
// No unit in the cell on any level; a cell off the occupancy grid is never empty.
bool cell_empty(const Occupancy& occ, int x, int y);

// The nearest cell with ore reachable from the unit's cell by side steps over allowed cells,
// within `radius`, skipping (skip_x, skip_y) and cells another unit stands on.
bool find_reachable_ore(const OreField& ore, const std::vector<std::uint8_t>& allowed, int grid_w,
                        int grid_h, const Occupancy& occ, int unit, int x, int y, int radius,
                        int skip_x, int skip_y, int& ox, int& oy);

// The house's active refinery nearest to the cell; -1 when it has none.
int nearest_refinery(const std::vector<Building>& buildings,
                     const std::vector<BuildingTypeDef>& types,
                     const std::vector<std::int32_t>& refinery_types, int house, int x, int y);

Cellxy dock_approach_cell(const Building& b, const std::vector<std::uint8_t>& allowed, int grid_w,
                          int grid_h);

bool on_dock_area(const std::vector<Building>& buildings,
                  const std::vector<std::int32_t>& refinery_types,
                  const std::vector<std::uint8_t>& allowed, int grid_w, int grid_h, int x, int y);

// A free allowed cell 2 to 8 cells from (x, y) and off every dock area.
bool parking_cell(const std::vector<Building>& buildings,
                  const std::vector<std::int32_t>& refinery_types,
                  const std::vector<std::uint8_t>& allowed, int grid_w, int grid_h,
                  const Occupancy& occ, int x, int y, int& ox, int& oy);

// Moves the unit at once to the cell, or the nearest free one; it stays put when none is free.
void teleport_unit(Unit& unit, int unit_index, int x, int y,
                   const std::vector<std::uint8_t>& allowed, int grid_w, int grid_h,
                   Occupancy& occ);

// The buildings whose build-up ended since the last call and whose type grants a free unit.
// `last_states` is the caller's memory of each building's state between calls.
std::vector<std::int64_t> free_unit_grand_openings(const std::vector<Building>& buildings,
                                                   const std::vector<bool>& type_flags,
                                                   std::vector<std::int32_t>& last_states);

}  // namespace qv7engine
