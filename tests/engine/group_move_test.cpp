/*
 * Checks how destination cells are shared out around a goal on an 8x8 grid. Free cells are listed
 * outwards from the goal, then members are matched to them: one to a cell for vehicles, up to
 * three for infantry. Results come back in member order.
 */
#include "engine/world/group_move.h"

#include <gtest/gtest.h>

namespace qv7engine {
namespace {

struct Field {
  int w = 8, h = 8;
  std::vector<std::uint8_t> grid = std::vector<std::uint8_t>(64, 1);
  Occupancy occ;
  Field() { occ.reset(w, h); }
  void spots() { occ.spots.assign(3u * 64u, Occupancy::kEmpty); }
};

TEST(Formation, NearestFreeCellsRingOrder) {
  Field f;
  // After the goal, the ring is walked by rising x, upper edge before lower: (3, 3), (3, 5), then
  // (4, 3), (4, 5). The side cell (3, 4) is not among the first five.
  const auto cells = nearest_free_cells({4, 4}, 5, f.grid, f.w, f.h, f.occ);
  const std::vector<Cellxy> want = {{4, 4}, {3, 3}, {3, 5}, {4, 3}, {4, 5}};
  EXPECT_EQ(cells, want);
  f.occ.holder[f.occ.cell_index(4, 4)] = 9;
  f.grid[f.occ.cell_index(3, 3)] = 0;
  const auto next = nearest_free_cells({4, 4}, 2, f.grid, f.w, f.h, f.occ);
  const std::vector<Cellxy> want2 = {{3, 5}, {4, 3}};
  EXPECT_EQ(next, want2);
  EXPECT_TRUE(nearest_free_cells({4, 4}, 0, f.grid, f.w, f.h, f.occ).empty());
}

TEST(Formation, TwoVehiclesNearerTakesGoal) {
  Field f;
  f.occ.holder[f.occ.cell_index(0, 0)] = 0;
  f.occ.holder[f.occ.cell_index(7, 7)] = 1;
  // Member 1 is 2 cells from the goal and member 0 is 5 away, so 1 gets the goal although it comes
  // second in the list.
  const auto out = assign_formation({5, 5}, {{0, 0}, {7, 7}}, f.grid, f.w, f.h, f.occ);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1], (Cellxy{5, 5}));
  EXPECT_EQ(out[0], (Cellxy{4, 4}));
}

TEST(Formation, MembersOwnCellsCountAsFree) {
  Field f;
  f.occ.holder[f.occ.cell_index(3, 3)] = 0;
  const auto out = assign_formation({3, 3}, {{3, 3}}, f.grid, f.w, f.h, f.occ);
  EXPECT_EQ(out[0], (Cellxy{3, 3}));
}

TEST(Formation, FiveInfantrySplitThreeAndTwo) {
  Field f;
  f.spots();
  const std::vector<Cellxy> cells = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}};
  const std::vector<std::int32_t> units = {0, 1, 2, 3, 4};
  const auto out = assign_infantry_formation({4, 4}, cells, units, f.grid, f.w, f.h, f.occ, {});
  int at_goal = 0, at_ring = 0;
  for (const Cellxy& c : out) {
    at_goal += c == Cellxy{4, 4};
    at_ring += c == Cellxy{3, 3};
  }
  EXPECT_EQ(at_goal, 3);
  EXPECT_EQ(at_ring, 2);
}

TEST(Formation, InfantryAvoidExcludedAndTakenSpots) {
  Field f;
  f.spots();
  // Spots are stored three to a cell. One is gone from (3, 3) and the goal is excluded, so two of
  // the three fit there and the third goes elsewhere.
  f.occ.spots[3 * f.occ.cell_index(3, 3) + 1] = 9;  // one spot taken by a stranger
  const std::vector<Cellxy> cells = {{0, 0}, {0, 1}, {0, 2}};
  const auto out = assign_infantry_formation({4, 4}, cells, {0, 1, 2}, f.grid, f.w, f.h, f.occ,
                                             {{4, 4}});
  for (const Cellxy& c : out) EXPECT_FALSE(c == (Cellxy{4, 4}));
  int at_33 = 0;
  for (const Cellxy& c : out) at_33 += c == Cellxy{3, 3};
  EXPECT_EQ(at_33, 2);
}

}  // namespace
}  // namespace qv7engine
