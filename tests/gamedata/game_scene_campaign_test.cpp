// A campaign mission of the synthetic game folder in the scene: its title and briefing, the
// camera over its home, the starting money shown, and the rules lists of its trigger effects.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/paths.h"
#include "game/game_scene.h"
#include "render/iso_project.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/terrain.h"

namespace game_scene_campaign_test {

using qv7engine::GameScene;
using qv7engine::SkirmishConfig;

class GameSceneCampaign : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    qv7engine::set_install_dir(folder());
  }

  static std::unique_ptr<GameScene> mission(int side) {
    SkirmishConfig cfg;
    cfg.campaign_map = qv7gamedata::kCampaignMapNames[side];
    cfg.campaign_side = side == 0 ? "DIZ" : "VUV";
    ::testing::internal::CaptureStderr();
    auto scene = std::make_unique<GameScene>(true, cfg);
    ::testing::internal::GetCapturedStderr();
    return scene;
  }
};

TEST_F(GameSceneCampaign, TheMissionsTitleAndBriefingComeFromMissionIniAndTheStringTable) {
  const std::unique_ptr<GameScene> first = mission(0);
  EXPECT_EQ(first->mission_title(), "Operation Crossing");
  EXPECT_EQ(first->mission_text(), "Hold the bridge.");
  // The second mission names no briefing: the map's own label, missing from the table, shows.
  const std::unique_ptr<GameScene> second = mission(1);
  EXPECT_EQ(second->mission_title(), "Operation Bridgehead");
  EXPECT_EQ(second->mission_text(), "Brief:VUV01Map");
}

TEST_F(GameSceneCampaign, TheCameraStartsOverTheHomeWaypointAndTheMoneyIsShown) {
  const std::unique_ptr<GameScene> scene = mission(0);
  // The home lies on level ground by the first start.
  const qv7gamedata::StartCell home{qv7gamedata::kStarts[0].x + 2, qv7gamedata::kStarts[0].y - 2};
  const qv7engine::ScreenPos p = qv7engine::cell_top_vertex(home.x, home.y, 0);
  EXPECT_EQ(scene->camera().x, GameScene::kWinW / 2 - p.first);
  EXPECT_EQ(scene->camera().y, GameScene::kWinH / 2 - p.second);
  EXPECT_EQ(scene->shown_credits(), scene->world().credits(scene->local_house()));
}

}  // namespace game_scene_campaign_test
