#include "engine/world/building.h"

namespace qv7engine {

std::vector<Cellxy> foundation_cells(int x, int y, int width, int height) {
  std::vector<Cellxy> out;
  if (width <= 0 || height <= 0) return out;
  out.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int row = y; row < y + height; ++row)
    for (int col = x; col < x + width; ++col) out.push_back({col, row});
  return out;
}

std::uint64_t power_totals(const std::vector<Building>& buildings,
                           const std::vector<BuildingTypeDef>& types, int house) {
  std::uint32_t output = 0;
  std::uint32_t drain = 0;
  for (const Building& b : buildings) {
    if (!b.alive || b.state != kBuildingComplete || b.owner != house) continue;
    if (b.type < 0 || static_cast<std::size_t>(b.type) >= types.size()) continue;
    const int power = types[static_cast<std::size_t>(b.type)].power;
    if (power > 0) {
      if (b.output_off) continue;
      std::int64_t p = power;
      if (b.max_strength > 0) p = static_cast<std::int64_t>(power) * b.strength / b.max_strength;
      output += static_cast<std::uint32_t>(p);
    } else if (power < 0) {
      if (b.powered_down) continue;
      drain += static_cast<std::uint32_t>(-static_cast<std::int64_t>(power));
    }
  }
  return static_cast<std::uint64_t>(output) | (static_cast<std::uint64_t>(drain) << 32);
}

void kill_building(Building& b) {
  if (!b.alive || b.state == kBuildingDestroyed) return;
  b.strength = 0;
  b.state = kBuildingDestroyed;
  b.death_clock = 0;
}

}  // namespace qv7engine
