// Whether a unit may stand on a cell, by its movement domain.
#include "engine/world/world.h"

namespace qv7engine {

bool World::unit_can_enter_cell(int unit, int x, int y) const {
  if (!valid_unit(unit) || !on_map(x, y)) return false;
  const Unit& u = units_[static_cast<std::size_t>(unit)];
  if (u.flier) return true;
  const auto i = static_cast<std::size_t>(y) * static_cast<std::size_t>(grid_w_) + static_cast<std::size_t>(x);
  auto marked = [i](const std::vector<std::uint8_t>& g) { return i < g.size() && g[i] != 0; };
  if (u.move_class == 1) return marked(water_passable_);
  if (u.move_class == 2) return marked(water_passable_) || marked(passable_) || marked(beach_);
  return marked(passable_);
}

}  // namespace qv7engine
