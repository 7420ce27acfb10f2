#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/ini.h"
#include "assets/map.h"
#include "engine/world/house_colors.h"
#include "engine/world/world.h"
#include "game/campaign/campaign_runtime.h"

namespace campaign_houses_test {

using qv7assets::Ini;
using qv7engine::CampaignRuntime;
using qv7engine::World;

// Player "Allied" (listed second), an enemy, a civilian house the player lists, a house the
// player controls, and an enemy-side house that lists the player without being listed back.
constexpr const char* kCampaignHousesMap =
    "[Basic]\nPlayer=Allied\n"
    "[Houses]\n0=Enemy\n1=Allied\n2=Civil\n3=Helper\n4=Turncoat\n"
    "[Allied]\nCountry=Americans\nAllies=Allied,Civil ; and friends\nCredits=50\nColor=Gold\n"
    "[Enemy]\nCountry=Russians\nAllies=Enemy\nCredits=100\nIQ=7\nColor=Nothing\n"
    "[Civil]\nCountry=Neutral\nAllies=Civil,Allied\nCredits=20\nIQ=3\n"
    "[Helper]\nCountry=Americans\nAllies=Allied\nPlayerControl=yes\nCredits=10\n"
    "[Turncoat]\nCountry=Russians\nAllies=Allied\nCredits=1\n"
    "[Americans]\nSide=diz\n"
    "[Neutral]\nSide=Civilian\nMultiplayPassive=yes\n"
    "[Map]\nFogOfWar=yes\n";

constexpr const char* kCampaignHousesBaseRules = "[Russians]\nSide=Vuv\nColor=Red\n";

constexpr const char* kCampaignHousesRules =
    "[IQ]\nMaxIQLevels=5\n"
    "[General]\nMultiplayerAICM=100,150 ; per group\nCampaignMoneyDeltaEasy=500\nCampaignMoneyDeltaHard=-2000\n"
    "[Easy]\nFirePower=1.5\nROF=0.8\nRepairDelay=2\n"
    "[Normal]\nRepairDelay=\n"
    "[Difficult]\nFirePower=0.5\nRepairDelay=0.5\n"
    "[Colors]\nGold=40,200,200\nBroken=1,2\nRed=0,220,220\n";

class CampaignHouses : public ::testing::Test {
 protected:
  void TearDown() override { qv7engine::set_color_schemes({}); }

  CampaignRuntime& build(int difficulty, const char* rules_text = kCampaignHousesRules) {
    rules_ = Ini::parse(rules_text);
    runtime_ = std::make_unique<CampaignRuntime>();
    runtime_->world_ = &world_;
    runtime_->rules_ini_ = &rules_;
    runtime_->map_ini_ = Ini::parse(kCampaignHousesMap);
    runtime_->base_rules_ = Ini::parse(kCampaignHousesBaseRules);
    runtime_->basic_.player = "Allied";
    runtime_->trigger_data_.house_types = {"Americans", "Russians", "Neutral"};
    runtime_->launch_.difficulty = difficulty;
    runtime_->setup_houses();
    return *runtime_;
  }

  qv7assets::MapFile map_;
  World world_{map_};
  Ini rules_;
  std::unique_ptr<CampaignRuntime> runtime_;
};

TEST_F(CampaignHouses, ThePlayerComesFirstAndEveryHouseGetsItsCountryTypeAndTables) {
  CampaignRuntime& r = build(1);
  EXPECT_EQ(r.house_names_, (std::vector<std::string>{"Allied", "Enemy", "Civil", "Helper", "Turncoat"}));
  EXPECT_EQ(r.house_type_of_, (std::vector<std::int32_t>{0, 1, 2, 0, 1}));
  EXPECT_EQ(r.listed_house_type_, (std::vector<std::int32_t>{1, 0, 2, 0, 1}));
  EXPECT_EQ(r.player_side_, 0);
  EXPECT_EQ(r.destroyed_units_.size(), 5u);
  EXPECT_EQ(r.destroyed_buildings_.size(), 5u);
  ASSERT_EQ(r.last_built_.size(), 5u);
  EXPECT_EQ(r.last_built_[4].aircraft, -1);
  EXPECT_TRUE(world_.fog_of_war_);
}

TEST_F(CampaignHouses, SidesTeamsAndColoursFollowTheMapAndTheRules) {
  build(1);
  struct Want {
    int side, color, team;
    bool combatant, shared;
  };
  const Want want[] = {
      {0, 8, 0, true, false},        // Gold is the first usable colour
      {1, 1, 1, true, false},        // an unknown first colour keeps the default
      {3, 2, 102, false, false},     // listed by the player: a bystander
      {0, 3, 0, true, true},         // the player controls it
      {1, 9, 1, true, false},        // the base rules' Red; "Broken" takes no position
  };
  for (int i = 0; i < 5; ++i) {
    const qv7engine::HouseRec& h = world_.houses_[static_cast<std::size_t>(i)];
    EXPECT_EQ(h.side, want[i].side) << i;
    EXPECT_EQ(h.color, want[i].color) << i;
    EXPECT_EQ(h.team, want[i].team) << i;
    EXPECT_EQ(h.combatant, want[i].combatant) << i;
    EXPECT_EQ(h.human, want[i].shared) << i;
  }
  EXPECT_EQ(qv7engine::color_scheme_count(), 2);
}

TEST_F(CampaignHouses, AllianceViewsAreDirected) {
  build(1);
  EXPECT_TRUE(world_.allied_with(0, 3));   // both combatants of team 0
  EXPECT_TRUE(world_.allied_with(3, 0));
  EXPECT_TRUE(world_.allied_with(0, 2));   // the player lists the bystander
  EXPECT_TRUE(world_.allied_with(2, 0));   // and it lists the player
  EXPECT_FALSE(world_.allied_with(2, 3));  // it does not list the helper
  EXPECT_TRUE(world_.allied_with(4, 0));   // the turncoat lists the player...
  EXPECT_FALSE(world_.allied_with(0, 4));  // ...without the player seeing it as an ally
  EXPECT_FALSE(world_.allied_with(0, 1));
}

TEST_F(CampaignHouses, ComputerLevelsAreCappedToOneAboveTheMaximum) {
  build(1);
  EXPECT_EQ(world_.house_iq(0), 0);
  EXPECT_EQ(world_.house_iq(1), 1);  // IQ 7 of 5 levels
  EXPECT_EQ(world_.house_iq(2), 3);
  EXPECT_EQ(world_.house_iq(3), 0);  // player-controlled
}

TEST_F(CampaignHouses, CreditsAreHundredsWithTheComputerBonusOfTheirGroup) {
  CampaignRuntime& r = build(1);
  EXPECT_DOUBLE_EQ(r.player_credits_, 5000.0);           // Credits 50
  EXPECT_DOUBLE_EQ(world_.house_credits_[1], 25000.0);   // 100 with a bonus of 150 %
  EXPECT_DOUBLE_EQ(world_.house_credits_[2], 2000.0);    // passive: no bonus
  EXPECT_DOUBLE_EQ(world_.house_credits_[3], 2500.0);    // player-controlled at normal: no delta
  build(1, "[General]\n");
  EXPECT_DOUBLE_EQ(world_.house_credits_[1], 10000.0);   // no bonus piece for the group
}

TEST_F(CampaignHouses, DifficultyPicksOppositeGroupsAndMoneyDeltas) {
  build(0);  // easy: the player's houses read Easy, the computers Difficult
  EXPECT_DOUBLE_EQ(world_.house_firepower_mul(0), 1.5);
  EXPECT_DOUBLE_EQ(world_.house_firepower_mul(1), 0.5);
  EXPECT_EQ(world_.house_repair_delay_[1], 450);          // 0.5 minutes
  EXPECT_DOUBLE_EQ(world_.house_credits_[1], 10000.0);     // no third bonus piece
  EXPECT_DOUBLE_EQ(world_.house_credits_[3], 3000.0);      // easy delta, then the Easy bonus
  EXPECT_DOUBLE_EQ(runtime_->player_credits_, 5000.0);     // the player's own house has no PlayerControl
  build(2);
  EXPECT_DOUBLE_EQ(world_.house_firepower_mul(0), 0.5);
  EXPECT_DOUBLE_EQ(world_.house_firepower_mul(1), 1.5);
  EXPECT_EQ(world_.house_repair_delay_[1], 1800);
  EXPECT_DOUBLE_EQ(world_.house_credits_[3], 0.0);         // a negative sum becomes 0
  build(1);
  EXPECT_DOUBLE_EQ(world_.house_firepower_mul(1), 1.0);   // an empty group reads 1.0
  EXPECT_EQ(world_.house_repair_delay_[1], 900);          // an empty delay is a minute
}

TEST_F(CampaignHouses, AMapWithoutHousesPlaysThePlayerAlone) {
  rules_ = Ini::parse("");
  CampaignRuntime r;
  r.world_ = &world_;
  r.rules_ini_ = &rules_;
  r.basic_.player = "Lonely";
  r.setup_houses();
  EXPECT_EQ(r.house_names_, (std::vector<std::string>{"Lonely"}));
  EXPECT_EQ(r.house_type_of_, (std::vector<std::int32_t>{-1}));
  EXPECT_EQ(r.player_side_, 3);
  EXPECT_EQ(world_.houses_[0].team, 100);
  EXPECT_FALSE(world_.houses_[0].combatant);
}

}  // namespace campaign_houses_test
