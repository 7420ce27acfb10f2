// The in-game scene's HUD on the game folder: messages and countdown lines, the radar panel and
// the sidebar's tooltips, end to end through the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "game/building_roster.h"
#include "game/game_scene.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/terrain.h"

namespace game_scene_hud_test {

using qv7engine::GameScene;
using qv7engine::SkirmishConfig;
using qv7engine::SkirmishSlot;
using qv7engine::SuperweaponType;

class GameSceneHud : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    qv7engine::set_install_dir(folder());
  }

  static std::unique_ptr<GameScene> skirmish() {
    SkirmishConfig cfg;
    cfg.slots = {SkirmishSlot{0, 0, "Americans", -1, true, false, 1},
                 SkirmishSlot{1, 1, "Russians", -1, true, true, 1}};
    cfg.unit_count = 5;
    cfg.game_speed = 4;
    ::testing::internal::CaptureStderr();
    auto scene = std::make_unique<GameScene>(true, cfg);
    ::testing::internal::GetCapturedStderr();
    return scene;
  }

  static std::unique_ptr<GameScene> mission() {
    SkirmishConfig cfg;
    cfg.campaign_map = qv7gamedata::kCampaignMapNames[0];
    cfg.campaign_side = "DIZ";
    ::testing::internal::CaptureStderr();
    auto scene = std::make_unique<GameScene>(true, cfg);
    ::testing::internal::GetCapturedStderr();
    return scene;
  }

  // A complete structure of the roster id for `house` at (x, y); its index.
  static int place(GameScene& scene, const char* id, int house, int x, int y) {
    const int type = qv7engine::roster_index(scene.building_assets(), id);
    EXPECT_GE(type, 0) << id;
    const qv7engine::BuildingTypeDef& t = scene.building_assets().types[std::size_t(type)];
    return scene.world().add_building(type, x, y, t.foundation_w, t.foundation_h, house, t.strength, t.armor, 0.0,
                                      true, t.sight, false);
  }

  static int count_texts(const GameScene& scene, const std::string& text) {
    const std::vector<qv7engine::HudMsg>& list = scene.messages();
    return static_cast<int>(std::count_if(list.begin(), list.end(), [&](const auto& m) { return m.text == text; }));
  }

  static std::vector<std::string> timer_texts(GameScene& scene) {
    scene.build_timer_stack();
    std::vector<std::string> out;
    for (const qv7engine::TimerLine& l : scene.timer_lines()) out.push_back(l.text);
    return out;
  }
};

TEST_F(GameSceneHud, AMessageTakesTheRulesDelayAndLeavesOnTime) {
  const std::unique_ptr<GameScene> scene = skirmish();
  scene->messages_tick(10);
  scene->post_message("Reinforcements");  // MessageDelay .6 minutes: 36 s
  scene->post_message("Short", 5);
  ASSERT_GE(scene->messages().size(), 2u);
  EXPECT_DOUBLE_EQ(scene->messages()[scene->messages().size() - 2].expiry, 46.0);
  scene->messages_tick(4.9);
  EXPECT_EQ(count_texts(*scene, "Short"), 1);
  scene->messages_tick(0.1);  // the clock reaches 15.0
  EXPECT_EQ(count_texts(*scene, "Short"), 0);
  EXPECT_EQ(count_texts(*scene, "Reinforcements"), 1);
}

TEST_F(GameSceneHud, LowPowerIsAnnouncedOnceEachTimeItBegins) {
  const std::unique_ptr<GameScene> scene = skirmish();
  const int house = scene->local_house();
  scene->messages_tick(0);
  const int before = count_texts(*scene, "Low power");
  ASSERT_EQ(before, 0) << "the match starts with enough power";
  const qv7gamedata::StartCell at = qv7gamedata::kStarts[0];
  std::vector<int> labs;
  for (int i = 0; i < 20; ++i) labs.push_back(place(*scene, "GATECH", house, at.x + 2 * (i % 5), at.y + 8 + 2 * (i / 5)));
  scene->messages_tick(0.1);
  scene->messages_tick(0.1);
  EXPECT_EQ(count_texts(*scene, "Low power"), 1);
  // Power comes back, then drops again: a second notice.
  for (std::size_t i = 0; i < labs.size(); ++i) scene->world().buildings_.pop_back();
  scene->messages_tick(0.1);
  EXPECT_EQ(count_texts(*scene, "Low power"), 1);
  for (int i = 0; i < 20; ++i) place(*scene, "GATECH", house, at.x + 2 * (i % 5), at.y + 8 + 2 * (i / 5));
  scene->messages_tick(0.1);
  EXPECT_EQ(count_texts(*scene, "Low power"), 2);
}

TEST_F(GameSceneHud, ASuperweaponWithShowTimerCountsDownAndFlashesWhenReady) {
  const std::unique_ptr<GameScene> scene = skirmish();
  qv7engine::World& w = scene->world();
  const int house = scene->local_house();
  w.grant_superweapon(house, SuperweaponType::Nuke, 360, 500, 0, 1, {});
  w.grant_superweapon(1, SuperweaponType::ParaDrop, 180, 0, 0, 1, {});  // no ShowTimer: never a line
  EXPECT_TRUE(timer_texts(*scene).empty());  // nothing charged yet
  w.sw_rec(house, SuperweaponType::Nuke)->charge_secs = 0.5;
  w.sw_rec(1, SuperweaponType::ParaDrop)->charge_secs = 0.5;
  EXPECT_EQ(timer_texts(*scene), (std::vector<std::string>{"Warhead Silo  05:59"}));
  w.sw_rec(house, SuperweaponType::Nuke)->ready = true;
  w.sw_rec(1, SuperweaponType::ParaDrop)->ready = true;
  scene->messages_tick(0.25);  // an even second of the HUD clock: the house's own colour
  scene->build_timer_stack();
  ASSERT_EQ(scene->timer_lines().size(), 1u);
  EXPECT_EQ(scene->timer_lines()[0].text, "Warhead Silo  00:00");
  const SDL_Color steady = scene->timer_lines()[0].colour;
  scene->messages_tick(1.0);  // an odd second: the flash colour
  scene->build_timer_stack();
  const SDL_Color flash = scene->timer_lines()[0].colour;
  EXPECT_EQ(scene->timer_lines()[0].text, "Warhead Silo  00:00");
  EXPECT_FALSE(steady.r == flash.r && steady.g == flash.g && steady.b == flash.b);
  scene->messages_tick(1.0);
  scene->build_timer_stack();
  EXPECT_EQ(scene->timer_lines()[0].colour.r, steady.r);
  EXPECT_EQ(scene->timer_lines()[0].colour.g, steady.g);
  EXPECT_EQ(scene->timer_lines()[0].colour.b, steady.b);
}

TEST_F(GameSceneHud, TheMissionTimerShowsHoursFromAnHourOn) {
  const std::unique_ptr<GameScene> scene = mission();
  qv7engine::CampaignRuntime* runtime = scene->campaign_runtime();
  ASSERT_NE(runtime, nullptr);
  EXPECT_TRUE(timer_texts(*scene).empty());
  qv7engine::MapTriggerSystem& t = runtime->triggers;
  t.mission_timer_start = 100;
  t.mission_timer_length = 54000;
  t.frame = 100;
  EXPECT_EQ(timer_texts(*scene), (std::vector<std::string>{"Time Remaining  1:00:00"}));
  t.frame = 115;
  EXPECT_EQ(timer_texts(*scene), (std::vector<std::string>{"Time Remaining  59:59"}));
  t.frame = 100 + 54000 + 30;
  EXPECT_EQ(timer_texts(*scene), (std::vector<std::string>{"Time Remaining  00:00"}));
  t.timer_text = "Name:DIZ01";
  EXPECT_EQ(timer_texts(*scene), (std::vector<std::string>{"Operation Crossing  00:00"}));
}

TEST_F(GameSceneHud, AResumedMissionDoesNotReplayItsOldTexts) {
  const std::unique_ptr<GameScene> scene = mission();
  qv7engine::CampaignRuntime* runtime = scene->campaign_runtime();
  ASSERT_NE(runtime, nullptr);
  runtime->frame = 1000;
  runtime->messages = {{100, "Long ago"}, {699, "Too old"}, {700, "Recent"}};
  scene->messages_tick(0);
  EXPECT_EQ(count_texts(*scene, "Long ago"), 0);
  EXPECT_EQ(count_texts(*scene, "Too old"), 0);
  EXPECT_EQ(count_texts(*scene, "Recent"), 1);
  // After the first tick every new text shows, however old its frame.
  runtime->messages.push_back({5, "Late news"});
  scene->messages_tick(0);
  EXPECT_EQ(count_texts(*scene, "Late news"), 1);
  EXPECT_EQ(count_texts(*scene, "Recent"), 1);
}

}  // namespace game_scene_hud_test
