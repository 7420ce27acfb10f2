// The touch side of a skirmish on the game folder: the command panel's buttons and modes, its
// layout on short canvases, the sidebar snap, the mode banner, and which cursor the scene
// shows for a mouse and for a finger.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/paths.h"
#include "app/platform.h"
#include "app/texture_cache.h"
#include "engine/input/touch_gestures.h"
#include "engine/world/superweapon.h"
#include "game/scene/game_scene.h"
#include "render/pres_walk_rates.h"
#include "tests/gamedata/duel_scene.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/kept_picture.h"
#include "tests/gamedata/showcase_png.h"
#include "tests/fixtures/log_capture.h"

namespace game_scene_touch_test {

using qv7engine::GameScene;
using qv7engine::InputEvent;
using qv7engine::SkirmishConfig;
using qv7engine::SkirmishSlot;

// Button k of the panel at the default canvas: column k / 8, row k % 8, from y 128.
constexpr int kTouchTop = 128;
int button_x(int k) { return 4 + 52 * (k / 8) + 25; }
int button_y(int k, int top = kTouchTop) { return top + 58 * (k % 8) + 28; }

InputEvent touch_event(int kind, int x, int y, int button = 0, std::uint32_t time = 0) {
  InputEvent ev;
  ev.kind = kind;
  ev.x = x;
  ev.y = y;
  ev.button = button;
  ev.touch = true;
  ev.time = time;
  return ev;
}

// Sets the canvas height for one test and puts the default back.
class CanvasHeight {
 public:
  explicit CanvasHeight(int h) : old_(GameScene::kWinH) { GameScene::kWinH = h; }
  ~CanvasHeight() { GameScene::kWinH = old_; }
  CanvasHeight(const CanvasHeight&) = delete;
  CanvasHeight& operator=(const CanvasHeight&) = delete;

 private:
  int old_;
};

class GameSceneTouch : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    qv7engine::set_install_dir(folder());
  }
  void TearDown() override { qv7engine::TouchGestures::box_mode_ = false; }

  static std::unique_ptr<GameScene> skirmish() {
    auto scene = qv7gamedata::quiet_duel_scene();
    scene->update(1.0 / 15);
    return scene;
  }

  static void tap(GameScene& scene, int x, int y, int button = 0, std::uint32_t time = 0) {
    scene.handle(touch_event(qv7engine::kEvMouseDown, x, y, button, time));
    scene.handle(touch_event(qv7engine::kEvMouseUp, x, y, button, time));
  }
  static void tap_button(GameScene& scene, int k, int button = 0) { tap(scene, button_x(k), button_y(k), button); }

  static int first_own_unit(const GameScene& scene) {
    const std::vector<qv7engine::Unit>& units = scene.world().units();
    for (std::size_t i = 0; i < units.size(); ++i)
      if (units[i].alive && units[i].house == scene.local_house()) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(GameSceneTouch, ASkirmishPanelHasFifteenButtonsAndStopActsAndCloses) {
  const std::unique_ptr<GameScene> scene = skirmish();
  tap_button(*scene, 0);  // CMD
  ASSERT_TRUE(scene->touch_panel_open());
  std::string labels;
  for (const GameScene::TouchBtn& b : scene->touch_buttons()) labels += std::string(b.label) + " ";
  EXPECT_EQ(labels, "CMD +SEL FIRE MOVE STOP GRD SCAT DPLY BOX 1 2 3 4 5 MORE ");

  scene->input().selection_.set(first_own_unit(*scene), true);
  const std::uint32_t before = scene->recorded_commands();
  tap_button(*scene, 4);  // STOP
  scene->update(1.0 / 15);
  EXPECT_EQ(scene->recorded_commands(), before + 1);
  EXPECT_FALSE(scene->touch_panel_open());
}

TEST_F(GameSceneTouch, AReleaseOnAnotherButtonDoesNothing) {
  const std::unique_ptr<GameScene> scene = skirmish();
  tap_button(*scene, 0);
  scene->input().selection_.set(first_own_unit(*scene), true);
  const std::uint32_t before = scene->recorded_commands();
  scene->handle(touch_event(qv7engine::kEvMouseDown, button_x(4), button_y(4)));  // STOP
  scene->handle(touch_event(qv7engine::kEvMouseUp, button_x(5), button_y(5)));    // GRD
  scene->update(1.0 / 15);
  EXPECT_EQ(scene->recorded_commands(), before);
  EXPECT_TRUE(scene->touch_panel_open());
}

TEST_F(GameSceneTouch, ALongPressOnATeamButtonMakesTheTeamAndATapSelectsIt) {
  const std::unique_ptr<GameScene> scene = skirmish();
  const int unit = first_own_unit(*scene);
  qv7engine::Input& in = scene->input();
  tap_button(*scene, 0);
  in.selection_.set(unit, true);
  tap_button(*scene, 12, 1);  // "3", held
  EXPECT_FALSE(scene->touch_panel_open());
  in.deselect_all();
  tap_button(*scene, 0);
  tap_button(*scene, 12);  // "3", tapped
  EXPECT_EQ(in.selection_.ids(), (std::vector<int>{unit}));
}

TEST_F(GameSceneTouch, FireThenMoveLeavesMoveWhichOneMapTapUses) {
  const std::unique_ptr<GameScene> scene = skirmish();
  tap_button(*scene, 0);
  tap_button(*scene, 2);  // FIRE
  tap_button(*scene, 3);  // MOVE
  EXPECT_EQ(scene->touch_sticky(), (std::array<bool, 3>{false, false, true}));
  EXPECT_TRUE(scene->touch_panel_open());  // the modes leave the panel open
  tap(*scene, 600, 400);
  EXPECT_EQ(scene->touch_sticky(), (std::array<bool, 3>{false, false, false}));
}

TEST_F(GameSceneTouch, TheOpenPanelClosesAfterSixSecondsAndBoxModeFollowsTheMenu) {
  const std::unique_ptr<GameScene> scene = skirmish();
  tap_button(*scene, 0);
  tap_button(*scene, 8);  // BOX
  EXPECT_TRUE(scene->touch_box_mode());
  EXPECT_TRUE(qv7engine::TouchGestures::box_mode_);
  scene->update(5.9);
  EXPECT_TRUE(scene->touch_panel_open());
  scene->update(0.1);
  EXPECT_FALSE(scene->touch_panel_open());
  InputEvent esc;
  esc.kind = qv7engine::kEvKey;
  esc.key = qv7engine::kKeyEscape;
  scene->handle(esc);
  scene->update(1.0 / 15);
  EXPECT_FALSE(qv7engine::TouchGestures::box_mode_);  // no box drags under the menu
}

// Column tops: 128 at 720, 56 up to 577, centred from 578.
TEST_F(GameSceneTouch, TheColumnStartsWhereTheCanvasHeightSays) {
  const std::unique_ptr<GameScene> scene = skirmish();
  struct Case {
    int height, top;
  };
  for (const Case c : {Case{720, 128}, Case{577, 56}, Case{578, 57}}) {
    const CanvasHeight canvas(c.height);
    tap(*scene, button_x(0), c.top);  // the CMD button's top row
    EXPECT_TRUE(scene->touch_panel_open()) << c.height;
    tap(*scene, button_x(0), c.top - 1);  // above it: the map's
    EXPECT_TRUE(scene->touch_panel_open()) << c.height;
    tap(*scene, button_x(0), c.top);
    EXPECT_FALSE(scene->touch_panel_open()) << c.height;
  }
}

// At 480 the column stops at its seventh button: the second column is never drawn, and a tap
// where it would be is no button.
TEST_F(GameSceneTouch, OnAShortCanvasOnlyDrawnButtonsAnswer) {
  const std::unique_ptr<GameScene> scene = skirmish();
  const CanvasHeight canvas(480);
  tap(*scene, button_x(0), button_y(0, 56));
  ASSERT_TRUE(scene->touch_panel_open());
  tap(*scene, button_x(8), button_y(8, 56));  // where BOX would be
  EXPECT_FALSE(scene->touch_box_mode());
  EXPECT_TRUE(scene->touch_panel_open());
  tap(*scene, button_x(6), button_y(6, 56));  // SCAT, the last that fits
  EXPECT_FALSE(scene->touch_panel_open());
}

// Left of the strip's down arrow, under the last cameo row: 20 pixels away it is the arrow's.
TEST_F(GameSceneTouch, ATapBesideAControlSnapsOntoItWithinTwentyPixels) {
  const std::unique_ptr<GameScene> scene = skirmish();
  const qv7engine::SidebarLayout& l = scene->sidebar_layout();
  const qv7engine::SbRect arrow = l.scroll_down;
  ASSERT_GT(arrow.w, 0);
  const int y = arrow.y + arrow.h / 2;
  for (const int gap : {20, 21}) {
    InputEvent ev = touch_event(qv7engine::kEvMouseDown, arrow.x - gap, y);
    ASSERT_TRUE(l.panel.contains(ev.x, ev.y));
    ASSERT_LT(l.cameo_at(ev.x, ev.y), 0);
    scene->touch_snap_sidebar(ev);
    EXPECT_EQ(ev.x, gap == 20 ? arrow.x + arrow.w / 2 : arrow.x - gap) << gap;
    EXPECT_EQ(ev.y, y) << gap;
  }
  // A mouse click is never moved.
  InputEvent mouse = touch_event(qv7engine::kEvMouseDown, arrow.x - 5, y);
  mouse.touch = false;
  scene->touch_snap_sidebar(mouse);
  EXPECT_EQ(mouse.x, arrow.x - 5);
}

TEST_F(GameSceneTouch, TheBannerShowsForTouchPlacementAndItsCloseButtonCancels) {
  const std::unique_ptr<GameScene> scene = skirmish();
  qv7engine::Input& in = scene->input();
  in.begin_placement(0, 2, 2);
  EXPECT_FALSE(scene->touch_banner_visible());  // no touch yet
  scene->handle(touch_event(qv7engine::kEvMouseMove, 500, 400));
  EXPECT_TRUE(scene->touch_banner_visible());
  // The close button sits at the banner's right end: 112 + (view width - 120) - 56.
  const int view_w = GameScene::kWinW - scene->sidebar_layout().panel.w;
  tap(*scene, 112 + view_w - 120 - 56 + 10, GameScene::kWinH - 40);
  EXPECT_EQ(in.place_type_, -1);
  EXPECT_FALSE(scene->touch_banner_visible());
  // A real mouse hides it.
  in.begin_placement(0, 2, 2);
  EXPECT_TRUE(scene->touch_banner_visible());
  InputEvent mouse = touch_event(qv7engine::kEvMouseMove, 500, 400);
  mouse.touch = false;
  scene->handle(mouse);
  EXPECT_FALSE(scene->touch_banner_visible());
}

// A mouse over the map gets the drawn cursor and no system cursor; a finger gets it back.
TEST_F(GameSceneTouch, TheSceneDrawsTheCursorForTheMouseOnly) {
  const std::unique_ptr<GameScene> scene = skirmish();
  qv7engine::Platform platform;
  platform.create("touch", GameScene::kWinW, GameScene::kWinH, true);
  qv7engine::TextureCache cache(platform.renderer());
  InputEvent mouse = touch_event(qv7engine::kEvMouseMove, 500, 400);
  mouse.touch = false;
  scene->handle(mouse);
  platform.begin_frame();
  scene->render(platform, cache);
  EXPECT_TRUE(scene->system_cursor_hidden());
  tap_button(*scene, 0);  // a finger: the panel opens and is drawn
  platform.begin_frame();
  scene->render(platform, cache);
  EXPECT_FALSE(scene->system_cursor_hidden());
}

// A finger places with two taps on the same cell: the first only marks it.
TEST_F(GameSceneTouch, APlacementTapMarksItsCellAndASecondTapThereBuilds) {
  const std::unique_ptr<GameScene> scene = skirmish();
  qv7engine::Input& in = scene->input();
  in.begin_placement(0, 2, 2);
  tap(*scene, 600, 400);
  EXPECT_FALSE(in.actions_.place_click);
  tap(*scene, 700, 450);  // another cell: marked instead
  EXPECT_FALSE(in.actions_.place_click);
  tap(*scene, 700, 450);
  EXPECT_TRUE(in.actions_.place_click);
  // A mouse click places at once.
  in.actions_ = qv7engine::InputActions{};
  InputEvent mouse = touch_event(qv7engine::kEvMouseDown, 500, 380);
  mouse.touch = false;
  scene->handle(mouse);
  mouse.kind = qv7engine::kEvMouseUp;
  scene->handle(mouse);
  EXPECT_TRUE(in.actions_.place_click);
}

// The nuke's ring around a marked target has the spread of the local house's own record (house
// 0's belongs to someone else when the player plays house 1); the storm's comes from the rules.
TEST_F(GameSceneTouch, TheTargetRingTakesTheLocalHousesNuke) {
  SkirmishConfig cfg;
  cfg.slots = {SkirmishSlot{0, 0, "Americans", -1, true, true, 1}, SkirmishSlot{1, 1, "Russians", -1, true, false, 1}};
  cfg.unit_count = 5;
  cfg.game_speed = 4;
  qv7engine::g_debug_local_house = 1;
  qv7fixtures::capture_log();
  GameScene scene(true, cfg);
  qv7fixtures::captured_log();
  qv7engine::g_debug_local_house = -1;
  ASSERT_EQ(scene.local_house(), 1);
  qv7engine::World& world = scene.world();
  world.grant_superweapon(0, qv7engine::SuperweaponType::Nuke, 60, 100, 9, 1.0, {});
  world.grant_superweapon(1, qv7engine::SuperweaponType::Nuke, 60, 100, 4, 1.0, {});
  qv7engine::Input& in = scene.input();
  in.sw_mode_ = true;
  in.sw_type_ = static_cast<int>(qv7engine::SuperweaponType::Nuke);
  EXPECT_DOUBLE_EQ(scene.touch_mark_ring_cells(), 4.0);
  in.sw_type_ = static_cast<int>(qv7engine::SuperweaponType::LightningStorm);
  EXPECT_DOUBLE_EQ(scene.touch_mark_ring_cells(), world.an_.params.lightning_cell_spread);
  in.sw_type_ = static_cast<int>(qv7engine::SuperweaponType::IronCurtain);
  EXPECT_DOUBLE_EQ(scene.touch_mark_ring_cells(), 0.0);
  // A first tap marks the target, and the frame draws the marks.
  in.sw_type_ = static_cast<int>(qv7engine::SuperweaponType::Nuke);
  tap(scene, 600, 400);
  qv7engine::Platform platform;
  platform.create("marks", GameScene::kWinW, GameScene::kWinH, true);
  qv7engine::TextureCache cache(platform.renderer());
  platform.begin_frame();
  scene.render(platform, cache);
  EXPECT_TRUE(scene.touch_banner_visible());
}

// A finger held long enough shows a full green ring around it, starting straight up.
TEST_F(GameSceneTouch, AHeldFingerShowsItsRing) {
  const std::unique_ptr<GameScene> scene = skirmish();
  qv7engine::Platform platform;
  platform.create("hold", GameScene::kWinW, GameScene::kWinH, true);
  auto gestures = std::make_unique<qv7engine::TouchGestures>();
  qv7engine::TouchGestures* held = gestures.get();
  platform.set_gesture_model(std::move(gestures));
  held->finger_down(1, 300, 300, 1000);
  held->tick(1500);
  ASSERT_EQ(held->state(), qv7engine::TouchGestures::kHeld);
  scene->handle(touch_event(qv7engine::kEvMouseMove, 300, 300));
  qv7engine::TextureCache cache(platform.renderer());
  platform.begin_frame();
  scene->render(platform, cache);
  const qv7gamedata::RgbaImage img = qv7gamedata::read_frame(platform.renderer(), platform.width(), platform.height());
  const std::size_t at = (static_cast<std::size_t>(300 - 28) * static_cast<std::size_t>(img.w) + 300) * 4;
  ASSERT_LT(at + 2, img.px.size());
  EXPECT_EQ(img.px[at], 120);
  EXPECT_EQ(img.px[at + 1], 255);
  EXPECT_EQ(img.px[at + 2], 120);
}

// The painters read the rules of the running match through a module pointer; a match that
// ended must not leave it behind for the next one to draw with.
TEST_F(GameSceneTouch, AnEndedMatchLeavesNoRulesPointerBehind) {
  {
    const std::unique_ptr<GameScene> scene = skirmish();
    scene->update(1.0 / 15);
    ASSERT_NE(qv7engine::g_walk_rules, nullptr);
  }
  EXPECT_EQ(qv7engine::g_walk_rules, nullptr);
}

// The gesture hint: from the first touch of the match, for its seconds of unlocked play, under
// no menu; a mouse never brings it up.
TEST_F(GameSceneTouch, TheFirstTouchShowsTheGestureHintForItsSeconds) {
  const std::unique_ptr<GameScene> scene = skirmish();
  InputEvent mouse = touch_event(qv7engine::kEvMouseMove, 500, 400);
  mouse.touch = false;
  scene->handle(mouse);
  EXPECT_FALSE(scene->touch_hint_shown());
  // The hint panel's rectangle at the foot of the map view, and its text's colour in it.
  qv7engine::Platform& p = qv7gamedata::hidden_platform(GameScene::kWinW, GameScene::kWinH);
  const int view_w = GameScene::kWinW - scene->sidebar_layout().panel.w;
  const int w = std::min(view_w - 16, 568);
  const auto hint_pixels = [&] {
    const qv7gamedata::RgbaImage img = qv7gamedata::draw_frame(p, *scene);
    int n = 0;
    for (int y = GameScene::kWinH - 72; y < GameScene::kWinH - 6; ++y)
      for (int x = (view_w - w) / 2; x < (view_w + w) / 2; ++x) {
        const std::uint8_t* px = &img.px[(std::size_t(y) * std::size_t(img.w) + std::size_t(x)) * 4];
        if (px[0] == 235 && px[1] == 225 && px[2] == 200) ++n;
      }
    return n;
  };
  EXPECT_EQ(hint_pixels(), 0);
  tap(*scene, 500, 400);
  EXPECT_TRUE(scene->touch_hint_shown());
  EXPECT_GT(hint_pixels(), 100);
  scene->update(GameScene::kTouchHintSeconds - 0.5);
  EXPECT_TRUE(scene->touch_hint_shown());
  InputEvent esc;
  esc.kind = qv7engine::kEvKey;
  esc.key = qv7engine::kKeyEscape;
  scene->handle(esc);  // the in-game menu covers it
  EXPECT_FALSE(scene->touch_hint_shown());
  scene->handle(esc);
  EXPECT_TRUE(scene->touch_hint_shown());
  scene->update(0.6);
  EXPECT_FALSE(scene->touch_hint_shown());
  EXPECT_EQ(hint_pixels(), 0);
  tap(*scene, 500, 400);  // only the match's first touch brings it
  EXPECT_FALSE(scene->touch_hint_shown());
}

}  // namespace game_scene_touch_test
