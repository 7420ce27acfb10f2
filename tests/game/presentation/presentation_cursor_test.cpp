// The in-game mouse cursor and the selection and mind-control observers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/texture_cache.h"
#include "assets/map.h"
#include "engine/world/world.h"
#include "game/presentation/audio_system.h"
#include "game/presentation/presentation.h"
#include "render/local_house.h"
#include "render/pres_log.h"
#include "render/pres_state.h"
#include "tests/app/soft_canvas.h"
#include "tests/engine/world_fixture.h"
#include "tests/render/sprite_fixture.h"

namespace qv7engine {
namespace presentation_cursor_test {

// The map view ends at column 700, which leaves the last 100 columns of the screen to the sidebar.
constexpr int kW = 800, kH = 600, kViewRight = 700;

// Puts units on a flat map, places the mouse over them through the camera offset and compares the
// cursor number that comes back. No canvas is needed except in the test of the drawn frames.
class PresentationCursor : public ::testing::Test {
 protected:
  PresentationCursor() : map_(testing::flat_map(40, 40)), world_(map_) {
    g_local_house = 0;
    // With this offset cell (x, y) has its top corner at ((x - y) * 30 + 200, (x + y) * 15 - 100).
    // Cell (5, 5) is then at (200, 50), clear of the screen edges.
    p_.camera_x_ = 200;
    p_.camera_y_ = -100;
  }
  int unit(double x, double y, int owner, bool vehicle = true) {
    Unit u;
    u.type_name = "MTNK";
    u.house = owner;
    u.pos_x = x;
    u.pos_y = y;
    u.cell_x = int(x);
    u.cell_y = int(y);
    u.vehicle = vehicle;
    u.range = 6;
    world_.units_.push_back(u);
    // The selection list runs parallel to the units and is indexed by unit number, so it grows
    // with each unit added.
    input_.selected.resize(world_.units_.size(), 0);
    return int(world_.units_.size()) - 1;
  }
  // The mouse over the ground point of (x, y).
  int pick_at(double x, double y, int action = -1) {
    // A cell is 60 by 30 pixels, so 30 and 15 lead from its top corner to its middle. Point (15,
    // 5) gives (530, 215), and the mouse is held 5 pixels higher.
    const int sx = int(std::lround((x - y) * 30)) + p_.camera_x_ + 30;
    const int sy = int(std::lround((x + y) * 15)) + p_.camera_y_ + 15;
    return p_.cursor_pick(world_, input_, sx, sy - 5, false, kViewRight, kW, kH, action);
  }
  // The mouse on the top corner of cell (x, y).
  int pick_cell(int x, int y, int action = -1) {
    return p_.cursor_pick(world_, input_, (x - y) * 30 + p_.camera_x_, (x + y) * 15 + p_.camera_y_,
                          false, kViewRight, kW, kH, action);
  }

  qv7assets::MapFile map_;
  World world_;
  PainterInput input_;
  Presentation p_;
};

TEST_F(PresentationCursor, EdgesScrollAndWinOverTheSidebar) {
  EXPECT_EQ(p_.cursor_pick(world_, input_, 10, 10, false, kViewRight, kW, kH, -1), 8);
  // Column 790 lies beyond the map view, yet the edge of the screen still gives a scroll cursor.
  EXPECT_EQ(p_.cursor_pick(world_, input_, kW - 10, kH / 2, false, kViewRight, kW, kH, -1), 3);
  EXPECT_EQ(p_.cursor_pick(world_, input_, kW / 2, 5, true, kViewRight, kW, kH, 4), 1);
  // Column 740 is over the sidebar but away from the edge, so the plain cursor wins over the given
  // action.
  EXPECT_EQ(p_.cursor_pick(world_, input_, kW - 60, kH / 2, true, kViewRight, kW, kH, 4), 0);
  EXPECT_EQ(Presentation::cursor_desc(8).hot_x, 0);
  EXPECT_EQ(Presentation::cursor_desc(8).start, 9);
}

TEST_F(PresentationCursor, EnemyInRangeOfTheFirstSelectedUnit) {
  const int mine = unit(10, 5, 0);
  input_.selected[std::size_t(mine)] = 1;
  // The enemy is 5 cells away and the range is 6, which gives cursor 20. Moved to column 17 it is
  // 7 cells away and gives 21.
  unit(15, 5, 1);
  EXPECT_EQ(pick_at(15, 5), 20);
  world_.units_[1].pos_x = 17;
  // The position and the cell are stored separately, so both must be moved together.
  world_.units_[1].cell_x = 17;
  EXPECT_EQ(pick_at(17, 5), 21);
  input_.selected[std::size_t(mine)] = 0;
  EXPECT_EQ(pick_at(17, 5), 0) << "nothing selected";
  EXPECT_EQ(pick_at(10, 5), 17) << "own unit";
}

TEST_F(PresentationCursor, TerrainCursorsFollowTheGroup) {
  const int mine = unit(10, 10, 0);
  input_.selected[std::size_t(mine)] = 1;
  EXPECT_EQ(pick_cell(14, 12), 18);
  // Blocks the very cell that was just accepted, so the change from 18 to 19 comes from the ground
  // alone.
  world_.passable_[std::size_t(12 * world_.grid_w_ + 14)] = 0;
  EXPECT_EQ(pick_cell(14, 12), 19);
  // From here on no cell has been explored, and the answers below must not depend on what is
  // hidden there.
  world_.enable_shroud(true);
  EXPECT_EQ(pick_cell(16, 12), 18) << "an unexplored cell";
  EXPECT_EQ(pick_cell(16, 12, 6), 18) << "attacking an unexplored cell";
}

TEST_F(PresentationCursor, SuperweaponCursorsByType) {
  input_.sw_armed = true;
  EXPECT_EQ(pick_cell(5, 5), 53) << "no superweapon";
  world_.sw_houses_.resize(1);
  HouseSuperweapon iron;
  iron.type = SuperweaponType(2);
  world_.sw_houses_[0].push_back(iron);
  // No type has been set in the input, so the cursor follows the house's own superweapon, which is
  // of type 2.
  EXPECT_EQ(pick_cell(5, 5), 57);
  input_.sw_type = 3;
  // A type in the input goes before the house's list, which holds no superweapon of type 3.
  EXPECT_EQ(pick_cell(5, 5), 50);
}

TEST_F(PresentationCursor, ActionsPickTheirCursors) {
  EXPECT_EQ(pick_cell(5, 5, 14), 48);
  EXPECT_EQ(pick_cell(5, 5, 20), 30);
  // Action 9 gives the same cursor as an enemy out of range, though there is no unit here.
  EXPECT_EQ(pick_cell(5, 5, 9), 21);
  EXPECT_EQ(pick_cell(5, 5, 16), 0);
  EXPECT_EQ(pick_cell(5, 5, 30), 0);
}

TEST_F(PresentationCursor, FramesFollowTheInjectedClock) {
  ModeCursor cursor;
  // The sheet needs 300 frames because the rally cursor reads frame 269.
  cursor.shp = qv7rendertest::solid_sprite(8, 8, std::vector<qv7rendertest::SolidFrame>(300, {0, 0, 8, 8, 1}));
  cursor.loaded = true;
  qv7test::SoftCanvas canvas(kW, kH);
  TextureCache cache(canvas.renderer());
  std::uint32_t now = 0;
  // The clock reads a local variable by reference, so the test moves time on by assigning to it.
  p_.cursor_clock_ = [&] { return now; };
  input_.pick_building = [](int, int, bool) { return -1; };
  g_pres_log_on = true;
  g_pres_log.clear();
  auto draw = [&](int action) {
    return p_.draw_cursor(canvas.renderer(), cache, cursor, world_, input_, 400, 300, false, kViewRight,
                          kW, kH, action);
  };
  ASSERT_TRUE(draw(14));
  EXPECT_NE(cache.peek("mouse:269"), nullptr) << "the rally cursor's still frame";
  now = 5000;
  draw(14);
  // After 5000 ms the cache still holds one texture, so the same frame was drawn again.
  EXPECT_EQ(cache.size(), 1u);
  now = 64;
  draw(1);  // select: one frame every 64 ms from 18
  EXPECT_NE(cache.peek("mouse:19"), nullptr);
  // 13 steps lead back to frame 18, so the loop runs from 18 to 30. The frame follows the clock
  // itself and not the moment the cursor changed, as 64 ms already gave frame 19 on the first
  // draw.
  now = 64 * 13;
  draw(1);
  EXPECT_NE(cache.peek("mouse:18"), nullptr);
  // Four draws were made, but the cursor changed only twice: to rally at the start and then to
  // select.
  EXPECT_EQ(g_pres_log.size(), 2u) << "a trace line for each change of cursor";
  g_pres_log_on = false;
  g_pres_log.clear();
  cursor.loaded = false;
  EXPECT_FALSE(draw(1));
}

TEST(PresentationObserve, SelectionKeepsItsOrder) {
  Presentation p;
  PainterInput in;
  in.selected.assign(8, 0);
  in.selected[5] = in.selected[2] = 1;
  p.observe_selection(in);
  // The units were marked as 5 and then 2, but they come out by unit number.
  EXPECT_EQ(p.newly_selected_, (std::vector<std::int32_t>{2, 5}));
  EXPECT_EQ(p.selected_, (std::vector<std::int32_t>{2, 5}));
  in.selected[2] = 0;
  in.selected[7] = 1;
  p.observe_selection(in);
  // Unit 2 drops out, unit 5 keeps its place and unit 7 joins behind it. Only 7 is reported as
  // new.
  EXPECT_EQ(p.selected_, (std::vector<std::int32_t>{5, 7}));
  EXPECT_EQ(p.newly_selected_, (std::vector<std::int32_t>{7}));
  p.observe_selection(in);
  // The list of new units is rebuilt on each call, so an unchanged selection leaves it empty.
  EXPECT_TRUE(p.newly_selected_.empty());
}

TEST(PresentationObserve, MindControlSoundsAndLines) {
  qv7assets::MapFile map = testing::flat_map(20, 20);
  World world(map);
  // Unit i belongs to house i, so unit 0 is the local one and units 1 and 2 belong to others.
  for (int i = 0; i < 3; ++i) {
    Unit u;
    u.type_name = "E1";
    u.house = i;
    u.pos_x = u.cell_x = 2 + i;
    world.units_.push_back(u);
  }
  qv7assets::Ini rules = qv7assets::Ini::parse("[CombatDamage]\nDremMindControlSound=Grab\n");
  AudioSystem audio;
  Presentation p;
  p.audio_system_ = &audio;
  p.rules_ini_ = &rules;
  g_local_house = 0;
  g_pres_tick = 100;
  g_pres_log_on = true;
  g_pres_log.clear();
  // Each pair is the controlling unit followed by the controlled one.
  p.observe_mind_control(world, {{1, 0}});  // the local unit taken by house 1
  // The full list is passed each time. The first pair is already known, and the new one gets a
  // line and is counted but makes no sound for the local house.
  p.observe_mind_control(world, {{1, 0}, {1, 2}});  // a capture between two other houses
  ASSERT_EQ(g_pres_log.size(), 1u);
  EXPECT_NE(g_pres_log[0].find("sound Grab (mind control)"), std::string::npos);
  EXPECT_EQ(p.fx_.links.size(), 2u);
  EXPECT_EQ(p.event_counts_["mind control"], 2);
  g_pres_tick = 121;  // past the 20 ticks of the lines
  p.observe_mind_control(world, {{1, 0}, {1, 2}});
  EXPECT_TRUE(p.fx_.links.empty());
  // Selecting a controlled unit brings its line back after its time has run out, and only its own.
  p.selected_ = {2};
  p.observe_mind_control(world, {{1, 0}, {1, 2}});
  ASSERT_EQ(p.fx_.links.size(), 1u);
  EXPECT_EQ(p.fx_.links[0].to, 2);
  // Unit 2 is still controlled but by another unit, which counts as a new capture. Unit 0 is gone
  // from the list, so it is counted as cleared and its start time is forgotten.
  p.observe_mind_control(world, {{0, 2}});  // unit 0 released, unit 2 taken anew
  EXPECT_EQ(p.event_counts_["mind control"], 3);
  EXPECT_EQ(p.event_counts_["mind cleared"], 1);
  EXPECT_EQ(p.control_since_.count(0), 0u);
  g_pres_log_on = false;
  g_pres_log.clear();
  // The tick is global like the log, so it is put back for the tests that follow.
  g_pres_tick = 0;
}

}  // namespace presentation_cursor_test
}  // namespace qv7engine
