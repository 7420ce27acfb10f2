// The mouse model's event handling: clicks and drags, the right button, and the cursor modes.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "tests/engine/input/input_fixture.h"

namespace input_events_test {

using qv7engine::InputEvent;
using qv7engine::kEvMouseDown;
using qv7engine::kEvMouseMove;
using qv7engine::kEvMouseUp;
using qv7engine::testing::InputMatch;
using Action = qv7engine::Input::Action;
using BaseMode = qv7engine::Input::BaseMode;

// Movement of up to 6 pixels still counts as a click. With 7 the press becomes a drag and the
// selection box exists before the release.
TEST(InputEvents, SixPixelsIsAClickSevenADrag) {
  for (int moved : {6, 7}) {
    InputMatch m;
    const int u = m.add(10, 5, 0);
    int sx = 0, sy = 0;
    m.point_of(u, sx, sy);
    m.input.handle(InputMatch::ev(kEvMouseDown, sx, sy));
    m.input.handle(InputMatch::ev(kEvMouseMove, sx + moved, sy));
    // These are read only through selection_box, whose result is the value under test, so they
    // need no starting values.
    int x0, y0, x1, y1;
    EXPECT_EQ(m.input.selection_box(x0, y0, x1, y1), moved == 7) << moved;
    m.input.handle(InputMatch::ev(kEvMouseUp, sx + moved, sy, 0, 100));
    // The click picks the unit under the release point; the 7-pixel box holds its feet.
    EXPECT_TRUE(m.input.selection_.selected(u)) << moved;
    EXPECT_TRUE(m.input.actions_.select_ack);
  }
}

TEST(InputEvents, MouseDragOverGroundClearsTouchDragKeeps) {
  for (bool touch : {false, true}) {
    InputMatch m;
    const int u = m.add(10, 5, 0);
    m.input.selection_.set(u, true);
    // No unit stands in this box. With the mouse an empty box clears the selection, while a finger
    // drag leaves it alone.
    m.drag(900, 600, 1000, 700, touch);
    EXPECT_EQ(m.input.selection_.selected(u), touch) << touch;
  }
}

TEST(InputEvents, ShiftBoxAddsAndBoxUsesFeetNotAltitude) {
  InputMatch m;
  const int a = m.add(10, 5, 0);
  const int plane = m.add(20, 5, 0, "JET");
  m.unit(plane).flier = true;
  m.unit(plane).altitude = 512;
  const int foe = m.add(11, 5, 1);
  m.input.selection_.set(a, true);
  int px = 0, py = 0;
  m.point_of(plane, px, py);
  InputEvent down = InputMatch::ev(kEvMouseDown, px - 5, py - 5);
  // Only the press sets Shift, so the box must remember it from there until the release. The first
  // unit lies outside the box and stays selected for that reason alone.
  down.shift = true;
  m.input.handle(down);
  m.input.handle(InputMatch::ev(kEvMouseMove, px + 5, py + 5));
  m.input.handle(InputMatch::ev(kEvMouseUp, px + 5, py + 5));
  EXPECT_TRUE(m.input.selection_.selected(a));
  EXPECT_TRUE(m.input.selection_.selected(plane));
  EXPECT_FALSE(m.input.selection_.selected(foe));
  // unit_under finds the plane at its lifted point (512 leptons: 73 pixels up), not at its feet.
  EXPECT_NE(m.input.unit_under(px, py + 17), plane);
  EXPECT_EQ(m.input.unit_under(px, py - 73), plane);
}

TEST(InputEvents, RightClickCancelsPlacementFirstThenDeselects) {
  InputMatch m;
  const int u = m.add(10, 5, 0);
  m.input.selection_.set(u, true);
  // A height of 0 is raised to 1, so a footprint always covers at least one cell.
  m.input.begin_placement(3, 2, 0);
  EXPECT_EQ(m.input.place_h_, 1);
  // One right click undoes one thing: the first ends the placement and leaves the units selected,
  // and only the second clears them.
  m.click(500, 300, 100, 1);
  EXPECT_EQ(m.input.place_type_, -1);
  EXPECT_TRUE(m.input.actions_.place_cancelled);
  EXPECT_TRUE(m.input.selection_.selected(u));
  m.click(500, 300, 200, 1);
  EXPECT_FALSE(m.input.selection_.selected(u));
}

TEST(InputEvents, LongPressRightClickNeverDeselects) {
  InputMatch m;
  const int u = m.add(10, 5, 0);
  m.input.selection_.set(u, true);
  InputEvent e = InputMatch::ev(kEvMouseDown, 500, 300, 1);
  // The same event is reused for the release, so both halves carry the touch and long press flags.
  e.touch = e.long_press = true;
  m.input.handle(e);
  e.kind = kEvMouseUp;
  m.input.handle(e);
  EXPECT_TRUE(m.input.selection_.selected(u));
}

TEST(InputEvents, RightDragPansWithoutCancelling) {
  InputMatch m;
  m.input.sw_mode_ = true;
  const int cam_x = m.camera.x, cam_y = m.camera.y;
  // The camera follows the pointer's movement with the same sign: 40 right and 10 up. A right
  // click would cancel the superweapon mode, but a drag must not.
  m.drag(500, 300, 540, 290, false, 1);
  EXPECT_EQ(m.camera.x, cam_x + 40);
  EXPECT_EQ(m.camera.y, cam_y - 10);
  EXPECT_TRUE(m.input.sw_mode_);
}

TEST(InputEvents, BaseModeClicksOnlyAnswerOwnBuildings) {
  InputMatch m;
  const int own = m.add_building(0, 10, 10, 0);
  const int foe = m.add_building(0, 20, 10, 1);
  // The sell mode can only be entered while this count is above zero. It is set by hand because
  // adding buildings to the world does not update it here.
  m.input.own_buildings_ = 1;
  m.input.set_sell_mode(1);
  ASSERT_EQ(m.input.base_mode_, BaseMode::sell);
  auto anchor = [&](int b, int& x, int& y) {
    const auto& bd = m.world.buildings()[static_cast<std::size_t>(b)];
    x = (bd.cell_x - bd.cell_y + 1) * 30;
    y = (bd.cell_x + bd.cell_y + 1) * 15;
  };
  int x = 0, y = 0;
  anchor(foe, x, y);
  EXPECT_EQ(m.input.action_at(x, y), Action::nosell);
  // Neither the enemy building nor empty ground ends the mode, so a missed click costs nothing.
  m.click(x, y);
  m.click(1200, 20);
  EXPECT_FALSE(m.input.actions_.sell_click);
  EXPECT_EQ(m.input.base_mode_, BaseMode::sell);
  anchor(own, x, y);
  EXPECT_EQ(m.input.action_at(x, y), Action::sell);
  m.click(x, y);
  EXPECT_TRUE(m.input.actions_.sell_click);
  EXPECT_EQ(m.input.actions_.sell_building, own);
}

TEST(InputEvents, ModesFollowTheirPrecedence) {
  InputMatch m;
  m.input.set_repair_mode(1);
  EXPECT_EQ(m.input.base_mode_, BaseMode::none);  // no own building
  m.input.own_buildings_ = 2;
  m.input.sw_mode_ = true;
  // An argument of -1 toggles and 1 switches on. Entering a base mode also drops the superweapon
  // mode.
  m.input.set_repair_mode(-1);
  EXPECT_EQ(m.input.base_mode_, BaseMode::repair);
  EXPECT_FALSE(m.input.sw_mode_);
  // Power replaces repair directly, and the second toggle finds power active and turns it off.
  m.input.set_power_mode(-1);
  EXPECT_EQ(m.input.base_mode_, BaseMode::power);
  m.input.set_power_mode(-1);
  EXPECT_EQ(m.input.base_mode_, BaseMode::none);
  m.input.begin_placement(1, 2, 2);
  // A pending placement wins, so the request to sell is ignored.
  m.input.set_sell_mode(1);
  EXPECT_EQ(m.input.base_mode_, BaseMode::none);
  EXPECT_EQ(m.input.action_at(100, 100), Action::place);
  EXPECT_TRUE(m.input.cancel_one_mode());
  // The placement was the last active mode, so the second call has nothing to cancel and reports
  // that.
  EXPECT_FALSE(m.input.cancel_one_mode());
}

TEST(InputEvents, SuperweaponAndPlacementClicksPickCells) {
  InputMatch m;
  m.input.sw_mode_ = true;
  EXPECT_EQ(m.input.action_at(0, 0), Action::superweapon);
  // The centre of the cell (10, 5) is (180, 240) on screen.
  m.click(180, 240);
  EXPECT_TRUE(m.input.actions_.sw_target_set);
  EXPECT_EQ(m.input.actions_.sw_target_x, 10);
  EXPECT_EQ(m.input.actions_.sw_target_y, 5);
  // The superweapon mode ends with the click that picks its target.
  EXPECT_FALSE(m.input.sw_mode_);
  m.input.begin_placement(2, 3, 2);
  m.click(180, 240);
  EXPECT_TRUE(m.input.actions_.place_click);
  // The clicked cell becomes the middle of the 3 by 2 footprint: half of each size, rounded down,
  // is 1, so (10, 5) gives the origin (9, 4).
  EXPECT_EQ(m.input.actions_.place_x, 9);
  EXPECT_EQ(m.input.actions_.place_y, 4);
}

TEST(InputEvents, ActionNamesOutsideTheTableAreNone) {
  EXPECT_STREQ(qv7engine::Input::action_name(Action::engineer_repair), "engineer_repair");
  EXPECT_STREQ(qv7engine::Input::action_name(Action::nosell), "nosell");
  // Values cast from beyond either end of the table must give a name and not read past it.
  EXPECT_STREQ(qv7engine::Input::action_name(static_cast<Action>(22)), "none");
  EXPECT_STREQ(qv7engine::Input::action_name(static_cast<Action>(-1)), "none");
}

TEST(InputEvents, EveryEventFirstDropsUnitsThatLeftPlay) {
  InputMatch m;
  const int a = m.add(10, 5, 0), b = m.add(12, 5, 0);
  m.input.selection_.set(a, true);
  m.input.selection_.set(b, true);
  m.unit(a).alive = false;
  // A plain mouse move is enough to drop the dead unit, since the clean-up comes before the event
  // itself.
  m.input.handle(InputMatch::ev(kEvMouseMove, 5, 5));
  EXPECT_EQ(m.input.selection_.ids(), (std::vector<int>{b}));
  // The order that follows is for the survivor alone.
  m.input.issue_order(900, 600);
  ASSERT_EQ(m.sent.size(), 1u);
  EXPECT_EQ(m.sent[0].whom_ids(), (std::vector<std::int32_t>{b}));
}

TEST(InputEvents, QuitAndPanEvents) {
  InputMatch m;
  InputEvent pan = InputMatch::ev(qv7engine::kEvPan, 0, 0);
  pan.dx = 12;
  pan.dy = -7;
  m.input.handle(pan);
  EXPECT_EQ(m.camera.x, 12);
  // The deltas are added unchanged, and a camera starting at the origin may go negative.
  EXPECT_EQ(m.camera.y, -7);
  m.input.handle(InputMatch::ev(qv7engine::kEvQuit, 0, 0));
  EXPECT_TRUE(m.input.quit_requested_);
}

}  // namespace input_events_test
