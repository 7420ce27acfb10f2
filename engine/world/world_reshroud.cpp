// Covering a circle of the map with shroud again for one house.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/world/world.h"

namespace qv7engine {

void World::reshroud_area(int house, int x, int y, int radius) {
  if (house < 0 || house >= house_count() || radius < 0) return;
  const auto h = static_cast<std::size_t>(house);
  if (h < map_reveal_.size() && map_reveal_[h] != 0) return;
  if (h >= explored_.size() || explored_[h].empty()) return;
  std::vector<std::uint8_t>& explored = explored_[h];
  std::vector<std::uint8_t>* visible =
      h < visible_.size() && !visible_[h].empty() ? &visible_[h] : nullptr;
  // Only the part of the square on the map is visited, in 64 bits: a huge radius neither
  // overflows nor walks cells that cannot exist.
  const std::int64_t r = radius;
  const std::int64_t y0 = std::max<std::int64_t>(std::int64_t{y} - r, 0);
  const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{y} + r, grid_h_ - 1);
  const std::int64_t x0 = std::max<std::int64_t>(std::int64_t{x} - r, 0);
  const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{x} + r, grid_w_ - 1);
  for (std::int64_t cy = y0; cy <= y1; ++cy)
    for (std::int64_t cx = x0; cx <= x1; ++cx) {
      const std::int64_t dx = cx - x;
      const std::int64_t dy = cy - y;
      if (dx * dx + dy * dy > r * r) continue;
      const auto c = static_cast<std::size_t>(cy * grid_w_ + cx);
      if (c < explored.size()) explored[c] = 0;
      if (visible != nullptr && c < visible->size()) (*visible)[c] = 0;
    }
}

}  // namespace qv7engine
