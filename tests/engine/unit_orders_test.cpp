/*
 * Gives orders to units in a small World and checks the unit records and the cell occupancy they
 * leave behind. Stop, scatter, guard and change of owner are covered, and frames are stepped only
 * where movement must progress. Several tests first write paths, claims or states by hand, so that
 * one condition alone decides the outcome.
 */
#include <gtest/gtest.h>

#include "move_world.h"

namespace qv7engine {
namespace {

using testing::MoveWorld;

TEST(UnitOrders, StopHalfWayFinishesTheStep) {
  MoveWorld m;
  const int g = m.infantry(2, 2, 3);
  m.world.order_unit_move(g, 8, 2);
  m.frames(2);
  Unit& u = m.unit(g);
  ASSERT_GT(u.pos_x, 2.0);
  ASSERT_LT(u.pos_x, 3.0);
  m.world.order_stop(g);
  // Stop cuts the path right after the step in progress, so the cell being entered is its last
  // entry and the unit does not come to rest between cells.
  EXPECT_EQ(u.path.size(), static_cast<std::size_t>(u.path_step) + 1);
  EXPECT_EQ(u.anchor_x, 3);
  m.frames(30);
  EXPECT_EQ(u.cell_x, 3);
  EXPECT_FALSE(m.moving(g));
}

TEST(UnitOrders, StopOnCellKeepsOnlyOwnCell) {
  MoveWorld m;
  const int t = m.vehicle(2, 2);
  Unit& u = m.unit(t);
  u.path = {{2, 2}, {3, 2}, {4, 2}};
  u.path_step = 1;
  // This claim is made by hand to match the path. Stop has to give it back in both the cell grid
  // and the unit's claims list, or (3,2) would stay held by a unit that is no longer coming.
  m.world.occ_.set(3, 2, t, 0);
  m.world.order_stop(t);
  EXPECT_TRUE(u.path.empty());
  EXPECT_EQ(m.world.occ_.at(3, 2), -1);
  EXPECT_EQ(m.world.occ_.at(2, 2), t);
  EXPECT_EQ(m.world.occ_.claims[static_cast<std::size_t>(t)].size(), 1u);
}

TEST(UnitOrders, SetOwnerToSameHouseResetsNothing) {
  MoveWorld m;
  const int t = m.vehicle(2, 2);
  m.unit(t).target_unit = 5;
  m.world.set_unit_owner(t, 0);
  EXPECT_EQ(m.unit(t).target_unit, 5);
  m.world.set_unit_owner(t, 1);
  EXPECT_EQ(m.unit(t).house, 1);
  EXPECT_EQ(m.unit(t).target_unit, -1);
}

TEST(UnitOrders, SurroundedUnitDoesNotScatterButDraws) {
  MoveWorld m;
  const int c = m.vehicle(5, 5);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (dx != 0 || dy != 0) m.vehicle(5 + dx, 5 + dy);
  // The draw is part of the behaviour: skipping it when no neighbour is free would shift the
  // results of later draws from combat_rng_.
  const ProjRng before = m.world.combat_rng_;
  m.world.order_scatter(c, false);
  EXPECT_FALSE(m.moving(c));
  EXPECT_NE(m.world.combat_rng_, before);
}

// Seven neighbours hold live vehicles; the eighth holds a unit off its hold, in the state of
// the row. The scatter goes there exactly when that unit does not stand in the cell.
TEST(UnitOrders, ScatterCountsOnlyTheUnitsThatStandInTheirCells) {
  struct Row {
    const char* state;
    void (*set)(Unit&);
    bool frees;
  };
  const Row rows[] = {
      {"standing", [](Unit&) {}, false},
      {"dying", [](Unit& u) { u.death_clock = 0.3; }, true},
      {"dead", [](Unit& u) { u.alive = false; }, true},
      {"carried", [](Unit& u) { u.carrier = 0; }, true},
      {"flying",
       [](Unit& u) {
         u.flier = true;
         u.flight_state = 2;
       },
       true},
      {"landed",
       [](Unit& u) {
         u.flier = true;
         u.flight_state = 0;
       },
       false},
  };
  for (const Row& row : rows) {
    MoveWorld m;
    const int c = m.vehicle(5, 5);
    int odd = -1;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dy == 0) continue;
        const int v = m.vehicle(5 + dx, 5 + dy);
        if (dx == 1 && dy == 1) odd = v;
      }
    // Without this, the claim of the vehicle at (6,6) could itself block the cell, and the rows
    // would not show what the unit's state does.
    m.world.occ_.release_all_of(odd, -1, -1);
    row.set(m.unit(odd));
    m.world.order_scatter(c, false);
    EXPECT_EQ(m.moving(c), row.frees) << row.state;
    if (row.frees && m.moving(c)) {
      EXPECT_EQ(m.unit(c).path.back(), (Cellxy{6, 6})) << row.state;
    }
  }
}

TEST(UnitOrders, ScatterMovesToAFreeNeighbour) {
  MoveWorld m;
  const int c = m.vehicle(5, 5);
  m.world.order_scatter(c, false);
  ASSERT_TRUE(m.moving(c));
  const Cellxy goal = m.unit(c).path.back();
  EXPECT_LE(std::abs(goal.x - 5), 1);
  EXPECT_LE(std::abs(goal.y - 5), 1);
}

TEST(UnitOrders, MovingUnitsScatterOnlyWhenBlockedVehicles) {
  MoveWorld m;
  const int g = m.infantry(2, 2);
  const int t = m.vehicle(6, 6);
  m.world.order_unit_move(g, 9, 2);
  m.world.order_unit_move(t, 9, 9);
  const auto g_path = m.unit(g).path;
  m.world.order_scatter(g, true);
  EXPECT_EQ(m.unit(g).path, g_path);
  const auto t_path = m.unit(t).path;
  m.world.order_scatter(t, true);  // not blocked yet
  EXPECT_EQ(m.unit(t).path, t_path);
  // A moving vehicle gets a new path only once it has been blocked for some time; the call before
  // this, with blocked_time untouched, left the path as it was.
  m.unit(t).blocked_time = 0.5;
  m.world.order_scatter(t, true);
  EXPECT_NE(m.unit(t).path, t_path);
}

TEST(UnitOrders, GroupGuardOnFlyerStopsWithoutAreaGuard) {
  MoveWorld m;
  const int f = m.vehicle(2, 2);
  m.unit(f).flier = true;
  m.unit(f).move_ordered = true;
  const int t = m.vehicle(4, 4);
  m.world.group_guard(0, {f, t});
  // For the flyer the guard order acts as a stop, while the vehicle guards the area around the
  // cell it stands on.
  EXPECT_FALSE(m.unit(f).move_ordered);
  EXPECT_FALSE(m.unit(f).tgt.area_guard);
  EXPECT_TRUE(m.unit(t).tgt.area_guard);
  EXPECT_EQ(m.unit(t).tgt.guard_cell.x, 4);
}

TEST(UnitOrders, GroupOrdersRespectHouses) {
  MoveWorld m;
  const int mine = m.vehicle(2, 2, 6, 0);
  const int theirs = m.vehicle(4, 4, 6, 1);
  m.unit(mine).target_unit = 3;
  m.unit(theirs).target_unit = 3;
  // Index 99 names no unit and must be skipped, as must a unit of another house. House -1 lifts
  // the ownership check.
  m.world.group_stop(0, {mine, theirs, 99});
  EXPECT_EQ(m.unit(mine).target_unit, -1);
  EXPECT_EQ(m.unit(theirs).target_unit, 3);
  m.world.group_stop(-1, {theirs});
  EXPECT_EQ(m.unit(theirs).target_unit, -1);
}

}  // namespace
}  // namespace qv7engine
