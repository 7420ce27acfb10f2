// Distributed fire: a unit spreads its shots over every enemy in reach before it fires at any
// of them twice, and leaves a target the player gave it alone.
#include <gtest/gtest.h>

#include <vector>

#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

struct FireWorld {
  qv7assets::MapFile map;
  World world;
  FireWorld() : map(testing::flat_map(20, 20)), world(map) {}
  Unit& unit(int i) { return world.units_[static_cast<std::size_t>(i)]; }
  int add(int x, int y, int owner, bool spreads = false) {
    UnitCombat p;
    p.image = spreads ? "SPREAD" : "BODY";
    p.strength = 100;
    p.vehicle = true;
    p.range = 6;
    p.damage = 10;
    p.an_type.distributed_fire = spreads;
    world.add_combat_unit(x, y, owner, p);
    return static_cast<int>(world.units_.size()) - 1;
  }
  // One frame of the step, then the shot at whatever the unit aims at.
  int frame(int u) {
    world.an_step_distributed_fire();
    const int t = unit(u).target_unit;
    unit(u).fire_timer = t >= 0 ? 0.4 : 0.0;
    return t;
  }
};

TEST(DistributedFire, EachEnemyInReachOnceNearestFirstBeforeAnyAgain) {
  FireWorld f;
  const int far = f.add(10, 14, 1);   // 4 cells
  const int mid = f.add(13, 10, 1);   // 3 cells
  const int near = f.add(8, 10, 1);   // 2 cells
  f.add(10, 18, 1);                    // 8 cells: out of reach
  f.add(11, 10, 0);                    // a friend, nearest of all
  const int u = f.add(10, 10, 0, true);
  std::vector<int> order;
  for (int k = 0; k < 7; ++k) order.push_back(f.frame(u));
  // The seventh frame finds every candidate fired at: the cycle restarts and nothing is
  // picked until the next frame.
  EXPECT_EQ(order, (std::vector<int>{near, mid, far, -1, near, mid, far}));
  EXPECT_EQ(f.unit(u).air_naval.fire_targets, (std::vector<std::int32_t>{near, mid}));
}

TEST(DistributedFire, EqualDistancesGoInTableOrder) {
  FireWorld f;
  const int a = f.add(12, 10, 1);
  const int b = f.add(8, 10, 1);
  const int u = f.add(10, 10, 0, true);
  EXPECT_EQ(f.frame(u), a);
  EXPECT_EQ(f.frame(u), b);
}

TEST(DistributedFire, AnOrderedTargetIsNeverReplaced) {
  FireWorld f;
  const int far = f.add(10, 14, 1);
  const int near = f.add(8, 10, 1);
  const int u = f.add(10, 10, 0, true);
  EXPECT_EQ(f.frame(u), near);
  f.unit(u).target_unit = far;
  f.unit(u).attack_ordered = true;
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(f.frame(u), far);
    EXPECT_TRUE(f.unit(u).air_naval.fire_targets.empty());
  }
}

TEST(DistributedFire, EnemiesLeavingReachDropOutOfTheCycle) {
  FireWorld f;
  const int a = f.add(8, 10, 1);
  const int b = f.add(13, 10, 1);
  const int u = f.add(10, 10, 0, true);
  EXPECT_EQ(f.frame(u), a);
  f.unit(a).death_clock = 0;  // a dies: no longer a candidate, nor in the list
  EXPECT_EQ(f.frame(u), b);
  EXPECT_TRUE(f.unit(u).air_naval.fire_targets.empty());
  // b alone is left and has been fired at: a new cycle starts with it next frame.
  EXPECT_EQ(f.frame(u), -1);
  EXPECT_TRUE(f.unit(u).air_naval.fire_targets.empty());
  EXPECT_EQ(f.frame(u), b);
}

}  // namespace
}  // namespace qv7engine
