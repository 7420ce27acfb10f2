// Teams, type selection, the orders without a target and the camera.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "tests/engine/input/input_fixture.h"

namespace input_teams_test {

using qv7engine::testing::InputMatch;

// Both gaps start from a fresh match, because the first recall at 5000 sets the time the second is
// measured from: 5799 still centres, 5800 counts as a new first press.
TEST(InputTeams, SameKeyWithin799MsCentres) {
  for (std::uint32_t gap : {799u, 800u}) {
    InputMatch m;
    const int u = m.add(30, 30, 0);
    m.input.selection_.set(u, true);
    m.input.group_create(1);
    m.input.deselect_all();
    m.input.group_select(1, 5000);
    EXPECT_TRUE(m.input.selection_.selected(u));
    // A single press selects the team but leaves the camera where it was.
    EXPECT_EQ(m.camera.x, 0);
    m.input.group_select(1, 5000 + gap);
    EXPECT_TRUE(m.input.selection_.selected(u));
    // Centred: the unit's cell lies in the middle of the canvas.
    EXPECT_EQ(m.camera.x != 0 || m.camera.y != 0, gap == 799u) << gap;
  }
}

// Team 2 has one member and it is dead, so recalling the team finds nobody to select and must not
// clear the selection of b.
TEST(InputTeams, DeadTeamKeepsTheSelection) {
  InputMatch m;
  const int a = m.add(10, 5, 0), b = m.add(12, 5, 0);
  m.input.selection_.set(a, true);
  m.input.group_create(2);
  m.unit(a).alive = false;
  m.input.selection_.only(b);
  m.input.group_select(2, 100);
  EXPECT_TRUE(m.input.selection_.selected(b));
}

// A unit holds one team number at a time: a moves from 5 to 3 when regrouped, while b, not
// selected at that moment, keeps 5.
TEST(InputTeams, CreatingATeamMovesOnlyTheSelectedUnits) {
  InputMatch m;
  const int a = m.add(10, 5, 0), b = m.add(12, 5, 0), c = m.add(14, 5, 0);
  m.input.selection_.set(a, true);
  m.input.selection_.set(b, true);
  m.input.group_create(5);
  m.input.selection_.only(a);
  m.input.selection_.set(c, true);
  m.input.group_create(3);
  EXPECT_EQ(m.input.teams_[static_cast<std::size_t>(a)], 3);
  EXPECT_EQ(m.input.teams_[static_cast<std::size_t>(b)], 5);
  EXPECT_EQ(m.input.teams_[static_cast<std::size_t>(c)], 3);
}

// The first call takes units of the same type on the canvas; repeated with those already selected,
// it widens to the whole map. The jeep stays out both times, and with nothing selected there is no
// type to match.
TEST(InputTeams, TypeSelectScreenThenMap) {
  InputMatch m;
  const int a = m.add(10, 5, 0), near = m.add(12, 5, 0);
  const int far = m.add(39, 39, 0);  // below the canvas
  const int jeep = m.add(11, 6, 0, "JEEP");
  m.input.selection_.set(a, true);
  EXPECT_TRUE(m.input.type_select());
  EXPECT_TRUE(m.input.selection_.selected(near));
  EXPECT_FALSE(m.input.selection_.selected(far));
  EXPECT_TRUE(m.input.type_select());
  EXPECT_TRUE(m.input.selection_.selected(far));
  EXPECT_FALSE(m.input.selection_.selected(jeep));
  m.input.deselect_all();
  EXPECT_FALSE(m.input.type_select());
}

TEST(InputTeams, OrdersWithoutTargetNeedASelection) {
  InputMatch m;
  m.input.stop_selected();
  m.input.scatter_selected();
  m.input.guard_selected();
  EXPECT_TRUE(m.sent.empty());
  const int u = m.add(10, 5, 0);
  m.input.selection_.set(u, true);
  m.input.stop_selected();
  m.input.scatter_selected();
  m.input.guard_selected();
  ASSERT_EQ(m.sent.size(), 3u);
  EXPECT_EQ(m.sent[0].type, qv7engine::EventType::Idle);
  EXPECT_EQ(m.sent[1].type, qv7engine::EventType::Scatter);
  EXPECT_EQ(m.sent[2].mission, qv7engine::kMissionAreaGuard);
}

TEST(InputCamera, NarrowAreaIsCentredAndPinned) {
  InputMatch m;
  // The area is 680 pixels narrower than the canvas, so half of that, 340, is left on each side
  // and sideways panning has no effect. Its height exceeds the canvas, so y can move down to 720 -
  // 2000 = -1280.
  m.input.set_view_limits(0, 0, 600, 2000);
  EXPECT_EQ(m.camera.x, (1280 - 600) / 2);
  m.input.pan(100, 0);
  EXPECT_EQ(m.camera.x, (1280 - 600) / 2);
  m.input.pan(0, -5000);
  EXPECT_EQ(m.camera.y, 720 - 2000);
}

TEST(InputCamera, CentreLeavesOneStragglerOut) {
  InputMatch m;
  // Limits this wide keep clamping from altering the centred position.
  m.input.set_view_limits(-100000, -100000, 100000, 100000);
  const int a = m.add(10, 10, 0), b = m.add(12, 10, 0), far = m.add(38, 38, 0);
  for (int i : {a, b, far}) m.input.selection_.set(i, true);
  m.input.center_on_selection();
  qv7engine::Camera three = m.camera;
  m.input.selection_.set(far, false);
  m.input.center_on_selection();
  EXPECT_EQ(three.x, m.camera.x);
  EXPECT_EQ(three.y, m.camera.y);
  // (11, 10) in the middle of the canvas.
  EXPECT_EQ(m.camera.x, 640 - 30 - 30);
  // The cell's middle lies (11 + 10) * 15 + 15 = 330 pixels down, so y becomes 360 - 330 = 30.
  EXPECT_EQ(m.camera.y, 360 - 21 * 15 - 15);
}

TEST(InputSelection, PruneDropsCarriedDeadAndSpawnedKeepsDying) {
  InputMatch m;
  const int carried = m.add(1, 1, 0), dead = m.add(2, 2, 0), dying = m.add(3, 3, 0), spawned = m.add(4, 4, 0);
  // Carrier and spawner 0 are real unit indices, so zero must count as being carried or spawned.
  m.unit(carried).carrier = 0;
  m.unit(dead).alive = false;
  m.unit(dying).death_clock = 0.2;
  m.unit(spawned).air_naval.spawner = 0;
  qv7engine::Selection s;
  for (int i : {carried, dead, dying, spawned}) s.set(i, true);
  // Neither index belongs to one of the four units; pruning also cuts the selection back to the
  // unit count.
  s.set(10, true);
  s.set(-1, true);
  s.prune(m.world);
  EXPECT_EQ(s.ids(), (std::vector<int>{dying}));
  EXPECT_EQ(s.size(), m.world.units().size());
}

}  // namespace input_teams_test
