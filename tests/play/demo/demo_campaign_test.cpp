// The campaign demo's pieces that need no game folder: which missions QV7_CAMP_ONLY selects and
// the empty pass outside the table, the scripted kill's type prefix and its damage, the end of a
// mission after its borrowed frames, and the save container's campaign flag.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/save/save_file.h"
#include "engine/world/building_lookup.h"
#include "engine/world/world.h"
#include "game/campaign/campaign_runtime.h"
#include "play/demo/demo_campaign.h"
#include "tests/engine/world_fixture.h"

namespace demo_campaign_test {

using qv7engine::World;

// Sets or unsets one environment variable for the life of the object.
class CampaignEnv {
 public:
  CampaignEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~CampaignEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }
  CampaignEnv(const CampaignEnv&) = delete;
  CampaignEnv& operator=(const CampaignEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(CampaignDemoChoice, TheVariableIsReadAsAtoiDoes) {
  const struct {
    const char* value;
    std::optional<int> only;
  } cases[] = {{nullptr, std::nullopt}, {"", 0},     {"abc", 0},  {"2", 2},
               {" 3x", 3},              {"-1", -1},  {"4", 4},    {"99999999999", 2147483647}};
  for (const auto& c : cases) {
    const CampaignEnv env("QV7_CAMP_ONLY", c.value);
    EXPECT_EQ(qv7engine::campaign_only_choice(), c.only) << (c.value ? c.value : "(unset)");
  }
}

// A number outside the table runs no mission and not the segment: nothing is loaded, so no game
// folder is needed, and the verdict is an empty pass whose hash is the offset basis.
TEST(CampaignDemoChoice, ANumberOutsideTheTableReportsAnEmptyPass) {
  for (const char* value : {"7", "5", "-1", "1000"}) {
    const CampaignEnv env("QV7_CAMP_ONLY", value);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = qv7engine::run_demo_campaign();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0) << value;
    EXPECT_EQ(out, "[demo-campaign] deterministic=yes lines=0 campaign_hash=cbf29ce484222325\n") << value;
    EXPECT_EQ(err, "") << value;
  }
}

TEST(CampaignDemoTable, TwoPlainMissionsThenTwoScriptedKills) {
  const std::vector<qv7engine::CampaignDemoMission>& m = qv7engine::campaign_demo_missions();
  ASSERT_EQ(m.size(), 4u);
  const struct {
    const char* map;
    const char* side;
    const char* house;
    const char* prefix;
  } expected[] = {{"ALL01t.MAP", "DIZ", "", ""},
                  {"SOV01t.MAP", "Vuv", "", ""},
                  {"ALL01t.MAP", "DIZ", "BadGuy1 House", ""},
                  {"SOV01t.MAP", "Vuv", "Civie1 House", "CAWA2"}};
  for (std::size_t i = 0; i < m.size(); ++i) {
    EXPECT_EQ(m[i].map, expected[i].map) << i;
    EXPECT_EQ(m[i].side, expected[i].side) << i;
    EXPECT_EQ(m[i].kill_house, expected[i].house) << i;
    EXPECT_EQ(m[i].kill_prefix, expected[i].prefix) << i;
  }
}

// Four structure types and one building of each for house 1, and a CAWA2 of house 2.
World campaign_kill_world() {
  World w(qv7engine::testing::flat_map(24, 24));
  std::vector<qv7engine::BuildingTypeDef> types(4);
  types[0].name = "CAWA2";
  types[1].name = "cawa2b";  // a longer name that begins with the prefix, in lower case
  types[2].name = "CAWA1";
  types[3].name = "GAPOWR";
  w.refresh_building_types(types);
  for (int t = 0; t < 4; ++t) w.add_building(t, 2 + 3 * t, 2, 1, 1, 1, 100 + t, 0, 0, true, 0, false);
  w.add_building(0, 2, 8, 1, 1, 2, 100, 0, 0, true, 0, false);
  return w;
}

std::vector<int> campaign_standing_types(const World& w, int house) {
  std::vector<int> out;
  for (const qv7engine::Building& b : w.buildings_)
    if (b.house == house && qv7engine::building_standing(b)) out.push_back(b.type);
  return out;
}

TEST(CampaignScriptedKill, ThePrefixComparesFromTheStartOfTheUpperCaseName) {
  const struct {
    const char* prefix;
    int house;
    int killed;
    std::vector<int> left;
  } cases[] = {
      {"CAWA2", 1, 2, {2, 3}}, {"cawa2", 1, 2, {2, 3}}, {"", 1, 4, {}},        {"CAWA", 1, 3, {3}},
      {"AWA2", 1, 0, {0, 1, 2, 3}}, {"CAWA2B", 1, 1, {0, 2, 3}}, {"CAWA2", -1, 0, {0, 1, 2, 3}},
      {"CAWA2", 9, 0, {0, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    World w = campaign_kill_world();
    EXPECT_EQ(qv7engine::campaign_scripted_kill(w, c.house, c.prefix), c.killed) << c.prefix << " " << c.house;
    EXPECT_EQ(campaign_standing_types(w, 1), c.left) << c.prefix << " " << c.house;
    // The other house's water tower stands whatever house 1 loses.
    EXPECT_EQ(campaign_standing_types(w, 2), std::vector<int>{0}) << c.prefix;
  }
}

// The scripted kill strikes with damage equal to the building's strength, and that destroys it:
// one point less leaves it standing at 1. A building that is invulnerable at that moment is
// struck (and counted) but stands, and a destroyed one is not struck again.
TEST(CampaignScriptedKill, DamageEqualToStrengthDestroys) {
  World w = campaign_kill_world();
  w.ability_damage_building(3, w.buildings_[3].strength - 1);
  EXPECT_EQ(w.buildings_[3].strength, 1);
  EXPECT_TRUE(qv7engine::building_standing(w.buildings_[3]));
  w.ability_damage_building(3, w.buildings_[3].strength);
  EXPECT_FALSE(qv7engine::building_standing(w.buildings_[3]));

  World guarded = campaign_kill_world();
  guarded.buildings_[0].invulnerable_frames = 5;
  EXPECT_EQ(qv7engine::campaign_scripted_kill(guarded, 1, "CAWA2"), 2);
  EXPECT_EQ(campaign_standing_types(guarded, 1), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(guarded.buildings_[0].strength, 100);
  EXPECT_EQ(qv7engine::campaign_scripted_kill(guarded, 1, "CAWA2"), 1);
}

TEST(CampaignMissionEnd, FinishedOnceTheBorrowedFramesHaveRun) {
  const struct {
    int outcome, at, borrowed, frame;
    bool finished;
  } cases[] = {{0, -1, 90, 5000, false}, {1, 100, 90, 189, false}, {1, 100, 90, 190, true},
               {2, 100, 90, 191, true},  {1, 40, 0, 40, true},     {2, 630, 90, 630, false}};
  for (const auto& c : cases) {
    qv7engine::CampaignRuntime rt;
    rt.end_.outcome = c.outcome;
    rt.end_.frame = c.at;
    rt.end_.borrowed_frames = c.borrowed;
    rt.frame_ = c.frame;
    EXPECT_EQ(qv7engine::campaign_mission_finished(rt), c.finished) << c.outcome << " " << c.at << " " << c.frame;
  }
}

// The container's reader takes any campaign flag: the demos' own saves write 2.
TEST(CampaignSaveContainer, TheReaderTakesCampaignFlagTwo) {
  for (const std::int32_t flag : {0, 1, 2}) {
    qv7engine::save::SaveFile file;
    file.description = "camp";
    file.campaign = flag;
    file.frame = 300;
    file.sections[qv7engine::save::kTagHost] = {1, 2, 3};
    const qv7engine::save::Bytes bytes = qv7engine::save::encode_save(file);
    qv7engine::save::SaveFile back;
    ASSERT_TRUE(qv7engine::save::decode_save(bytes, back, false)) << flag;
    EXPECT_EQ(back.campaign, flag);
    EXPECT_EQ(back.frame, 300);
    EXPECT_EQ(back.sections.at(qv7engine::save::kTagHost), (qv7engine::save::Bytes{1, 2, 3}));
    qv7engine::save::SaveFile header;
    ASSERT_TRUE(qv7engine::save::decode_save(bytes, header, true)) << flag;
    EXPECT_EQ(header.campaign, flag);
  }
}

}  // namespace demo_campaign_test
