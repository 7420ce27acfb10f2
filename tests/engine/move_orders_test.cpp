/*
 * Checks what a move order does to a unit's route: when it is refused, where the route starts and
 * ends, and that units under way keep to their own cells. Short tests give one order and read the
 * path back at once. Longer ones run the world frame by frame and check occupancy after each
 * frame, so an overlap that lasts a single frame also fails.
 */
#include <gtest/gtest.h>

#include "move_world.h"

namespace qv7engine {
namespace {

using testing::MoveWorld;
using testing::occupancy_fault;

TEST(MoveOrders, OrderToOwnCellStops) {
  MoveWorld m;
  const int t = m.vehicle(3, 3);
  // Set to a nonzero value so that the reset by the order can be seen.
  m.unit(t).blocked_time = 2;
  m.world.order_unit_move(t, 3, 3);
  EXPECT_TRUE(m.unit(t).path.empty());
  EXPECT_EQ(m.unit(t).path_step, 0);
  EXPECT_EQ(m.unit(t).blocked_time, 0);
}

TEST(MoveOrders, GoalOutsideMapStops) {
  MoveWorld m;
  const int t = m.vehicle(3, 3);
  m.world.order_unit_move(t, 50, 50);
  EXPECT_FALSE(m.moving(t));
}

// The path keeps the unit's own cell as its first entry, so path_step starts at 1, the next cell
// to enter.
TEST(MoveOrders, RouteStartsAtNextCell) {
  MoveWorld m;
  const int t = m.vehicle(1, 1);
  m.world.order_unit_move(t, 6, 6);
  ASSERT_TRUE(m.moving(t));
  EXPECT_EQ(m.unit(t).path_step, 1);
  EXPECT_EQ(m.unit(t).path.front(), (Cellxy{1, 1}));
  EXPECT_EQ(m.unit(t).path.back(), (Cellxy{6, 6}));
}

// A vehicle already driving a curve is committed to its three cells, and a new order may only
// change what follows them. An order with no reachable goal therefore shortens the route to (6, 3)
// instead of stopping the vehicle halfway.
TEST(MoveOrders, OrderDuringCurveKeepsTrackCells) {
  MoveWorld m;
  const int t = m.vehicle(5, 5, 1);
  Unit& u = m.unit(t);
  u.body_facing = 0;
  u.path = {{5, 5}, {5, 4}, {6, 3}};
  u.path_step = 1;
  m.frames(1);
  // Everything below depends on the curve having begun in that one frame, so the test ends here if
  // it has not.
  ASSERT_TRUE(u.loco.track_via_mid);
  m.world.order_unit_move(t, 9, 3);
  ASSERT_GE(u.path.size(), 3u);
  EXPECT_EQ(u.path[0], (Cellxy{5, 5}));
  EXPECT_EQ(u.path[1], (Cellxy{5, 4}));
  EXPECT_EQ(u.path[2], (Cellxy{6, 3}));
  EXPECT_EQ(u.path.back(), (Cellxy{9, 3}));
  m.world.order_unit_move(t, 60, 60);  // nowhere: the route ends at the curve's end cell
  EXPECT_EQ(u.path.back(), (Cellxy{6, 3}));
}

// The order must not undeploy the soldier either; for a computer house the same order does, as a
// later test shows.
TEST(MoveOrders, DeployedInfantryOfHumanIgnoresOrder) {
  MoveWorld m;
  const int g = m.infantry(3, 3);
  m.unit(g).deploy_fire = true;
  m.unit(g).deployed = true;
  m.world.order_unit_move(g, 6, 3);
  EXPECT_FALSE(m.moving(g));
  EXPECT_TRUE(m.unit(g).deployed);
}

TEST(MoveOrders, BusyUnitIgnoresOrder) {
  MoveWorld m;
  const int g = m.infantry(3, 3);
  m.unit(g).frozen = true;
  m.world.order_unit_move(g, 6, 3);
  EXPECT_FALSE(m.moving(g));
}

// An infantry goal must never be a vehicle goal. Infantry may share goals with each other, which
// is not checked here.
TEST(MoveOrders, GroupMoveGivesVehiclesAndInfantryDistinctCells) {
  MoveWorld m(16, 16);
  m.world.enable_subcells();
  std::vector<std::int32_t> group;
  for (int k = 0; k < 3; ++k) group.push_back(m.vehicle(1 + k, 1));
  for (int k = 0; k < 5; ++k) group.push_back(m.infantry(1 + k, 3));
  m.world.group_move(0, group, 10, 10);
  std::vector<Cellxy> vehicle_goals;
  for (int k = 0; k < 3; ++k) vehicle_goals.push_back(m.unit(group[k]).path.back());
  for (int k = 3; k < 8; ++k)
    for (const Cellxy& c : vehicle_goals) EXPECT_FALSE(m.unit(group[k]).path.back() == c);
  for (int f = 0; f < 300; ++f) {
    m.frames(1);
    const std::string fault = occupancy_fault(m.world);
    ASSERT_EQ(fault, "") << "frame " << f;
  }
  for (std::int32_t i : group) {
    EXPECT_FALSE(m.moving(i));
    const Unit& u = m.unit(i);
    // Eight units cannot all stop on (10, 10), so up to two cells away on each axis counts as
    // arrived.
    EXPECT_LE(std::abs(u.cell_x - 10), 2);
    EXPECT_LE(std::abs(u.cell_y - 10), 2);
  }
}

TEST(MoveOrders, CrossingColumnsNeverShareACell) {
  MoveWorld m(14, 14);
  const std::vector<std::int32_t> west = m.crossing_columns();
  for (int f = 0; f < 600; ++f) {
    m.frames(1);
    ASSERT_EQ(occupancy_fault(m.world), "") << "frame " << f;
  }
  int arrived = 0;
  for (std::int32_t i : west) arrived += m.unit(i).cell_x >= 9;
  // A minimum and not the whole column: stragglers are allowed, but a jam where the columns cross
  // would fail.
  EXPECT_GE(arrived, 6);
}

}  // namespace
}  // namespace qv7engine

namespace qv7engine {
namespace {

TEST(MoveOrders, DeployedInfantryOfComputerHouseUndeploysAndMoves) {
  testing::MoveWorld m;
  const int g = m.infantry(3, 3, 6, 1);
  m.world.ai_houses_.resize(2);
  // Enabling the record for house 1 is what makes it a computer house; the list needs two entries
  // first.
  m.world.ai_houses_[1].enabled = true;
  m.unit(g).deploy_fire = true;
  m.unit(g).deployed = true;
  m.world.order_unit_move(g, 6, 3);
  EXPECT_FALSE(m.unit(g).deployed);
  EXPECT_TRUE(m.moving(g));
}

// With no water grid there is no route, so the boat stays put, yet the world must still have noted
// that a naval unit exists.
TEST(MoveOrders, NavalUnitWithoutWaterGridStays) {
  testing::MoveWorld m;
  const int b = m.vehicle(3, 3);
  m.unit(b).naval = true;
  m.unit(b).move_class = 1;
  m.world.group_move(0, {b}, 8, 8);
  EXPECT_FALSE(m.moving(b));
  EXPECT_TRUE(m.world.naval_any_);
}

}  // namespace
}  // namespace qv7engine
