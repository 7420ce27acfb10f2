// The naval demo's choice of its two water cells: the largest body of water, at least twelve
// cells, its ends by the sum of the coordinates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/demo/demo_naval.h"

namespace demo_naval_test {

using qv7assets::LandType;
using qv7engine::Cellxy;

// '~' is water, anything else clear land; rows of equal length.
std::vector<LandType> demo_naval_land(const std::vector<std::string>& rows) {
  std::vector<LandType> land;
  for (const std::string& row : rows)
    for (char c : row) land.push_back(c == '~' ? LandType::Water : LandType::Clear);
  return land;
}

struct PickCase {
  const char* name;
  std::vector<std::string> rows;
  bool found;
  Cellxy first, second;
};

TEST(DemoNavalPick, TakesTheLargestRegionOfTwelveCellsOrMore) {
  const PickCase cases[] = {
      {"a row of twelve", {"..............", ".~~~~~~~~~~~~.", ".............."}, true, {1, 1}, {12, 1}},
      {"a row of eleven", {".............", ".~~~~~~~~~~~.", "............."}, false, {-7, -7}, {-7, -7}},
      {"a column of twelve", {".~.", ".~.", ".~.", ".~.", ".~.", ".~.", ".~.", ".~.", ".~.", ".~.", ".~.", ".~."},
       true, {1, 0}, {1, 11}},
      // Two bodies of twelve: the one reached first in row order wins.
      {"equal bodies", {"~~~~~~~~~~~~.", ".............", ".~~~~~~~~~~~~"}, true, {0, 0}, {11, 0}},
      // The larger body wins though the smaller comes first.
      {"larger later", {"~~~~~~~~~~~~..", "..............", "~~~~~~~~~~~~~."}, true, {0, 2}, {12, 2}},
      // Diagonal neighbours do not join: six and six.
      {"diagonal only", {"~.~.~.~.~.~.", ".~.~.~.~.~.~"}, false, {-7, -7}, {-7, -7}},
      // A block: ties of the sum keep the cell found first.
      {"a block", {"~~~~", "~~~~", "~~~~"}, true, {0, 0}, {3, 2}},
  };
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<LandType> land = demo_naval_land(c.rows);
    const int w = static_cast<int>(c.rows.front().size());
    const int h = static_cast<int>(c.rows.size());
    Cellxy first{-7, -7}, second{-7, -7};
    EXPECT_EQ(qv7engine::pick_water_cell(land, w, h, first, second), c.found);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
  }
}

TEST(DemoNavalPick, AGridWithoutCellsFindsNothing) {
  Cellxy first{-7, -7}, second{-7, -7};
  EXPECT_FALSE(qv7engine::pick_water_cell({}, 0, 5, first, second));
  EXPECT_FALSE(qv7engine::pick_water_cell({}, 5, -1, first, second));
  EXPECT_EQ(first, (Cellxy{-7, -7}));
}

}  // namespace demo_naval_test
