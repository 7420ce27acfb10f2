// The radar minimap: placement in the panel, the colours of terrain, ore under fog, hidden
// enemy buildings, the view box and event markers.
#include <gtest/gtest.h>

#include "game/presentation/pres_radar.h"
#include "game/presentation/presentation.h"
#include "render/local_house.h"
#include "render/pres_state.h"
#include "tests/app/soft_canvas.h"
#include "tests/engine/world_fixture.h"

namespace pres_radar_test {

using qv7engine::PresRadar;

// A flat 16 by 16 map with one ground colour, so a pixel of any other colour comes from what paint
// or draw puts on top. The base image and the ready flag are set by hand. The tests then either
// call paint on a fixed scale or let draw work the scale out from a panel.
class PresRadarDraw : public ::testing::Test {
 protected:
  PresRadarDraw() : map_(qv7engine::testing::flat_map(16, 16)), world_(map_) {
    radar_.set_map(map_, 16, 16);
    for (PresRadar::Rgba& c : radar_.base_) c = {20, 120, 20, 255};
    radar_.ready_ = true;
    qv7engine::g_local_house = 0;
    qv7engine::g_map_dressing = nullptr;
    // The pings are a global shared with other tests in the process, so they are emptied here and
    // again in the destructor. A leftover marker would change the pixels that are checked.
    qv7engine::g_radar_pings.clear();
  }
  ~PresRadarDraw() override { qv7engine::g_radar_pings.clear(); }

  // The image pixel at the centre of cell (x, y) at scale s.
  std::array<std::uint8_t, 4> cell_pixel(const std::vector<std::uint8_t>& px, int w, int x,
                                         int y) const {
    const double s = radar_.scale_;
    // Turns a cell into a column and row of the diamond, counted from the first ones in use. Cell
    // (3, 4) gives u = -1 + 15 = 14 and v = 7. At scale 4 that is pixel (58, 15), as rows are half
    // as tall as columns are wide.
    const int u = x - y - radar_.u0_, v = x + y - radar_.v0_;
    const int cx = int((u + 0.5) * s), cy = int((v + 0.5) * s * 0.5);
    const std::size_t i = (std::size_t(cy) * std::size_t(w) + std::size_t(cx)) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
  }
  int building(int x, int y, int owner) {
    return world_.add_building(0, x, y, 2, 2, owner, 100, 0, 0, true, 0, false);
  }

  qv7assets::MapFile map_;
  qv7engine::World world_;
  qv7engine::BuildingAssets assets_;
  PresRadar radar_;
};

TEST_F(PresRadarDraw, SpansComeFromTheMapCells) {
  // Columns are x - y, from 0 - 15 = -15 to 15, and rows are x + y, from 0 to 30. Both ranges hold
  // 31 values.
  EXPECT_EQ(radar_.u0_, -15);
  EXPECT_EQ(radar_.v0_, 0);
  EXPECT_EQ(radar_.span_u_, 31);
  EXPECT_EQ(radar_.span_v_, 31);
}

TEST_F(PresRadarDraw, ImageFillsAndCentresInThePanel) {
  // Replaces the spans of the small map with ones that fit the first panel exactly at scale 1: 168
  // columns across, and 220 rows at half height are 110 pixels.
  radar_.span_u_ = 168;
  radar_.span_v_ = 220;
  qv7test::SoftCanvas canvas(400, 200);
  radar_.draw(canvas.renderer(), qv7engine::SbRect{10, 20, 168, 110}, world_, assets_);
  EXPECT_DOUBLE_EQ(radar_.scale_, 1);
  EXPECT_EQ(radar_.tex_w_, 168);
  EXPECT_EQ(radar_.tex_h_, 110);
  EXPECT_EQ(radar_.origin_x_, 10);
  EXPECT_EQ(radar_.origin_y_, 20);
  EXPECT_TRUE(radar_.drawn_);
  // The panel is wider but no taller, so the height still holds the scale at 1 and the extra 32
  // columns become margins.
  radar_.draw(canvas.renderer(), qv7engine::SbRect{10, 20, 200, 110}, world_, assets_);
  EXPECT_EQ(radar_.origin_x_, 26);  // (200 - 168) / 2 to the right
  EXPECT_EQ(radar_.tex_w_, 168);
}

TEST_F(PresRadarDraw, OreUnderFogIsDarkened) {
  // paint is called without draw here, so the scale must be set by hand and must agree with the
  // 124 by 62 image size passed below.
  radar_.scale_ = 4;
  world_.enable_shroud(true);
  world_.fog_of_war_ = true;
  world_.ore_.set(3, 4, qv7engine::kOreOre, 5, 0);
  world_.ore_.set(5, 4, qv7engine::kOreGems, 5, 0);
  // Both arrays are indexed by house and then by y * 16 + x. Cell (3, 4) is explored but not
  // visible, which puts it under fog, while (5, 4) and (6, 6) are explored and visible.
  world_.explored_[0][std::size_t(4 * 16 + 3)] = 1;
  world_.explored_[0][std::size_t(4 * 16 + 5)] = 1;
  world_.visible_[0][std::size_t(4 * 16 + 5)] = 1;
  world_.explored_[0][std::size_t(6 * 16 + 6)] = 1;
  world_.visible_[0][std::size_t(6 * 16 + 6)] = 1;
  const int w = 31 * 4, h = 31 * 2;
  const std::vector<std::uint8_t> px = radar_.paint(world_, assets_, w, h);
  EXPECT_EQ(cell_pixel(px, w, 3, 4), (std::array<std::uint8_t, 4>{110, 93, 22, 255}));
  EXPECT_EQ(cell_pixel(px, w, 5, 4), (std::array<std::uint8_t, 4>{60, 110, 200, 255}));
  EXPECT_EQ(cell_pixel(px, w, 6, 6), (std::array<std::uint8_t, 4>{20, 120, 20, 255}));
  EXPECT_EQ(cell_pixel(px, w, 9, 9), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));  // unexplored
}

TEST_F(PresRadarDraw, EnemyBuildingsShowOnceACellIsExplored) {
  radar_.scale_ = 4;
  const int w = 31 * 4, h = 31 * 2;
  // The building covers cells 8 to 9 both ways and belongs to house 1, while the local house is 0.
  building(8, 8, 1);
  world_.enable_shroud(true);
  std::vector<std::uint8_t> px = radar_.paint(world_, assets_, w, h);
  EXPECT_EQ(cell_pixel(px, w, 8, 8)[0], 0);
  // Explores the far corner of the foundation, not the cell that is read back. Cell (8, 8) stays
  // unexplored and must still show the building.
  world_.explored_[0][std::size_t(9 * 16 + 9)] = 1;
  px = radar_.paint(world_, assets_, w, h);
  // The expected colour is entry 24 of the unit palette after recolouring for the owner, so the
  // test follows the house colours instead of fixing a number.
  const qv7assets::Palette p = world_.house_palette(assets_.unit_palette, 1);
  EXPECT_EQ(cell_pixel(px, w, 8, 8), (std::array<std::uint8_t, 4>{p[24].r, p[24].g, p[24].b, 255}));
}

TEST_F(PresRadarDraw, ViewBoxIsAtLeastTwoPixels) {
  radar_.cam_x_ = radar_.cam_y_ = 0;
  radar_.view_w_ = radar_.view_h_ = 1;
  qv7test::SoftCanvas canvas(80, 80);
  // 31 columns at scale 2 are 62 pixels and 31 half-height rows are 31, so the image fills the
  // panel with no margin to add to the expected positions.
  radar_.draw(canvas.renderer(), qv7engine::SbRect{0, 0, 62, 31}, world_, assets_);
  EXPECT_DOUBLE_EQ(radar_.scale_, 2);
  // u = 0 - (-15) = 15 columns in, at scale 2: x = 30.
  EXPECT_EQ(canvas.at(30, 0), (qv7test::Rgb{255, 255, 255}));
  // One pixel right of and below the corner is still white, which a box of a single pixel would
  // not give.
  EXPECT_EQ(canvas.at(31, 1), (qv7test::Rgb{255, 255, 255}));
}

TEST_F(PresRadarDraw, MarkersShrinkAndEnd) {
  qv7test::SoftCanvas canvas(100, 100);
  const qv7engine::SbRect panel{0, 0, 100, 100};
  // At (7.5, 7.5) x - y is 0 and x + y is 15, the two numbers used to find the centre below.
  qv7engine::g_radar_pings = {{7.5, 7.5, 0, 10}};
  // This first draw settles the origin and scale for the panel. The age is set again afterwards,
  // so the check starts at age 0 whatever this draw did to it.
  radar_.draw(canvas.renderer(), panel, world_, assets_);
  canvas.clear(0, 0, 0);
  // Radius 50 at age 0 turned by nothing: a corner 50 pixels right of the centre.
  qv7engine::g_radar_pings[0].age = 0;
  radar_.draw(canvas.renderer(), panel, world_, assets_);
  const int cx = radar_.origin_x_ + int((0 - radar_.u0_) * radar_.scale_);
  const int cy = radar_.origin_y_ + int((15 - radar_.v0_) * 0.5 * radar_.scale_);
  // The clamp keeps the read inside the canvas, whose last column is 99, when the corner falls
  // just past the right edge.
  const qv7test::Rgb corner = canvas.at(std::min(cx + 50, 99), cy);
  EXPECT_EQ(corner.r, 255);
  // (50 - 8) / 1.2 = 35 frames of shrinking, then 10 held: age 46 has ended.
  qv7engine::g_radar_pings[0].age = 46;
  // Wipes the marker drawn before, or its pixels would be counted below.
  canvas.clear(0, 0, 0);
  radar_.draw(canvas.renderer(), panel, world_, assets_);
  int yellow = 0;
  // Full red without full blue picks out the marker and leaves out the white view box, which has
  // both.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if (canvas.at(x, y).r == 255 && canvas.at(x, y).b != 255) ++yellow;
  EXPECT_EQ(yellow, 0);
}

}  // namespace pres_radar_test
