/*
 * Runs map team scripts one frame at a time and checks what the lines do to the members, the team
 * record, the visual requests and the log. A test describes a team type with scripted(), places
 * units, binds them with team_of() and then calls frames(). A unit's team is held in two places,
 * the team's member list and the unit's track, and many tests check that both agree after a
 * change. Script lines are pairs of an action number and its argument.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/world/facing.h"
#include "engine/world/world.h"
#include "game/campaign/campaign_runtime.h"
#include "tests/game/campaign/campaign_team_fixture.h"

namespace campaign_team_script_test {

using qv7engine::CampaignRuntime;
using qv7engine::MapTaskMember;
using qv7engine::MapTeamType;
using qv7engine::UnitCombat;

using Script = std::vector<std::pair<std::int32_t, std::int32_t>>;

class CampaignTeamScript : public campaign_team_fixture::TeamWorld {
 protected:
  // A team type of the enemy house driven by the script.
  MapTeamType& scripted(const char* id, std::vector<MapTaskMember> force, Script steps) {
    // The script is stored under the id plus "Script", and the team type refers to it by that
    // name, so the two spellings must match.
    r_.teams_data_.scripts.push_back({std::string(id) + "Script", id, std::move(steps)});
    MapTeamType& t = team_type(id, std::move(force));
    t.script = std::string(id) + "Script";
    t.name = id;
    return t;
  }

  // A live team of the type with these members, as create_team leaves it.
  CampaignRuntime::Team& team_of(int type, std::vector<std::int32_t> members) {
    CampaignRuntime::Team team;
    team.type = type;
    team.script = r_.teams_data_.find_script(r_.teams_data_.teams[static_cast<std::size_t>(type)].script);
    team.house = 1;
    team.members = std::move(members);
    r_.teams_.push_back(team);
    // Adopts the stored copy and not the local one. The index passed along is what the members'
    // tracks keep as their team, so it must be the team's final place in the list.
    r_.adopt(r_.teams_.back(), static_cast<int>(r_.teams_.size()) - 1);
    // A script can itself add a team, which may move the list's elements. The tests therefore
    // reach teams through r_.teams_ by index after stepping.
    return r_.teams_.back();
  }

  // Steps the teams once per frame, counting frames on.
  void frames(int n) {
    // Steps first and counts afterwards, so the first step of a test runs at frame 0 and frames(n)
    // leaves frame_ at n.
    for (int i = 0; i < n; ++i) {
      r_.step_teams();
      ++r_.frame_;
    }
  }

  qv7engine::Unit& at(int k) { return world_.units_[static_cast<std::size_t>(k)]; }
};

// Eight lines that each hand out one visual request: a stepped team adds one per frame.
Script campaign_team_script_flashes() {
  Script s;
  // Makes visuals_.size() a count of the frames in which the script advanced; a paused team adds
  // nothing.
  for (int i = 1; i <= 8; ++i) s.emplace_back(50, i);
  return s;
}

TEST_F(CampaignTeamScript, MoveToCellUnpacksTheCellNumber) {
  // A cell number is y * 128 + x: 300 = 2 * 128 + 44, which is (44, 2). The target is recorded
  // although this map is only 40 cells wide.
  scripted("Mover", {{1, "E1"}}, {{4, 300}});
  const int rifle = unit_at("E1", 1, 10, 10);
  team_of(0, {rifle});
  frames(1);
  EXPECT_EQ(r_.teams_[0].dest_x, 44);
  EXPECT_EQ(r_.teams_[0].dest_y, 2);
  EXPECT_EQ(r_.teams_[0].order_frame, 0);
}

TEST_F(CampaignTeamScript, AMoveToAMissingWaypointEndsOnceTheTeamIsSettled) {
  scripted("Lost", {{1, "E1"}}, {{3, 42}, {7, 0}});
  team_of(0, {unit_at("E1", 1, 10, 10)});
  frames(1);
  // Waypoint 42 does not exist, so no destination is set. The line is not passed in its first
  // frame either, and the outcome is still 0.
  EXPECT_EQ(r_.teams_[0].dest_x, -1);
  EXPECT_EQ(r_.end_.outcome, 0);
  frames(4);
  EXPECT_EQ(r_.end_.outcome, 1);  // the next line wins the mission
  EXPECT_EQ(r_.log_.back().rfind("[camp] f", 0), 0u);
}

TEST_F(CampaignTeamScript, AReinforcingTeamDownToAThirdPausesUntilFull) {
  MapTeamType& type = scripted("Squad", {{6, "E1"}}, campaign_team_script_flashes());
  type.reinforce = true;
  std::vector<std::int32_t> members;
  for (int i = 0; i < 6; ++i) members.push_back(unit_at("E1", 1, 5 + i, 5));
  team_of(0, members);
  frames(1);
  EXPECT_EQ(r_.visuals_.size(), 1u);
  // Leaves 2 of 6, exactly a third, which is enough to pause the script.
  for (int i = 0; i < 4; ++i) at(members[static_cast<std::size_t>(i)]).alive = false;
  frames(2);
  EXPECT_TRUE(r_.teams_[0].recruiting);
  EXPECT_EQ(r_.visuals_.size(), 1u);  // paused
  for (int i = 0; i < 4; ++i) unit_at("E1", 1, 20 + i, 20);
  // Frames 3, 4 and 5 bring the team from 2 to 5 members. The sixth joins at frame 6, and the
  // script goes on in that same step.
  frames(3);  // one recruit per task force line and frame
  EXPECT_EQ(r_.visuals_.size(), 1u);
  frames(1);
  EXPECT_FALSE(r_.teams_[0].recruiting);
  EXPECT_EQ(r_.teams_[0].members.size(), 6u);
  EXPECT_EQ(r_.visuals_.size(), 2u);
  EXPECT_EQ(r_.teams_[0].recruit_frame, 6);
  // Down to three: it recruits without pausing.
  for (int i = 0; i < 3; ++i) at(r_.teams_[0].members[static_cast<std::size_t>(i)]).alive = false;
  unit_at("E1", 1, 30, 30);
  frames(1);
  EXPECT_FALSE(r_.teams_[0].recruiting);
  EXPECT_EQ(r_.teams_[0].members.size(), 4u);
  EXPECT_EQ(r_.visuals_.size(), 3u);
}

TEST_F(CampaignTeamScript, ATeamWithoutReinforceDoesNotRefill) {
  scripted("Once", {{3, "E1"}}, campaign_team_script_flashes());
  const int a = unit_at("E1", 1, 5, 5);
  const int b = unit_at("E1", 1, 6, 5);
  team_of(0, {a, b});
  at(b).alive = false;
  // A free soldier of the right type stands by, so the team's size shows that it does not recruit,
  // not that nobody was there.
  unit_at("E1", 1, 7, 5);
  frames(3);
  EXPECT_EQ(r_.teams_[0].members, (std::vector<std::int32_t>{a}));
  EXPECT_EQ(r_.visuals_.size(), 3u);
}

TEST_F(CampaignTeamScript, AUnitThePlayerOrdersLeavesItsTeamAndStopsHunting) {
  scripted("Hunters", {{2, "E1"}}, {{11, 15}, {5, 100}});
  const int a = unit_at("E1", 1, 5, 5);
  const int b = unit_at("E1", 1, 6, 5);
  team_of(0, {a, b});
  frames(1);
  EXPECT_TRUE(r_.unit_tracks_[static_cast<std::size_t>(a)].hunting);
  // Stands for an order given by the player. The next step_teams takes the list, empties it and
  // releases the units named in it.
  world_.player_orders_ = {a};
  frames(1);
  EXPECT_TRUE(world_.player_orders_.empty());
  EXPECT_FALSE(r_.unit_tracks_[static_cast<std::size_t>(a)].hunting);
  EXPECT_EQ(r_.unit_tracks_[static_cast<std::size_t>(a)].team, -1);
  EXPECT_EQ(r_.teams_[0].members, (std::vector<std::int32_t>{b}));
}

TEST_F(CampaignTeamScript, ATeamAboardItsDropPlaneWaitsForTheLastToLeave) {
  UnitCombat plane;
  plane.image = "PDPLANE";
  plane.flier = true;
  // The drop needs this plane type in the world, so it is entered before create_team is called.
  world_.an_.types["PDPLANE"] = plane;
  scripted("Drop", {{2, "E1"}}, campaign_team_script_flashes()).droppod = true;
  ASSERT_TRUE(r_.create_team("Drop", true, 0));
  frames(2);
  EXPECT_TRUE(r_.teams_[0].dropping);
  EXPECT_TRUE(r_.visuals_.empty());
  // Leaving the plane is imitated by clearing carrier. One passenger still aboard holds up the
  // whole team.
  at(r_.teams_[0].members[0]).carrier = -1;
  frames(1);
  EXPECT_TRUE(r_.visuals_.empty());
  at(r_.teams_[0].members[1]).carrier = -1;
  frames(1);
  EXPECT_FALSE(r_.teams_[0].dropping);
  EXPECT_EQ(r_.visuals_.size(), 1u);
  // Script action 50 comes out as visual request 104, with the team's name attached.
  EXPECT_EQ(r_.visuals_[0].action, 104);
  EXPECT_EQ(r_.visuals_[0].team, "Drop");
}

TEST_F(CampaignTeamScript, AttackMoveTurnsOnEnemiesInRangeOnlyEveryFifteenFrames) {
  scripted("Sweep", {{2, "E1"}}, {{16, 1}});
  const int a = unit_at("E1", 1, 10, 10);
  const int b = unit_at("E1", 1, 11, 10);
  team_of(0, {a, b});
  frames(1);
  EXPECT_EQ(r_.teams_[0].dest_x, 30);
  // Placed after the first step and next to both members, yet the step at frame 1 ignores it
  // because enemies are looked for every fifteen frames.
  const int enemy = unit_at("E1", 0, 10, 11);
  frames(1);
  EXPECT_EQ(at(a).target_unit, -1);
  // Jumps straight to the next frame at which the team looks around, instead of stepping through
  // the ones between.
  r_.frame_ = 15;
  frames(1);
  EXPECT_EQ(at(a).target_unit, enemy);
  EXPECT_EQ(at(b).target_unit, enemy);
  EXPECT_EQ(r_.teams_[0].order_frame, 15);
}

TEST_F(CampaignTeamScript, UnloadedKeepsMembersByMode) {
  const struct {
    int mode;
    std::vector<int> kept;  // 0 the carrier, 1 and 2 the riflemen
  } cases[] = {{0, {0, 1, 2}}, {1, {0}}, {2, {1, 2}}, {3, {}}};
  for (const auto& c : cases) {
    // All cases share one fixture. Units and tracks go together because they share indices; teams
    // and their types go too, so that type 0 is the new Ferry each time.
    world_.units_.clear();
    r_.unit_tracks_.clear();
    r_.teams_.clear();
    r_.teams_data_ = {};
    r_.log_.clear();
    r_.frame_ = 0;
    scripted("Ferry", {{1, "APC"}, {2, "E1"}}, {{8, c.mode}});
    const std::vector<std::int32_t> all = {unit_at("APC", 1, 10, 10), unit_at("E1", 1, 12, 10), unit_at("E1", 1, 13, 10)};
    team_of(0, all);
    frames(2);  // unload, then the unloaded step
    std::vector<std::int32_t> want;
    for (const int k : c.kept) want.push_back(all[static_cast<std::size_t>(k)]);
    EXPECT_EQ(r_.teams_[0].members, want) << c.mode;
    for (const int u : all) {
      const bool kept = std::find(want.begin(), want.end(), u) != want.end();
      // A member let go must also lose the team number in its track, or it would still count as
      // taken.
      EXPECT_EQ(r_.unit_tracks_[static_cast<std::size_t>(u)].team, kept ? 0 : -1) << c.mode;
    }
    ASSERT_FALSE(r_.log_.empty());
    EXPECT_EQ(r_.log_.back(), "[camp] f1 team Ferry unloaded mode=" + std::to_string(c.mode) +
                                  " members=" + std::to_string(want.size()));
  }
}

TEST_F(CampaignTeamScript, ReturningTransportsLeaveForTheNearestOwnBuilding) {
  scripted("Ferry", {{1, "APC"}, {1, "E1"}}, {{8, 0}}).transports_return_on_unload = true;
  world_.buildings_.resize(2);
  world_.buildings_[0].house = 1;
  world_.buildings_[0].cell_x = world_.buildings_[0].cell_y = 30;
  world_.buildings_[1].house = 0;  // nearer, but not its own
  world_.buildings_[1].cell_x = world_.buildings_[1].cell_y = 12;
  const int apc = unit_at("APC", 1, 10, 10);
  const int rifle = unit_at("E1", 1, 11, 10);
  team_of(0, {apc, rifle});
  frames(2);
  // Mode 0 alone would keep the carrier. The return flag takes it out of the team as well.
  EXPECT_EQ(r_.teams_[0].members, (std::vector<std::int32_t>{rifle}));
  EXPECT_EQ(r_.unit_tracks_[static_cast<std::size_t>(apc)].team, -1);
  ASSERT_FALSE(at(apc).path.empty());
  // The path need not end at the building itself; within 8 cells is accepted. The player's
  // building at (12, 12) lies 18 cells off in each direction, so a path to it would fail here.
  EXPECT_LE(std::abs(at(apc).path.back().x - 30), 8);
  EXPECT_LE(std::abs(at(apc).path.back().y - 30), 8);
}

TEST_F(CampaignTeamScript, FaceTurnsVehiclesAndInfantryAlike) {
  scripted("Look", {{1, "MTNK"}, {1, "E1"}}, {{42, 2}});
  const int tank = unit_at("MTNK", 1, 10, 10);
  const int rifle = unit_at("E1", 1, 12, 10);
  team_of(0, {tank, rifle});
  frames(1);
  // Direction 2 of 8 is 2 * 8192 = 16384, a quarter turn, which for infantry is the facing along
  // (1, 0).
  EXPECT_EQ(at(tank).body_facing, 16384);
  EXPECT_EQ(at(tank).turret_facing, 16384);
  EXPECT_EQ(at(rifle).facing, qv7engine::facing_from_delta(1, 0));
}

TEST_F(CampaignTeamScript, ScatterTriesTheCellDownRightThenTheRingsAroundIt) {
  scripted("Split", {{1, "E1"}}, {{21, 0}});
  const int rifle = unit_at("E1", 1, 10, 20);
  // From (10, 20) the first choice is (11, 21), now occupied. The ring around that cell starts at
  // its top left, (10, 20), where the soldier itself stands, so the next one, (11, 20), is taken.
  unit_at("E1", 0, 11, 21);  // the first choice is taken
  team_of(0, {rifle});
  frames(1);
  ASSERT_FALSE(at(rifle).path.empty());
  EXPECT_EQ(at(rifle).path.back(), (qv7engine::Cellxy{11, 20}));
}

TEST_F(CampaignTeamScript, ChangeTeamHandsTheMembersToANewTeamSteppedAtOnce) {
  // The argument is the index of the team type to change to, so After must be the second type
  // defined.
  scripted("Before", {{1, "E1"}}, {{18, 1}});
  scripted("After", {{1, "E1"}}, {{50, 9}});
  const int rifle = unit_at("E1", 1, 10, 10);
  team_of(0, {rifle});
  frames(1);
  ASSERT_EQ(r_.teams_.size(), 2u);
  EXPECT_TRUE(r_.teams_[0].state.done);
  EXPECT_TRUE(r_.teams_[0].members.empty());
  EXPECT_EQ(r_.teams_[1].members, (std::vector<std::int32_t>{rifle}));
  EXPECT_EQ(r_.unit_tracks_[static_cast<std::size_t>(rifle)].team, 1);
  // team_of() puts its team straight into the list and is not counted; the one created is the new
  // team.
  EXPECT_EQ(r_.teams_created_, 1);
  ASSERT_EQ(r_.visuals_.size(), 1u);
  // The new team's first line has already run in the frame of the change, so the soldier does not
  // lose a frame.
  EXPECT_EQ(r_.visuals_[0].value, 9);
}

TEST_F(CampaignTeamScript, AnIronCurtainThatIsNotReadyWritesNoLine) {
  scripted("Shield", {{1, "E1"}}, {{55, 0}, {50, 1}});
  team_of(0, {unit_at("E1", 1, 10, 10)});
  frames(2);
  EXPECT_TRUE(r_.log_.empty());
  EXPECT_EQ(r_.visuals_.size(), 1u);  // the script went on
}

TEST_F(CampaignTeamScript, ChangeHouseGivesTheMembersAwayAndEndsTheTeam) {
  r_.house_type_of_ = {4, 5, 6};
  // The argument 6 is a country number and not a house index: house_type_of_ holds 6 at position
  // 2, so the soldier goes to house 2.
  scripted("Defect", {{1, "E1"}}, {{20, 6}});
  const int rifle = unit_at("E1", 1, 10, 10);
  team_of(0, {rifle});
  frames(1);
  EXPECT_EQ(at(rifle).house, 2);
  EXPECT_TRUE(r_.teams_[0].state.done);
  // The first step marks the team done, and the members are released in the following one.
  frames(1);
  EXPECT_TRUE(r_.teams_[0].members.empty());
  EXPECT_EQ(r_.unit_tracks_[static_cast<std::size_t>(rifle)].team, -1);
}

TEST_F(CampaignTeamScript, LoadBoardsTheCarrierAndARefusalDropsTheMember) {
  scripted("Board", {{1, "APC"}, {3, "E1"}}, {{14, 0}});
  const int apc = unit_at("APC", 1, 10, 10);
  const int a = unit_at("E1", 1, 11, 10);
  const int b = unit_at("E1", 1, 11, 11);
  const int c = unit_at("E1", 1, 10, 11);
  // In the first frame a is sent aboard, b is refused and dropped from the team, and c is left as
  // it was. The refusal does not hold up the line, and c boards a frame later.
  at(b).w7.controlled = {a};  // a controller of captives does not board
  team_of(0, {apc, a, b, c});
  frames(1);
  EXPECT_EQ(at(a).boarding, apc);
  EXPECT_EQ(r_.teams_[0].members, (std::vector<std::int32_t>{apc, a, c}));
  EXPECT_EQ(r_.unit_tracks_[static_cast<std::size_t>(b)].team, -1);
  EXPECT_EQ(at(c).boarding, -1);  // the rest wait for the next frame
  frames(1);
  EXPECT_EQ(at(c).boarding, apc);
}

TEST_F(CampaignTeamScript, FollowHeadsForTheNearestAllyOutsideTheTeam) {
  scripted("Tail", {{2, "E1"}}, {{10, 0}});
  const int a = unit_at("E1", 1, 10, 10);
  const int b = unit_at("E1", 1, 11, 10);
  const int guide = unit_at("MTNK", 1, 20, 10);
  unit_at("MTNK", 0, 12, 12);  // nearer, but of another house
  team_of(0, {a, b});
  frames(1);
  for (const int m : {a, b}) {
    ASSERT_FALSE(at(m).path.empty()) << m;
    // Both members head for the guide's own cell, 10 cells off, and not for the closer tank of the
    // player.
    EXPECT_EQ(at(m).path.back(), (qv7engine::Cellxy{at(guide).cell_x, at(guide).cell_y}));
  }
  EXPECT_EQ(r_.teams_[0].order_frame, 0);
  // Covers frames 1 to 29. The next step is frame 30, where the order is renewed.
  frames(29);
  EXPECT_EQ(r_.teams_[0].order_frame, 0);  // looks again only after 29 frames
  frames(1);
  EXPECT_EQ(r_.teams_[0].order_frame, 30);
}

TEST_F(CampaignTeamScript, ADoneTeamSendsHomelessJetsOffTheMap) {
  define("JET", [](UnitCombat& c) {
    c.vehicle = true;
    c.flier = true;
    c.an_type.uses_ammo = true;
  });
  scripted("Wing", {{2, "JET"}}, {{5, 1}});
  world_.buildings_.resize(1);
  world_.buildings_[0].house = 1;
  const int homeless = unit_at("JET", 1, 10, 10);
  const int based = unit_at("JET", 1, 14, 10);
  // The one difference between the two jets: this one has building 0 as its home pad, so it is not
  // sent away.
  at(based).air_naval.home_pad = 0;
  team_of(0, {homeless, based});
  // Marked done by hand, so the step does nothing but wind the team up.
  r_.teams_[0].state.done = true;
  frames(1);
  EXPECT_EQ(at(homeless).air_naval.wing_state, 5);  // leaving by the nearest edge
  EXPECT_NE(at(based).air_naval.wing_state, 5);
  EXPECT_TRUE(r_.teams_[0].members.empty());
  EXPECT_EQ(r_.unit_tracks_[static_cast<std::size_t>(homeless)].team, -1);
}

TEST_F(CampaignTeamScript, AttackLinesPickTheirTargets) {
  scripted("Strike", {{1, "E1"}}, {{0, 4}});  // infantry only
  scripted("Raid", {{1, "E1"}}, {{1, 1}});    // whatever stands on waypoint 1
  const int a = unit_at("E1", 1, 10, 10);
  const int b = unit_at("E1", 1, 28, 28);
  unit_at("MTNK", 0, 11, 11);  // nearest, but not infantry
  const int rifle = unit_at("E1", 0, 14, 10);
  const int squatter = unit_at("MTNK", 0, 30, 30);
  team_of(0, {a});
  team_of(1, {b});
  frames(1);
  EXPECT_EQ(at(a).target_unit, rifle);
  EXPECT_EQ(at(b).target_unit, squatter);
  // An attack line gives the members targets directly and sets no destination for the team.
  EXPECT_EQ(r_.teams_[0].dest_x, -1);
}

TEST_F(CampaignTeamScript, AComputerEngineerCapturesTheTargetBuildingOthersAttackIt) {
  r_.trigger_data_.building_types = {"GAPOWR"};
  world_.buildings_.resize(1);
  qv7engine::Building& plant = world_.buildings_[0];
  plant.house = 0;
  plant.cell_x = plant.cell_y = 20;
  plant.strength = plant.max_strength = 500;
  // The building was put into the world directly, so this creates its track before the type can be
  // written there.
  r_.sync_tracks();
  r_.building_tracks_[0].type = "GAPOWR";
  // The argument is an index into trigger_data_.building_types, where 0 is GAPOWR; the type name
  // in the building's track is what ties this plant to it.
  scripted("Grab", {{2, "E1"}}, {{46, 0}});
  const int engineer = unit_at("E1", 1, 10, 10);
  const int rifle = unit_at("E1", 1, 11, 10);
  at(engineer).tgt.tgt_type.name = "E1";
  at(engineer).w7.type_w7.engineer = true;
  team_of(0, {engineer, rifle});
  frames(1);
  EXPECT_EQ(at(engineer).capture_target, 0);
  EXPECT_EQ(at(rifle).target_building, 0);
}

}  // namespace campaign_team_script_test
