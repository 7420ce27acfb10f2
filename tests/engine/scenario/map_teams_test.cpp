/*
 * Checks the two halves of map teams: parse_map_teams, which reads scripts, task forces and team
 * types from INI text, and step_map_team, which runs one team through its script. The caller keeps
 * a MapTeamState between calls and passes the team's present situation as a MapTeamView with the
 * current frame. Each call returns what the team should do now, and the state remembers the line
 * reached. The last test covers the order in which a campaign's houses are set up.
 */
#include "engine/scenario/map_teams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scenario/campaign_house_order.h"

namespace map_teams_test {

using qv7engine::MapScript;
using qv7engine::MapTeamState;
using qv7engine::MapTeamStep;
using qv7engine::MapTeamView;
using K = qv7engine::MapTeamStepKind;

qv7engine::MapTeamData teams(const char* text) { return qv7engine::parse_map_teams(qv7assets::Ini::parse(text)); }

// A view without members finishes the team at once, so the step tests start from this one.
MapTeamView with_members() {
  MapTeamView v;
  v.members = 3;
  return v;
}

TEST(MapTeams, ScriptsTaskForcesAndTeamTypes) {
  const qv7engine::MapTeamData d = teams(
      "[ScriptTypes]\n0=Missing\n1=S1\n2=S2\n[S1]\nName=First\n0=5,3,9\n1=7\n3=8,1\n[S2]\n0=6,1\n"
      "[TaskForces]\n0=TF1\n1=TF2\n[TF1]\n0=2,HTNK\n2=1,E1\n3=4\n[TF2]\n0=x\n"
      "[TeamTypes]\n0=T1\n1=Gone\n2=T1\n[T1]\nName= Team one\nHouse=Russians\nScript=S1\nTaskForce=TF1\n"
      "Tag=none\nWaypoint= \nTransportWaypoint=bA\nMax=letters\nFull=yes\nPriority=7\nSuicide=true\n");
  ASSERT_EQ(d.scripts.size(), 2u);  // the missing section shifts the later scripts down
  EXPECT_EQ(d.scripts[0].id, "S1");
  EXPECT_EQ(d.scripts[0].name, "First");
  // Script lines are read up to the first missing number: key 2 is absent, so 3=8,1 is not
  // reached. A third value is dropped, and a missing argument becomes 0.
  EXPECT_EQ(d.scripts[0].steps, (std::vector<std::pair<std::int32_t, std::int32_t>>{{5, 3}, {7, 0}}));
  EXPECT_EQ(d.find_script("s2"), 1);
  ASSERT_NE(d.taskforce("tf1"), nullptr);
  // Unlike script lines, task force entries may skip a number: key 2 counts although key 1 is
  // absent. The entry "4" names no type and is left out.
  ASSERT_EQ(d.taskforce("TF1")->size(), 2u);
  EXPECT_EQ((*d.taskforce("TF1"))[1].type, "E1");
  EXPECT_EQ((*d.taskforce("TF1"))[1].count, 1);
  ASSERT_NE(d.taskforce("TF2"), nullptr);
  EXPECT_TRUE(d.taskforce("TF2")->empty());
  EXPECT_EQ(d.taskforce("TF3"), nullptr);
  ASSERT_EQ(d.teams.size(), 2u);  // duplicates are kept
  EXPECT_EQ(d.find_team("t1"), 0);
  const qv7engine::MapTeamType& t = d.teams[0];
  EXPECT_EQ(t.house, "Russians");
  EXPECT_EQ(t.script, "S1");
  EXPECT_TRUE(t.tag.empty());
  EXPECT_EQ(t.waypoint, -1);
  // Waypoint letters count in base 26 from A = 0, in any case: Z is 25, AA is 26 and BA is 52. A
  // blank value gives -1.
  EXPECT_EQ(t.transport_waypoint, 52);
  EXPECT_EQ(t.max, 0);
  EXPECT_TRUE(t.full);
  EXPECT_EQ(t.priority, 7);
  EXPECT_TRUE(t.suicide);
  EXPECT_FALSE(t.aggressive);
}

TEST(MapTeams, MissionNames) {
  EXPECT_EQ(qv7engine::mission_from_name("area guard"), 11);
  // A name that isn't known falls back to 5, the same as an empty one; the space in "area guard"
  // matters.
  EXPECT_EQ(qv7engine::mission_from_name("areaguard"), 5);
  EXPECT_EQ(qv7engine::mission_from_name(""), 5);
  EXPECT_EQ(qv7engine::mission_from_name("PATROL"), 25);
  EXPECT_EQ(qv7engine::mission_from_name("Sleep"), 0);
}

TEST(MapTeamStep, FinishesWhenDoneEmptyOrWithoutMembers) {
  MapTeamState done;
  done.done = true;
  const MapTeamStep r = qv7engine::step_map_team(done, MapScript{"S", "", {{7, 0}}}, with_members(), 0);
  EXPECT_EQ(r.kind, K::Finished);
  EXPECT_EQ(r.action, -1);
  MapTeamState empty;
  EXPECT_EQ(qv7engine::step_map_team(empty, MapScript{}, with_members(), 0).kind, K::Finished);
  EXPECT_TRUE(empty.done);
  MapTeamState mid;
  mid.step = 1;
  EXPECT_EQ(qv7engine::step_map_team(mid, MapScript{"S", "", {{7, 0}, {7, 0}}}, MapTeamView{}, 0).kind, K::Finished);
}

// The argument is in seconds at 15 frames each: 4 seconds are 60 frames, so a wait begun at frame
// 100 still holds at 159 and ends at 160. That same call goes on to the next line and returns its
// Win.
TEST(MapTeamStep, GuardWaitsItsSecondsThenContinues) {
  const MapScript script{"S", "", {{5, 4}, {7, 0}}};
  MapTeamState s;
  MapTeamStep r = qv7engine::step_map_team(s, script, with_members(), 100);
  EXPECT_EQ(r.kind, K::Guard);
  EXPECT_TRUE(r.first);
  r = qv7engine::step_map_team(s, script, with_members(), 159);
  EXPECT_EQ(r.kind, K::Guard);
  EXPECT_FALSE(r.first);
  r = qv7engine::step_map_team(s, script, with_members(), 160);
  EXPECT_EQ(r.kind, K::Win);
  EXPECT_EQ(s.step, 2);
}

// With the team fully loaded each of these lines completes at once, so only the limit of 64 lines
// per call stops the run. The second call takes the remaining 6 and finishes.
TEST(MapTeamStep, SeventyLinesAdvanceSixtyFourInOneCall) {
  MapScript script{"S", "", std::vector<std::pair<std::int32_t, std::int32_t>>(70, {43, 0})};
  MapTeamView v = with_members();
  v.fully_loaded = true;
  MapTeamState s;
  EXPECT_EQ(qv7engine::step_map_team(s, script, v, 0).kind, K::Nothing);
  EXPECT_EQ(s.step, 64);
  EXPECT_EQ(qv7engine::step_map_team(s, script, v, 0).kind, K::Finished);
}

TEST(MapTeamStep, MovesJumpsFollowAndSkips) {
  const MapScript script{"S", "", {{3, 2}, {2, 0}, {6, 1}}};
  MapTeamState s;
  MapTeamView v = with_members();
  EXPECT_EQ(qv7engine::step_map_team(s, script, v, 0).kind, K::Move);
  EXPECT_EQ(qv7engine::step_map_team(s, script, v, 1).kind, K::Move);  // not arrived yet
  v.arrived = true;
  const MapTeamStep skipped = qv7engine::step_map_team(s, script, v, 2);
  EXPECT_EQ(skipped.kind, K::Skipped);
  EXPECT_EQ(skipped.action, 2);
  // The jump target counts from 1, so {6, 1} leads back to step 0. The call ends there with
  // Nothing, and the move runs again on a later call.
  EXPECT_EQ(qv7engine::step_map_team(s, script, v, 3).kind, K::Nothing);  // the jump
  EXPECT_EQ(s.step, 0);
  MapTeamState follow;
  for (int i = 0; i < 3; ++i) {
    // Following has no end of its own: the line repeats on every call here, even with arrived set.
    EXPECT_EQ(qv7engine::step_map_team(follow, MapScript{"F", "", {{10, 0}}}, v, i).kind, K::Follow);
  }
  MapTeamState curtain;
  v.iron_curtain = 2;
  // While iron_curtain is 2 the team waits on this line. Had the step moved on, the next call
  // would find the one-line script at its end and return Finished.
  EXPECT_EQ(qv7engine::step_map_team(curtain, MapScript{"C", "", {{55, 0}}}, v, 0).kind, K::Nothing);
  v.iron_curtain = 0;
  EXPECT_EQ(qv7engine::step_map_team(curtain, MapScript{"C", "", {{55, 0}}}, v, 0).kind, K::IronCurtain);
}

// Only the first matching house moves to the front; the others keep their file order, the second
// Bravo included. The entry that is only a note is dropped.
TEST(CampaignHouseOrder, PlayerFirstByNameThenByCountry) {
  using Names = std::vector<std::string>;
  const auto order = [](const char* text, const char* player) {
    return qv7engine::campaign_house_order(qv7assets::Ini::parse(text), player);
  };
  const char* houses = "[Houses]\n0=Alpha\n1=Bravo\n2=  ;nothing\n3=Neutral ; last\n4=Bravo\n";
  EXPECT_EQ(order(houses, "bravo"), (Names{"Bravo", "Alpha", "Neutral", "Bravo"}));
  EXPECT_EQ(order(houses, "Nobody"), (Names{"Alpha", "Bravo", "Neutral", "Bravo"}));
  const std::string alpha_country = std::string(houses) + "[Alpha]\nCountry=Americans\n";
  EXPECT_EQ(order(alpha_country.c_str(), "Americans"), (Names{"Alpha", "Bravo", "Neutral", "Bravo"}));
  const std::string bravo_country = std::string(houses) + "[Bravo]\nCountry=Americans\n[Neutral]\nCountry=Bravo\n";
  EXPECT_EQ(order(bravo_country.c_str(), "Americans"), (Names{"Bravo", "Alpha", "Neutral", "Bravo"}));
  // Neutral has the country Bravo, but a match by house name is tried first, so Bravo leads and
  // not Neutral.
  EXPECT_EQ(order(bravo_country.c_str(), "bravo"), (Names{"Bravo", "Alpha", "Neutral", "Bravo"}));
  EXPECT_TRUE(order("[Other]\nA=1\n", "Americans").empty());
}

}  // namespace map_teams_test
