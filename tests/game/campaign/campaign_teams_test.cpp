/*
 * Creates campaign teams through CampaignRuntime on a small fixture world and reads the outcome
 * back from the runtime's own records. A test adds team types with team_type, places units with
 * unit_at where it needs them, and calls create_team, whose second argument chooses between
 * bringing in new units and recruiting those already on the map. The third argument is a waypoint,
 * and -1 leaves that choice to the team type. Types, teams and units are addressed by index, so
 * the order in which a test adds them matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/world/world.h"
#include "game/campaign/campaign_runtime.h"
#include "tests/game/campaign/campaign_team_fixture.h"

namespace campaign_teams_test {

using qv7engine::CampaignRuntime;
using qv7engine::MapTaskMember;
using qv7engine::MapTeamType;
using qv7engine::UnitCombat;

class CampaignTeams : public campaign_team_fixture::TeamWorld {};

TEST_F(CampaignTeams, RefusedTeamsLeaveANoteAndNothingElse) {
  team_type("Lost", {{2, "E1"}}).house = "Nobody";
  team_type("Stray", {{2, "E1"}}).waypoint = 9;
  // "lost" reaches the house check although the type is called "Lost", so the id lookup ignores
  // case. "Stray" is refused for the waypoint 9 of its type, because the -1 passed below names no
  // other.
  const struct {
    const char* id;
    bool reinforce;
    const char* note;
  } cases[] = {{"Missing", false, "[team not found]"}, {"lost", false, "[no house]"}, {"Stray", true, "[no waypoint]"}};
  for (const auto& c : cases) {
    EXPECT_FALSE(r_.create_team(c.id, c.reinforce, -1)) << c.id;
    EXPECT_EQ(r_.team_note_, c.note);
  }
  // A refusal must come before anything is stored or placed. A half-made team would shift the
  // indices of the teams after it.
  EXPECT_TRUE(r_.teams_.empty());
  EXPECT_TRUE(world_.units_.empty());
  EXPECT_EQ(r_.teams_created_, 0);
}

TEST_F(CampaignTeams, ATeamOfTypesNotOnTheMapStartsEmptyAndRecruiting) {
  team_type("Tanks", {{3, "MTNK"}, {1, "NOPE"}});
  ASSERT_TRUE(r_.create_team("Tanks", false, -1));
  // Without reinforcement, finding nobody is no failure: the team is created and waits for
  // recruits.
  EXPECT_EQ(r_.team_note_, "[house=1 recruited=0]");
  ASSERT_EQ(r_.teams_.size(), 1u);
  EXPECT_TRUE(r_.teams_[0].members.empty());
  EXPECT_TRUE(r_.teams_[0].recruiting);
  // The strength is what the type asks for, not what has joined: 3 from the MTNK line while
  // members is still empty.
  EXPECT_EQ(r_.team_strength(r_.teams_[0]), 3);  // the unknown type does not count
  EXPECT_EQ(r_.teams_created_, 1);
}

TEST_F(CampaignTeams, RecruitingTakesTheNearestOfEachLineOnePerLine) {
  team_type("Pair", {{1, "E1"}, {1, "E1"}, {1, "MTNK"}});
  // Distances count from the type's waypoint at (10, 10). The rifle at (12, 12) beats the one at
  // (30, 30), while the unit of house 0 at (10, 11) and the harvester at (10, 12) are closer than
  // both picks and must still be passed over.
  const int far = unit_at("E1", 1, 30, 30);
  const int near = unit_at("E1", 1, 12, 12);
  const int mine = unit_at("E1", 0, 10, 11);  // another house
  const int tank = unit_at("MTNK", 1, 20, 20);
  const int harvester = unit_at("MTNK", 1, 10, 12);
  world_.units_[static_cast<std::size_t>(harvester)].harvester = true;
  ASSERT_TRUE(r_.create_team("Pair", false, -1));
  const CampaignRuntime::Team& team = r_.teams_[0];
  // The second E1 line gets a candidate only once the first is met: in this call it has none.
  EXPECT_EQ(team.members, (std::vector<std::int32_t>{near, tank}));
  EXPECT_TRUE(team.recruiting);
  EXPECT_EQ(r_.unit_tracks_[static_cast<std::size_t>(near)].team, 0);
  // recruit returns true when somebody joined. This call fills the second E1 line with far; the
  // next one finds each line met and returns false.
  EXPECT_TRUE(r_.recruit(r_.teams_[0]));
  EXPECT_EQ(r_.teams_[0].members, (std::vector<std::int32_t>{near, tank, far}));
  EXPECT_FALSE(r_.recruit(r_.teams_[0]));
  EXPECT_EQ(r_.unit_tracks_[static_cast<std::size_t>(mine)].team, -1);
}

TEST_F(CampaignTeams, WithoutAnAnchorTheLowestIndexWins) {
  // With no waypoint there is no point to measure from, so unit 0 at (30, 30) is taken before unit
  // 1.
  team_type("Any", {{1, "E1"}}).waypoint = -1;
  unit_at("E1", 1, 30, 30);
  unit_at("E1", 1, 5, 5);
  ASSERT_TRUE(r_.create_team("Any", false, -1));
  EXPECT_EQ(r_.teams_[0].members, (std::vector<std::int32_t>{0}));
}

TEST_F(CampaignTeams, MembersOfOtherTeamsAreTakenOnlyWhenTheirTeamAllowsIt) {
  team_type("Old", {{1, "E1"}}).priority = 5;
  MapTeamType& young = team_type("Young", {{1, "E1"}});
  young.priority = 7;
  const int rifle = unit_at("E1", 1, 12, 12);
  ASSERT_TRUE(r_.create_team("Old", false, -1));
  ASSERT_TRUE(r_.create_team("Young", false, -1));
  EXPECT_TRUE(r_.teams_[1].members.empty());  // Old is not recruitable
  r_.teams_data_.teams[0].recruitable = true;
  r_.teams_data_.teams[0].priority = 7;  // equal priority is not enough
  EXPECT_FALSE(r_.recruit(r_.teams_[1]));
  // Taking a unit from another team needs both the recruitable flag and a strictly lower priority
  // there: 6 against 7 passes, 7 against 7 did not.
  r_.teams_data_.teams[0].priority = 6;
  ASSERT_TRUE(r_.recruit(r_.teams_[1]));
  EXPECT_TRUE(r_.teams_[0].members.empty());
  EXPECT_EQ(r_.teams_[1].members, (std::vector<std::int32_t>{rifle}));
  EXPECT_EQ(r_.unit_tracks_[static_cast<std::size_t>(rifle)].team, -1);  // adopt sets it
  // recruit moves the unit between the member lists but leaves its track without a team. Until
  // adopt writes the index, the track and the member list disagree.
  r_.adopt(r_.teams_[1], 1);
  EXPECT_EQ(r_.unit_tracks_[static_cast<std::size_t>(rifle)].team, 1);
  // A done team gives its units up whatever its type says.
  r_.teams_[1].state.done = true;
  // Young now refuses to give units up and, at priority 7, also outranks Old at 6. Only the done
  // state can let Old take the rifle back.
  r_.teams_data_.teams[1].recruitable = false;
  EXPECT_TRUE(r_.recruit(r_.teams_[0]));
}

TEST_F(CampaignTeams, FullPutsTheInfantryInsideTheCarrier) {
  for (const bool full : {true, false}) {
    MapTeamType& type = team_type(full ? "Full" : "Loose", {{1, "APC"}, {3, "E1"}});
    type.full = full;
    type.tag = "team tag";
    ASSERT_TRUE(r_.create_team(type.id, true, -1));
    // The reference is fetched anew for each team, because adding the next one may move the
    // vector's elements.
    const CampaignRuntime::Team& team = r_.teams_.back();
    ASSERT_EQ(team.members.size(), 4u);
    const qv7engine::Unit& apc = unit(team.members[0]);
    EXPECT_EQ(apc.cargo.size(), full ? 3u : 0u);
    for (std::size_t i = 1; i < 4; ++i) {
      // Carrier and cargo are two sides of one link: a loaded soldier names members[0], the APC,
      // and a loose one holds -1.
      EXPECT_EQ(unit(team.members[i]).carrier, full ? team.members[0] : -1);
      const CampaignRuntime::Track& t = r_.unit_tracks_[static_cast<std::size_t>(team.members[i])];
      // The track holds the tag as an index, not as the name given in the type.
      EXPECT_EQ(t.tag, 1);
      EXPECT_TRUE(t.scripted);
      EXPECT_EQ(t.team, static_cast<int>(r_.teams_.size()) - 1);
    }
  }
  EXPECT_EQ(r_.teams_created_, 2);
}

TEST_F(CampaignTeams, AnAirCarrierLeavesTheGroundCarrierAnOrdinaryMember) {
  MapTeamType& type = team_type("Lift", {{1, "HELI"}, {1, "APC"}, {2, "E1"}, {1, "NOPE"}});
  type.full = true;
  ASSERT_TRUE(r_.create_team("Lift", true, 0));
  const CampaignRuntime::Team& team = r_.teams_[0];
  ASSERT_EQ(team.members.size(), 4u);
  const qv7engine::Unit& heli = unit(team.members[0]);
  EXPECT_TRUE(heli.flier);
  EXPECT_TRUE(heli.air_naval.drop_plane);
  EXPECT_EQ(heli.cargo.size(), 3u);  // the APC rides as a passenger
  // The five units asked for are all accounted for: 1 helicopter placed, the APC and 2 soldiers
  // aboard, and 1 unknown type skipped.
  EXPECT_EQ(r_.team_units_skipped_, 1);
  EXPECT_EQ(r_.team_note_, "[house=1 wp=0(10,10) placed=1 aboard=3 skipped=1]");
}

TEST_F(CampaignTeams, ANavalForceIsCarriedOnlyByShips) {
  world_.water_passable_.assign(40 * 40, 0);
  // Columns 20 to 39 become water. Cells are stored row by row, so (x, y) is at y * 40 + x.
  for (int y = 0; y < 40; ++y)
    for (int x = 20; x < 40; ++x) world_.water_passable_[static_cast<std::size_t>(y * 40 + x)] = 1;
  MapTeamType& type = team_type("Sea", {{1, "APC"}, {1, "LST"}, {2, "E1"}});
  type.full = true;
  ASSERT_TRUE(r_.create_team("Sea", true, 1));
  const CampaignRuntime::Team& team = r_.teams_[0];
  ASSERT_EQ(team.members.size(), 4u);
  // The APC is listed first, yet the ship becomes members[0] and takes the APC and both soldiers
  // as its cargo.
  EXPECT_EQ(unit(team.members[0]).cargo.size(), 3u);
  EXPECT_EQ(r_.unit_tracks_[static_cast<std::size_t>(team.members[0])].type, "LST");
}

TEST_F(CampaignTeams, VeteranLevelsGiveRanksForTheTeamOnly) {
  // The rank is the level minus one, held at 2: level 3 gives 2, and level 5 gives 2 as well
  // instead of 4.
  const struct {
    int level, rank;
  } cases[] = {{1, 0}, {2, 1}, {3, 2}, {5, 2}};
  for (const auto& c : cases) {
    MapTeamType& type = team_type(("Vets" + std::to_string(c.level)).c_str(), {{1, "MTNK"}});
    type.veteran_level = c.level;
    ASSERT_TRUE(r_.create_team(type.id, true, -1));
    EXPECT_EQ(unit(r_.teams_.back().members[0]).rank, c.rank) << c.level;
    // The level is set aside in the runtime during placement and must be back at 0 afterwards, or
    // units placed later would get the rank too.
    EXPECT_EQ(r_.placing_veterancy_, 0);
  }
}

TEST_F(CampaignTeams, ADropPlaneFliesInFromTheHouseEdgeOverTheDropPoint) {
  UnitCombat plane;
  plane.image = "PDPLANE";
  plane.flier = true;
  plane.strength = 100;
  // The plane's type has to be known before create_team runs; the next test shows the team landing
  // directly when it is not.
  world_.an_.types["PDPLANE"] = plane;
  r_.map_ini_ = qv7assets::Ini::parse("[Enemy]\nEdge=south\n");
  MapTeamType& type = team_type("Drop", {{2, "E1"}, {1, "NOPE"}});
  type.droppod = true;
  ASSERT_TRUE(r_.create_team("Drop", true, 2));  // drop point (20, 35)
  const CampaignRuntime::Team& team = r_.teams_[0];
  EXPECT_TRUE(team.dropping);
  ASSERT_EQ(team.members.size(), 2u);
  const int p = unit(team.members[0]).carrier;
  // Checked with ASSERT because p is used as an index below, and -1 would mean that nobody is
  // aboard.
  ASSERT_GE(p, 0);
  EXPECT_EQ(unit(team.members[1]).carrier, p);
  EXPECT_EQ(r_.unit_tracks_[static_cast<std::size_t>(p)].type, "PDPLANE");
  // (1, 1) steps from (20, 35) end on the last row at (24, 39); the plane leaves the other way.
  EXPECT_EQ(unit(p).cell_x, 24);
  EXPECT_EQ(unit(p).cell_y, 39);
  // The plane comes in from (24, 39), so an exit with both coordinates below those of the drop
  // point means that it crosses the point and flies on.
  EXPECT_LT(unit(p).air_naval.route[2], 20);
  EXPECT_LT(unit(p).air_naval.route[3], 35);
  // The plane is neither a member nor counted as placed: the two soldiers aboard are the whole
  // team.
  EXPECT_EQ(r_.team_note_, "[house=1 wp=2(20,35) droppod plane=" + std::to_string(p) + " placed=0 aboard=2 skipped=1]");
}

TEST_F(CampaignTeams, WithoutADropPlaneTheDropPodTeamLandsAtTheDropPoint) {
  team_type("Drop", {{2, "E1"}}).droppod = true;
  ASSERT_TRUE(r_.create_team("Drop", true, 2));
  EXPECT_FALSE(r_.teams_[0].dropping);
  EXPECT_EQ(unit(r_.teams_[0].members[0]).cell_x, 20);
  EXPECT_EQ(unit(r_.teams_[0].members[0]).cell_y, 35);
}

TEST_F(CampaignTeams, AUnitThatLandsFarMovesThePlacementOfTheRest) {
  // Fill the rings around waypoint 0 so the first tank lands beyond them.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if (std::abs(x - 10) <= 12 && std::abs(y - 10) <= 12) world_.passable_[static_cast<std::size_t>(y * 40 + x)] = 0;
  world_.passable_[static_cast<std::size_t>(30 * 40 + 30)] = 1;
  team_type("Far", {{2, "MTNK"}});
  r_.teams_data_.scripts.push_back({"Go", "Go", {{3, 1}}});
  r_.teams_data_.teams[0].script = "Go";
  ASSERT_TRUE(r_.create_team("Far", true, -1));
  ASSERT_EQ(r_.teams_[0].members.size(), 2u);
  const qv7engine::Unit& first = unit(r_.teams_[0].members[0]);
  // The larger of the two offsets is the ring a cell lies on. Rings up to 12 are blocked, so the
  // first tank is on ring 13 or beyond.
  EXPECT_GE(std::max(std::abs(first.cell_x - 10), std::abs(first.cell_y - 10)), 13);
  const qv7engine::Unit& second = unit(r_.teams_[0].members[1]);
  // The second tank is searched for around the first one's cell, not around the waypoint, which
  // keeps the team together.
  EXPECT_LE(std::max(std::abs(second.cell_x - first.cell_x), std::abs(second.cell_y - first.cell_y)), 1);
}

TEST_F(CampaignTeams, TeamBuildingSearchChoosesByStrengthOrDistance) {
  r_.trigger_data_.building_types = {"GAPOWR", "CAHOSP"};
  world_.buildings_.resize(4);
  // Building 3 is the weakest of all but has the other type, so it would show up as a wrong answer
  // if the type were ignored.
  const struct {
    int owner, x, y, strength;
  } placed[] = {{0, 5, 5, 300}, {0, 30, 30, 900}, {0, 15, 15, 100}, {2, 8, 8, 50}};
  for (std::size_t i = 0; i < 4; ++i) {
    qv7engine::Building& b = world_.buildings_[i];
    b.house = placed[i].owner;
    b.cell_x = placed[i].x;
    b.cell_y = placed[i].y;
    b.strength = b.max_strength = placed[i].strength;
  }
  // The tracks must exist before the loop below can write types into them.
  r_.sync_tracks();
  for (std::size_t i = 0; i < 3; ++i) r_.building_tracks_[i].type = "GAPOWR";
  r_.building_tracks_[3].type = "CAHOSP";
  CampaignRuntime::Team team;
  team.house = 1;
  // The choice sits above bit 16 and the building type's index below it. Measured from (0, 0),
  // choice 0 takes the weakest (100), 1 the strongest (900), 2 the nearest (5, 5) and 3 the
  // farthest (30, 30).
  const struct {
    int choice, want;
  } cases[] = {{0, 2}, {1, 1}, {3, 1}, {2, 0}};
  for (const auto& c : cases) EXPECT_EQ(r_.find_team_building(team, c.choice << 16, 0, 0, false), c.want) << c.choice;
  EXPECT_EQ(r_.find_team_building(team, 0, 0, 0, true), -1);  // no building of an ally
  // Index 7 is past the two entries of building_types, which gives no building.
  EXPECT_EQ(r_.find_team_building(team, 7, 0, 0, false), -1);
  // A civilian house that is allied is still a target.
  world_.passive_houses_ = {0, 1, 0};
  // The building now belongs to the team's own house, which would rule it out if that house were
  // not marked passive.
  world_.buildings_[3].house = 1;
  EXPECT_EQ(r_.find_team_building(team, 1, 0, 0, false), 3);
}

}  // namespace campaign_teams_test
