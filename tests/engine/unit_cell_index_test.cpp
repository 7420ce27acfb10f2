// The units-by-cell index against a plain walk of the unit records: the same units in every
// cell, and its vacant cells exactly those with no unit listed, after rebuilds and moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/world/random.h"
#include "engine/world/unit_cell_index.h"

namespace qv7engine {
namespace {

constexpr int kW = 9;
constexpr int kH = 7;

// The units the index lists in every cell, against the units whose records stand there.
void expect_listing(const UnitCellIndex& index, const std::vector<Unit>& units) {
  for (int cell = 0; cell < kW * kH; ++cell) {
    std::vector<std::int32_t> listed;
    index.for_each_at(static_cast<std::size_t>(cell), [&](std::int32_t j) { listed.push_back(j); });
    std::sort(listed.begin(), listed.end());
    std::vector<std::int32_t> standing;
    for (std::size_t j = 0; j < units.size(); ++j) {
      const Unit& u = units[j];
      if (u.alive && u.cell_x >= 0 && u.cell_y >= 0 && u.cell_x < kW && u.cell_y < kH &&
          u.cell_y * kW + u.cell_x == cell)
        standing.push_back(static_cast<std::int32_t>(j));
    }
    ASSERT_EQ(listed, standing) << "cell " << cell;
    ASSERT_EQ(index.vacant()[cell], standing.empty() ? 1 : 0) << "cell " << cell;
  }
}

TEST(UnitCellIndex, VacantCellsAreThoseWithNoUnitListedThroughMovesAndRebuilds) {
  ProjRng r{31};
  std::vector<Unit> units(40);
  for (Unit& u : units) {
    u.cell_x = r.random(-1, kW);  // some off the grid
    u.cell_y = r.random(0, kH - 1);
    u.alive = r.random(0, 5) != 0;
  }
  UnitCellIndex index;
  index.rebuild(units, kW, kH);
  expect_listing(index, units);
  for (int round = 0; round < 30; ++round) {
    // A unit steps into another cell, or off the grid, and the index is told.
    const auto k = static_cast<std::size_t>(r.random(0, static_cast<int>(units.size()) - 1));
    Unit& u = units[k];
    if (!u.alive) continue;
    u.cell_x = r.random(-1, kW - 1);
    u.cell_y = r.random(0, kH - 1);
    index.move(static_cast<int>(k), u.cell_x, u.cell_y);
    expect_listing(index, units);
  }
  // A rebuild over the moved units (some now dead) clears what the last listing left.
  for (std::size_t k = 0; k < units.size(); k += 4) units[k].alive = false;
  index.rebuild(units, kW, kH);
  expect_listing(index, units);
}

}  // namespace
}  // namespace qv7engine
