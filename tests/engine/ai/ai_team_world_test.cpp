/*
 * Runs the computer player's team logic on a live World: carrying out commands, finding idle units
 * and quarry, and forming a team unprompted. House 0 gets a config with one roster type, one task
 * force, one script and one team type, and house 1 is its opponent. The command tests build a
 * TeamInstance by hand and pass it straight in, while the step test lets step_ai_teams create one.
 * Results are read from the World's own units_ and ai_houses_.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/world/world.h"
#include "tests/engine/world_fixture.h"

namespace qv7engine {
namespace {

using testing::flat_map;

// map stands before w because members are built in declaration order and w is constructed from
// map. House 0 is enabled last, once its config is complete.
struct TeamWorld {
  qv7assets::MapFile map = flat_map(40, 40);
  World w{map};

  TeamWorld() {
    for (int h = 0; h < 2; ++h) w.set_house(h, HouseRec{h, h, "", h, true, false});
    AiHouseConfig cfg;
    cfg.team.enabled = true;
    cfg.team.unit_types.resize(1);
    cfg.team.unit_types[0].name = "TANK";
    // Asks for ten units of roster type 0. The need of 9 checked further down is this ten less the
    // one member present.
    cfg.team.aimd.task_forces.push_back({"TF", "", -1, {{10, 0}}});
    cfg.team.aimd.script_types.push_back({"SC", "", {{0, 1}}});
    TeamType t;
    t.id = "TT";
    cfg.team.aimd.team_types.push_back(t);
    w.enable_ai_house(0, cfg);
  }

  int unit(int x, int y, int owner) { return testing::add_test_tank(w, x, y, owner); }
};

TEST(AiTeamCommands, NineMembersFillTheBlockAndTheTenthTheCentre) {
  TeamWorld a;
  TeamInstance team;
  team.type = 0;
  for (int i = 0; i < 10; ++i) {
    team.members.push_back(a.unit(2 + i, 2, 0));
    team.member_types.push_back(0);
  }
  TeamCommand move;
  move.kind = kTeamCmdMove;
  move.x = 20;
  move.y = 20;
  a.w.ai_execute_team_command(0, a.w.ai_houses_[0], team, move);
  EXPECT_EQ(team.target_x, 20);
  EXPECT_EQ(team.target_y, 20);
  // A set merges equal goals, so ten members with nine distinct goals means exactly one cell is
  // handed out twice. The cells looked up are the centre and two opposite corners of the 3 by 3
  // block around (20,20).
  std::set<std::pair<int, int>> goals;
  for (std::int32_t m : team.members) {
    const Unit& u = a.w.units_[static_cast<std::size_t>(m)];
    ASSERT_FALSE(u.path.empty()) << m;
    goals.insert({u.path.back().x, u.path.back().y});
  }
  EXPECT_EQ(goals.size(), 9u);
  EXPECT_TRUE(goals.count({20, 20}) == 1 && goals.count({19, 19}) == 1 && goals.count({21, 21}) == 1);
}

TEST(AiTeamCommands, AttackPicksTheEnemyUnitAndIdleUnitsJoinForming) {
  TeamWorld a;
  const int member = a.unit(5, 5, 0);
  const int enemy = a.unit(9, 5, 1);
  const std::vector<IdleUnitView> idle = a.w.ai_idle_units(0, a.w.ai_houses_[0]);
  ASSERT_EQ(idle.size(), 1u);
  EXPECT_EQ(idle[0].unit, member);
  EXPECT_TRUE(a.w.ai_quarry_exists(0, a.w.ai_houses_[0], 1));
  EXPECT_FALSE(a.w.ai_quarry_exists(0, a.w.ai_houses_[0], 3));
  TeamInstance team;
  team.type = 0;
  team.members = {member};
  team.member_types = {0};
  TeamCommand attack;
  attack.kind = kTeamCmdAttack;
  attack.quarry = 1;
  a.w.ai_execute_team_command(0, a.w.ai_houses_[0], team, attack);
  EXPECT_EQ(a.w.units_[static_cast<std::size_t>(member)].target_unit, enemy);
  EXPECT_EQ(a.w.ai_team_need(team, a.w.ai_houses_[0].config->team.aimd, 0), 9);
}

// Idle units of several types in any order each get their own type's place in the roster;
// a unit of a type the roster lacks is no idle unit of the house.
TEST(AiTeamCommands, IdleUnitsOfMixedTypesKeepTheirRosterTypes) {
  TeamWorld a;
  a.w.ai_houses_[0].config.edit([](AiHouseConfig& c) {
    c.team.unit_types.resize(2);
    c.team.unit_types[1].name = "APC";
  });
  // With TANK at roster place 0 and APC at 1, the expected types are 1, 0, 0, 1, 0; the units at
  // positions 3 and 5 are left out.
  const char* const names[] = {"APC", "TANK", "TANK", "HOVER", "APC", "", "TANK"};
  std::vector<IdleUnitView> want;
  for (int i = 0; i < 7; ++i) {
    const int u = a.unit(2 + i, 2, 0);
    a.w.units_[static_cast<std::size_t>(u)].type_name = names[i];
    const std::string name = names[i];
    if (name == "TANK" || name == "APC") want.push_back({u, name == "TANK" ? 0 : 1});
  }
  const std::vector<IdleUnitView> idle = a.w.ai_idle_units(0, a.w.ai_houses_[0]);
  ASSERT_EQ(idle.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(idle[i].unit, want[i].unit) << i;
    EXPECT_EQ(idle[i].unit_type, want[i].unit_type) << i;
  }
}

TEST(AiTeamStep, AutocreatedTeamRecruitsAndGathers) {
  TeamWorld a;
  a.w.ai_houses_[0].config.edit([](AiHouseConfig& c) {
    c.team.aimd.team_types[0].autocreate = true;
    // Delays this short let the single step below form the team.
    c.team.team_rules.team_delay = 1;
    c.team.team_rules.autocreate_time = 0;
  });
  for (ProductionState& q : a.w.econ_slot(0).queues.q) q.credits = 1000;
  for (int i = 0; i < 3; ++i) a.unit(3 + i, 3, 0);
  a.w.step_ai_teams(1.0 / 15);
  const auto* teams = a.w.ai_team_state(0);
  ASSERT_NE(teams, nullptr);
  ASSERT_EQ(teams->size(), 1u);
  // The team takes the three idle tanks although its task force asks for ten.
  EXPECT_EQ((*teams)[0].members.size(), 3u);
  EXPECT_EQ((*teams)[0].state, kTeamGathering);
  EXPECT_EQ(a.w.ai_houses_[0].teams_created, 1);
  EXPECT_EQ(a.w.ai_teams_created(0), 1);
  EXPECT_EQ(a.w.ai_trigger_state(1), nullptr);
  // A house the computer does not run, or none at all, has no count.
  EXPECT_EQ(a.w.ai_teams_created(1), -1);
  EXPECT_EQ(a.w.ai_teams_created(-1), -1);
}

}  // namespace
}  // namespace qv7engine
