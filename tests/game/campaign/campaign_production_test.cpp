/*
 * Drives arm_production_houses, which turns trigger flags on a house into a working computer
 * player, and merged_ai_ini, which lays a map's AI sections over the global ones. In the fixture
 * tests a house flag goes in through flag(), and the result is read back from the world's AI
 * records, production_state_ and the "[camp]" log lines. Flag bit 1 asks for base production and
 * bit 4 for the map's AI triggers. The state a house ends up with is 5 for production, 6 for
 * triggers alone and 7 for both, and it is what keeps later calls from arming the house again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/ini.h"
#include "assets/map.h"
#include "engine/world/world.h"
#include "game/campaign/campaign_runtime.h"

namespace campaign_production_test {

using qv7assets::Ini;
using qv7engine::CampaignRuntime;
using qv7engine::World;

// Houses in set-up order: Player, then Red, Blue and Green, which [Houses] lists at 0, 1 and 2.
constexpr const char* kCampaignProductionMap =
    "[Houses]\n0=red ; first\n1=Blue\n2=Green\n3=Player\n"
    "[Red]\nCountry=Russians\nIQ=7\n[Blue]\nCountry=Russians\nIQ=5\nTechLevel=6\n[Green]\nCountry=Russians\n"
    "[AITriggerTypes]\nT1=Name,TeamA,<all>,1,0,<none>,0000,0,50,1,100,0,0,0,0,1,1,1\n";

class CampaignProduction : public ::testing::Test {
 protected:
  void SetUp() override { build(kCampaignProductionMap); }

  // Can be called again in mid-test to change the map text. It starts a new trigger system with
  // cleared flags, so flags must be set after it; AI records, production_state_ and the log carry
  // over from before.
  void build(const std::string& map_text) {
    r_.triggers_.reset();
    r_.world_ = &world_;
    r_.data_dir_ = "/nonexistent/campaign_production/";
    r_.rules_ini_ = &rules_;
    r_.map_ini_ = Ini::parse(map_text);
    r_.house_names_ = {"Player", "Red", "Blue", "Green"};
    r_.house_type_of_ = {0, 1, 2, 3};
    r_.base_nodes_.assign(4, {});
    // Houses 1 to 3 get one planned building each and the player none. Base production depends on
    // this list not being empty.
    for (std::size_t h = 1; h < 4; ++h) r_.base_nodes_[h] = {qv7engine::PlannedNode{0, -1, 3, 4}};
    r_.scene_roster_ = &roster_;
    data_.house_types = {"Americans", "Russians", "Russians2", "Russians3"};
    r_.triggers_ = std::make_unique<qv7engine::MapTriggerSystem>(data_, 1, 0);
    r_.triggers_->house_flags_.assign(4, 0);
    world_.set_house(0, qv7engine::HouseRec{0, 0, "Americans", 0, true, false});
    for (int h = 1; h < 4; ++h) world_.set_house(h, qv7engine::HouseRec{1, h, "Russians", 1, true, false});
  }

  // Bits add up over calls; taking one away needs a direct write to house_flags_.
  void flag(int house, std::uint32_t bits) { r_.triggers_->house_flags_[static_cast<std::size_t>(house)] |= bits; }
  std::vector<std::string> camp_lines() const {
    std::vector<std::string> out;
    for (const std::string& l : r_.log_)
      if (l.rfind("[camp]", 0) == 0) out.push_back(l);
    return out;
  }

  Ini rules_ = Ini::parse("[IQ]\nMaxIQLevels=5\n");
  std::vector<qv7engine::UnitTypeDef> roster_;
  qv7engine::MapTriggerData data_;
  qv7assets::MapFile map_;
  World world_{map_};
  CampaignRuntime r_;
};

TEST_F(CampaignProduction, NothingHappensWithoutFlagsOrWithOneHouse) {
  r_.arm_production_houses();
  for (int h = 0; h < 4; ++h) EXPECT_FALSE(world_.ai_enabled(h));
  EXPECT_TRUE(camp_lines().empty());

  // With a single house nothing is armed, even though the flags ask for both production and AI
  // triggers (5 = 1 + 4).
  r_.house_names_ = {"Player"};
  flag(0, 5);
  r_.arm_production_houses();
  EXPECT_FALSE(world_.ai_enabled(0));
}

TEST_F(CampaignProduction, ArmedHousesStaggerTheirTeamTimersByTheirListedPosition) {
  r_.frame_ = 1000;
  for (int h = 1; h < 4; ++h) flag(h, 1);
  r_.arm_production_houses();
  ASSERT_EQ(world_.ai_houses_.size(), 4u);
  // The timer is the current frame less 175 for each place down the [Houses] list: Red at 0 gets
  // 1000, Blue at 1 gets 1000 - 175 = 825 and Green at 2 gets 1000 - 350 = 650. The position comes
  // from the map's list, where Red is 0, and not from the runtime's house index, where Red is 1.
  EXPECT_DOUBLE_EQ(world_.ai_houses_[1].team_timer, 1000.0);
  EXPECT_DOUBLE_EQ(world_.ai_houses_[2].team_timer, 825.0);
  EXPECT_DOUBLE_EQ(world_.ai_houses_[3].team_timer, 650.0);
  EXPECT_EQ(camp_lines(), (std::vector<std::string>{"[camp] f1000 production begins: Red nodes=1",
                                                    "[camp] f1000 production begins: Blue nodes=1",
                                                    "[camp] f1000 production begins: Green nodes=1"}));
  EXPECT_EQ(r_.production_state_, (std::vector<std::uint8_t>{0, 5, 5, 5}));
  ASSERT_NE(world_.ai_state(1), nullptr);
  EXPECT_EQ(world_.ai_state(1)->nodes.size(), 1u);
  // Armed once: later frames leave the houses alone.
  r_.arm_production_houses();
  EXPECT_EQ(camp_lines().size(), 3u);
}

TEST_F(CampaignProduction, PlayerControlledAndCivilianHousesAreNeverArmed) {
  // The flags are the same for all four houses, so the records decide: house 1 has its last field
  // set, house 2 is Neutral, house 3 has its fifth field off, and house 0 keeps the record from
  // build().
  world_.set_house(1, qv7engine::HouseRec{1, 1, "Russians", 0, true, true});
  world_.set_house(2, qv7engine::HouseRec{3, 2, "Neutral", 102, true, false});
  world_.set_house(3, qv7engine::HouseRec{1, 3, "Russians", 1, false, false});
  for (int h = 0; h < 4; ++h) flag(h, 5);
  r_.arm_production_houses();
  for (int h = 0; h < 4; ++h) EXPECT_FALSE(world_.ai_enabled(h)) << h;
}

TEST_F(CampaignProduction, WithoutNodesAHouseGetsAiTriggersOnlyAndNoBuildings) {
  r_.frame_ = 5;
  // Without planned nodes bit 1 has no effect, so of the two wishes only the AI triggers are
  // granted, and the state is 6 and not 7.
  r_.base_nodes_[2].clear();
  flag(2, 1 | 4);
  r_.arm_production_houses();
  ASSERT_TRUE(world_.ai_enabled(2));
  const qv7engine::HouseAiRec& rec = world_.ai_houses_[2];
  // A default catalog leaves this house nothing to build, while its team settings are still filled
  // in.
  EXPECT_EQ(rec.config->catalog, qv7engine::AiCatalog{});
  EXPECT_TRUE(rec.config->team.triggers_enabled);
  EXPECT_EQ(rec.config->team.trigger_side, 2);
  EXPECT_EQ(rec.config->team.country, "Russians");
  // Taken from TechLevel=6 in Blue's own map section.
  EXPECT_EQ(rec.config->team.house_level, 6);
  // The two spaces after f5 are expected: the words "production begins" would stand between them.
  EXPECT_EQ(camp_lines(), (std::vector<std::string>{"[camp] f5  +map AI triggers: Blue nodes=0"}));
  EXPECT_EQ(r_.production_state_[2], 6);
}

TEST_F(CampaignProduction, AiTriggersNeedTheMapsTriggerSectionAndARoster) {
  flag(1, 4);
  // First the roster is missing, then the map has no [AITriggerTypes]. Bit 4 is the only wish
  // here, so if it can't be met the house stays unarmed.
  r_.scene_roster_ = nullptr;
  r_.arm_production_houses();
  EXPECT_FALSE(world_.ai_enabled(1));
  r_.scene_roster_ = &roster_;
  build("[Houses]\n0=Red\n[Red]\nCountry=Russians\n");
  flag(1, 4);
  r_.arm_production_houses();
  EXPECT_FALSE(world_.ai_enabled(1));
}

TEST_F(CampaignProduction, AComputerPlayerAlreadyArmedGainsOnlyLaterWishes) {
  // Armed directly, without the runtime knowing. The first call therefore just records state 5 and
  // writes no log line; the wish for AI triggers at frame 30 is new, so it is granted and logged.
  world_.enable_ai_house(1, qv7engine::AiHouseConfig{});
  flag(1, 1);
  r_.arm_production_houses();
  EXPECT_TRUE(camp_lines().empty());
  EXPECT_EQ(r_.production_state_[1], 5);
  r_.frame_ = 30;
  flag(1, 4);
  r_.arm_production_houses();
  EXPECT_EQ(camp_lines(), (std::vector<std::string>{"[camp] f30 production begins +map AI triggers: Red nodes=1"}));
  EXPECT_EQ(r_.production_state_[1], 7);
  EXPECT_TRUE(world_.ai_houses_[1].config->team.triggers_enabled);
  // Stopping the AI triggers takes nothing away.
  r_.triggers_->house_flags_[1] &= ~4u;
  r_.arm_production_houses();
  EXPECT_EQ(r_.production_state_[1], 7);
}

// A house IQ above MaxIQLevels counts as 1, and superweapons are used when the IQ reaches the
// SuperWeapons value. IQ 7 against 5 levels becomes 1, which fails without the key but passes
// SuperWeapons=1; IQ 0 passes SuperWeapons=0. Without the key IQ 5 is enough and 3 is not.
TEST_F(CampaignProduction, IqAboveTheLevelsCountsAsOneAndDecidesSuperweapons) {
  struct Case {
    const char* house_iq;
    const char* superweapons;
    bool expected;
  };
  for (const Case& c : {Case{"7", "", false}, Case{"5", "", true}, Case{"3", "", false}, Case{"7", "1", true},
                        Case{"0", "0", true}}) {
    rules_ = Ini::parse(std::string("[IQ]\nMaxIQLevels=5\n") + (*c.superweapons ? "SuperWeapons=" : "") +
                        c.superweapons + "\n");
    build(std::string("[Houses]\n0=Red\n[Red]\nCountry=Russians\nIQ=") + c.house_iq + "\n");
    // build() keeps these two, and a state left from the case before would make house 1 look
    // settled, so its configuration would not be made anew.
    world_.ai_houses_.clear();
    r_.production_state_.clear();
    flag(1, 1);
    r_.arm_production_houses();
    ASSERT_TRUE(world_.ai_enabled(1));
    EXPECT_EQ(world_.ai_houses_[1].config->fire_superweapons, c.expected) << c.house_iq << " " << c.superweapons;
  }
}

// Keys come out as the INI reader holds them: upper-cased.
TEST(CampaignProductionMerge, MapDefinitionsReplaceGlobalOnesAndIdsStayUnique) {
  const Ini global = Ini::parse(
      "[TaskForces]\n0=TF-Alpha\n1=tf-beta\n[TF-Alpha]\nName=global alpha\n[tf-beta]\nName=global beta\n"
      "[ScriptTypes]\n0=S1\n[S1]\n0=0,1\n"
      "[AITriggerTypes]\nA1=global one\nA2=global two\n[AITriggerTypesEnable]\nA1=yes\n");
  // TF-BETA differs from the global tf-beta only in case and so counts as the same entry, as a2
  // does for A2. The blank entry 1= is there to be skipped.
  const Ini map = Ini::parse(
      "[TaskForces]\n0=TF-BETA ; the map's\n1=\n2=TF-Gamma\n[TF-BETA]\nName=map beta\n[TF-Gamma]\nName=gamma\n"
      "[TeamTypes]\n0=TeamX\n"
      "[AITriggerTypes]\na2=map two\nA3=map three\n");
  // A redefined entry keeps the global spelling and place but takes the map's contents. New
  // entries go to the end and the lists are numbered afresh, so TF-Gamma stays 2 although the
  // map's entry 1 was dropped. TeamX is listed without a section and gets an empty one.
  EXPECT_EQ(CampaignRuntime::merged_ai_ini(global, map),
            "[TaskForces]\n0=TF-Alpha\n1=tf-beta\n2=TF-Gamma\n"
            "[TF-Alpha]\nNAME=global alpha\n[tf-beta]\nNAME=map beta\n[TF-Gamma]\nNAME=gamma\n"
            "[ScriptTypes]\n0=S1\n[S1]\n0=0,1\n"
            "[TeamTypes]\n0=TeamX\n[TeamX]\n"
            "[AITriggerTypes]\nA1=global one\nA2=map two\nA3=map three\n"
            "[AITriggerTypesEnable]\nA1=yes\n");
}

TEST(CampaignProductionMerge, AnEmptyGlobalDocumentGivesTheMapsSectionsAlone) {
  const Ini map = Ini::parse("[ScriptTypes]\n0=Only\n[Only]\n0=3,4\n[AITriggerTypes]\nX=1\n");
  // The five list headers are written even when nothing stands under them.
  EXPECT_EQ(CampaignRuntime::merged_ai_ini(Ini{}, map),
            "[TaskForces]\n[ScriptTypes]\n0=Only\n[Only]\n0=3,4\n[TeamTypes]\n[AITriggerTypes]\nX=1\n"
            "[AITriggerTypesEnable]\n");
}

}  // namespace campaign_production_test
