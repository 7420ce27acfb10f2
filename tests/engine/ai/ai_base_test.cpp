/*
 * Checks the base planner: its random step, the ordered build plan, the choice of the next
 * building and the search for a cell. Base supplies a small type table, catalog, rules and view,
 * and a test changes a few fields before calling in. next_build keeps its nodes in the AiBaseState
 * it is handed, so later calls in a test work on what earlier ones left there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ai/ai_base.h"

namespace {

using qv7engine::AiBaseState;
using qv7engine::AiCatalog;
using qv7engine::AiRules;
using qv7engine::BaseView;
using qv7engine::BuildChoice;
using qv7engine::BuildingTypeDef;
using qv7engine::Cellxy;
using qv7engine::DifficultyMods;
using qv7engine::PlannedNode;

// Types: 0 yard, 1 power, 2 barracks, 3 war factory, 4 radar, 5 refinery, 6 defence, 7 wall.
struct Base {
  std::vector<BuildingTypeDef> types;
  AiCatalog catalog;
  AiRules rules;
  DifficultyMods mods;
  BaseView view;

  Base() {
    // The push order gives each type its index, which the catalog entries and the expected plans
    // rely on, so a new type belongs at the end.
    auto add = [&](const char* name, int cost, int power, std::vector<std::string> prereq = {}) {
      BuildingTypeDef t;
      t.name = name;
      t.cost = cost;
      t.power = power;
      t.prerequisites = std::move(prereq);
      types.push_back(t);
    };
    add("YARD", 3000, 0);
    add("PWR", 800, 100);
    add("BARR", 500, -10, {"POWER"});
    add("WEAP", 2000, -25, {"PROC"});
    add("RADR", 1000, -40, {"WEAP"});
    add("PROC", 2000, -30, {"POWER"});
    add("GUN", 600, -20, {"BARRACKS"});
    add("WALL", 100, 0);
    types[0].construction_yard = true;
    catalog.const_yard = 0;
    catalog.power_plant = 1;
    catalog.barracks = 2;
    catalog.war_factory = 3;
    catalog.radar = 4;
    catalog.refinery = 5;
    rules.refinery_limit = 1;
    view.credits = 100000;
  }

  std::vector<int> plan_types(std::uint32_t* rng = nullptr) const {
    std::vector<int> out;
    for (const PlannedNode& n : qv7engine::build_base_plan(view, catalog, types, rules, mods, rng))
      out.push_back(n.type);
    return out;
  }
};

TEST(AiRand, XorShiftSteps) {
  std::uint32_t s = 1;
  EXPECT_EQ(qv7engine::ai_rand(s), 270369u);
  EXPECT_EQ(s, 270369u);
  std::uint32_t zero = 0;
  // Zero shifted and xored with itself stays zero, so a zero state makes every draw zero and later
  // results predictable.
  EXPECT_EQ(qv7engine::ai_rand(zero), 0u);
}

TEST(BaseNodePlan, OrdersByPrerequisites) {
  Base b;
  EXPECT_EQ(b.plan_types(), (std::vector<int>{0, 1, 2, 5, 3, 4}));
  b.catalog.const_yard = b.catalog.power_plant = -1;
  const auto plan = qv7engine::build_base_plan(b.view, b.catalog, b.types, b.rules, b.mods, nullptr);
  ASSERT_FALSE(plan.empty());
  EXPECT_EQ(plan[0].id, 0);
  // Without a power plant the generic name is read as a type name, which nothing plans.
  EXPECT_EQ(b.plan_types(), (std::vector<int>{5, 3, 4, 2}));
}

TEST(BaseNodePlan, RefineryLimitAndDefences) {
  Base b;
  b.rules.refinery_limit = 4;
  b.catalog.base_defenses = {6};
  b.catalog.concrete_wall = 7;
  b.mods.defense_target = 2;
  EXPECT_EQ(b.plan_types(), (std::vector<int>{0, 1, 2, 5, 3, 4, 5, 5, 5, 6, 6, 7, 7}));
}

TEST(BaseNodePlan, VariationWithZeroStateInsertsAtFixedPlaces) {
  Base b;
  b.rules.extra_refineries = 2;
  b.catalog.base_defenses = {6};
  b.mods.defense_target = 2;
  std::uint32_t rng = 0;
  const auto plan = qv7engine::build_base_plan(b.view, b.catalog, b.types, b.rules, b.mods, &rng);
  std::vector<int> types;
  std::vector<int> ids;
  for (const auto& n : plan) {
    types.push_back(n.type);
    ids.push_back(n.id);
  }
  // Each added node goes in at index 4, just after the first refinery, and pushes the earlier
  // additions along. Ids 6 to 9 follow the order of insertion, so they read backwards as 9, 8, 7,
  // 6.
  EXPECT_EQ(types, (std::vector<int>{0, 1, 2, 5, 6, 6, 5, 5, 3, 4}));
  EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 9, 8, 7, 6, 4, 5}));
}

TEST(NextBuild, MatchesNodesByBuildingsAndInsertsPower) {
  Base b;
  AiBaseState s;
  b.view.buildings = {{0, 5, 5, 3, 3, true}, {1, 9, 5, 2, 2, true}};
  b.view.power_output = 100;
  b.view.power_drain = 40;
  b.rules.power_surplus = 50;
  // The barracks would leave 100 - 40 - 20 = 40 power, under the surplus of 50, so a power plant
  // is inserted ahead of it at index 2.
  b.types[2].power = -20;
  const BuildChoice c = qv7engine::next_build(s, b.view, b.catalog, b.types, b.rules, b.mods);
  EXPECT_EQ(c, (BuildChoice{1, 2, false, -1}));
  ASSERT_EQ(s.nodes.size(), 7u);
  EXPECT_EQ(s.nodes[2].type, 1);
  EXPECT_EQ(s.nodes[2].id, 6);
  EXPECT_EQ(s.next_node_id, 7);

  // The inserted power plant costs 800, so 500 credits yield only a wait that names type 1.
  b.view.credits = 500;
  const BuildChoice wait = qv7engine::next_build(s, b.view, b.catalog, b.types, b.rules, b.mods);
  EXPECT_EQ(wait, (BuildChoice{-1, -1, true, 1}));
}

TEST(NextBuild, RebuildIsDueAndGrowthStopsAtRivalSize) {
  Base b;
  AiBaseState s;
  s.nodes = {{0, 0, 5, 5, 0, false}, {1, 1, 9, 5, 1, true}};
  s.next_node_id = 2;
  b.view.buildings = {{0, 5, 5, 3, 3, true}, {1, 20, 20, 2, 2, true}};
  EXPECT_EQ(qv7engine::next_build(s, b.view, b.catalog, b.types, b.rules, b.mods), (BuildChoice{1, 1, false, -1}));

  s.nodes[1].rebuild = false;
  b.view.buildings.resize(10, {7, 0, 0, 1, 1, true});
  // Ten buildings are too many against 6 + 3 = 9, so nothing is chosen; a rival with 8 raises the
  // bound to 11 and growth resumes.
  b.rules.base_size_add = 3;
  b.view.rival_buildings = 6;
  EXPECT_EQ(qv7engine::next_build(s, b.view, b.catalog, b.types, b.rules, b.mods), BuildChoice{});
  b.view.rival_buildings = 8;
  b.view.power_output = 1000;
  EXPECT_EQ(qv7engine::next_build(s, b.view, b.catalog, b.types, b.rules, b.mods), (BuildChoice{5, 2, false, -1}));
}

TEST(FindBuildLocation, RingsAndDefenceOrder) {
  BaseView v;
  v.base_x = 10;
  v.base_y = 10;
  std::vector<Cellxy> offered;
  const Cellxy first = qv7engine::find_build_location(v, false, [&](int x, int y) {
    offered.push_back({x, y});
    return offered.size() == 4;
  });
  EXPECT_EQ(first, (Cellxy{11, 9}));
  EXPECT_EQ(offered[1], (Cellxy{9, 9}));

  v.enemy_x = 30;
  v.enemy_y = 12;
  // With the base cell refused, the defence goes to the cell of the first ring nearest the enemy:
  // (11, 11) has squared distance 361 + 1 = 362, against 365 for (11, 10).
  const Cellxy toward = qv7engine::find_build_location(v, true, [&](int x, int y) { return x != 10 || y != 10; });
  EXPECT_EQ(toward, (Cellxy{11, 11}));

  int calls = 0;
  const Cellxy none = qv7engine::find_build_location(v, false, [&](int, int) { return ++calls < 0; });
  EXPECT_EQ(none, (Cellxy{-1, -1}));
  // A search that fails tries as many cells as a square reaching 40 each way from the base holds,
  // 2 * 40 + 1 = 81 a side.
  EXPECT_EQ(calls, 81 * 81);
}

}  // namespace
