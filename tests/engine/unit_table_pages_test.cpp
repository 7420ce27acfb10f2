// Moving the unit table onto large pages changes where it lies, never what it holds.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "engine/world/unit_table_pages.h"

namespace qv7engine {
namespace unit_table_pages_test {

TEST(UnitTablePages, ATableLargerThanALargePageKeepsEveryRecord) {
  // Several large pages' worth of records, with room to grow beyond them.
  std::vector<Unit> units(1500);
  units.reserve(2000);
  ASSERT_GT(units.size() * sizeof(Unit), std::size_t{6} << 20);
  for (std::size_t k = 0; k < units.size(); ++k) {
    units[k].cell_x = static_cast<int>(k);
    units[k].w7.reinfest_frame = static_cast<std::int64_t>(3 * k);
  }
  const std::vector<Unit> before = units;
  for (int call = 0; call < 6; ++call) keep_units_on_large_pages(units, false);
  keep_units_on_large_pages(units, true);  // walked again from the start: nothing changes
  EXPECT_TRUE(units == before);
  units.resize(2000);  // the room beyond the records in use is written afterwards
  for (std::size_t k = 1500; k < units.size(); ++k) units[k].cell_x = static_cast<int>(k);
  for (int call = 0; call < 6; ++call) keep_units_on_large_pages(units, call == 0);
  for (std::size_t k = 0; k < units.size(); ++k) ASSERT_EQ(units[k].cell_x, static_cast<int>(k));
  EXPECT_TRUE(std::vector<Unit>(units.begin(), units.begin() + 1500) == before);
}

}  // namespace unit_table_pages_test
}  // namespace qv7engine
