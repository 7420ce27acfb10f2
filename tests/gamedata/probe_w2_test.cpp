// The probe's superweapon, air, naval and rocket keys on a skirmish of the game folder: the
// selection's packing, the cursor over the sidebar, superweapons per house, rockets that died,
// the first building's strength and sunk hulls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "engine/world/superweapon.h"
#include "game/scene/game_scene.h"
#include "play/probe.h"
#include "tests/gamedata/duel_scene.h"
#include "tests/gamedata/probe_suite.h"

namespace probe_w2_test {

using qv7engine::GameScene;
using qv7engine::Unit;
using qv7engine::World;

// A match whose start units are gone, so that each case sees only the units it adds.
class ProbeW2 : public qv7gamedata::ProbeSuite {
 protected:
  void SetUp() override {
    ProbeSuite::SetUp();
    clear_objects();
    scene_->input().selection_.clear();
  }

  int add(int house, int x, int y, bool selected = false) {
    const int i = place_sound_unit(x, y, "PRBINF", house);
    if (selected) select_unit(i);
    return i;
  }
};

TEST_F(ProbeW2, SelPackCountsTheFullestThreeByThreeBlock) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> cells;
    double expected;
  };
  const std::vector<Case> cases = {
      {"empty selection", {}, 0},
      {"two on a cell, one two cells away", {{40, 48}, {40, 48}, {43, 48}}, 2},
      {"three on one cell", {{40, 48}, {40, 48}, {40, 48}}, 3},
      {"a 3 by 3 block's corners", {{40, 48}, {42, 50}, {44, 52}}, 2},
  };
  for (const Case& c : cases) {
    SetUp();
    for (const auto& [x, y] : c.cells) add(scene_->local_house(), x, y, true);
    // Neither an unselected unit nor a selected enemy counts.
    add(scene_->local_house(), 40, 48);
    const int enemy = add(1, 40, 48);
    scene_->input().selection_.set(enemy, true);
    EXPECT_EQ(publish().num("sel_pack_n"), c.expected) << c.name;
  }
}

TEST_F(ProbeW2, CursorNameIsNoneOverTheShownSidebar) {
  add(scene_->local_house(), 40, 48, true);
  const qv7engine::SbRect panel = scene_->sidebar_layout().panel;
  ASSERT_GT(panel.w, 0);
  scene_->set_pointer(panel.x + panel.w / 2, panel.y + panel.h / 2);
  EXPECT_EQ(publish().texts["cursor_name"], "none");
  // The left edge belongs to the sidebar.
  scene_->set_pointer(panel.x, panel.y + panel.h / 2);
  EXPECT_EQ(publish().texts["cursor_name"], "none");
  // Over the map beside it an armed superweapon would be fired.
  scene_->input().sw_mode_ = true;
  scene_->input().sw_type_ = static_cast<int>(qv7engine::SuperweaponType::Nuke);
  scene_->set_pointer(panel.x - 1, panel.y + panel.h / 2);
  EXPECT_EQ(publish().texts["cursor_name"], "superweapon");
  scene_->set_pointer(panel.x + panel.w / 2, panel.y + panel.h / 2);
  EXPECT_EQ(publish().texts["cursor_name"], "none");
}

TEST_F(ProbeW2, SuperweaponKeysPerHouse) {
  world().grant_superweapon_type(0, qv7engine::SuperweaponType::Nuke, 300, false, 100, 1.0, 1.0,
                                 qv7engine::SwVerses{});
  qv7play::Probe p = publish();
  EXPECT_EQ(p.num("sw_has(0,Nuke)"), 1);
  EXPECT_EQ(p.num("sw_ready_t(0,Nuke)"), 0);
  EXPECT_EQ(p.num("sw_count(0)"), 1);
  // A house without superweapons still has its count; its sw_has keys read 0 through the family.
  ASSERT_TRUE(p.nums.count("sw_count(1)"));
  EXPECT_EQ(p.num("sw_count(1)"), 0);
  EXPECT_FALSE(p.nums.count("sw_has(1,Nuke)"));
  EXPECT_TRUE(p.families.count("sw_has"));
  // Every house of the World's table, the neutral one after the players included.
  const int houses = world().house_count();
  EXPECT_TRUE(p.nums.count("sw_count(" + std::to_string(houses - 1) + ")"));
  EXPECT_FALSE(p.nums.count("sw_count(" + std::to_string(houses) + ")"));
  world().houses_.resize(2);
  EXPECT_FALSE(publish().nums.count("sw_count(2)"));
  EXPECT_FALSE(p.nums.count("sw_last_nuke_house"));

  // Without house records the World counts three houses.
  world().houses_.clear();
  p = publish();
  for (const char* key : {"sw_count(0)", "sw_count(1)", "sw_count(2)"}) EXPECT_TRUE(p.nums.count(key)) << key;
  EXPECT_FALSE(p.nums.count("sw_count(3)"));
}

TEST_F(ProbeW2, ARocketShotDownKeepsCounting) {
  const int shot = add(1, 40, 48);
  const int flying = add(1, 41, 48);
  const int low = add(1, 42, 48);
  for (int i : {shot, flying, low}) unit(i).air_naval.an_type.missile_spawn = true;
  unit(shot).air_naval.rocket_state = 2;
  unit(shot).alive = false;
  unit(shot).altitude = 900;
  unit(flying).altitude = 300;
  unit(flying).air_naval.rocket.phase = qv7engine::kRocketCruise;
  unit(low).altitude = 120;
  unit(low).air_naval.rocket.phase = qv7engine::kRocketClimb;
  const qv7play::Probe p = publish();
  EXPECT_EQ(p.num("rockets_launched(1)"), 3);
  EXPECT_EQ(p.num("rockets_shot(1)"), 1);
  EXPECT_FALSE(p.nums.count("rockets_hit(1)"));
  EXPECT_EQ(p.num("rockets_live(1)"), 2);
  EXPECT_EQ(p.num("rocket_alt(1)"), 300);
  EXPECT_EQ(p.num("rocket_phase(1)"), qv7engine::kRocketCruise);
}

TEST_F(ProbeW2, BuildingStrengthIsTheFirstStandingOne) {
  const auto& types = scene_->building_assets().types;
  ASSERT_FALSE(types.empty());
  const std::string key = "bhp(0," + types[0].name + ")";
  const int dying = world().add_building(0, 30, 30, 1, 1, 0, 700, 0, 0.0, true, 0, false);
  world().buildings_[static_cast<std::size_t>(dying)].state = qv7engine::kBuildingDestroyed;
  world().add_building(0, 34, 30, 1, 1, 0, 400, 0, 0.0, true, 0, false);
  world().add_building(0, 38, 30, 1, 1, 0, 900, 0, 0.0, true, 0, false);
  world().buildings_.back().strength = 250;
  const qv7play::Probe p = publish();
  EXPECT_EQ(p.num(key), 400);
  // The tagged-state group writes the maximum beside it and leaves the strength alone.
  EXPECT_EQ(p.num("bmaxhp(0," + types[0].name + ")"), 400);
}

TEST_F(ProbeW2, SunkHullsCountWhateverTheirAliveFlag) {
  const int hull = add(1, 40, 48);
  unit(hull).air_naval.sinking = true;
  unit(hull).alive = false;
  const int wreck = add(1, 41, 48);
  unit(wreck).air_naval.crashing = true;
  unit(wreck).alive = false;
  const int falling = add(1, 42, 48);
  unit(falling).air_naval.crashing = true;
  unit(falling).death_clock = 0.5;
  const qv7play::Probe p = publish();
  EXPECT_EQ(p.num("sunk(1)"), 1);
  EXPECT_EQ(p.num("crashing(1)"), 1);
}

TEST_F(ProbeW2, FirstSelectedUnitKeys) {
  EXPECT_FALSE(publish().nums.count("sel_hp"));
  const int u = add(scene_->local_house(), 40, 48, true);
  unit(u).strength = 60;
  unit(u).cargo = {3, 4};
  unit(u).move_ordered = true;
  const qv7play::Probe p = publish();
  EXPECT_EQ(p.num("sel_hp"), 60);
  EXPECT_EQ(p.num("sel_max_hp"), 100);
  EXPECT_EQ(p.num("sel_cargo"), 2);
  EXPECT_EQ(p.num("sel_flight_goal"), 1);
  EXPECT_EQ(p.num("sel_unload_pending"), 0);
  EXPECT_EQ(p.num("unit_hp(0,PRBINF)"), 60);
  EXPECT_EQ(p.num("pos_x(0,PRBINF)"), 40);
  EXPECT_EQ(p.num("cargo_total(0)"), 2);
}

}  // namespace probe_w2_test
