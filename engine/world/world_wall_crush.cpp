// Walls that crushers drive through: the grids a crusher plans on, and the frame step that
// flattens a wall just before a crusher drives into it.
#include <algorithm>
#include <cstdlib>

#include "engine/world/world.h"

namespace qv7engine {

const std::vector<std::uint8_t>& World::crush_grid() {
  crush_grid_ = passable_;
  const std::size_t n = std::min(crush_grid_.size(), crush_wall_.size());
  for (std::size_t i = 0; i < n; ++i)
    if (crush_wall_[i] == 1) crush_grid_[i] = 1;
  return crush_grid_;
}

const std::vector<std::uint8_t>* World::crush_leak() {
  if (wall_leak_.empty() || wall_leak_.size() != passable_.size()) return nullptr;
  crush_leak_ = wall_leak_;
  const std::size_t n = std::min(crush_leak_.size(), crush_wall_.size());
  for (std::size_t i = 0; i < n; ++i)
    if (crush_wall_[i] == 1) crush_leak_[i] = 0;
  return &crush_leak_;
}

void World::step_wall_crush() {
  if (crush_wall_.size() != passable_.size()) return;
  for (std::size_t k = 0; k < units_.size(); ++k) {
    const Unit& u = units_[k];
    if (!u.alive_not_dying() || u.carrier >= 0 || !u.crusher || !u.vehicle || u.move_class != 0)
      continue;
    if (u.path_step < 0 || u.path_step >= static_cast<std::int64_t>(u.path.size())) continue;
    // The next path cell that is not the unit's own.
    std::size_t p = static_cast<std::size_t>(u.path_step);
    while (p < u.path.size() && u.path[p].x == u.cell_x && u.path[p].y == u.cell_y) ++p;
    if (p >= u.path.size()) continue;
    const Cellxy next = u.path[p];
    if (std::abs(next.x - u.cell_x) > 1 || std::abs(next.y - u.cell_y) > 1) continue;
    if (!on_map(next.x, next.y)) continue;
    const std::size_t i = static_cast<std::size_t>(next.y) * static_cast<std::size_t>(grid_w_) +
                          static_cast<std::size_t>(next.x);
    if (i >= crush_wall_.size() || crush_wall_[i] != 1) continue;
    crush_wall_[i] = 2;
    passable_[i] = 1;
    if (i < wall_leak_.size()) wall_leak_[i] = 0;
  }
}

}  // namespace qv7engine
