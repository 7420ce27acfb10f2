// A mission fought by night on the synthetic game folder: the in-game scene gathers the lit
// structures of the World before it draws a frame, and the ground around a lit power plant
// is brighter than the same ground once the plant is gone.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/paths.h"
#include "app/platform.h"
#include "app/texture_cache.h"
#include "game/scene/game_scene.h"
#include "render/pres_light.h"
#include "tests/fixtures/log_capture.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/showcase_png.h"
#include "tests/gamedata/terrain.h"

namespace game_scene_lights_test {

using qv7engine::GameScene;
using qv7gamedata::RgbaImage;

class GameSceneLights : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    qv7engine::set_install_dir(folder());
  }

  static qv7engine::Platform& platform() {
    static qv7engine::Platform* p = [] {
      auto* made = new qv7engine::Platform;
      made->create("night frame", GameScene::kWinW, GameScene::kWinH, true);
      return made;
    }();
    return *p;
  }

  // The frame the scene draws, and what it wrote to the standard error stream meanwhile.
  static RgbaImage draw(GameScene& scene, std::string& err) {
    qv7engine::Platform& p = platform();
    qv7engine::TextureCache cache(p.renderer());
    p.begin_frame();
    qv7fixtures::capture_log();
    scene.render(p, cache);
    err = qv7fixtures::captured_log();
    return qv7gamedata::read_frame(p.renderer(), p.width(), p.height());
  }

  // The summed brightness of a box of the frame.
  static std::int64_t brightness(const RgbaImage& img, int x0, int y0, int w, int h) {
    std::int64_t sum = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        const std::size_t at = (std::size_t(y) * std::size_t(img.w) + std::size_t(x)) * 4;
        sum += img.px[at] + img.px[at + 1] + img.px[at + 2];
      }
    return sum;
  }

  static std::unique_ptr<GameScene> night_mission() {
    qv7engine::SkirmishConfig cfg;
    cfg.campaign_map = qv7gamedata::kCampaignMapNames[1];
    cfg.campaign_side = "VUV";
    qv7fixtures::capture_log();
    auto scene = std::make_unique<GameScene>(true, cfg);
    qv7fixtures::captured_log();
    return scene;
  }
};

TEST_F(GameSceneLights, ALitPlantLightsTheGroundAroundItAtNight) {
  const std::unique_ptr<GameScene> scene = night_mission();
  // The player's force looks about itself first.
  for (int i = 0; i < 5; ++i) scene->update(1.0 / 15);
  qv7engine::World& w = scene->world();
  int plant = -1;
  for (std::size_t i = 0; i < w.buildings().size(); ++i)
    if (w.buildings()[i].alive && w.buildings()[i].cell_x == qv7gamedata::kNightPlant.x &&
        w.buildings()[i].cell_y == qv7gamedata::kNightPlant.y)
      plant = static_cast<int>(i);
  ASSERT_GE(plant, 0) << "the mission places its lit plant";
  const qv7engine::Building& b = w.buildings()[std::size_t(plant)];

  std::string err;
  const RgbaImage lit = draw(*scene, err);
  // The plant is the mission's one light source, centred on its foundation.
  ASSERT_NE(qv7engine::g_light, nullptr);
  ASSERT_EQ(qv7engine::g_light->srcs_.size(), 1u);
  const qv7engine::PresLight::Src& src = qv7engine::g_light->srcs_[0];
  EXPECT_EQ(src.x, b.cell_x * 256.0 + b.width * 128.0);
  EXPECT_EQ(src.y, b.cell_y * 256.0 + b.height * 128.0);
  EXPECT_EQ(src.intensity, 900);
  EXPECT_EQ(src.visibility, 2000);
  EXPECT_FALSE(qv7engine::g_light->lit_.empty());
  EXPECT_NE(err.find("[light] sources=1 lit-cells="), std::string::npos) << err;
  // An unchanged set of sources is not gathered into lit cells again.
  (void)draw(*scene, err);
  EXPECT_EQ(err.find("[light] sources="), std::string::npos) << err;

  // Without the plant the same ground lies in the night's ambient light alone.
  w.buildings_[std::size_t(plant)].alive = false;
  const RgbaImage dark = draw(*scene, err);
  EXPECT_TRUE(qv7engine::g_light->srcs_.empty());
  EXPECT_TRUE(qv7engine::g_light->lit_.empty());

  // Ground in front of the plant, clear of its sprite: the cell diagonally beyond its
  // foundation's far corner.
  const qv7engine::Camera cam = scene->camera();
  const qv7engine::ScreenPos front =
      qv7engine::cell_to_screen(b.cell_x + b.width + 1, b.cell_y + b.height + 1, 0, 60, 30, 15);
  const int fx = front.first + cam.x + 10, fy = front.second + cam.y + 8;
  ASSERT_TRUE(fx >= 0 && fy >= 0 && fx + 40 <= lit.w && fy + 14 <= lit.h);
  const std::int64_t lit_ground = brightness(lit, fx, fy, 40, 14);
  const std::int64_t dark_ground = brightness(dark, fx, fy, 40, 14);
  EXPECT_GT(dark_ground, 0) << "the ground is seen";
  EXPECT_GT(lit_ground, dark_ground + dark_ground / 5) << lit_ground << " against " << dark_ground;
}

}  // namespace game_scene_lights_test
