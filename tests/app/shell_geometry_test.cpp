/*
 * Checks the arithmetic that places the shell on the screen, with plain numbers and no renderer. A
 * scale and an offset carry rectangles from the 640 by 480 menu canvas to window pixels, and the
 * inverse carries the pointer back. The other tests cover the trackbar, popup button and edge
 * scroll sums, including input outside their ranges.
 */
#include "app/shell_geometry.h"

#include <gtest/gtest.h>

#include "tests/app/soft_canvas.h"

namespace shell_geometry_test {

using namespace qv7engine;
using qv7test::same;

TEST(ShellXform, DevRoundsHalvesAwayFromZero) {
  ShellXform t{1.5, 160, 0};
  EXPECT_TRUE(same(t.dev(484, 199, 156, 42), SDL_Rect{886, 299, 234, 63}));  // 298.5 -> 299
  // Position and size are rounded separately: x becomes 161.5 and then 162, while the width
  // becomes 1.5 and then 2.
  EXPECT_TRUE(same(t.dev(1, 1, 1, 1), SDL_Rect{162, 2, 2, 2}));            // 1.5 -> 2
  EXPECT_TRUE(same(t.hit(1, 1, 1, 1), t.dev(1, 1, 1, 1)));
  // Adding a half and flooring would turn -0.5 into 0, so this case pins the rounding below zero.
  ShellXform neg{1.0, -0.5, -0.5};
  EXPECT_TRUE(same(neg.dev(0, 0, 0, 0), SDL_Rect{-1, -1, 0, 0}));
}

TEST(ShellXform, FitCentresTheMenuCanvas) {
  // The smaller ratio wins, 1080 / 480 = 2.25 against 1920 / 640 = 3, and the spare 1920 - 1440
  // pixels are split evenly.
  ShellXform hd = fit_menu_canvas(1920, 1080);
  EXPECT_DOUBLE_EQ(hd.s, 2.25);
  EXPECT_DOUBLE_EQ(hd.ox, 240);
  EXPECT_DOUBLE_EQ(hd.oy, 0);
  ShellXform frame = fit_menu_canvas(1280, 720);
  EXPECT_DOUBLE_EQ(frame.s, kShellXform.s);
  EXPECT_DOUBLE_EQ(frame.ox, kShellXform.ox);
  EXPECT_DOUBLE_EQ(frame.oy, kShellXform.oy);
  ShellXform tall = fit_menu_canvas(640, 960);
  EXPECT_DOUBLE_EQ(tall.s, 1.0);
  EXPECT_DOUBLE_EQ(tall.oy, 240);
}

TEST(ShellXform, FrameToMenuCanvasFloors) {
  struct Case { int x, y, cx, cy; } cases[] = {
      {240, 0, 0, 0}, {1679, 1079, 639, 479}, {239, 0, -1, 0}, {242, 2, 0, 0}, {243, 3, 1, 1}};
  // Pointer x = 239 lies at -0.44 canvas units; truncating would give 0 and count the margin as
  // canvas.
  for (const Case& c : cases) {
    int cx = 99, cy = 99;
    frame_to_menu_canvas(1920, 1080, c.x, c.y, cx, cy);
    EXPECT_EQ(cx, c.cx) << c.x;
    EXPECT_EQ(cy, c.cy) << c.y;
  }
}

TEST(Trackbar, ThumbOffset) {
  // The thumb is 12 units wide, so 200 - 12 = 188 is the last offset; a value box of 50 leaves
  // 138, with its middle at 69.
  struct Case { int p, m, w, b, want; } cases[] = {
      {0, 10, 200, 0, 1},   {5, 0, 200, 0, 1},     {-3, 10, 200, 0, 1},
      {10, 10, 200, 0, 188}, {20, 10, 200, 0, 188}, {5, 10, 200, 50, 69},
      {1, 10, 10, 0, 1},     {3, 6, 19, 0, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trackbar_thumb_x(c.p, c.m, c.w, c.b), c.want) << c.p << " " << c.m << " " << c.w;
  }
}

TEST(Trackbar, PositionFromPointer) {
  struct Case { int x, m, w, b, want; } cases[] = {
      {0, 10, 200, 0, 0},     {6, 10, 200, 0, 0},    {100, 10, 200, 0, 5},
      {193, 10, 200, 0, 10},  {500, 10, 200, 0, 10}, {100, 10, 200, 50, 7},
      {50, 0, 200, 0, 0},     {50, 10, 5, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trackbar_pos_from_x(c.x, c.m, c.w, c.b), c.want) << c.x << " " << c.w << " " << c.b;
  }
  // Dragging to where the thumb is drawn gives back about the same position.
  for (int p = 0; p <= 10; ++p) {
    // The 6 is half the thumb's width. Both directions yield whole units, hence the tolerance of
    // one.
    int x = trackbar_thumb_x(p, 10, 200, 0) + 6;
    EXPECT_NEAR(trackbar_pos_from_x(x, 10, 200, 0), p, 1) << p;
  }
}

TEST(Popup, ButtonsStackFromTheBottomSlot) {
  EXPECT_EQ(popup_button_canvas(0, 1).y, 361);
  EXPECT_EQ(popup_button_canvas(0, 2).y, 328);
  EXPECT_EQ(popup_button_canvas(1, 2).y, 361);
  EXPECT_EQ(popup_button_canvas(0, 3).y, 296);
  EXPECT_EQ(popup_button_canvas(1, 3).y, 328);
  EXPECT_EQ(popup_button_canvas(2, 3).y, 361);
  // A fourth button has no slot of its own: the first two share the top one.
  EXPECT_EQ(popup_button_canvas(0, 4).y, 296);
  EXPECT_EQ(popup_button_canvas(1, 4).y, 296);
  EXPECT_TRUE(same(popup_button_canvas(0, 1), SDL_Rect{405, 361, 124, 24}));
}

TEST(EdgeScroll, AcceleratesSmoothlyToFullSpeed) {
  for (int rate = 0; rate <= 9; ++rate) {
    int cap = edge_scroll_accel_cap(rate);
    EXPECT_EQ(cap, 24 + 4 * rate);
    int prev = edge_scroll_distance(rate, 0, 0.07);
    for (int s = 0; s <= cap + 5; ++s) {
      int d = edge_scroll_distance(rate, s, 0.07);
      EXPECT_GE(d, prev) << "rate " << rate << " step " << s;
      EXPECT_LE(d - prev, 2) << "no jumps: rate " << rate << " step " << s;
      prev = d;
    }
    EXPECT_EQ(prev, kEdgeScrollTable[rate]);
    EXPECT_EQ(edge_scroll_distance(rate, 0, 0.07),
              static_cast<int>(kEdgeScrollTable[rate] * kEdgeScrollStartShare + 0.5));
  }
  // Rate 0 is the fastest and 9 the slowest; rates outside that range are clamped to its ends.
  EXPECT_GT(edge_scroll_distance(0, 100, 0.07), edge_scroll_distance(9, 100, 0.07));
  EXPECT_EQ(edge_scroll_distance(3, 100, 0.14), 2 * kEdgeScrollTable[3]);
  EXPECT_EQ(edge_scroll_distance(3, 100, 0.0), 0);
  EXPECT_EQ(edge_scroll_distance(42, 100, 0.07), kEdgeScrollTable[9]);
  EXPECT_EQ(edge_scroll_distance(-1, -5, 0.07), edge_scroll_distance(0, 0, 0.07));
}

}  // namespace shell_geometry_test
