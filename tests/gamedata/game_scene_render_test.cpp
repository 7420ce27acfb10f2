// A frame of a skirmish drawn by the in-game scene on the software renderer, kept as a picture:
// the map with the selected units, the sidebar and the production chrome.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "app/platform.h"
#include "app/texture_cache.h"
#include "game/scene/game_scene.h"
#include "render/local_house.h"
#include "render/sidebar_inputs.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/pref_dir.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/showcase_png.h"

namespace game_scene_render_test {

using qv7engine::GameScene;
using qv7engine::SkirmishConfig;
using qv7engine::SkirmishSlot;
using qv7gamedata::RgbaImage;

// Points into the source tree, so a picture written by an update run lands beside the kept ones.
// The trailing slash is needed because file names are appended directly.
const std::string kGameSceneGoldenDir = std::string(QV7_SOURCE_DIR) + "/tests/gamedata/golden/";

// Each test builds its own scene, while the window and renderer behind draw() are shared by the
// whole process.
class GameSceneRender : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    // The final 0 keeps a driver already set in the environment; the dummy one is only the
    // default.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    qv7engine::set_install_dir(folder());
  }

  static qv7engine::Platform& platform() {
    // Created on the first call and never deleted, so later tests draw on the same renderer.
    static qv7engine::Platform* p = [] {
      auto* made = new qv7engine::Platform;
      made->create("in-game frame", GameScene::kWinW, GameScene::kWinH, true);
      return made;
    }();
    return *p;
  }

  static RgbaImage draw(GameScene& scene) {
    qv7engine::Platform& p = platform();
    // The cache lives for one call, so each draw starts without textures from an earlier scene.
    // The pixels are read back before it goes.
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
  qv7fixtures::capture_log();
  GameScene scene(true, cfg);
  qv7fixtures::captured_log();
  // Five fixed steps advance the scene by a third of a second in total, independent of the wall
  // clock, so the frame can be compared with a stored one.
  for (int i = 0; i < 5; ++i) scene.update(1.0 / 15);
  // The local player's units are selected: their health bars show.
  const std::vector<qv7engine::Unit>& units = scene.world().units();
  for (std::size_t i = 0; i < units.size(); ++i)
    if (units[i].alive && units[i].house == scene.local_house())
      scene.input().selection_.set(static_cast<int>(i), true);
  // A structure is being placed where the pointer is.
  ASSERT_FALSE(scene.building_assets().types.empty());
  // The scene and its input state each hold a pointer position; both get the same point before
  // placement begins.
  scene.set_pointer(520, 420);
  scene.input().cursor_x_ = 520;
  scene.input().cursor_y_ = 420;
  scene.input().begin_placement(0, 2, 2);
  const RgbaImage img = draw(scene);
  const std::string path = kGameSceneGoldenDir + "game_scene_skirmish_frame.png";
  const char* update = std::getenv("QV7_UPDATE_GOLDEN");
  // Only the exact value "1" rewrites the picture, and such a run returns without comparing
  // anything.
  if (update != nullptr && std::string(update) == "1") {
    qv7gamedata::write_png(path, img);
    return;
  }
  const RgbaImage kept = qv7gamedata::read_png(path);
  // A width of 0 means no picture was read; stopping here gives the hint instead of a failed
  // comparison.
  ASSERT_GT(kept.w, 0) << "no kept picture " << path << ": write it with QV7_UPDATE_GOLDEN=1, look at it";
  EXPECT_EQ(img, kept);
}

TEST_F(GameSceneRender, AScreenshotTakesTheFirstFreeName) {
  const qv7fixtures::ScratchDir pref;
  setenv("QV7_PREF_DIR", pref.path().c_str(), 1);
  // Each temporary stream closes at the end of its statement, so both files exist before the scene
  // is built. With 0000 and 0001 taken, the expected name is SCRN0002.png.
  for (const char* taken : {"SCRN0000.png", "SCRN0001.png"}) std::ofstream(pref.path() + taken) << "x";
  qv7fixtures::capture_log();
  GameScene scene(true, SkirmishConfig{});
  qv7fixtures::captured_log();
  (void)draw(scene);
  EXPECT_TRUE(scene.last_capture_path().empty());  // nothing asked
  scene.request_screenshot();
  const RgbaImage img = draw(scene);
  // The checks below use pref.path() directly, and the scratch folder lasts until the test ends,
  // so the variable is no longer needed.
  qv7fixtures::restore_pref_dir();
  EXPECT_EQ(scene.last_capture_path(), pref.path() + "SCRN0002.png");
  const RgbaImage shot = qv7gamedata::read_png(pref.path() + "SCRN0002.png");
  EXPECT_EQ(shot.w, img.w);
  EXPECT_EQ(shot.h, img.h);
}

// The sidebar's tab states and the cameo menu are drawn from the production of the frame.
TEST_F(GameSceneRender, TabsAndTheCameoMenuShowTheProduction) {
  SkirmishConfig cfg;
  cfg.slots = {SkirmishSlot{0, 0, "Americans", -1, true, false, 1},
               SkirmishSlot{1, 1, "Russians", -1, true, true, 1}};
  cfg.unit_count = 5;
  qv7fixtures::capture_log();
  GameScene scene(true, cfg);
  qv7fixtures::captured_log();
  qv7engine::World& w = scene.world();
  // Points into the World's unit list, so it is read only before update() runs. With no break in
  // the loop, the last living local unit is the one kept.
  const qv7engine::Unit* mcv = nullptr;
  for (const qv7engine::Unit& u : w.units())
    if (u.alive && u.house == scene.local_house()) mcv = &u;
  ASSERT_NE(mcv, nullptr);
  const auto& types = scene.building_assets().types;
  // Offsets run 4, 0, -4: for a unit at cell_x 20, GACNST goes to 24, GAPOWR to 20 and GAPILE to
  // 16.
  int dx = 4;
  for (const char* name : {"GACNST", "GAPOWR", "GAPILE"}) {
    for (std::size_t i = 0; i < types.size(); ++i)
      if (types[i].name == name)
        w.add_building(static_cast<int>(i), mcv->cell_x + dx, mcv->cell_y, types[i].foundation_w, types[i].foundation_h,
                       scene.local_house(), types[i].strength, 0, 0.0, true, 4, false);
    dx -= 4;
  }
  scene.switch_tab(2);
  // front() on an empty list is undefined, so the test stops here if the tab offers nothing.
  ASSERT_FALSE(scene.tab_items().empty());
  const int item = scene.tab_items().front();
  scene.cameo_click(item, false, false);
  scene.cameo_click(item, false, false);
  scene.update(1.0 / 15);
  const qv7engine::CameoSlot slot = scene.sidebar_layout().slots.front();
  scene.cameo_menu_open(item, slot.rect);
  const std::vector<GameScene::CameoMenuBtn> buttons = scene.cameo_menu_buttons();
  ASSERT_EQ(buttons.size(), 3u);
  const RgbaImage img = draw(scene);
  EXPECT_EQ(qv7engine::g_tab_has, (std::array<int, 4>{1, 1, 1, 0}));  // no war factory: no vehicles
  EXPECT_EQ(qv7engine::g_tab_flash, (std::array<int, 4>{0, 0, 0, 0}));
  // Each button's outline is drawn in the menu's gold.
  for (const GameScene::CameoMenuBtn& b : buttons) {
    // Byte offset of the middle of the button's top edge, at 4 bytes a pixel. With y 10, x 100,
    // width 40 and an 800-wide image: (10 * 800 + 120) * 4 = 32480.
    const std::size_t at = (static_cast<std::size_t>(b.rect.y) * static_cast<std::size_t>(img.w) +
                            static_cast<std::size_t>(b.rect.x + b.rect.w / 2)) * 4;
    // Bounds rather than an exact colour: strong red and green with little blue.
    EXPECT_GE(img.px[at], 200) << b.label;
    EXPECT_GE(img.px[at + 1], 160) << b.label;
    EXPECT_LE(img.px[at + 2], 100) << b.label;
  }
}

}  // namespace game_scene_render_test
