// The player's actions of the combat and real-play probes on a live duel of the synthetic
// folder: spawning by ring search, the profiles they take, instant structures and the yard the
// construction vehicle unpacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/world/world.h"
#include "game/assets/building_roster.h"
#include "game/scene/game_scene.h"
#include "play/probe_combat.h"
#include "play/probe_realplay.h"
#include "tests/gamedata/probe_suite.h"

namespace probe_modes_folder_test {

using qv7engine::CombatProbe;
using qv7engine::RealPlayProbe;

class ProbeModes : public qv7gamedata::ProbeSuite {};

TEST_F(ProbeModes, ASpawnTakesTheFirstFreeRingCellAndTheRosterProfile) {
  qv7engine::World& w = world();
  int x = -1, y = -1;
  for (int cy = 0; cy < w.grid_h_ && x < 0; ++cy)
    for (int cx = 0; cx < w.grid_w_; ++cx)
      if (w.walkable(cx, cy) && w.unit_at_cell(cx, cy) < 0 && w.building_at_cell(cx, cy) < 0 &&
          w.walkable(cx + 1, cy) && w.unit_at_cell(cx + 1, cy) < 0 && w.building_at_cell(cx + 1, cy) < 0) {
        x = cx;
        y = cy;
        break;
      }
  ASSERT_GE(x, 0);
  const int a = CombatProbe::spawn(*scene_, "HTNK", 1, x, y);
  ASSERT_EQ(a, static_cast<int>(w.units_.size()) - 1);
  EXPECT_EQ(unit(a).cell_x, x);
  EXPECT_EQ(unit(a).cell_y, y);
  EXPECT_EQ(unit(a).house, 1);
  // The centre is taken now: the next one stands on the ring around it, at its first free cell.
  const int b = CombatProbe::spawn(*scene_, "HTNK", 1, x, y);
  ASSERT_GE(b, 0);
  EXPECT_EQ(std::max(std::abs(unit(b).cell_x - x), std::abs(unit(b).cell_y - y)), 1);
  // A roster type keeps the roster's profile; a type in neither roster is resolved from the rules.
  const qv7engine::UnitCombat rhino = CombatProbe::combat_of(*scene_, "HTNK");
  EXPECT_EQ(unit(a).strength, rhino.strength);
  EXPECT_GT(rhino.damage, 0);
  EXPECT_EQ(CombatProbe::combat_of(*scene_, "BPLN").damage, 250);
}

TEST_F(ProbeModes, InstantStructuresNeedARosterIdAndABase) {
  const int before = static_cast<int>(world().buildings_.size());
  EXPECT_EQ(RealPlayProbe::add_instant(*scene_, "NOSUCH"), -1);
  int x = 7, y = 9;
  EXPECT_FALSE(RealPlayProbe::find_spot(*scene_, -1, x, y));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 9);
  // Without a live structure of house 0 there is nothing to build by.
  for (qv7engine::Building& b : world().buildings_)
    if (b.house == 0) b.alive = false;
  const int power = qv7engine::roster_index(scene_->building_assets(), "GAPOWR");
  ASSERT_GE(power, 0);
  EXPECT_FALSE(RealPlayProbe::find_spot(*scene_, power, x, y));
  EXPECT_EQ(RealPlayProbe::add_instant(*scene_, "GAPOWR"), -1);
  EXPECT_EQ(static_cast<int>(world().buildings_.size()), before);
}

TEST_F(ProbeModes, TheConstructionVehicleUnpacksAndStructuresStandAtOnceBesideIt) {
  RealPlayProbe::deploy_start(*scene_);
  const qv7engine::World& w = world();
  int yard = -1;
  for (std::size_t i = 0; i < w.buildings_.size(); ++i) {
    const qv7engine::Building& b = w.buildings_[i];
    if (b.alive && b.house == 0 && b.state == qv7engine::kBuildingComplete &&
        scene_->building_assets().types[static_cast<std::size_t>(b.type)].construction_yard)
      yard = static_cast<int>(i);
  }
  ASSERT_GE(yard, 0);
  const int power = qv7engine::roster_index(scene_->building_assets(), "GAPOWR");
  int x = -1, y = -1;
  ASSERT_TRUE(RealPlayProbe::find_spot(*scene_, power, x, y));
  const int plant = RealPlayProbe::add_instant(*scene_, "GAPOWR");
  ASSERT_GE(plant, 0);
  const qv7engine::Building& b = w.buildings_[static_cast<std::size_t>(plant)];
  EXPECT_EQ(b.cell_x, x);
  EXPECT_EQ(b.cell_y, y);
  EXPECT_EQ(b.house, 0);
  EXPECT_EQ(b.type, power);
  EXPECT_EQ(b.state, qv7engine::kBuildingComplete);
}

}  // namespace probe_modes_folder_test
