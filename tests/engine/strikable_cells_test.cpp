// The first strikable unit of each cell, as the shells in flight read it, against a search of
// every unit for every cell, on crowded tables read whole and through the frame's live listing.
#include "engine/world/strikable_cells.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/world/live_units.h"
#include "engine/world/om.h"
#include "engine/world/projectile.h"
#include "engine/world/random.h"

namespace qv7engine {
namespace strikable_cells_test {

constexpr int kW = 23, kH = 17;

// The lowest index of a strikable unit standing in cell (x, y), -1 for none.
std::int32_t first_in_cell(const std::vector<Unit>& units, int x, int y) {
  for (std::size_t k = 0; k < units.size(); ++k) {
    const Unit& u = units[k];
    if (!u.alive_not_dying() || u.carrier >= 0 || u.flier) continue;
    if (lepton_to_cell(om::ftol32(256 * u.pos_x + u.offset_x)) == x &&
        lepton_to_cell(om::ftol32(256 * u.pos_y + u.offset_y)) == y)
      return static_cast<std::int32_t>(k);
  }
  return -1;
}

// Three units a cell on average, over the map and past its edges, at sub-cell offsets that
// carry some of them into the next cell; some dead, dying, carried or flying.
void add_units(std::vector<Unit>& units, ProjRng& r, int n) {
  for (int k = 0; k < n; ++k) {
    Unit u;
    u.pos_x = r.random(-2, kW + 1);
    u.pos_y = r.random(-2, kH + 1);
    u.offset_x = r.random(-200, 200);
    u.offset_y = r.random(-200, 200);
    u.alive = r.random(0, 5) != 0;
    if (r.random(0, 7) == 0) u.death_clock = 0.3;
    if (r.random(0, 9) == 0) u.carrier = 0;
    if (r.random(0, 9) == 0) u.flier = true;
    units.push_back(u);
  }
}

void expect_first_in_every_cell(const std::vector<Unit>& units,
                                const std::vector<std::int32_t>& got) {
  ASSERT_EQ(got.size(), static_cast<std::size_t>(kW * kH));
  int held = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const std::int32_t want = first_in_cell(units, x, y);
      ASSERT_EQ(got[static_cast<std::size_t>(y * kW + x)], want) << x << "," << y;
      held += want >= 0 ? 1 : 0;
    }
  EXPECT_GT(held, kW * kH / 2);  // the comparison is not of empty cells
}

TEST(StrikableCells, TheFirstOfEachCellIsTheLowestStrikableUnitStandingInIt) {
  for (const std::uint32_t seed : {1u, 99u, 4242u}) {
    ProjRng r{seed};
    std::vector<Unit> units;
    add_units(units, r, 3 * kW * kH);
    std::vector<std::int32_t> got;
    first_strikable_by_cell(units, kW, kH, nullptr, got);
    expect_first_in_every_cell(units, got);

    // Through the live listing of a frame in which units die and others are added.
    LiveUnits live;
    live.begin(units);
    for (std::size_t k = 0; k < units.size(); k += 5) units[k].alive = false;
    add_units(units, r, 200);
    first_strikable_by_cell(units, kW, kH, &live, got);
    expect_first_in_every_cell(units, got);
    live.end();
  }
  std::vector<std::int32_t> none{4, 5};
  first_strikable_by_cell({}, 0, 3, nullptr, none);
  EXPECT_TRUE(none.empty());
}

}  // namespace strikable_cells_test
}  // namespace qv7engine
