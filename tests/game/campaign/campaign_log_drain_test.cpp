/*
 * Feeds trigger log lines to drain_log and checks what they turn into: audio requests, objectives
 * or cheer flags on units. Most tests push hand-written lines into the trigger system's log_,
 * while the last lets a fired trigger write them. The drain keeps its place in log_read_, so a
 * line is handled once, by the first drain after it was pushed. An objective takes its frame from
 * frame_, which therefore has to be set before the drain.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/ini.h"
#include "assets/map.h"
#include "engine/world/world.h"
#include "game/campaign/campaign_runtime.h"
#include "tests/engine/scenario/trigger_test_host.h"

namespace campaign_log_drain_test {

using qv7engine::CampaignRuntime;

class CampaignLogDrain : public ::testing::Test {
 protected:
  void SetUp() override {
    r_.world_ = &world_;
    r_.data_dir_ = "/nonexistent/campaign_log_drain/";
    // House types 3 and 5 belong to houses 0 and 1, so a drain that took a type for a house index
    // would fail the cheer tests.
    r_.house_type_of_ = {3, 5};
    r_.triggers_ = std::make_unique<qv7engine::MapTriggerSystem>(data_, 1, 0);
  }

  void line(const std::string& text) { r_.triggers_->log_.push_back(text); }

  // Returns an index rather than a reference, because a later push_back may move units_. The
  // default dying value of -1 means the unit is not dying.
  int add_unit(int owner, bool vehicle, bool alive = true, double dying = -1.0) {
    qv7engine::Unit u;
    u.house = owner;
    u.vehicle = vehicle;
    u.alive = alive;
    u.death_clock = dying;
    world_.units_.push_back(u);
    return static_cast<int>(world_.units_.size()) - 1;
  }

  bool cheering(int unit) const {
    return world_.units_[static_cast<std::size_t>(unit)].anim.cheer_request;
  }

  qv7engine::MapTriggerData data_;
  qv7assets::MapFile map_;
  // Built from map_, so map_ must stay declared above it. r_ comes last and is destroyed first,
  // before the world it points to.
  qv7engine::World world_{map_};
  CampaignRuntime r_;
};

TEST_F(CampaignLogDrain, RecordedPlayActionsBecomeAudioRequestsWithTheirFirstWord) {
  // The dash stands for no name, so the request's name comes out empty.
  line("  a19 PlaySoundEffect v=4 wp=12 - (recorded)");
  line("  a20 PlayMusicTheme v=0 wp=-1 Grinder Two (recorded)");
  // Recorded like the two before it, yet action 117 yields no request.
  line("  a117 PlayIngameMoviePause v=0 wp=0 INTRO (recorded)");
  line("  a21 PlaySpeech v=1 wp=2 Speak");  // not recorded
  r_.drain_log();
  ASSERT_EQ(r_.audio_.size(), 2u);
  EXPECT_EQ(r_.audio_[0].action, 19);
  EXPECT_EQ(r_.audio_[0].name, "");
  EXPECT_EQ(r_.audio_[0].value, 4);
  EXPECT_EQ(r_.audio_[0].waypoint, 12);
  EXPECT_EQ(r_.audio_[1].action, 20);
  EXPECT_EQ(r_.audio_[1].name, "Grinder");
  EXPECT_EQ(r_.audio_[1].waypoint, -1);
  EXPECT_EQ(r_.log_, r_.triggers_->log_);
  // Lines that produced no request count as read too.
  EXPECT_EQ(r_.log_read_, 4);
}

TEST_F(CampaignLogDrain, EveryAudioActionIsRecognised) {
  // 117, 11 and 113 close the list as recorded actions that must not add an audio request.
  for (const int id : {10, 19, 20, 21, 99, 100, 116, 117, 11, 113})
    line("  a" + std::to_string(id) + " Label v=1 wp=2 Name (recorded)");
  r_.drain_log();
  std::vector<int> actions;
  for (const auto& req : r_.audio_) actions.push_back(req.action);
  EXPECT_EQ(actions, (std::vector<int>{10, 19, 20, 21, 99, 100, 116}));
}

TEST_F(CampaignLogDrain, TextTriggerGivesAnObjectiveForTheLastWordAtTheDrainFrame) {
  r_.frame_ = 321;
  line("  a11 TextTrigger v=0 wp=0 First Second (recorded)");
  line("  a11 TextTrigger v=0 wp=0 Alone");
  r_.drain_log();
  ASSERT_EQ(r_.objectives_.size(), 1u);
  EXPECT_EQ(r_.objectives_[0].frame, 321);
  EXPECT_EQ(r_.objectives_[0].text, "Second");  // a label the table lacks is shown as itself
  EXPECT_TRUE(r_.audio_.empty());
}

TEST_F(CampaignLogDrain, HouseCheerReachesOnlyThatHousesLiveInfantry) {
  const int infantry = add_unit(0, false);
  const int tank = add_unit(0, true);
  const int dead = add_unit(0, false, false);
  // Still alive by its flag; the running death clock alone has to exclude it.
  const int dying = add_unit(0, false, true, 3.0);
  const int enemy = add_unit(1, false);
  // Here v is a house type: 3 sits at index 0 of house_type_of_, so house 0 cheers.
  line("  a113 MakeHouseCheer v=3 wp=0 - (recorded)");
  r_.drain_log();
  EXPECT_TRUE(cheering(infantry));
  EXPECT_FALSE(cheering(tank));
  EXPECT_FALSE(cheering(dead));
  EXPECT_FALSE(cheering(dying));
  EXPECT_FALSE(cheering(enemy));
}

TEST_F(CampaignLogDrain, HouseCheerForAnAbsentOrNegativeHouseTypeChangesNothing) {
  const int a = add_unit(0, false);
  const int b = add_unit(1, false);
  line("  a113 MakeHouseCheer v=4 wp=0 - (recorded)");
  line("  a113 MakeHouseCheer v=-1 wp=0 - (recorded)");
  r_.drain_log();
  EXPECT_FALSE(cheering(a));
  EXPECT_FALSE(cheering(b));
}

TEST_F(CampaignLogDrain, ASecondDrainFindsNothingNew) {
  line("  a19 PlaySoundEffect v=4 wp=12 Boom (recorded)");
  r_.drain_log();
  r_.drain_log();
  EXPECT_EQ(r_.audio_.size(), 1u);
  EXPECT_EQ(r_.log_.size(), 1u);
  line("  a19 PlaySoundEffect v=5 wp=1 Bang (recorded)");
  r_.drain_log();
  ASSERT_EQ(r_.audio_.size(), 2u);
  EXPECT_EQ(r_.audio_[1].name, "Bang");
}

// The lines come from the trigger engine itself: a fired trigger's recorded actions reach the
// scene in the form the drain reads.
TEST_F(CampaignLogDrain, ActionsFiredByTheTriggerEngineReachTheScene) {
  const int enemy_infantry = add_unit(1, false);
  // Three actions of eight fields each: 19 with Boom, 11 with Mission:Hold and 113 with house type
  // 1. The closing C of the first is its waypoint in letters, read as 2.
  data_ = qv7engine::parse_map_triggers(
      qv7assets::Ini::parse("[Triggers]\nA=Americans,<none>,a,0,1,1,1,0\n[Events]\nA=1,13,0,0\n"
                            "[Actions]\nA=3,19,7,Boom,0,0,0,0,C,11,4,Mission:Hold,0,0,0,0,A,113,0,1,0,0,0,0,A\n"
                            "[Tags]\nG=2,g,A\n"),
      {"Americans", "Russians"}, {});
  // Type and house index now agree, so the cheer for type 1 reaches the infantry of house 1.
  r_.house_type_of_ = {0, 1};
  // The system made in SetUp was built on empty data, so a new one is needed after the parse.
  r_.triggers_ = std::make_unique<qv7engine::MapTriggerSystem>(data_, 1, 0);
  qv7engine::testing::TableTriggerHost host;
  host.houses = {{0, {}}, {1, {}}};
  r_.triggers_->attach_tag(0);
  r_.triggers_->start(host);
  r_.frame_ = 12;
  ASSERT_EQ(r_.triggers_->force_fire("A", host), 1);
  r_.drain_log();
  ASSERT_EQ(r_.audio_.size(), 1u);
  EXPECT_EQ(r_.audio_[0].action, 19);
  EXPECT_EQ(r_.audio_[0].name, "Boom");
  EXPECT_EQ(r_.audio_[0].waypoint, 2);
  ASSERT_EQ(r_.objectives_.size(), 1u);
  EXPECT_EQ(r_.objectives_[0].text, "Mission:Hold");
  EXPECT_EQ(r_.objectives_[0].frame, 12);
  EXPECT_TRUE(cheering(enemy_infantry));
  EXPECT_EQ(r_.log_read_, static_cast<std::int64_t>(r_.triggers_->log_.size()));
}

}  // namespace campaign_log_drain_test
