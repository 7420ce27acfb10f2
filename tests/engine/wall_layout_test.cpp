/*
 * Checks the wall layout functions on plain numbers and cell sets, with no World involved.
 * Neighbouring walls give a connection mask, strength gives a damage stage, and the two together
 * pick the frame to draw. The line fill looks along the four straight directions for an own wall
 * and returns the cells in between. It learns about the map only through two callbacks, which the
 * tests build from sets of cells. Further cases cover rounding and values that do not fit an int.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "engine/world/wall_layout.h"

namespace qv7engine {
namespace {

using CellSet = std::set<std::pair<int, int>>;

// The returned test refers to the set and does not copy it, so the set must outlive every call; a
// temporary set would leave it dangling.
WallCellTest in_set(const CellSet& cells) {
  return [&cells](int x, int y) { return cells.count({x, y}) != 0; };
}

// Serves as the test for cells that may be filled: with an empty set every cell is free. The set
// must outlive it here as well.
WallCellTest not_in_set(const CellSet& cells) {
  return [&cells](int x, int y) { return cells.count({x, y}) == 0; };
}

// Y grows southward, so (5, 4) is the northern neighbour of (5, 5). North adds 1, east 2, south 4
// and west 8; north and west together give 9.
TEST(WallMask, BitPerWallNeighbourNorthEastSouthWest) {
  struct Case {
    CellSet walls;
    int want;
  };
  const Case cases[] = {
      {{}, 0},
      {{{5, 4}}, 1},
      {{{6, 5}}, 2},
      {{{5, 6}}, 4},
      {{{4, 5}}, 8},
      {{{5, 4}, {4, 5}}, 9},
      {{{5, 4}, {6, 5}, {5, 6}, {4, 5}}, 15},
      {{{4, 4}, {6, 6}, {5, 5}}, 0},  // diagonals and the cell itself do not join
  };
  for (const Case& c : cases) EXPECT_EQ(wall_mask(5, 5, in_set(c.walls)), c.want);
}

// The frame is 16 * stage + mask, so mask 9 at stage 1 gives 25. A negative stage counts as 0, and
// a mask above 15 keeps its low four bits: 25 becomes 9.
TEST(WallFrame, SixteenConnectionFramesPerStage) {
  struct Case {
    int mask, stage, want;
  };
  const Case cases[] = {{9, 1, 25}, {9, 0, 9}, {0, 0, 0}, {15, 2, 47}, {9, -3, 9}, {25, 0, 9}};
  for (const Case& c : cases) EXPECT_EQ(wall_frame(c.mask, c.stage), c.want) << c.mask;
}

// North 1 plus west 8 is mask 9; 40 of 100 is below one half, so the stage is 1 and the frame 16 +
// 9.
TEST(WallFrame, NorthAndWestNeighboursDamagedGiveFrame25) {
  const CellSet walls{{3, 2}, {2, 3}};
  EXPECT_EQ(wall_frame(wall_mask(3, 3, in_set(walls)), wall_stage(40, 100, 0.5)), 25);
}

// A maximum of zero or less gives stage 0 whatever the strength.
TEST(WallStage, DamagedAtOrBelowTheThreshold) {
  struct Case {
    int strength, max;
    double threshold;
    int want;
  };
  const Case cases[] = {
      {50, 100, 0.5, 1}, {51, 100, 0.5, 0}, {0, 100, 0.5, 1},
      {100, 100, 1.0, 1}, {10, 0, 0.5, 0}, {-5, -1, 0.5, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(wall_stage(c.strength, c.max, c.threshold), c.want);
}

// Rounding goes down and not toward zero, so -0.5 becomes -1. Values beyond an int give 0.
TEST(WallFillRange, WholeCellsTowardMinusInfinity) {
  struct Case {
    double range;
    int want;
  };
  const Case cases[] = {
      {5.9, 5}, {-0.5, -1}, {5.0, 5}, {0.0, 0}, {0.99, 0}, {-1.0, -1}, {-1.01, -2},
      {1e300, 0}, {-1e300, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(wall_fill_range(c.range), c.want) << c.range;
}

// The result is cut to a whole number twice. For 50 at speed 0.7, 31.5 becomes 31 and then 93; a
// single cut at the end would give 94.
TEST(WallBuildFrames, CostTimesSpeedTimesNineTenthsThenCoefficient) {
  struct Case {
    int cost;
    double speed, coefficient;
    int want;
  };
  const Case cases[] = {
      {100, 1.0, 3.0, 270},   // trunc(90) * 3
      {100, 0.7, 3.0, 189},   // trunc(63.0) * 3
      {50, 0.7, 3.0, 93},     // trunc(31.5) = 31, * 3
      {50, 0.7, 2.5, 77},     // trunc(31 * 2.5)
      {0, 1.0, 3.0, 0},
      {2000000000, 1.0, 3.0, 0},  // does not fit
      {100, 1.0, 1e300, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wall_build_frames(c.cost, c.speed, c.coefficient), c.want) << c.cost;
}

// Both zeros of wall_build_frames, for no cost and for overflow, are raised to 1.
TEST(WallQueueFrames, NeverBelowOne) {
  EXPECT_EQ(wall_queue_frames(100, 1.0, 3.0), 270);
  EXPECT_EQ(wall_queue_frames(0, 1.0, 3.0), 1);
  EXPECT_EQ(wall_queue_frames(2000000000, 1.0, 3.0), 1);
}

// From (10, 10) a range of 5 reaches x = 15. The wall found and the starting cell are not part of
// the result.
TEST(WallLineFill, OwnWallWithinRangeFillsTheCellsBetween) {
  const CellSet none;
  struct Case {
    CellSet walls;
    int range;
    std::vector<Cellxy> want;
  };
  const Case cases[] = {
      {{{16, 10}}, 5, {}},  // six cells east: out of reach
      {{{15, 10}}, 5, {{11, 10}, {12, 10}, {13, 10}, {14, 10}}},
      {{{11, 10}}, 5, {}},  // adjacent: nothing between
      {{{15, 10}}, 0, {}},
      {{{15, 10}}, -1, {}},
      // Directions in order north, east, south, west; each nearest first.
      {{{10, 7}, {12, 10}, {10, 12}, {7, 10}},
       3,
       {{10, 9}, {10, 8}, {11, 10}, {10, 11}, {9, 10}, {8, 10}}},
      // The nearest wall ends the direction.
      {{{13, 10}, {15, 10}}, 5, {{11, 10}, {12, 10}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wall_line_fill(10, 10, c.range, in_set(c.walls), not_in_set(none)), c.want)
        << c.range;
}

// One blocked cell cancels the whole eastern run: even (11, 10), which lies before it, is left
// out. The west is still filled.
TEST(WallLineFill, BlockedCellStopsOnlyItsDirection) {
  const CellSet walls{{14, 10}, {6, 10}};
  const CellSet blocked{{12, 10}};
  EXPECT_EQ(wall_line_fill(10, 10, 5, in_set(walls), not_in_set(blocked)),
            (std::vector<Cellxy>{{9, 10}, {8, 10}, {7, 10}}));
}

// The run ends at the wall on (12, 10), so (11, 10) is filled in spite of the block behind it.
TEST(WallLineFill, BlockedCellBeyondTheWallDoesNotMatter) {
  const CellSet walls{{12, 10}};
  const CellSet blocked{{13, 10}};
  EXPECT_EQ(wall_line_fill(10, 10, 5, in_set(walls), not_in_set(blocked)),
            (std::vector<Cellxy>{{11, 10}}));
}

// No wall is ever found and no cell is blocked, so each of the four directions runs its full 3
// cells: 4 * 3 = 12 questions.
TEST(WallLineFill, NeverAsksPastTheRange) {
  int asked = 0;
  const WallCellTest count_own = [&asked](int, int) {
    ++asked;
    return false;
  };
  EXPECT_TRUE(wall_line_fill(0, 0, 3, count_own, [](int, int) { return true; }).empty());
  EXPECT_EQ(asked, 12);
}

}  // namespace
}  // namespace qv7engine
