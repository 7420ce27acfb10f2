// Formation planning for group move orders: free cells in rings around a goal and the
// assignment of those cells to the members of a selection. Free functions over a
// passability grid and an occupancy; they change nothing outside their results.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/cellxy.h"
#include "engine/world/occupancy.h"

namespace qv7engine {

// Up to n free enterable cells: the centre first when free, then ring by ring.
std::vector<Cellxy> nearest_free_cells(Cellxy centre, int n, const std::vector<std::uint8_t>& grid,
                                       int width, int height, const Occupancy& occupancy);
// One destination per member, from the members' current cells: whole free cells near the goal.
std::vector<Cellxy> assign_formation(Cellxy goal, const std::vector<Cellxy>& cells,
                                     const std::vector<std::uint8_t>& grid, int width, int height,
                                     const Occupancy& occupancy);
// Infantry share cells up to their free sub-cell spots; `excluded` cells are never given.
std::vector<Cellxy> assign_infantry_formation(Cellxy goal, const std::vector<Cellxy>& cells,
                                              const std::vector<std::int32_t>& units,
                                              const std::vector<std::uint8_t>& grid, int width,
                                              int height, const Occupancy& occupancy,
                                              const std::vector<Cellxy>& excluded);

}  // namespace qv7engine
