// Factories: which structure of a category produces, and where a finished unit comes out.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/world/building.h"
#include "engine/world/cellxy.h"

namespace qv7engine {

// Factory kinds of a building type.
inline constexpr int kFactoryNone = 0;
inline constexpr int kFactoryInfantry = 1;
inline constexpr int kFactoryVehicle = 2;
inline constexpr int kFactoryNaval = 3;
inline constexpr int kFactoryAircraft = 4;

bool factory_type_listed(const std::vector<std::int32_t>& factories, int type);

// The house's active structure of the list marked primary (lowest index), else the first
// active one of the list; -1 when there is none.
int primary_factory(const std::vector<Building>& buildings,
                    const std::vector<std::int32_t>& factories, int house);
// Makes `building` the one primary structure of its owner among those of the list.
void set_primary(std::vector<Building>& buildings, const std::vector<std::int32_t>& factories,
                 int building);

// True when every footprint cell lies in the grid on water; true for an empty footprint.
bool water_bound_ok(int x, int y, int width, int height, const std::vector<std::uint8_t>& water,
                    int grid_w, int grid_h);

// The building types whose factory flag is set and whose naval flag (false beyond its list)
// equals `naval`, ascending.
std::vector<std::int32_t> unit_factory_types(const std::vector<std::uint8_t>& factory,
                                             const std::vector<std::uint8_t>& naval_flags,
                                             bool naval);

// Rings of growing size around the footprint's centre, south rows first, and in a row the
// cell nearest the centre line first with its west side before its east side; the first cell
// `free(x, y)` accepts.
template <class Free>
std::optional<Cellxy> exit_cell(const Building& b, const BuildingTypeDef& type, Free&& free) {
  const int cx = b.cell_x + type.foundation_w / 2;
  const int cy = b.cell_y + type.foundation_h / 2;
  const int rings = std::max(type.foundation_w, type.foundation_h) + 1;
  for (int i = 1; i <= rings; ++i) {
    for (int dy = i; dy >= -i; --dy) {
      const bool edge_row = std::abs(dy) == i;
      for (int a = edge_row ? 0 : i; a <= i; ++a) {
        if (free(cx - a, cy + dy)) return Cellxy{cx - a, cy + dy};
        if (a != 0 && free(cx + a, cy + dy)) return Cellxy{cx + a, cy + dy};
      }
    }
  }
  return std::nullopt;
}

// The same search on water, never on the shipyard's own footprint.
template <class Free>
std::optional<Cellxy> naval_exit_cell(const Building& b, const BuildingTypeDef& type,
                                      const std::vector<std::uint8_t>& water, int grid_w,
                                      int grid_h, Free&& free) {
  return exit_cell(b, type, [&](int x, int y) {
    if (x < 0 || y < 0 || x >= grid_w || y >= grid_h) return false;
    if (x >= b.cell_x && x < b.cell_x + b.width && y >= b.cell_y && y < b.cell_y + b.height)
      return false;
    const std::size_t c = static_cast<std::size_t>(y) * static_cast<std::size_t>(grid_w) +
                          static_cast<std::size_t>(x);
    return c < water.size() && water[c] != 0 && free(x, y);
  });
}

}  // namespace qv7engine
