/*
 * Pins down the isometric projection with hand-computed numbers: cell to screen and back, overlay
 * offsets, the map's screen box, altitude lift and the centred camera. With 60 by 30 tiles, a
 * cell's box corner is at x = (cx - cy) * 30 and y = (cx + cy) * 15 - level * 15, and the other
 * expected positions build on that corner. The edge cases fix how halves round, how odd sizes
 * truncate, and what empty maps and unrepresentable altitudes give.
 */
#include "engine/world/iso_project.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace iso_project_test {

using qv7engine::Camera;
using qv7engine::ScreenPos;

// The map size stays 8 by 8 whatever cells are passed. In the cell lists below, the first two
// numbers are the cell's x and y and the last is its level.
qv7assets::MapFile map_of(std::vector<qv7assets::MapCell> cells) {
  qv7assets::MapFile m;
  m.width = 8;
  m.height = 8;
  m.cells = std::move(cells);
  return m;
}

TEST(CellToScreen, CornersOfTheCellBox) {
  struct Case {
    int32_t cx, cy, level;
    ScreenPos expected;
  };
  // For {5, 2, 1}: x = (5 - 2) * 30 = 90 and y = 7 * 15 - 15 = 90. In {1, 1, 2} two levels cancel
  // the 30 pixels of depth exactly.
  const Case cases[] = {
      {0, 0, 0, {0, 0}}, {1, 0, 0, {30, 15}}, {0, 1, 0, {-30, 15}}, {1, 1, 2, {0, 0}}, {5, 2, 1, {90, 90}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(qv7engine::cell_to_screen(c.cx, c.cy, c.level, 60, 30, 15), c.expected)
        << c.cx << "," << c.cy << " level " << c.level;
  // Odd tile sizes are halved with truncation before they are used.
  EXPECT_EQ(qv7engine::cell_to_screen(2, 1, 1, 61, 31, 7), ScreenPos(30, 38));
}

TEST(ScreenToCell, NearestCornerWithHalvesAwayFromZero) {
  struct Case {
    int32_t x, y, cx, cy;
  };
  // The inverse is cx = x / 60 + y / 30 and cy = y / 30 - x / 60, then rounded. The point (30, 0)
  // gives 0.5 and -0.5, which must become 1 and -1.
  const Case cases[] = {
      {30, 15, 1, 0}, {-30, 15, 0, 1}, {30, 0, 1, -1}, {0, 0, 0, 0}, {-30, 0, -1, 1}, {0, 30, 1, 1},
      {29, 14, 1, 0},  // 0.95 and -0.02: nearest corner
  };
  for (const Case& c : cases) {
    int32_t cx = 99, cy = 99;
    qv7engine::screen_to_cell(c.x, c.y, 60, 30, cx, cy);
    EXPECT_EQ(cx, c.cx) << c.x << "," << c.y;
    EXPECT_EQ(cy, c.cy) << c.x << "," << c.y;
  }
}

TEST(ScreenToCell, InvertsTheProjectionAtGroundLevel) {
  for (int32_t cy = -3; cy <= 20; ++cy)
    for (int32_t cx = -3; cx <= 20; ++cx) {
      // Level 0 is required: a raised cell is drawn higher up, and screen_to_cell takes no level
      // with which to undo that.
      const auto [x, y] = qv7engine::cell_to_screen(cx, cy, 0, 60, 30, 15);
      int32_t rx = 0, ry = 0;
      qv7engine::screen_to_cell(x, y, 60, 30, rx, ry);
      ASSERT_EQ(rx, cx) << cx << "," << cy;
      ASSERT_EQ(ry, cy) << cx << "," << cy;
    }
}

TEST(CellTopVertex, TopCornerOfTheDiamond) {
  // The top corner is half a tile right of the box corner: 30 + 30 = 60, with y unchanged at 45.
  EXPECT_EQ(qv7engine::cell_top_vertex(2, 1, 0), ScreenPos(60, 45));
  EXPECT_EQ(qv7engine::cell_top_vertex(0, 0, 0), ScreenPos(30, 0));
  EXPECT_EQ(qv7engine::cell_top_vertex(3, 3, 4), ScreenPos(30, 30));
}

TEST(OverlayYOffset, FlagsAndSpecialIds) {
  struct Case {
    bool wall_or_crate, railroad;
    int32_t id;
    bool bridge;
    int32_t frame, expected;
  };
  // The offsets add up: -12 for a wall or crate, -1 for a railroad, and -31 for a bridge in frames
  // 9 to 17 or -16 outside them. With id 126 as well, the row {true, true, 126, true, 10} gives
  // -12 - 1 - 1 - 31 = -45. Id 239 gives -15, but not on top of a bridge: its last row is -12 - 16
  // = -28.
  const Case cases[] = {
      {false, false, 5, false, 0, 0},    {false, true, 5, false, 0, -1},   {true, false, 126, false, 0, -13},
      {false, false, 239, false, 0, -15}, {true, false, 239, false, 0, -27}, {false, false, 5, true, 9, -31},
      {false, false, 5, true, 18, -16},  {true, true, 126, true, 10, -45}, {false, false, 5, true, 17, -31},
      {false, false, 5, true, 8, -16},   {true, false, -1, false, 0, -12}, {true, false, 239, true, 0, -28},
  };
  for (const Case& c : cases)
    EXPECT_EQ(qv7engine::overlay_y_offset(c.wall_or_crate, c.railroad, c.id, c.bridge, c.frame), c.expected)
        << c.wall_or_crate << c.railroad << " id " << c.id << " bridge " << c.bridge << " frame " << c.frame;
}

TEST(OverlayDrawCenter, DiamondCentreMovedByTheOffset) {
  EXPECT_EQ(qv7engine::overlay_draw_center(0, 0, 0, 0), ScreenPos(30, 15));
  // The box corner (30, 30) plus half a tile is (60, 45), and the offset of -12 lifts it to 33.
  EXPECT_EQ(qv7engine::overlay_draw_center(2, 1, 1, -12), ScreenPos(60, 33));
  EXPECT_EQ(qv7engine::overlay_draw_center(1, 3, 0, 0), ScreenPos(-30, 75));
}

TEST(TerrainScreenBounds, BoxOfTheCellRecords) {
  int32_t min_x = 7, min_y = 7, max_x = 7, max_y = 7;
  ASSERT_TRUE(qv7engine::terrain_screen_bounds(map_of({{0, 0, 0, 0, 0}}), min_x, min_y, max_x, max_y));
  EXPECT_EQ(min_x, 0);
  EXPECT_EQ(min_y, 0);
  EXPECT_EQ(max_x, 60);
  EXPECT_EQ(max_y, 30);

  // A raised cell reaches above the top; cells missing from the records do not count.
  const qv7assets::MapFile three = map_of({{1, 0, 0, 0, 4}, {0, 3, 0, 0, 0}, {4, 4, 0, 0, 0}});
  ASSERT_TRUE(qv7engine::terrain_screen_bounds(three, min_x, min_y, max_x, max_y));
  // Cell (0, 3) sets the left edge at -3 * 30. The top comes from the raised cell, 15 - 4 * 15 =
  // -45, and the bottom from cell (4, 4), 120 + 30 = 150.
  EXPECT_EQ(min_x, -90);
  EXPECT_EQ(min_y, -45);
  EXPECT_EQ(max_x, 90);
  EXPECT_EQ(max_y, 150);
}

TEST(TerrainScreenBounds, NoCellRecordsLeavesTheOutputs) {
  int32_t min_x = 1, min_y = 2, max_x = 3, max_y = 4;
  // On false the caller's values must survive, so each output starts with a different number.
  EXPECT_FALSE(qv7engine::terrain_screen_bounds(map_of({}), min_x, min_y, max_x, max_y));
  EXPECT_EQ(min_x, 1);
  EXPECT_EQ(min_y, 2);
  EXPECT_EQ(max_x, 3);
  EXPECT_EQ(max_y, 4);
}

TEST(AltitudeToScreenDy, RoundedLiftPerCellOfAltitude) {
  struct Case {
    double altitude;
    int32_t expected;
  };
  // The lift is altitude * 36.74 / 256, rounded: 3 gives 0.43 and so 0, 3.5 gives 0.502 and so 1.
  // Negative, NaN and too large inputs all give 0.
  const Case cases[] = {
      {0, 0},       {-5, 0},      {256, 37},    {128, 18}, {3, 0},
      {3.5, 1},     {512, 73},    {1024, 147},  {-1e300, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {1e12, 0},  // past 32 bits
      {std::numeric_limits<double>::infinity(), 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(qv7engine::altitude_to_screen_dy(c.altitude), c.expected) << c.altitude;
}

TEST(AltitudeToScreenDy, TheLargestLiftsThatFit) {
  // Altitudes whose lift is just below 2^31 - 1 rounds to it, and one that would round past it.
  const double per_pixel = 256.0 / 36.74;
  EXPECT_EQ(qv7engine::altitude_to_screen_dy(2147483646.0 * per_pixel), 2147483646);
  // 2147483647.7 would round to 2^31, one more than an int32_t holds, so the result is 0 and not a
  // clamped maximum.
  EXPECT_EQ(qv7engine::altitude_to_screen_dy(2147483647.7 * per_pixel), 0);
}

TEST(CenteredCamera, CentresTheMapBoxInTheView) {
  const Camera one = qv7engine::centered_camera(map_of({{0, 0, 0, 0, 0}}), 1280, 720);
  // The camera is half the view minus the box centre: 640 - 30 = 610 and 360 - 15 = 345.
  EXPECT_EQ(one.x, 610);
  EXPECT_EQ(one.y, 345);
  const Camera none = qv7engine::centered_camera(map_of({}), 1280, 720);
  EXPECT_EQ(none.x, 0);
  EXPECT_EQ(none.y, 0);
  // Box (-90, -45) to (90, 150): the odd sum halves toward zero.
  const Camera three =
      qv7engine::centered_camera(map_of({{1, 0, 0, 0, 4}, {0, 3, 0, 0, 0}, {4, 4, 0, 0, 0}}), 1280, 720);
  EXPECT_EQ(three.x, 640);
  // The vertical sum is -45 + 150 = 105, and half of it is cut to 52.
  EXPECT_EQ(three.y, 360 - 52);
  const Camera odd_view = qv7engine::centered_camera(map_of({{0, 0, 0, 0, 0}}), 101, 51);
  // Odd view sizes are halved with truncation as well: 101 gives 50 and 51 gives 25.
  EXPECT_EQ(odd_view.x, 50 - 30);
  EXPECT_EQ(odd_view.y, 25 - 15);
}

}  // namespace iso_project_test
