/*
 * Runs four units over a strip of four cells, open to land, to water, as beach, or to nothing, and
 * compares the answers with a table, one column a cell.
 */
#include <gtest/gtest.h>

#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

// Cells: 0 land, 1 water, 2 beach, 3 closed rock.
TEST(UnitCanEnterCell, ByDomainAndFlight) {
  const qv7assets::MapFile map = testing::flat_map(4, 1);
  World w{map};
  w.passable_ = {1, 0, 0, 0};
  w.water_passable_ = {0, 1, 0, 0};
  w.beach_ = {0, 0, 1, 0};
  const int land = testing::add_domain_unit(w, 0, 0, 0);
  const int boat = testing::add_domain_unit(w, 1, 0, 1);
  const int amph = testing::add_domain_unit(w, 2, 0, 2);
  const int flier = testing::add_domain_unit(w, 3, 0, 1);
  // Flight overrides the three grids: this unit may enter even the closed rock.
  w.units_[static_cast<std::size_t>(flier)].flier = true;
  struct Case {
    int unit;
    bool cells[4];
  };
  const Case cases[] = {
      {land, {true, false, false, false}},
      {boat, {false, true, false, false}},
      {amph, {true, true, true, false}},
      {flier, {true, true, true, true}},
  };
  for (const Case& c : cases)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(w.unit_can_enter_cell(c.unit, x, 0), c.cells[x]) << c.unit << " at " << x;
  // Flight does not override the bounds: x = 4 is one past the last column, and unit 99 does not
  // exist.
  EXPECT_FALSE(w.unit_can_enter_cell(flier, 4, 0));
  EXPECT_FALSE(w.unit_can_enter_cell(flier, 0, -1));
  EXPECT_FALSE(w.unit_can_enter_cell(99, 0, 0));
}

}  // namespace
}  // namespace qv7engine
