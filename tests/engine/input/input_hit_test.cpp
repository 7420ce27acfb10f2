// What lies under a screen point: units by their sprite box, buildings by art or anchor, and the
// ground cell with heights and high bridges.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "tests/engine/input/input_fixture.h"

namespace input_hit_test {

using qv7engine::testing::InputMatch;

TEST(InputHit, UnitBoxEdgesAndTies) {
  InputMatch m;
  const int u = m.add(10, 5, 0);
  int sx = 0, sy = 0;
  m.point_of(u, sx, sy);
  struct Case {
    int dx, dy;
    bool hit;
  };
  const Case cases[] = {{-32, 0, true}, {32, 0, true},  {0, -46, true},  {0, 16, true},
                        {-33, 0, false}, {33, 0, false}, {0, -47, false}, {0, 17, false}};
  for (const Case& c : cases) EXPECT_EQ(m.input.unit_under(sx + c.dx, sy + c.dy), c.hit ? u : -1) << c.dx << "," << c.dy;
  // A second unit on the same spot: equal distances go to the lower index.
  m.add(10, 5, 0);
  EXPECT_EQ(m.input.unit_under(sx + 3, sy), u);
  // A unit aboard a transport is never under the cursor.
  m.unit(u).carrier = 7;
  EXPECT_EQ(m.input.unit_under(sx, sy), u + 1);
}

TEST(InputHit, BodyEllipse) {
  InputMatch m;
  const int u = m.add(10, 5, 0);
  int sx = 0, sy = 0;
  m.point_of(u, sx, sy);
  EXPECT_TRUE(m.input.unit_body_hit(u, sx, sy - 10));
  EXPECT_TRUE(m.input.unit_body_hit(u, sx + 14, sy - 10));
  EXPECT_FALSE(m.input.unit_body_hit(u, sx + 15, sy - 10));
  EXPECT_TRUE(m.input.unit_body_hit(u, sx, sy + 9));
  EXPECT_FALSE(m.input.unit_body_hit(u, sx, sy + 10));
  EXPECT_FALSE(m.input.unit_body_hit(-1, sx, sy));
  EXPECT_FALSE(m.input.unit_body_hit(5, sx, sy));
}

TEST(InputHit, BuildingAnchorScoreMustStayBelow200) {
  InputMatch m;
  const int b = m.add_building(0, 10, 10, 0, 1, 1);
  const int ax = (10 - 10 + 1) * 30, ay = (10 + 10 + 1) * 15;
  EXPECT_EQ(m.input.pick_building(ax + 14, ay, false), b);  // 196
  EXPECT_EQ(m.input.pick_building(ax, ay + 19, false), b);  // 180.5
  // Score exactly 200 (dy 20) misses the anchor; the ground cell under the point is (11, 11).
  EXPECT_EQ(m.input.pick_building(ax, ay + 20, false), -1);
  // No art test installed: the art flag changes nothing.
  EXPECT_EQ(m.input.pick_building(ax + 14, ay, true), b);
}

TEST(InputHit, ArtTestPicksTheBuildingDrawnInFront) {
  InputMatch m;
  const int back = m.add_building(0, 10, 10, 0);
  const int front = m.add_building(0, 12, 12, 0);
  m.input.art_hit_test_ = [](int, int, int) { return true; };
  EXPECT_EQ(m.input.building_art_at(5, 5), front);
  EXPECT_EQ(m.input.pick_building(5, 5, true), front);
  m.input.art_hit_test_ = [back](int b, int, int) { return b == back; };
  EXPECT_EQ(m.input.pick_building(5, 5, true), back);
  // Without the art flag, a point far from every anchor falls back to the ground cell.
  EXPECT_EQ(m.input.pick_building(5, 5, false), -1);
}

TEST(InputHit, GroundCellSeesRaisedGroundFirst) {
  qv7assets::MapFile map = qv7engine::testing::flat_map(20, 20);
  // The cell (6, 6) is two levels up.
  for (auto& c : map.cells)
    if (c.x == 6 && c.y == 6) c.level = 2;
  map.build_index();
  qv7engine::World world(map);
  qv7engine::Camera cam;
  qv7engine::Input in(world, cam, 1280, 720);
  int cx = 0, cy = 0;
  // The centre of (6, 6) raised by two levels: 30 pixels above its flat place.
  in.resolve_ground_cell(30, (6 + 6) * 15 + 15 - 30, cx, cy);
  EXPECT_EQ(cx, 6);
  EXPECT_EQ(cy, 6);
  // The flat place of (5, 5) is hidden behind the raised (6, 6); (4, 4) is not.
  in.resolve_ground_cell(30, (5 + 5) * 15 + 15, cx, cy);
  EXPECT_EQ(cx, 6);
  EXPECT_EQ(cy, 6);
  in.resolve_ground_cell(30, (4 + 4) * 15 + 15, cx, cy);
  EXPECT_EQ(cx, 4);
  EXPECT_EQ(cy, 4);
  // Outside the map the level-0 projection still gives a cell.
  in.resolve_ground_cell(-3000, -200, cx, cy);
  EXPECT_EQ(cx, -58);
  EXPECT_EQ(cy, 43);
}

TEST(InputHit, SelectionBoxOnlyWhileDragging) {
  InputMatch m;
  int x0, y0, x1, y1;
  m.input.handle(InputMatch::ev(qv7engine::kEvMouseDown, 300, 200));
  EXPECT_FALSE(m.input.selection_box(x0, y0, x1, y1));
  m.input.handle(InputMatch::ev(qv7engine::kEvMouseMove, 250, 260));
  ASSERT_TRUE(m.input.selection_box(x0, y0, x1, y1));
  EXPECT_EQ(x0, 250);
  EXPECT_EQ(y0, 200);
  EXPECT_EQ(x1, 300);
  EXPECT_EQ(y1, 260);
}

TEST(InputHit, CellWalkableWithoutOwnSelectionIsPassability) {
  InputMatch m;
  EXPECT_TRUE(m.input.cell_walkable(3, 3));
  EXPECT_FALSE(m.input.cell_walkable(-1, 3));
  EXPECT_FALSE(m.input.cell_walkable(3, 40));
}

TEST(InputHit, CommandableFollowsTheLocalHouse) {
  InputMatch m;
  const int own = m.add(1, 1, 0), foe = m.add(2, 2, 1);
  EXPECT_TRUE(m.input.commandable(m.unit(own)));
  EXPECT_FALSE(m.input.commandable(m.unit(foe)));
  m.world.local_house_ = -1;  // no local house: everything may be ordered
  EXPECT_TRUE(m.input.commandable(m.unit(foe)));
}

}  // namespace input_hit_test
