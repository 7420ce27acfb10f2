/*
 * Checks how a team moves from forming through gathering to running its script and finishing, and
 * how teams are chosen and filled. Most tests build a TeamInstance and a TeamView by hand, then
 * call step_team and compare the returned command with the state left in the team. The team and
 * the random state carry over between calls, so the order of steps within a test matters. A zero
 * random state keeps drawing zero, which fixes the gather cells.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ai/ai_base.h"
#include "engine/ai/ai_team.h"

namespace {

using qv7engine::AimdData;
using qv7engine::Cellxy;
using qv7engine::IdleUnitView;
using qv7engine::ScriptAction;
using qv7engine::TeamCommand;
using qv7engine::TeamInstance;
using qv7engine::TeamView;

// One task force of (2 of type 7, 1 of type 3) and team type 0 running the given script.
AimdData team_data(std::vector<ScriptAction> script, bool full = false) {
  AimdData d;
  // Each pair is a count and then a type, so a complete team has three members: 7, 7 and 3.
  d.task_forces.push_back({"TF", "", -1, {{2, 7}, {1, 3}}});
  d.script_types.push_back({"SC", "", std::move(script)});
  qv7engine::TeamType t;
  t.id = "TT";
  t.full = full;
  d.team_types.push_back(t);
  return d;
}

TeamView members_at(std::vector<Cellxy> cells) {
  TeamView v;
  int i = 0;
  // Ids follow the order of the cells from 0, so the first cell belongs to the member that
  // running() puts in its team.
  for (const Cellxy& c : cells) v.members.push_back({i++, true, c.x, c.y, true});
  return v;
}

TeamInstance running(int line = 0) {
  TeamInstance t;
  t.type = 0;
  t.state = qv7engine::kTeamRunning;
  t.script_step = line;
  t.members = {0};
  t.member_types = {7};
  return t;
}

TEST(TeamDecisions, ClassesAndRadius) {
  EXPECT_EQ(qv7engine::classify_op(0), 0);
  EXPECT_EQ(qv7engine::classify_op(57), 19);
  EXPECT_EQ(qv7engine::classify_op(2), 13);
  EXPECT_EQ(qv7engine::classify_op(59), 13);
  EXPECT_EQ(qv7engine::classify_op(-1), 13);
  EXPECT_NEAR(qv7engine::team_arrival_radius(9, 2.25), 3.394, 0.0005);
  // A single member gets the second argument back unchanged, while nine members widen 2.25 to
  // about 3.394.
  EXPECT_DOUBLE_EQ(qv7engine::team_arrival_radius(1, 2.25), 2.25);
  EXPECT_DOUBLE_EQ(qv7engine::team_arrival_radius(1, 2.0), 2.0);
}

TEST(TeamDecisions, FormingStartsGatheringByFullness) {
  AimdData d = team_data({{0, 1}});
  TeamInstance t;
  t.type = 0;
  t.members = {4};
  t.member_types = {7};
  std::uint32_t rng = 0;
  TeamView v = members_at({{3, 3}});
  v.base_x = 20;
  v.base_y = 30;
  EXPECT_EQ(qv7engine::step_team(t, v, d, rng, 1.0 / 15, true), TeamCommand{});
  EXPECT_EQ(t.state, qv7engine::kTeamGathering);
  EXPECT_EQ(t.target_x, 17);  // zero draws give -3 on both axes
  EXPECT_EQ(t.target_y, 27);

  AimdData full = team_data({{0, 1}}, true);
  TeamInstance f;
  f.type = 0;
  f.members = {4};
  f.member_types = {7};
  // This team type asks for a full team and has one member of three. It still waits after 330 + 1
  // = 331, and gives up once the next step brings the time to 336.
  f.gather_time = 330;
  qv7engine::step_team(f, v, full, rng, 1.0, true);
  EXPECT_EQ(f.state, qv7engine::kTeamForming);
  qv7engine::step_team(f, v, full, rng, 5.0, true);
  EXPECT_EQ(f.state, qv7engine::kTeamFinished);

  // A team with no members left finishes at once, even in the middle of gathering.
  TeamInstance empty;
  empty.type = 0;
  empty.state = qv7engine::kTeamGathering;
  qv7engine::step_team(empty, TeamView{}, d, rng, 0.1, false);
  EXPECT_EQ(empty.state, qv7engine::kTeamFinished);
}

TEST(TeamDecisions, GatheringOrdersThenWaitsThenRuns) {
  AimdData d = team_data({{0, 1}});
  TeamInstance t;
  t.type = 0;
  t.state = qv7engine::kTeamGathering;
  t.target_x = 10;
  t.target_y = 10;
  t.members = {0};
  t.member_types = {7};
  std::uint32_t rng = 1;
  TeamView v = members_at({{10, 12}});
  const TeamCommand order = qv7engine::step_team(t, v, d, rng, 0.1, false);
  EXPECT_EQ(order.kind, qv7engine::kTeamCmdMove);
  EXPECT_EQ(order.x, 10);
  EXPECT_TRUE(t.order_given);
  // Two steps of 0.5 follow: at 59.5 the team is still gathering, and at 60 it starts its script.
  t.gather_time = 59;
  qv7engine::step_team(t, v, d, rng, 0.5, false);
  EXPECT_EQ(t.state, qv7engine::kTeamGathering);
  qv7engine::step_team(t, v, d, rng, 0.5, false);
  EXPECT_EQ(t.state, qv7engine::kTeamRunning);
}

TEST(TeamDecisions, ScriptLines) {
  std::uint32_t rng = 0;
  // The move argument packs a cell as y * 128 + x, so 1030 = 8 * 128 + 6 means (6, 8).
  AimdData d = team_data({{4, 1030}, {6, 0}, {11, 15}, {11, 3}, {43, 0}, {59, 0}, {6, 99}});
  TeamView v = members_at({{6, 8}});
  TeamInstance t = running();
  TeamCommand c = qv7engine::step_team(t, v, d, rng, 1.0 / 15, false);
  EXPECT_EQ(c.kind, qv7engine::kTeamCmdMove);
  EXPECT_EQ(c.x, 6);
  EXPECT_EQ(c.y, 8);
  t.target_x = 6;
  t.target_y = 8;
  qv7engine::step_team(t, v, d, rng, 1.0 / 15, false);
  EXPECT_EQ(t.script_step, 1);
  qv7engine::step_team(t, v, d, rng, 1.0 / 15, false);  // jump to line 0
  EXPECT_EQ(t.script_step, 0);

  t.script_step = 2;
  c = qv7engine::step_team(t, v, d, rng, 1.0 / 15, false);
  EXPECT_EQ(c.kind, qv7engine::kTeamCmdAttack);
  EXPECT_EQ(c.quarry, 1);
  c = qv7engine::step_team(t, v, d, rng, 1.0 / 15, false);
  EXPECT_EQ(c, (TeamCommand{qv7engine::kTeamCmdGuard, 6, 8, 0, false, -1}));
  EXPECT_EQ(t.script_step, 4);

  v.all_aboard = false;
  t.step_frames = 898;
  EXPECT_EQ(qv7engine::step_team(t, v, d, rng, 1.0 / 15, false).kind, qv7engine::kTeamCmdWait);
  EXPECT_EQ(qv7engine::step_team(t, v, d, rng, 1.0 / 15, false).kind, qv7engine::kTeamCmdNone);
  EXPECT_EQ(t.script_step, 5);
  EXPECT_EQ(qv7engine::step_team(t, v, d, rng, 1.0 / 15, false).kind, qv7engine::kTeamCmdSkip);
  qv7engine::step_team(t, v, d, rng, 1.0 / 15, false);  // a jump past the end
  // The script has seven lines, so the jump to 99 stops at 7, just past the last one, and the next
  // step finishes the team.
  EXPECT_EQ(t.script_step, 7);
  qv7engine::step_team(t, v, d, rng, 1.0 / 15, false);
  EXPECT_EQ(t.state, qv7engine::kTeamFinished);
}

TEST(TeamDecisions, WaypointMovesFallBackToTheEnemy) {
  std::uint32_t rng = 0;
  AimdData d = team_data({{1, 1}, {3, 5}});
  TeamView v = members_at({{0, 0}});
  v.waypoints = {{1, 1}, {2, 2}};
  v.enemy_x = 40;
  v.enemy_y = 41;
  TeamInstance t = running();
  EXPECT_EQ(qv7engine::step_team(t, v, d, rng, 0.1, false).x, 2);
  TeamInstance u = running(1);
  const TeamCommand c = qv7engine::step_team(u, v, d, rng, 0.1, false);
  EXPECT_EQ(c.x, 40);
  EXPECT_EQ(c.y, 41);
}

TEST(TeamDecisions, SuperweaponLinesFollowTheCharge) {
  std::uint32_t rng = 0;
  AimdData d = team_data({{55, 4}, {56, 9}});
  TeamView v = members_at({{0, 0}});
  TeamInstance t = running();
  v.superweapon_state = 2;
  EXPECT_EQ(qv7engine::step_team(t, v, d, rng, 0.1, false).kind, qv7engine::kTeamCmdWait);
  // State 2 held the script on its line; state 1 lets it fire and advance, so the next call
  // already runs the second line.
  v.superweapon_state = 1;
  EXPECT_EQ(qv7engine::step_team(t, v, d, rng, 0.1, false),
            (TeamCommand{qv7engine::kTeamCmdIronCurtain, 0, 0, 4, false, -1}));
  EXPECT_EQ(qv7engine::step_team(t, v, d, rng, 0.1, false),
            (TeamCommand{qv7engine::kTeamCmdChronosphere, 0, 0, 9, false, 9}));
}

TEST(TeamDecisions, AutocreatePicksAmongTheBestPriority) {
  AimdData d = team_data({{0, 1}});
  d.team_types.clear();
  auto add = [&](int priority, int max, const char* house, bool autocreate = true) {
    qv7engine::TeamType t;
    t.priority = priority;
    t.max = max;
    t.house = house;
    t.autocreate = autocreate;
    d.team_types.push_back(t);
  };
  add(5, 0, "<none>");
  add(5, 1, "RUSSIANS");
  add(3, 0, "");
  add(9, 0, "Americans");
  add(9, 0, "", false);
  qv7engine::AiTeamRules rules;
  std::uint32_t rng = 1;
  std::uint32_t expect = 1;
  // Teams 0 and 1 tie at priority 5, because the two with priority 9 belong to another house or
  // are not autocreated. One draw modulo 2 settles it: 270369 is odd, so team 1 is picked.
  const auto r = qv7engine::ai_rand(expect);
  EXPECT_EQ(qv7engine::select_autocreate_team(d, "Russians", {}, 1000, rules, rng, nullptr),
            static_cast<int>(r % 2));
  // Team 1 has a max of 1, so one running instance rules it out and leaves team 0.
  TeamInstance one;
  one.type = 1;
  rng = 1;
  EXPECT_EQ(qv7engine::select_autocreate_team(d, "Russians", {one}, 1000, rules, rng, nullptr), 0);
  // The list covers only the first two types; those beyond its end still count as enabled, which
  // leaves team 2 at priority 3.
  const std::vector<bool> enabled = {false, false};
  EXPECT_EQ(qv7engine::select_autocreate_team(d, "Russians", {}, 1000, rules, rng, &enabled), 2);
  const std::uint32_t before = rng;
  EXPECT_EQ(qv7engine::select_autocreate_team(d, "Russians", {}, 50, rules, rng, nullptr), -1);
  // When nothing is chosen the stream must not move, or later draws would shift.
  EXPECT_EQ(rng, before);
}

TEST(TeamDecisions, RecruitTakesWhatTheTaskForceLacks) {
  AimdData d = team_data({{0, 1}});
  TeamInstance t;
  t.type = 0;
  const std::vector<IdleUnitView> idle = {{10, 7}, {11, 7}, {12, 7}, {13, 3}};
  // Unit 12 is passed over because 10 and 11 already fill the two places for type 7.
  EXPECT_EQ(qv7engine::recruit_idle(t, d, idle), 3);
  EXPECT_EQ(t.members, (std::vector<std::int32_t>{10, 11, 13}));
  EXPECT_EQ(qv7engine::team_shortfall_type(t, d), -1);
  TeamInstance u;
  u.type = 0;
  u.member_types = {7};
  u.members = {1};
  // Both a 7 and a 3 are missing, and the entry listed first in the task force is reported.
  EXPECT_EQ(qv7engine::team_shortfall_type(u, d), 7);
}

TEST(TeamDecisions, HouseMatching) {
  EXPECT_TRUE(qv7engine::house_matches("<none>", "Americans"));
  EXPECT_TRUE(qv7engine::house_matches("Russians", "RUSSIANS"));
  EXPECT_TRUE(qv7engine::house_matches("", "x"));
  // Case is ignored but the whole name must match, so a prefix is not enough.
  EXPECT_FALSE(qv7engine::house_matches("Russian", "Russians"));
}

TEST(TeamDecisions, GatherCellsDrawFromTheStream) {
  std::uint32_t rng = 0;
  EXPECT_EQ(qv7engine::gather_cell(10, 10, rng), (Cellxy{30, 10}));
  // The state is still zero after the first call, so this one also draws zeros and lands at 10 - 3
  // on both axes.
  EXPECT_EQ(qv7engine::base_gather_cell(10, 10, rng), (Cellxy{7, 7}));
}

}  // namespace
