/*
 * Checks how a house's AI settings are derived from the difficulty groups, which values they start
 * with, and that a copied configuration shares no nested data with its source.
 */
#include <gtest/gtest.h>

#include "engine/world/ai_house_config.h"

namespace {

using qv7engine::AiHouseConfig;
using qv7engine::DifficultyGroupRaw;

TEST(AiHouseConfig, DifficultyUsesTheGroupsInReverse) {
  std::array<DifficultyGroupRaw, 3> groups{};
  groups[0].cost = 0.5;
  groups[1].cost = 1.0;
  groups[2].cost = 2.0;
  groups[2].build_slowdown = true;
  const int targets[] = {6, 22, 25};
  // Difficulty d reads group 2 - d, so difficulty 0 gets the cost of 2.0 and the slowdown from
  // groups[2], and difficulty 2 gets 0.5 from groups[0].
  const double costs[] = {2.0, 1.0, 0.5};
  for (int d = 0; d < 3; ++d) {
    const auto m = qv7engine::difficulty_mods(d, groups);
    EXPECT_DOUBLE_EQ(m.cost_mult, costs[d]) << d;
    EXPECT_DOUBLE_EQ(m.time_mult, 1.0);
    EXPECT_EQ(m.defense_target, targets[d]);
    EXPECT_EQ(m.build_slowdown, d == 0);
  }
}

TEST(AiHouseConfig, DefaultsAndCopies) {
  AiHouseConfig c;
  EXPECT_EQ(c.difficulty, 1);
  // An entry of -1 means no such building type, so a catalog nobody filled in must not point at
  // type 0.
  for (int e : {c.catalog.const_yard, c.catalog.power_plant, c.catalog.refinery, c.catalog.barracks,
                c.catalog.war_factory, c.catalog.radar, c.catalog.concrete_wall, c.catalog.tech_center,
                c.catalog.naval_yard})
    EXPECT_EQ(e, -1);
  EXPECT_EQ(c.catalog.naval_yard_adjacency, 20);
  EXPECT_TRUE(c.fire_superweapons);
  EXPECT_EQ(c.hate_delays, -1);
  EXPECT_EQ(c.auto_deploy_delay, -1);
  EXPECT_FALSE(c.team.enabled);
  EXPECT_EQ(c.team.house_level, 10);

  c.team.aimd.task_forces.push_back({"TF", "", -1, {{2, 0}}});
  c.building_types.push_back({});
  c.team.unit_types.push_back({});
  AiHouseConfig copy = c;
  // Each write goes through the copy into a vector element; shared storage would turn the source's
  // count of 2 into 9.
  copy.team.aimd.task_forces[0].members[0].count = 9;
  copy.building_types[0].cost = 5;
  copy.team.unit_types[0].cost = 7;
  EXPECT_EQ(c.team.aimd.task_forces[0].members[0].count, 2);
  EXPECT_EQ(c.building_types[0].cost, 0);
  EXPECT_EQ(c.team.unit_types[0].cost, 0);
}

}  // namespace
