// Interim cost grid and speed factor: standing units cost their cell, moving ones nothing.
#include "engine/world/occupancy_cost.h"

namespace qv7engine {

CostGrid& occupancy_cost_scratch() {
  thread_local CostGrid grid;
  return grid;
}

void build_occupancy_cost(const std::vector<Unit>& units, const Occupancy& occ, int width,
                          int height, int self, bool strict, const World*, CostGrid& grid) {
  const std::size_t n = static_cast<std::size_t>(width < 0 ? 0 : width) *
                        static_cast<std::size_t>(height < 0 ? 0 : height);
  grid.assign(n, 1);
  for (std::size_t j = 0; j < units.size(); ++j) {
    const Unit& u = units[j];
    if (static_cast<int>(j) == self || !u.alive || u.dying_clock >= 0 || u.transport >= 0) continue;
    if (!occ.inside(u.cell_x, u.cell_y) || u.cell_x >= width || u.cell_y >= height) continue;
    const bool moving = u.path_pos < static_cast<std::int64_t>(u.path.size()) && u.wait_clock <= 0;
    const std::uint16_t e = moving ? (strict ? 1000 : 1) : 8;
    std::uint16_t& c = grid[static_cast<std::size_t>(u.cell_y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(u.cell_x)];
    if (e > c) c = e;
  }
}

double land_speed_mult(const MoveSpeedCtx&, const Unit&, int, int, int, int) { return 1.0; }

}  // namespace qv7engine
