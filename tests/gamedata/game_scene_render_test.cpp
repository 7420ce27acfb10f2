// A frame of a skirmish drawn by the in-game scene on the software renderer, kept as a picture:
// the map with the selected units, the sidebar and the production chrome.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "app/platform.h"
#include "app/texture_cache.h"
#include "game/game_scene.h"
#include "render/local_house.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/showcase_png.h"

namespace game_scene_render_test {

using qv7engine::GameScene;
using qv7engine::SkirmishConfig;
using qv7engine::SkirmishSlot;
using qv7gamedata::RgbaImage;

const std::string kGameSceneGoldenDir = std::string(QV7_SOURCE_DIR) + "/tests/gamedata/golden/";

class GameSceneRender : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    qv7engine::set_install_dir(folder());
  }

  static qv7engine::Platform& platform() {
    static qv7engine::Platform* p = [] {
      auto* made = new qv7engine::Platform;
      made->create("in-game frame", GameScene::kWinW, GameScene::kWinH, true);
      return made;
    }();
    return *p;
  }

  static RgbaImage draw(GameScene& scene) {
    qv7engine::Platform& p = platform();
    qv7engine::TextureCache cache(p.renderer());
    p.begin_frame();
    scene.render(p, cache);
    return qv7gamedata::read_frame(p.renderer(), p.width(), p.height());
  }
};

TEST_F(GameSceneRender, ASkirmishFrameMatchesItsKeptPicture) {
  SkirmishConfig cfg;
  cfg.slots = {SkirmishSlot{0, 0, "Americans", -1, true, false, 1},
               SkirmishSlot{1, 1, "Russians", -1, true, true, 1}};
  cfg.unit_count = 5;
  cfg.game_speed = 4;
  ::testing::internal::CaptureStderr();
  GameScene scene(true, cfg);
  ::testing::internal::GetCapturedStderr();
  for (int i = 0; i < 5; ++i) scene.update(1.0 / 15);
  // The local player's units are selected: their health bars show.
  const std::vector<qv7engine::Unit>& units = scene.world().units();
  for (std::size_t i = 0; i < units.size(); ++i)
    if (units[i].alive && units[i].owner == scene.local_house()) scene.input().selection_.set(static_cast<int>(i), true);
  const RgbaImage img = draw(scene);
  EXPECT_EQ(qv7engine::g_hover_unit, -1);  // no real mouse reported the pointer
  const std::string path = kGameSceneGoldenDir + "game_scene_skirmish_frame.png";
  const char* update = std::getenv("QV7_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    qv7gamedata::write_png(path, img);
    return;
  }
  const RgbaImage kept = qv7gamedata::read_png(path);
  ASSERT_GT(kept.w, 0) << "no kept picture " << path << ": write it with QV7_UPDATE_GOLDEN=1, look at it";
  EXPECT_EQ(img, kept);
}

}  // namespace game_scene_render_test
