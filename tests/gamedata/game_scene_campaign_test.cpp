// A campaign mission of the synthetic game folder in the scene: its title and briefing, the
// camera over its home, the starting money shown, and the rules lists of its trigger effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/paths.h"
#include "game/scene/game_scene.h"
#include "engine/world/iso_project.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/campaign_chain.h"
#include "tests/gamedata/terrain.h"
#include "tests/fixtures/log_capture.h"

namespace game_scene_campaign_test {

using qv7engine::GameScene;
using qv7engine::SkirmishConfig;

class GameSceneCampaign : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    qv7engine::set_install_dir(folder());
  }

  static std::unique_ptr<GameScene> mission(int side, const char* map = nullptr) {
    SkirmishConfig cfg;
    cfg.campaign_map = map != nullptr ? map : qv7gamedata::kCampaignMapNames[side];
    cfg.campaign_side = side == 0 ? "DIZ" : "VUV";
    qv7fixtures::capture_log();
    auto scene = std::make_unique<GameScene>(true, cfg);
    qv7fixtures::captured_log();
    return scene;
  }
};

TEST_F(GameSceneCampaign, TheMissionsTitleAndBriefingComeFromMissionIniAndTheStringTable) {
  const std::unique_ptr<GameScene> first = mission(0);
  EXPECT_EQ(first->mission_title(), "Operation Riverwatch");
  EXPECT_EQ(first->mission_text(), "Enemy armour is gathering beyond the river. Keep your force together by the home "
                                   "and hold the near bank until the timer runs out.");
  // The second side's mission names no briefing: the map's own label's text shows.
  const std::unique_ptr<GameScene> second = mission(1);
  EXPECT_EQ(second->mission_title(), "Operation Night Watch");
  EXPECT_EQ(second->mission_text(), "Night falls on the bridgehead. Hold it by your power plant until the timer runs out.");
}

TEST_F(GameSceneCampaign, TheCameraStartsOverTheHomeWaypointAndTheMoneyIsShown) {
  const std::unique_ptr<GameScene> scene = mission(0);
  // The home lies on level ground by the first start.
  const qv7gamedata::StartCell home{qv7gamedata::kStarts[0].x + 2, qv7gamedata::kStarts[0].y - 2};
  // The cell's centre, half a cell below its top corner, comes to the middle of the map view
  // (the canvas without the sidebar).
  const qv7engine::ScreenPos p = qv7engine::cell_top_vertex(home.x, home.y, 0);
  const int view_w = GameScene::kWinW - scene->sidebar_layout().panel.w;
  EXPECT_EQ(scene->camera().x, view_w / 2 - p.first);
  EXPECT_EQ(scene->camera().y, GameScene::kWinH / 2 - p.second - 15);
  EXPECT_EQ(scene->shown_credits(), scene->world().credits(scene->local_house()));
}

TEST_F(GameSceneCampaign, WithoutAHomeTheCameraStartsOverTheMiddleOfThePlayableArea) {
  // The trigger demo's map, played as a mission, has the map's own area, (2, 4, 60, 56) of a
  // 64-wide map, and no home: its middle is the half cell (64.5, 64.5).
  const std::unique_ptr<GameScene> scene = mission(1, "sov07tmd.map");
  const int view_w = GameScene::kWinW - scene->sidebar_layout().panel.w;
  EXPECT_EQ(scene->camera().x, view_w / 2 - 30);
  EXPECT_EQ(scene->camera().y, GameScene::kWinH / 2 - 129 * 15 - 15);
}

TEST_F(GameSceneCampaign, TheRuntimeIsBuiltFromTheMissionsMapAndGivesThePlayerItsMoney) {
  const std::unique_ptr<GameScene> scene = mission(0);
  qv7engine::CampaignRuntime* runtime = scene->campaign_runtime();
  ASSERT_NE(runtime, nullptr);
  ASSERT_NE(runtime->triggers_, nullptr);
  EXPECT_FALSE(runtime->house_names_.empty());
  EXPECT_GT(runtime->placed_units_ + runtime->placed_buildings_, 0);
  const std::string summary = "[camp] " + std::string(qv7gamedata::kCampaignMapNames[0]) + " houses=";
  EXPECT_TRUE(std::any_of(runtime->log_.begin(), runtime->log_.end(),
                          [&](const std::string& line) { return line.rfind(summary, 0) == 0; }));
  EXPECT_EQ(scene->world().credits(0), runtime->player_credits_);
  EXPECT_EQ(scene->shown_credits(), runtime->player_credits_);
}

TEST_F(GameSceneCampaign, EachLogicStepRunsTheMissionsFrameAndFollowsAMovedPlayArea) {
  const std::unique_ptr<GameScene> scene = mission(0, qv7gamedata::kLastMissionNames[0]);
  qv7engine::CampaignRuntime* runtime = scene->campaign_runtime();
  ASSERT_NE(runtime, nullptr);
  const auto top_left = [&] {
    scene->input().pan(-100000, -100000);
    return std::pair(scene->camera().x, scene->camera().y);
  };
  const auto before = top_left();
  scene->update(0.1);
  EXPECT_GT(runtime->frame_, 0);
  EXPECT_EQ(top_left(), before);

  // A trigger shrinks the area to its lower right part: the camera may no longer reach the
  // old corner.
  runtime->local_size_ = runtime->local_size_set_ ? runtime->local_size_ : qv7engine::MapLocalSize{};
  runtime->local_size_.has_local = true;
  runtime->local_size_.width = 64;
  runtime->local_size_.local_x = 30;
  runtime->local_size_.local_y = 30;
  runtime->local_size_.local_width = 20;
  runtime->local_size_.local_height = 20;
  runtime->local_size_set_ = true;
  ++runtime->playfield_changes_;
  scene->update(0.1);
  EXPECT_NE(top_left(), before);
}

}  // namespace game_scene_campaign_test
