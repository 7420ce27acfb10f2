// The probe's tagged unit state on a skirmish of the game folder: running numbers per owner and
// play id, the nearest enemy and enemy dog, the infantry census per cell, paths and the
// building condition keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/paths.h"
#include "game/scene/game_scene.h"
#include "play/probe.h"
#include "tests/gamedata/duel_scene.h"
#include "tests/gamedata/probe_suite.h"

namespace probe_w5_test {

using qv7engine::GameScene;
using qv7engine::Unit;
using qv7engine::World;

// A match whose start units and buildings are gone; house 1 is the player's enemy.
class ProbeW5 : public qv7gamedata::ProbeSuite {
 protected:
  void SetUp() override {
    ProbeSuite::SetUp();
    clear_objects();
  }

  int add(int house, int x, int y, const char* type = "PRBINF") { return place_sound_unit(x, y, type, house); }
};

TEST_F(ProbeW5, TagsNumberEachOwnerAndPlayIdInTableOrder) {
  const int first = add(1, 40, 48, "PRBTNK");
  const int carried = add(1, 41, 48, "PRBTNK");
  add(1, 42, 48, "PRBTNK");
  add(0, 43, 48, "PRBTNK");
  unit(first).strength = 70;
  unit(carried).carrier = first;
  unit(first).cargo = {carried};
  const qv7play::Probe p = publish();
  EXPECT_EQ(p.num("uhpn(1,PRBTNK,0)"), 70);
  EXPECT_EQ(p.num("ucargo(1,PRBTNK,0)"), 1);
  // The carried tank takes no number: the third in the table is the second tagged.
  EXPECT_EQ(p.num("ucx(1,PRBTNK,1)"), 42);
  EXPECT_FALSE(p.nums.count("ucx(1,PRBTNK,2)"));
  EXPECT_EQ(p.num("ucx(0,PRBTNK,0)"), 43);
  EXPECT_EQ(p.num("ucell(1,PRBTNK,1)"), 42048);
  EXPECT_EQ(p.num("ulx(1,PRBTNK,1)"), 42 * 256.0);
}

TEST_F(ProbeW5, NearestEnemyAndDog) {
  const int own = add(0, 40, 48);
  qv7play::Probe p = publish();
  EXPECT_EQ(p.num("nenemy(0,PRBINF,0)"), 99);
  EXPECT_EQ(p.num("ndog(0,PRBINF,0)"), 99);

  add(1, 43, 48, "DOG");
  const int flier = add(1, 41, 48);
  unit(flier).flier = true;
  const int carried = add(1, 40, 49);
  unit(carried).carrier = flier;
  p = publish();
  EXPECT_DOUBLE_EQ(p.num("ndog(0,PRBINF,0)"), 3);
  EXPECT_DOUBLE_EQ(p.num("nenemy(0,PRBINF,0)"), 3);

  add(1, 40, 46);
  add(0, 40, 47);  // one of the own units is no enemy
  p = publish();
  EXPECT_DOUBLE_EQ(p.num("nenemy(0,PRBINF,0)"), 2);
  EXPECT_DOUBLE_EQ(p.num("ndog(0,PRBINF,0)"), 3);
  // The player may not command the enemy's units, so they get no distances of their own.
  EXPECT_FALSE(p.nums.count("nenemy(1,DOG,0)"));
  EXPECT_TRUE(p.nums.count("uhpn(1,DOG,0)"));
  (void)own;
}

TEST_F(ProbeW5, InfantryCellCensus) {
  for (int i = 0; i < 4; ++i) add(0, 40, 48);
  for (int i = 0; i < 2; ++i) add(0, 44, 48);
  // Vehicles and ships on those cells are no infantry.
  for (int i = 0; i < 3; ++i) unit(add(0, 44, 48)).vehicle = true;
  unit(add(0, 40, 48)).naval = true;
  qv7play::Probe p = publish();
  EXPECT_EQ(p.num("max_cell_inf(0)"), 4);
  EXPECT_EQ(p.num("cells3(0)"), 1);
  EXPECT_EQ(p.num("max_cell_inf(1)"), 0);
  EXPECT_FALSE(p.nums.count("max_cell_inf(" + std::to_string(world().house_count()) + ")"));

  world().houses_.resize(2);
  EXPECT_FALSE(publish().nums.count("max_cell_inf(2)"));

  world().houses_.clear();
  p = publish();
  for (const char* key : {"max_cell_inf(2)", "cells3(2)"}) EXPECT_TRUE(p.nums.count(key)) << key;
  EXPECT_FALSE(p.nums.count("cells3(3)"));
}

TEST_F(ProbeW5, PathKeys) {
  struct Case {
    const char* name;
    std::vector<qv7engine::Cellxy> path;
    std::int64_t step;
    double mov, last;
  };
  const std::vector<Case> cases = {
      {"no path", {}, 0, 0, -1},
      {"on its way", {{41, 48}, {45, 50}}, 1, 1, 45050},
      {"arrived", {{41, 48}, {45, 50}}, 2, 0, 45050},
  };
  for (const Case& c : cases) {
    SetUp();
    const int u = add(0, 40, 48);
    unit(u).path = c.path;
    unit(u).path_step = c.step;
    const qv7play::Probe p = publish();
    EXPECT_EQ(p.num("umov(0,PRBINF,0)"), c.mov) << c.name;
    EXPECT_EQ(p.num("upath(0,PRBINF,0)"), c.last) << c.name;
  }
}

TEST_F(ProbeW5, BuildingConditionPerOwnerAndType) {
  const auto& types = world().building_types();
  ASSERT_FALSE(types.empty());
  const std::string b = "0," + types[0].name;
  const int first = world().add_building(0, 30, 30, 1, 1, 0, 400, 0, 0.0, true, 0, false);
  const int second = world().add_building(0, 34, 30, 1, 1, 0, 900, 0, 0.0, true, 0, false);
  world().buildings_[static_cast<std::size_t>(first)].strength = 150;
  world().buildings_[static_cast<std::size_t>(first)].repairing = true;
  world().buildings_[static_cast<std::size_t>(second)].repairing = true;
  world().buildings_[static_cast<std::size_t>(second)].delayed_kill = true;
  const qv7play::Probe p = publish();
  EXPECT_EQ(p.num("bhp(" + b + ")"), 150);
  EXPECT_EQ(p.num("bmaxhp(" + b + ")"), 400);
  EXPECT_EQ(p.num("bheal(" + b + ")"), 2);
  EXPECT_EQ(p.num("bc4n(" + b + ")"), 1);
}

}  // namespace probe_w5_test
