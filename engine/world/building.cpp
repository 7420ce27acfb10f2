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

std::vector<std::uint8_t> buildable_static(const std::vector<std::uint8_t>& land,
                                           const std::vector<std::uint8_t>& blocked,
                                           const std::vector<std::uint8_t>& ramps,
                                           const std::vector<std::uint8_t>& extra,
                                           const bool* land_ok) {
  constexpr std::uint8_t kLastLandType = 11;
  auto set = [](const std::vector<std::uint8_t>& grid, std::size_t i) {
    return i < grid.size() && grid[i] != 0;
  };
  std::vector<std::uint8_t> out(land.size(), 0);
  if (land_ok == nullptr) return out;
  for (std::size_t i = 0; i < land.size(); ++i) {
    const std::uint8_t t = land[i];
    if (t > kLastLandType || !land_ok[t]) continue;
    if (set(blocked, i) || set(ramps, i) || set(extra, i)) continue;
    out[i] = 1;
  }
  return out;
}

void kill_building(Building& b) {
  if (!b.alive || b.state == kBuildingDestroyed) return;
  b.strength = 0;
  b.state = kBuildingDestroyed;
  b.death_clock = 0;
}

}  // namespace qv7engine
