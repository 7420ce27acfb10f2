/*
 * Chooses the structure that produces for a house and keeps its primary mark, checks that a
 * footprint lies on water, and builds the lists of factory types. Those lists are what the primary
 * functions take to decide which buildings count. The mark lives in the buildings themselves,
 * written by set_primary and read by primary_factory.
 */
#include "engine/world/factory.h"

namespace qv7engine {

bool factory_type_listed(const std::vector<std::int32_t>& factories, int type) {
  return std::find(factories.begin(), factories.end(), type) != factories.end();
}

int primary_factory(const std::vector<Building>& buildings,
                    const std::vector<std::int32_t>& factories, int house) {
  int first = -1;
  for (std::size_t i = 0; i < buildings.size(); ++i) {
    const Building& b = buildings[i];
    if (!b.alive || b.state != kBuildingComplete || b.house != house) continue;
    if (!factory_type_listed(factories, b.type)) continue;
    // A marked building ends the search at once, while an unmarked one is merely remembered, so a
    // mark at index 7 wins over an unmarked factory at index 2.
    if (b.primary) return static_cast<int>(i);
    if (first < 0) first = static_cast<int>(i);
  }
  return first;
}

void set_primary(std::vector<Building>& buildings, const std::vector<std::int32_t>& factories,
                 int building) {
  if (building < 0 || static_cast<std::size_t>(building) >= buildings.size()) return;
  const Building& chosen = buildings[static_cast<std::size_t>(building)];
  if (!factory_type_listed(factories, chosen.type)) return;
  const int owner = chosen.house;
  for (std::size_t i = 0; i < buildings.size(); ++i) {
    Building& b = buildings[i];
    // Dead and unfinished buildings of the owner are rewritten too, so no old mark is left to
    // compete; primary_factory does the filtering by state.
    if (b.house == owner && factory_type_listed(factories, b.type))
      b.primary = static_cast<int>(i) == building;
  }
}

bool water_bound_ok(int x, int y, int width, int height, const std::vector<std::uint8_t>& water,
                    int grid_w, int grid_h) {
  for (const Cellxy& c : foundation_cells(x, y, width, height)) {
    if (c.x < 0 || c.y < 0 || c.x >= grid_w || c.y >= grid_h) return false;
    // Cells are stored row by row: in a grid 10 wide, cell (3, 2) is entry 23. An entry past the
    // end of the list counts as land.
    const std::size_t i = static_cast<std::size_t>(c.y) * static_cast<std::size_t>(grid_w) +
                          static_cast<std::size_t>(c.x);
    if (i >= water.size() || water[i] == 0) return false;
  }
  return true;
}

std::vector<std::int32_t> unit_factory_types(const std::vector<std::uint8_t>& factory,
                                             const std::vector<std::uint8_t>& naval_flags,
                                             bool naval) {
  std::vector<std::int32_t> out;
  for (std::size_t i = 0; i < factory.size(); ++i) {
    if (factory[i] == 0) continue;
    // With factory {1, 0, 1} and naval_flags {1}, the naval list is {0} and the other list is {2}.
    const bool is_naval = i < naval_flags.size() && naval_flags[i] != 0;
    if (is_naval == naval) out.push_back(static_cast<std::int32_t>(i));
  }
  return out;
}

}  // namespace qv7engine
