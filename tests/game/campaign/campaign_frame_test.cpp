// One campaign frame: the outcome latch and its borrowed frames, what the map teams still lack,
// the team flags, the preferred targets, hunting and fire sales, and additions mid-frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/world/mission.h"
#include "game/campaign/campaign_host.h"
#include "tests/game/campaign/campaign_team_fixture.h"

namespace campaign_frame_test {

using qv7engine::CampaignRuntime;

class CampaignFrame : public campaign_team_fixture::TeamWorld {
 protected:
  void SetUp() override {
    TeamWorld::SetUp();
    r_.host_ = std::make_unique<CampaignRuntime::Host>(r_);
    r_.triggers_ = std::make_unique<qv7engine::MapTriggerSystem>(r_.trigger_data_, 1, 24301);
    r_.end_.borrowed_frames = 90;
    world_.ai_houses_.resize(3);
    world_.ai_houses_[1].enabled = true;
  }

  int outcome_lines() const {
    int n = 0;
    for (const std::string& line : r_.log_) n += line.find("outcome=") != std::string::npos ? 1 : 0;
    return n;
  }
};

TEST_F(CampaignFrame, AWinKeepsTheMissionGoingForItsBorrowedFramesThenStops) {
  for (int f = 0; f < 100; ++f) r_.frame();
  EXPECT_EQ(r_.frame_, 100);
  r_.triggers_->outcome_ = 1;
  r_.frame();
  ASSERT_EQ(outcome_lines(), 1);
  EXPECT_NE(std::find(r_.log_.begin(), r_.log_.end(), "[camp] f=100 outcome=WON borrowed=90"), r_.log_.end());
  EXPECT_EQ(r_.end_.outcome, 1);
  EXPECT_EQ(r_.end_.frame, 100);
  // A later loss changes nothing.
  r_.triggers_->outcome_ = 2;
  r_.flag_end(2);
  for (int f = 101; f < 190; ++f) r_.frame();
  EXPECT_EQ(r_.frame_, 190);
  r_.frame();
  r_.frame();
  EXPECT_EQ(r_.frame_, 190);
  EXPECT_EQ(r_.end_.outcome, 1);
  EXPECT_EQ(outcome_lines(), 1);
}

TEST_F(CampaignFrame, ARecruitingComputerTeamAsksForWhatItLacksInIdOrder) {
  team_type("Raid", {{2, "MTNK"}, {1, "E1"}});
  const int tank = unit_at("MTNK", 1, 5, 5);
  CampaignRuntime::Team team;
  team.type = 0;
  team.house = 1;
  team.recruiting = true;
  team.members = {tank};
  r_.teams_.push_back(team);
  r_.adopt(r_.teams_[0], 0);
  r_.frame();
  ASSERT_GE(world_.ai_demand_ids_.size(), 2u);
  EXPECT_EQ(world_.ai_demand_ids_[1], (std::vector<std::string>{"E1", "MTNK"}));
  EXPECT_EQ(world_.ai_demand_counts_[1], (std::vector<std::int32_t>{1, 1}));

  // The same team for the player's house, or one that is no longer recruiting, asks for nothing.
  r_.teams_[0].house = 0;
  r_.frame();
  EXPECT_TRUE(world_.ai_demand_ids_[1].empty());
  EXPECT_TRUE(world_.ai_demand_counts_[1].empty());
}

TEST_F(CampaignFrame, TeamMembersCarryTheirTypesFlags) {
  qv7engine::MapTeamType& type = team_type("Guard", {{1, "E1"}});
  type.is_base_defense = true;
  type.suicide = true;
  const int a = unit_at("E1", 1, 5, 5);
  const int b = unit_at("E1", 1, 7, 5);
  CampaignRuntime::Team team;
  team.type = 0;
  team.house = 1;
  team.members = {b, 99};
  r_.teams_.push_back(team);
  r_.frame();
  ASSERT_EQ(world_.campaign_team_flags_.size(), world_.units_.size());
  EXPECT_EQ(world_.campaign_team_flags_[static_cast<std::size_t>(a)], 0);
  EXPECT_EQ(world_.campaign_team_flags_[static_cast<std::size_t>(b)], 1 | 2 | 8);
}

TEST_F(CampaignFrame, PreferredTargetsOtherThanOneReachTheWorld) {
  world_.sw_quarry_ = {7, 7};
  r_.preferred_target_ = {1, 4, 1, 9};
  r_.frame();
  EXPECT_EQ(world_.sw_quarry_, (std::vector<std::int32_t>{7, 4, 1, 9}));
}

TEST_F(CampaignFrame, HuntersAreSentOnMultiplesOfFifteenOnly) {
  const int hunter = unit_at("E1", 1, 5, 5);
  const int prey = unit_at("E1", 0, 9, 5);
  r_.frame();  // frame 0 tracks them
  r_.unit_tracks_[static_cast<std::size_t>(hunter)].hunting = true;
  for (int f = 1; f < 15; ++f) r_.frame();
  EXPECT_EQ(unit(hunter).target_unit, -1);
  r_.frame();  // frame 15
  EXPECT_EQ(unit(hunter).target_unit, prey);
}

// Hunters are sent in index order, each at the target nearest to it as the World stands once the
// hunters before it have their orders: the nearer of two equally near targets is the lower index,
// a structure only when strictly nearer, and a harmless hunter whose order ends its harmless duty
// is fair game for the hunters after it.
TEST_F(CampaignFrame, EachHunterGoesForTheNearestTargetLeftByTheHuntersBeforeIt) {
  const int early = unit_at("E1", 2, 38, 38);      // the civilians' first hunter
  const int harmless = unit_at("E1", 1, 5, 30);    // hunts, but is no target while harmless
  const int late = unit_at("E1", 2, 5, 33);        // the civilians' second hunter, beside it
  const int tie = unit_at("E1", 1, 30, 30);
  const int sapper = unit_at("E1", 1, 15, 15);
  const int corner = unit_at("E1", 0, 36, 38);
  const int west = unit_at("E1", 0, 26, 30);
  const int east = unit_at("E1", 0, 34, 30);
  const int beside_plant = unit_at("E1", 0, 12, 15);
  const int plant = world_.add_building(0, 16, 15, 1, 1, 0, 750, 0, 0.0, true, 5, false);
  ASSERT_GE(plant, 0);
  r_.frame();  // frame 0 tracks them
  world_.units_[static_cast<std::size_t>(harmless)].tgt.mission = qv7engine::kMissionHarmless;
  for (const int k : {early, harmless, late, tie, sapper}) r_.unit_tracks_[static_cast<std::size_t>(k)].hunting = true;
  bool is_building = false;
  ASSERT_EQ(r_.nearest_enemy(2, 5, 33, 1, is_building), beside_plant);  // before the harmless hunter's order
  r_.frame_ = 15;
  r_.frame();
  EXPECT_EQ(unit(early).target_unit, corner);
  EXPECT_EQ(unit(harmless).target_unit, late);
  EXPECT_EQ(unit(harmless).tgt.mission, qv7engine::kMissionNone);
  EXPECT_EQ(unit(late).target_unit, harmless);
  EXPECT_EQ(unit(tie).target_unit, west);
  EXPECT_NE(west, east);
  EXPECT_EQ(unit(sapper).target_unit, -1);
  EXPECT_EQ(unit(sapper).target_building, plant);
}

TEST_F(CampaignFrame, AFireSaleSetsTheHousesUnitsHunting) {
  const int mine = unit_at("E1", 1, 5, 5);
  const int theirs = unit_at("E1", 0, 20, 20);
  r_.fire_sale_ = {0, 1};
  r_.frame();
  EXPECT_TRUE(r_.unit_tracks_[static_cast<std::size_t>(mine)].hunting);
  EXPECT_FALSE(r_.unit_tracks_[static_cast<std::size_t>(theirs)].hunting);
}

TEST_F(CampaignFrame, AHeldUnitGivenAnOrderWakesUp) {
  const int k = r_.place_unit("E1", 0, 5, 5, 0, "", "Sleep", false, -1, -1, -1);
  ASSERT_GE(k, 0);
  r_.frame();
  EXPECT_EQ(r_.unit_tracks_[static_cast<std::size_t>(k)].hold, 1);
  world_.order_unit_move(k, 10, 5);
  r_.frame();
  EXPECT_EQ(r_.unit_tracks_[static_cast<std::size_t>(k)].hold, 0);
}

// The frame reserves nothing ahead: units a frame adds may move the World's lists, and it must
// still run clean with every list full to its capacity.
TEST_F(CampaignFrame, RunsWithTheWorldsListsFullToCapacity) {
  for (int i = 0; i < 4; ++i) unit_at("E1", 1, 5 + i, 5);
  unit_at("E1", 0, 20, 20);
  r_.fire_sale_ = {0, 1};
  world_.units_.shrink_to_fit();
  const std::size_t before = world_.units_.capacity();
  r_.frame();
  EXPECT_EQ(world_.units_.capacity(), before);
  for (int f = 1; f < 16; ++f) r_.frame();
  EXPECT_EQ(r_.frame_, 16);
}

}  // namespace campaign_frame_test
