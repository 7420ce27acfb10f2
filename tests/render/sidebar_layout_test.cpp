// The sidebar's geometry on the canvas sizes a match uses, its clamped scroll and its hit tests.
#include <gtest/gtest.h>

#include <vector>

#include "render/sidebar_layout.h"

namespace sidebar_layout_test {

using qv7engine::CameoSlot;
using qv7engine::SbRect;
using qv7engine::SidebarLayout;

// Each test starts and ends in the first style.
class SidebarLayoutTest : public ::testing::Test {
 protected:
  // The style is a global that compute reads, so one left over would shift the geometry of the
  // next test.
  void SetUp() override { qv7engine::set_sidebar_style(0); }
  void TearDown() override { qv7engine::set_sidebar_style(0); }
};

std::vector<int> items(int n) {
  std::vector<int> out;
  // Item i is 100 + i, so a slot's item number shows which list entry it holds and cannot be
  // mistaken for a slot index.
  for (int i = 0; i < n; ++i) out.push_back(100 + i);
  return out;
}

TEST_F(SidebarLayoutTest, StyleIsOneOnlyForOne) {
  const struct {
    int in, out;
  } cases[] = {{1, 1}, {0, 0}, {2, 0}, {-1, 0}, {7, 0}};
  for (const auto& c : cases) {
    // Starting from 1 shows that a value such as 2 really sets 0 and is not just ignored.
    qv7engine::set_sidebar_style(1);  // every value replaces the one before
    qv7engine::set_sidebar_style(c.in);
    EXPECT_EQ(qv7engine::sidebar_style(), c.out) << c.in;
    EXPECT_EQ(qv7engine::g_sidebar_style, c.out) << c.in;
  }
}

TEST_F(SidebarLayoutTest, TheColumnOn1280By720InTheFirstStyle) {
  const SidebarLayout l = SidebarLayout::compute(1280, 720, items(3), 0);
  // The panel is 168 wide against the right edge: 1280 - 168 = 1112. The x values below follow
  // from that.
  EXPECT_EQ(l.panel, (SbRect{1112, 0, 168, 720}));
  EXPECT_EQ(l.credits, (SbRect{1112, 0, 168, 16}));
  EXPECT_EQ(l.top, (SbRect{1112, 16, 168, 32}));
  EXPECT_EQ(l.radar, (SbRect{1112, 48, 168, 110}));
  // The parts stack without gaps: 16 + 32 + 110 + 69 = 227, which is where the strip starts.
  EXPECT_EQ(l.side1, (SbRect{1112, 158, 168, 69}));
  // Tabs are 28 wide and 29 apart in this style, which leaves a one-pixel gap.
  EXPECT_EQ(l.tabs[0], (SbRect{1138, 197, 28, 27}));
  EXPECT_EQ(l.tabs[1], (SbRect{1167, 197, 28, 27}));
  EXPECT_EQ(l.tabs[2], (SbRect{1196, 197, 28, 27}));
  EXPECT_EQ(l.tabs[3], (SbRect{1225, 197, 28, 27}));
  // A row takes 50 pixels. This style has 720 - 260 = 460 pixels of room, so 9 rows fit and 10 are
  // left over.
  EXPECT_EQ(l.rows, 9);
  // The segments are 3 pixels high and number one more than a third of the rows' height: 450 / 3 +
  // 1 = 151, for a bar of 453.
  EXPECT_EQ(l.power_segments, 151);
  EXPECT_EQ(l.power, (SbRect{1117, 227, 12, 453}));
  // The buttons sit 7 pixels below the last row's space: 227 + 9 * 50 + 7 = 684.
  EXPECT_EQ(l.scroll_down, (SbRect{1151, 684, 46, 25}));
  EXPECT_EQ(l.scroll_up, (SbRect{1197, 684, 46, 25}));
  EXPECT_EQ(l.repair, (SbRect{1132, 166, 64, 31}));
  EXPECT_EQ(l.sell, (SbRect{1196, 166, 64, 31}));
  EXPECT_EQ(l.options, (SbRect{1123, 20, 72, 18}));
  EXPECT_EQ(l.diplomacy, (SbRect{1195, 20, 72, 18}));
  EXPECT_EQ(l.strip_top, 227);
  EXPECT_EQ(l.scroll, 0);
  ASSERT_EQ(l.slots.size(), 3u);
  // Slots fill two columns, left to right and then down. Columns are 63 apart and rows 50, so the
  // third item starts the second row at 228 + 50 = 278.
  EXPECT_EQ(l.slots[0], (CameoSlot{100, {1134, 228, 60, 48}}));
  EXPECT_EQ(l.slots[1], (CameoSlot{101, {1197, 228, 60, 48}}));
  EXPECT_EQ(l.slots[2], (CameoSlot{102, {1134, 278, 60, 48}}));
}

TEST_F(SidebarLayoutTest, TheColumnOn1720By720InTheSecondStyle) {
  // The style must be set before compute, which takes its offsets from it.
  qv7engine::set_sidebar_style(1);
  const SidebarLayout l = SidebarLayout::compute(1720, 720, items(40), 0);
  EXPECT_EQ(l.panel, (SbRect{1552, 0, 168, 720}));
  // The first tab is 20 pixels into the panel, 1552 + 20, and the others follow 32 apart.
  EXPECT_EQ(l.tabs[0].x, 1572);
  EXPECT_EQ(l.tabs[1].x, 1604);
  EXPECT_EQ(l.tabs[2].x, 1636);
  EXPECT_EQ(l.tabs[3].x, 1668);
  // 468 pixels of room below the tabs: still 9 rows.
  EXPECT_EQ(l.rows, 9);
  EXPECT_EQ(l.power, (SbRect{1552, 227, 12, 453}));
  EXPECT_EQ(l.scroll_down, (SbRect{1591, 684, 46, 25}));
  EXPECT_EQ(l.scroll_up, (SbRect{1636, 684, 46, 25}));
  EXPECT_EQ(l.repair, (SbRect{1585, 165, 64, 31}));
  EXPECT_EQ(l.sell, (SbRect{1637, 165, 64, 31}));
  EXPECT_EQ(l.options, (SbRect{1566, 21, 72, 18}));
  EXPECT_EQ(l.diplomacy, (SbRect{1638, 21, 72, 18}));
  // Only 9 rows of 2 are visible, so 18 of the 40 items get a slot.
  ASSERT_EQ(l.slots.size(), 18u);
  EXPECT_EQ(l.slots[0].rect, (SbRect{1574, 228, 60, 48}));
  // Slot 17 is the right one in row 8: y is 228 + 8 * 50 = 628.
  EXPECT_EQ(l.slots[17], (CameoSlot{117, {1637, 628, 60, 48}}));
}

TEST_F(SidebarLayoutTest, RowsFollowTheCanvasHeightAndStyle) {
  const struct {
    // The room is the height less 260, or less 252 in the second style, and each whole 50 gives a
    // row, with one row kept even when only 40 pixels are left. For 768: 508 gives 10 rows,
    // buttons at 227 + 500 + 7 = 734 and 500 / 3 + 1 = 167 segments.
    int style, h, rows, button_y, segments;
  } cases[] = {
      {0, 300, 1, 284, 17},    // 40 pixels of room: below 100, one row
      {0, 359, 1, 284, 17},    // 99
      {0, 360, 2, 334, 34},    // 100
      {1, 352, 2, 334, 34},    // 100 with the second style's extra 8
      {1, 351, 1, 284, 17},
      {0, 768, 10, 734, 167},  // 508
      {1, 762, 10, 734, 167},
  };
  for (const auto& c : cases) {
    qv7engine::set_sidebar_style(c.style);
    // The list is empty, so the rows come from the height alone and not from the number of items.
    const SidebarLayout l = SidebarLayout::compute(1280, c.h, {}, 0);
    EXPECT_EQ(l.rows, c.rows) << c.style << " " << c.h;
    EXPECT_EQ(l.scroll_down.y, c.button_y) << c.style << " " << c.h;
    EXPECT_EQ(l.scroll_up.y, c.button_y) << c.style << " " << c.h;
    EXPECT_EQ(l.power_segments, c.segments) << c.style << " " << c.h;
    EXPECT_EQ(l.power.h, 3 * c.segments) << c.style << " " << c.h;
    EXPECT_EQ(l.panel.h, c.h);
  }
}

TEST_F(SidebarLayoutTest, ScrollIsClampedToTheRowsThereAre) {
  // 7 items in 2 visible rows: 4 rows in all, at most 2 scrolled.
  const struct {
    // Scroll counts rows, not items, so a scroll of 1 skips two items and starts at 102. At the
    // limit of 2 the last row is half full and only three slots exist.
    int requested, scroll;
    std::vector<int> shown;
  } cases[] = {
      {5, 2, {104, 105, 106}},
      {2, 2, {104, 105, 106}},
      {1, 1, {102, 103, 104, 105}},
      {0, 0, {100, 101, 102, 103}},
      {-1, 0, {100, 101, 102, 103}},
  };
  for (const auto& c : cases) {
    const SidebarLayout l = SidebarLayout::compute(1280, 360, items(7), c.requested);
    // The expected lists hold for two visible rows only, so stop here if that changes.
    ASSERT_EQ(l.rows, 2);
    EXPECT_EQ(l.scroll, c.scroll) << c.requested;
    std::vector<int> shown;
    for (const CameoSlot& s : l.slots) shown.push_back(s.item);
    EXPECT_EQ(shown, c.shown) << c.requested;
  }
  // The slots start at the top row whatever the scroll.
  const SidebarLayout l = SidebarLayout::compute(1280, 360, items(7), 5);
  // Scrolled to the end, the third slot holds item 106 but keeps the place it has without
  // scrolling.
  EXPECT_EQ(l.slots[2].rect, (SbRect{1134, 278, 60, 48}));
}

TEST_F(SidebarLayoutTest, AListThatFitsNeverScrolls) {
  // Four items exactly fill the two rows, the largest list that needs no scrolling.
  for (const int n : {0, 1, 4}) {
    const SidebarLayout l = SidebarLayout::compute(1280, 360, items(n), 3);
    EXPECT_EQ(l.scroll, 0) << n;
    EXPECT_EQ(l.slots.size(), static_cast<std::size_t>(n));
  }
  // Negative entries are kept as empty slots.
  const SidebarLayout l = SidebarLayout::compute(1280, 360, {-1, 7}, 0);
  ASSERT_EQ(l.slots.size(), 2u);
  // The empty entry keeps its place, so item 7 stays in the second slot and does not move up.
  EXPECT_EQ(l.slots[0].item, -1);
  EXPECT_EQ(l.slots[1].item, 7);
}

TEST_F(SidebarLayoutTest, CameoHitTestsTakeLeftAndTopEdgesOnly) {
  const SidebarLayout l = SidebarLayout::compute(1280, 720, items(3), 0);
  const struct {
    int x, y, slot;
  } cases[] = {
      {1134, 228, 0},  {1193, 275, 0},  // first and last pixel of slot 0
      {1194, 228, -1},                  // its right edge: the gap before slot 1
      {1133, 228, -1}, {1134, 227, -1},
      {1197, 228, 1},  {1256, 275, 1},  {1257, 228, -1},
      {1134, 276, -1},                  // bottom edge of slot 0, gap above row 1
      {1134, 278, 2},  {1197, 278, -1}, // no item for the place beside slot 2
  };
  // A rectangle holds x up to x + w - 1: slot 0 starts at 1134 and is 60 wide, so 1193 hits and
  // 1194 misses. The result is an index into slots, not an item number.
  for (const auto& c : cases) EXPECT_EQ(l.cameo_at(c.x, c.y), c.slot) << c.x << "," << c.y;
}

TEST_F(SidebarLayoutTest, TabHitTestsInBothStyles) {
  const struct {
    // In the first style tab 0 covers 1138 to 1165, 1166 is the gap and 1167 belongs to tab 1. The
    // rows run from 197 to 223.
    int style, x, y, tab;
  } cases[] = {
      {0, 1138, 197, 0}, {0, 1165, 223, 0}, {0, 1166, 210, -1}, {0, 1167, 210, 1},
      {0, 1196, 210, 2}, {0, 1252, 210, 3}, {0, 1253, 210, -1}, {0, 1200, 196, -1},
      {0, 1200, 224, -1},
      // The second style spaces its tabs 32 apart: 4-pixel gaps between them.
      {1, 1132, 197, 0}, {1, 1160, 197, -1}, {1, 1164, 197, 1}, {1, 1228, 223, 3},
      {1, 1256, 223, -1},
  };
  for (const auto& c : cases) {
    // At this width the second style's first tab is at 1112 + 20 = 1132 and ends before 1160; the
    // next begins at 1164.
    qv7engine::set_sidebar_style(c.style);
    const SidebarLayout l = SidebarLayout::compute(1280, 720, {}, 0);
    EXPECT_EQ(l.tab_at(c.x, c.y), c.tab) << c.style << ": " << c.x << "," << c.y;
  }
}

TEST_F(SidebarLayoutTest, ButtonAndScrollRectanglesHitTheirOwnPixels) {
  const SidebarLayout l = SidebarLayout::compute(1280, 720, items(30), 0);
  const struct {
    // Points into l, which has to live as long as the table.
    const SbRect* rect;
    int x, y;
    bool in;
  } cases[] = {
      {&l.repair, 1132, 166, true},      {&l.repair, 1195, 196, true},
      {&l.repair, 1196, 166, false},     {&l.sell, 1196, 166, true},
      {&l.sell, 1259, 196, true},        {&l.sell, 1260, 196, false},
      {&l.options, 1123, 20, true},      {&l.options, 1123, 38, false},
      {&l.diplomacy, 1266, 37, true},    {&l.diplomacy, 1194, 20, false},
      {&l.scroll_down, 1151, 684, true}, {&l.scroll_down, 1196, 708, true},
      {&l.scroll_down, 1197, 684, false}, {&l.scroll_up, 1197, 684, true},
      {&l.scroll_up, 1242, 708, true},   {&l.scroll_up, 1242, 709, false},
  };
  // Neighbours share an edge without sharing a pixel: x 1196 is outside repair and inside sell, as
  // 1197 is for the two scroll buttons.
  for (const auto& c : cases)
    EXPECT_EQ(c.rect->contains(c.x, c.y), c.in) << c.x << "," << c.y;
  // The buttons lie off the cameo strip and the tabs.
  EXPECT_EQ(l.cameo_at(1151, 684), -1);
  // This is repair's top left pixel, left of the first tab at 1138 and above the tabs' top at 197.
  EXPECT_EQ(l.tab_at(1132, 166), -1);
}

}  // namespace sidebar_layout_test
