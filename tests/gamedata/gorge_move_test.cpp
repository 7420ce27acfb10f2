// Groups of every ground locomotor kind driven across the game folder's gorge map by move
// orders and the movement frame: tanks and infantry over the high deck, then (with the deck
// broken) down the ramps, over the low bridge and up again; hovercraft and an amphibious
// vehicle across the water; boats down the river under the high bridge. The occupancy grid
// is checked after every frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/world/world.h"
#include "tests/engine/move_world.h"
#include "tests/gamedata/gorge_world.h"

namespace gorge_move_test {

using namespace qv7gamedata;
using qv7engine::Cellxy;
using qv7engine::UnitCombat;
using qv7engine::World;

class GorgeMove : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { assets_ = new GorgeAssets(load_gorge_assets()); }
  static void TearDownTestSuite() { delete assets_; }

  void SetUp() override {
    world_ = std::make_unique<World>(*assets_->map);
    set_up_gorge_world(*world_, *assets_->map, *assets_->theater);
    world_->enable_subcells();
  }

  int add(Cellxy at, int kind, int domain, double speed) {
    UnitCombat p;
    p.image = "U" + std::to_string(kind);
    p.strength = 100;
    p.speed = speed;
    p.rot = 6;
    p.move_class = domain;
    p.infantry = kind == 1;
    p.vehicle = kind != 1;
    p.naval = kind == 3;
    p.loco.kind = kind;
    world_->add_combat_unit(at.x, at.y, 0, p);
    const int i = static_cast<int>(world_->units_.size()) - 1;
    world_->sync_deck_layer(world_->units_.back());
    return i;
  }

  // Runs frames until every listed unit has stopped (true) or the frames run out (false),
  // checking the grid after each frame.
  bool run(const std::vector<int>& units, int max_frames) {
    for (int f = 0; f < max_frames; ++f) {
      world_->step_movement(1.0 / 15.0);
      for (int i : units) seen(world_->units_[size_t(i)]);
      world_->update_sub_offsets();
      const std::string fault = qv7engine::testing::occupancy_fault(*world_);
      EXPECT_EQ(fault, "") << "frame " << f;
      if (!fault.empty()) return false;
      bool moving = false;
      for (int i : units) {
        const auto& u = world_->units_[size_t(i)];
        moving = moving || u.path_step < static_cast<int64_t>(u.path.size());
      }
      if (!moving) return true;
    }
    return false;
  }

  // What the units went over: the high deck, the water, the low bridge, under the high deck.
  void seen(const qv7engine::Unit& u) {
    const bool river = u.cell_x >= kGorgeWaterFirst && u.cell_x <= kGorgeWaterLast;
    const bool high_rows = u.cell_y >= kGorgeHighBridgeFirstRow &&
                           u.cell_y < kGorgeHighBridgeFirstRow + kGorgeHighBridgeRows;
    const bool low_rows = u.cell_y >= kGorgeLowBridgeFirstRow && u.cell_y < kGorgeLowBridgeFirstRow + 3;
    if (river && high_rows && u.on_deck != 0) ++over_high_deck_;
    if (river && high_rows && u.on_deck == 0 && u.naval) ++under_high_deck_;
    if (river && !high_rows && !low_rows && !u.naval) ++on_open_water_;
    if (river && low_rows) ++over_low_bridge_;
    if (u.cell_y >= kGorgeStairFirstRow && u.cell_y < kGorgeStairFirstRow + kGorgeStairRows &&
        u.cell_x > kGorgeWestTop && u.cell_x < kGorgeWestBeach)
      ++on_west_stairs_;
  }
  int over_high_deck_ = 0, under_high_deck_ = 0, on_open_water_ = 0, over_low_bridge_ = 0,
      on_west_stairs_ = 0;

  int near_goal(const std::vector<int>& units, Cellxy goal, int reach) {
    int n = 0;
    for (int i : units) {
      const auto& u = world_->units_[size_t(i)];
      n += std::abs(u.cell_x - goal.x) <= reach && std::abs(u.cell_y - goal.y) <= reach;
    }
    return n;
  }

  static GorgeAssets* assets_;
  std::unique_ptr<World> world_;
};
GorgeAssets* GorgeMove::assets_ = nullptr;

constexpr Cellxy kWest{28, 37};
constexpr Cellxy kEast{52, 37};

TEST_F(GorgeMove, EveryKindReachesItsGoalWithoutSharingACell) {
  World& w = *world_;
  std::vector<int> tanks, infantry, hovers, boats;
  for (int k = 0; k < 3; ++k) tanks.push_back(add({kWest.x - k, kWest.y}, 0, 0, 5));
  for (int k = 0; k < 4; ++k) infantry.push_back(add({kWest.x - k, kWest.y + 2}, 1, 0, 4));
  for (int k = 0; k < 2; ++k) hovers.push_back(add({kGorgeWestBeach, 20 + k}, 2, 2, 6));
  hovers.push_back(add({kGorgeWestBeach, 22}, 0, 2, 4));  // an amphibious track driver
  for (int k = 0; k < 2; ++k) boats.push_back(add({kGorgeWaterFirst + 1, kGorgeLowBridgeFirstRow + 6 + 2 * k}, 3, 1, 4));

  w.group_move(0, tanks, kEast.x, kEast.y);
  w.group_move(0, infantry, kEast.x, kEast.y + 1);
  w.group_move(0, hovers, kGorgeEastTop + 2, 20);
  w.group_move(0, boats, kGorgeWaterFirst + 1, 60);
  std::vector<int> all = tanks;
  all.insert(all.end(), infantry.begin(), infantry.end());
  all.insert(all.end(), hovers.begin(), hovers.end());
  all.insert(all.end(), boats.begin(), boats.end());
  ASSERT_TRUE(run(all, 3000));
  EXPECT_EQ(near_goal(tanks, kEast, 2), 3);
  EXPECT_EQ(near_goal(infantry, {kEast.x, kEast.y + 1}, 2), 4);
  EXPECT_EQ(near_goal(hovers, {kGorgeEastTop + 2, 20}, 2), 3);
  EXPECT_EQ(near_goal(boats, {kGorgeWaterFirst + 1, 60}, 2), 2);
  EXPECT_GT(over_high_deck_, 0);
  EXPECT_GT(under_high_deck_, 0);
  EXPECT_GT(on_open_water_, 0);
  EXPECT_EQ(over_low_bridge_, 0);

  // With the high deck gone the way back leads down the ramps, over the low bridge, up again.
  w.force_bridge_break(kGorgeWaterFirst + 1, kGorgeHighBridgeFirstRow + 1);
  w.group_move(0, tanks, kWest.x, kWest.y);
  w.group_move(0, infantry, kWest.x, kWest.y + 1);
  std::vector<int> back = tanks;
  back.insert(back.end(), infantry.begin(), infantry.end());
  over_high_deck_ = 0;
  EXPECT_TRUE(run(back, 6000));
  EXPECT_GT(over_low_bridge_, 0);
  EXPECT_GT(on_west_stairs_, 0);
  EXPECT_EQ(over_high_deck_, 0);
  EXPECT_EQ(near_goal(tanks, kWest, 2), 3);
  EXPECT_EQ(near_goal(infantry, {kWest.x, kWest.y + 1}, 2), 4);
}

}  // namespace gorge_move_test
