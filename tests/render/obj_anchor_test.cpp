/*
 * Checks the pixel an object is placed on and the palette its house gives it. The anchor tests
 * compare object_anchor and unit_anchor with cell_top_vertex or with sums worked by hand. The
 * HouseDraw tests turn on a process-wide world pointer: with none set, or with houses not yet set
 * up, two fixed schemes apply, and once set_house has filled the world its colour indices take
 * over.
 */
#include "render/obj_anchor.h"

#include <gtest/gtest.h>

#include "assets/pal.h"
#include "engine/world/house_colors.h"
#include "engine/world/world.h"
#include "render/house_draw.h"
#include "tests/render/obj_fixture.h"

namespace obj_anchor_test {

using namespace qv7engine;

TEST(ObjAnchor, WholeCellsAreTheDiamondCentre) {
  struct Case {
    int x, y, level;
    Camera cam;
  };
  const Case cases[] = {{0, 0, 0, {0, 0}}, {3, 1, 0, {7, -4}}, {1, 5, 2, {-100, 40}},
                        {10, 10, 4, {0, 0}}, {-2, 3, 1, {5, 5}}};
  for (const Case& c : cases) {
    const ScreenPos top = cell_top_vertex(c.x, c.y, c.level);
    const ScreenPos a = object_anchor(c.x, c.y, c.level, c.cam);
    EXPECT_EQ(a.first, top.first + c.cam.x) << c.x << "," << c.y;
    EXPECT_EQ(a.second, top.second + 15 + c.cam.y) << c.x << "," << c.y;
  }
  // Across: (2 - 1) * 30 + camera 10 + 30 = 70. Down: (2 + 1) * 15 - 15 for the level + camera 20
  // + 15 = 65.
  EXPECT_EQ(object_anchor(2, 1, 1, {10, 20}), (ScreenPos{30 + 10 + 30, 45 - 15 + 20 + 15}));
}

TEST(ObjAnchor, HalvesRoundAwayFromZero) {
  struct Case {
    double x, y;
    ScreenPos want;  // camera (0, 0), level 0
  };
  // Rounding comes before the 30 and 15 are added: -7.5 becomes -8 and gives 22, while rounding
  // -7.5 + 30 = 22.5 would give 23.
  const Case cases[] = {
      {0.25, 0.0, {8 + 30, 4 + 15}},     // 7.5 and 3.75
      {0.0, 0.25, {-8 + 30, 4 + 15}},    // -7.5 and 3.75
      {0.1, 0.0, {3 + 30, 2 + 15}},      // 3 and 1.5
      {-0.1, 0.0, {-3 + 30, -2 + 15}},   // -3 and -1.5
      {0.2, 0.1, {3 + 30, 5 + 15}},      // 3 and 4.5
      {1.01, 0.0, {30 + 30, 15 + 15}},   // 30.3 and 15.15
  };
  for (const Case& c : cases)
    EXPECT_EQ(object_anchor(c.x, c.y, 0, {}), c.want) << c.x << "," << c.y;
}

TEST(ObjAnchor, UnitAddsItsVisualOffsetInLeptons) {
  Unit u;
  u.cell_x = 40, u.cell_y = 40;  // the whole cell is not what places it
  u.pos_x = 3, u.pos_y = 2;
  // A cell is 256 leptons, so 128 adds half a cell to X and -64 takes a quarter off Y.
  u.offset_x = 128, u.offset_y = -64;
  u.height = 2;
  // X 3.5, Y 1.75: across 52.5 -> 53, down 78.75 - 30 = 48.75 -> 49.
  EXPECT_EQ(unit_anchor(u, {5, -5}), (ScreenPos{53 + 5 + 30, 49 - 5 + 15}));
}

qv7assets::Palette ramp_palette() {
  qv7assets::Palette p{};
  // Red equals the index, so no two entries match and a moved one is noticed. Blue wraps at 256:
  // index 100 gets 44.
  for (size_t i = 0; i < 256; ++i)
    p[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 3), 255};
  return p;
}

bool same(const qv7assets::Palette& a, const qv7assets::Palette& b) {
  for (size_t i = 0; i < 256; ++i)
    if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b || a[i].a != b[i].a) return false;
  return true;
}

class HouseDraw : public ::testing::Test {
 protected:
  // The global pointer would outlive world_. This body runs before the members are destroyed, so
  // it is cleared in time.
  ~HouseDraw() override { set_color_world(nullptr); }
  qv7assets::MapFile map_ = [] {
    qv7assets::MapFile m;
    m.width = m.height = 2;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) m.cells.push_back({x, y, 0u, 0, 0});
    m.build_index();
    return m;
  }();
  World world_{map_};
  const qv7assets::Palette base_ = ramp_palette();
};

TEST_F(HouseDraw, KeysWithoutASetUpWorldAreTheTwoFixedSchemes) {
  ASSERT_EQ(g_color_world, nullptr);
  EXPECT_EQ(house_draw_key(1), 1);
  EXPECT_EQ(house_draw_key(0), 0);
  EXPECT_EQ(house_draw_key(2), 0);
  // A World whose houses are not set up yet changes nothing.
  set_color_world(&world_);
  EXPECT_EQ(g_color_world, &world_);
  EXPECT_EQ(house_draw_key(1), 1);
  EXPECT_EQ(house_draw_key(0), 0);
  EXPECT_EQ(house_draw_key(2), 0);
}

TEST_F(HouseDraw, KeysOfASetUpWorldAreTheColourIndexPlusTen) {
  // The second field is the colour index: 5 gives key 15. Colour 0 gives 10, apart from the fixed
  // keys 0 and 1.
  world_.set_house(0, HouseRec{0, 5, "", -1, true, false});
  world_.set_house(1, HouseRec{1, 0, "", -1, true, false});
  world_.set_house(2, HouseRec{1, 7, "", -1, true, false});
  set_color_world(&world_);
  EXPECT_EQ(house_draw_key(0), 15);
  EXPECT_EQ(house_draw_key(1), 10);  // house 1 is no longer special
  EXPECT_EQ(house_draw_key(2), 17);
  EXPECT_EQ(house_draw_key(9), 12);  // an unknown house takes colour 2
  set_color_world(nullptr);
  EXPECT_EQ(house_draw_key(0), 0);
}

TEST_F(HouseDraw, PaletteComesFromTheWorldWhenOneIsSet) {
  EXPECT_TRUE(same(house_draw_palette(base_, 0), pal_for_house(base_, 0)));
  EXPECT_TRUE(same(house_draw_palette(base_, 1), base_));
  world_.set_house(0, HouseRec{0, 5, "", -1, true, false});
  set_color_world(&world_);
  EXPECT_TRUE(same(house_draw_palette(base_, 0), pal_for_color(base_, 5)));
  // The two sources differ for house 0, so the check above cannot pass on the fixed scheme.
  EXPECT_FALSE(same(house_draw_palette(base_, 0), pal_for_house(base_, 0)));
}

}  // namespace obj_anchor_test
