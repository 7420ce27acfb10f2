// Which cell a point of the radar panel shows, and how long the panel's opening lasts.
#include "game/interface/radar_panel.h"

#include <gtest/gtest.h>

namespace radar_panel_test {

using qv7engine::SbRect;

TEST(RadarGridCell, APanelPointMapsToTheCellItCovers) {
  const SbRect rect{0, 0, 200, 160};
  struct Case {
    int x, y, cx, cy;
  };
  const Case cases[] = {{199, 159, 99, 79}, {0, 0, 0, 0}, {1, 1, 0, 0}, {2, 2, 1, 1}, {100, 80, 50, 40}};
  for (const Case& c : cases) {
    int cx = -1, cy = -1;
    ASSERT_TRUE(qv7engine::radar_grid_cell(rect, 100, 80, c.x, c.y, cx, cy)) << c.x << "," << c.y;
    EXPECT_EQ(cx, c.cx);
    EXPECT_EQ(cy, c.cy);
  }
  int cx = -1, cy = -1;
  EXPECT_FALSE(qv7engine::radar_grid_cell(rect, 100, 80, 200, 10, cx, cy));  // right edge outside
  EXPECT_FALSE(qv7engine::radar_grid_cell(rect, 100, 80, 10, -1, cx, cy));
  EXPECT_FALSE(qv7engine::radar_grid_cell(rect, 0, 80, 10, 10, cx, cy));
  EXPECT_FALSE(qv7engine::radar_grid_cell(rect, 100, 0, 10, 10, cx, cy));
  // A panel offset on the canvas counts from its corner.
  ASSERT_TRUE(qv7engine::radar_grid_cell(SbRect{1112, 48, 168, 110}, 3, 2, 1112 + 167, 48 + 109, cx, cy));
  EXPECT_EQ(cx, 2);
  EXPECT_EQ(cy, 1);
}

void radar_panel_minimap(qv7engine::PresRadar& r) {
  r.drawn_ = true;
  r.ready_ = true;
  r.rect_ = {100, 50, 80, 60};
  r.origin_x_ = 100;
  r.origin_y_ = 50;
  r.scale_ = 4;  // 4 pixels a diamond unit across, 2 down
  r.u0_ = -9;
  r.v0_ = 0;
  r.map_w_ = r.map_h_ = 10;
}

TEST(RadarMinimapCell, ThePointTurnsBackIntoTheCellsDiamond) {
  qv7engine::PresRadar r;
  radar_panel_minimap(r);
  int cx = -1, cy = -1;
  // u = 30 / 4 - 9 = -1.5, v = 17 / 2 = 8.5: cell ((u + v) / 2, (v - u) / 2) = (3.5, 5).
  ASSERT_TRUE(qv7engine::radar_minimap_cell(r, 130, 67, cx, cy));
  EXPECT_EQ(cx, 3);
  EXPECT_EQ(cy, 5);
  // Beyond the map's corner the cell is clamped to it.
  ASSERT_TRUE(qv7engine::radar_minimap_cell(r, 179, 109, cx, cy));
  EXPECT_EQ(cx, 9);
  EXPECT_EQ(cy, 9);
  ASSERT_TRUE(qv7engine::radar_minimap_cell(r, 100, 50, cx, cy));
  EXPECT_EQ(cx, 0);
  EXPECT_EQ(cy, 4);
}

TEST(RadarMinimapCell, NothingOutsideTheDrawnMinimap) {
  int cx = 0, cy = 0;
  qv7engine::PresRadar r;
  radar_panel_minimap(r);
  EXPECT_FALSE(qv7engine::radar_minimap_cell(r, 180, 60, cx, cy));
  EXPECT_FALSE(qv7engine::radar_minimap_cell(r, 99, 60, cx, cy));
  r.scale_ = 0;
  EXPECT_FALSE(qv7engine::radar_minimap_cell(r, 130, 67, cx, cy));
  radar_panel_minimap(r);
  r.drawn_ = false;
  EXPECT_FALSE(qv7engine::radar_minimap_cell(r, 130, 67, cx, cy));
  radar_panel_minimap(r);
  r.map_w_ = 1;  // a map too small to clamp into
  ASSERT_TRUE(qv7engine::radar_minimap_cell(r, 130, 67, cx, cy));
  EXPECT_EQ(cx, 0);
}

TEST(RadarPanelOpening, AnEightFrameOpeningTakes24Ticks) {
  for (int t = 0; t < 24; ++t) EXPECT_TRUE(qv7engine::radar_panel_opening(8, true, true, 100 + t, 100)) << t;
  EXPECT_FALSE(qv7engine::radar_panel_opening(8, true, true, 124, 100));
  EXPECT_FALSE(qv7engine::radar_panel_opening(8, true, true, 96, 100));  // frame 0
  EXPECT_FALSE(qv7engine::radar_panel_opening(8, true, true, 0, -1000));
  // Without a painter, a sprite or more than two frames the panel opens at once.
  EXPECT_FALSE(qv7engine::radar_panel_opening(8, true, false, 100, 100));
  EXPECT_FALSE(qv7engine::radar_panel_opening(8, false, true, 100, 100));
  EXPECT_FALSE(qv7engine::radar_panel_opening(2, true, true, 100, 100));
  EXPECT_TRUE(qv7engine::radar_panel_opening(3, true, true, 100, 100));
}

}  // namespace radar_panel_test
