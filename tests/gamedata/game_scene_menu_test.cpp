// The in-game menu of a real match, played through the scene loop with clicks at the targets
// the scene reports: the jukebox, the game settings, the save and load dialog, Abort, a
// campaign mission's Restart, and the sidebar's Options and Diplomacy buttons.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/paths.h"
#include "app/platform.h"
#include "app/settings.h"
#include "app/texture_cache.h"
#include "game/scene/game_scene.h"
#include "game/scene/scene_registry.h"
#include "play/probe.h"
#include "tests/app/test_util.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/pref_dir.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/duel_scene.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/scene_road.h"
#include "tests/gamedata/sound_list.h"
#include "tests/gamedata/terrain.h"

namespace game_scene_menu_test {

using qv7engine::GameScene;
using qv7engine::SaveLoadDialog;
using qv7engine::Scene;
using qv7engine::SkirmishConfig;
using qv7gamedata::SceneRoad;

GameScene* menu_test_game(Scene& scene) { return dynamic_cast<GameScene*>(&scene); }

std::string menu_test_page(Scene& scene) {
  qv7play::Probe probe;
  scene.play_probe(probe);
  const auto it = probe.texts.find("menu_page");
  return it == probe.texts.end() ? "" : it->second;
}

class GameSceneMenu : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    setenv("QV7_PREF_DIR", pref_.path().c_str(), 1);
    qv7engine::set_install_dir(folder());
    qv7engine::register_game_scenes();
    platform_.create("menu", qv7engine::kSceneCanvasW, qv7engine::kSceneCanvasH, true);
    cache_ = std::make_unique<qv7engine::TextureCache>(platform_.renderer());
  }
  void TearDown() override {
    cache_.reset();
    qv7engine::g_user_settings = settings_before_;
    qv7fixtures::restore_pref_dir();
  }

  // Plays the road from `first`; the road must reach its end.
  void drive(SceneRoad& road, std::unique_ptr<Scene> first) {
    qv7fixtures::capture_log();
    road.run(platform_, *cache_, std::move(first));
    qv7fixtures::captured_log();
    EXPECT_TRUE(road.done()) << road.failure();
  }

  static std::unique_ptr<GameScene> mission() { return qv7gamedata::quiet_mission_scene(); }

  qv7fixtures::ScratchDir pref_;
  qv7engine::Settings* const settings_before_ = qv7engine::g_user_settings;
  qv7engine::Platform platform_;
  std::unique_ptr<qv7engine::TextureCache> cache_;
};

// The jukebox's Play starts the chosen title through the mixer; Stop takes the music away.
TEST_F(GameSceneMenu, TheJukeboxPlaysTheChosenTitleThroughTheMixerAndStops) {
  const qv7test::ScopedEnv driver("SDL_AUDIODRIVER", std::string("dummy"));
  SkirmishConfig cfg;
  cfg.slots = {qv7engine::SkirmishSlot{0, 0, "Americans", -1, true, false, 1},
               qv7engine::SkirmishSlot{1, 1, "Russians", -1, true, true, 1}};
  cfg.unit_count = 2;
  qv7fixtures::capture_log();
  auto scene = std::make_unique<GameScene>(false, cfg);
  qv7fixtures::captured_log();
  qv7engine::PresAudio& audio = scene->presentation().audio_;
  ASSERT_NE(audio.system_, nullptr);
  ASSERT_NE(audio.system_->mixer, nullptr);
  // The jukebox lists the normal titles of the theme list in its order: pick a playable one
  // other than the one the match starts with.
  int row = -1, normal = 0;
  std::string wanted;
  for (const qv7gamedata::ThemeDef& t : qv7gamedata::theme_defs()) {
    if (!t.normal) continue;
    if (!t.damaged && !t.expansion && t.id != audio.track_id_ && row < 0) {
      row = normal;
      wanted = t.id;
    }
    ++normal;
  }
  ASSERT_GE(row, 0);
  const std::string track = "menu:track:" + std::to_string(row);
  SceneRoad road;
  road.frames(8)
      .key(qv7engine::kKeyEscape)
      .click("menu:GAME CONTROLS")
      .click("menu:SOUND")
      .click(track)
      .click("menu:PLAY")
      .frames(4)
      .check([&](Scene& s) {
        const qv7engine::PresAudio& a = menu_test_game(s)->presentation().audio_;
        EXPECT_EQ(a.track_id_, wanted);
        ASSERT_NE(a.music_, nullptr);
        EXPECT_EQ(a.system_->mixer->music(), a.music_);
      })
      .click("menu:STOP")
      .frames(4)
      .check([](Scene& s) {
        const qv7engine::PresAudio& a = menu_test_game(s)->presentation().audio_;
        EXPECT_EQ(a.system_->mixer->music(), nullptr);
        EXPECT_FALSE(a.music_on_);
      });
  drive(road, std::move(scene));
}

// Load, Save and Delete open the dialog in their mode; leaving it comes back to the menu.
TEST_F(GameSceneMenu, LoadSaveAndDeleteOpenTheDialogInTheirMode) {
  struct Case {
    const char* button;
    int mode;
    const char* description;
  };
  for (const Case c : {Case{"menu:LOAD GAME", SaveLoadDialog::kLoad, ""}, Case{"menu:SAVE GAME", SaveLoadDialog::kSave, "Skirmish"},
                       Case{"menu:DELETE GAME", SaveLoadDialog::kDelete, ""}}) {
    SceneRoad road;
    road.key(qv7engine::kKeyEscape).click(c.button).frames(1).check([&](Scene& s) {
      GameScene& game = *menu_test_game(s);
      EXPECT_FALSE(game.menu_open()) << c.button;
      ASSERT_TRUE(game.save_dialog().is_open) << c.button;
      EXPECT_EQ(game.save_dialog().mode, c.mode) << c.button;
      EXPECT_EQ(game.save_dialog().description, c.description) << c.button;
    });
    road.key(qv7engine::kKeyEscape).frames(1).check([&](Scene& s) {
      EXPECT_FALSE(menu_test_game(s)->save_dialog().is_open);
      EXPECT_TRUE(menu_test_game(s)->menu_open()) << c.button;
    });
    drive(road, qv7gamedata::quiet_duel_scene());
  }
}

// Save Game and Enter write the match under the dialog's description, and say so.
TEST_F(GameSceneMenu, SaveGameWritesTheMatchFromTheDialog) {
  SceneRoad road;
  road.key(qv7engine::kKeyEscape).click("menu:SAVE GAME").key(qv7engine::kKeyEnter).frames(1).check([](Scene& s) {
    GameScene& game = *menu_test_game(s);
    EXPECT_FALSE(game.save_dialog().is_open) << game.save_dialog().message;
    EXPECT_EQ(game.save_indicators(), 1);
    EXPECT_FALSE(game.saved_message().empty());
    EXPECT_TRUE(std::filesystem::exists(game.save_dialog().path)) << game.save_dialog().path;
  });
  drive(road, qv7gamedata::quiet_duel_scene());
}

// A slider sets the match's speed at once; Back also writes the settings file.
TEST_F(GameSceneMenu, TheSpeedSliderAppliesAndBackStoresTheSettings) {
  qv7engine::Settings shared;
  qv7engine::g_user_settings = &shared;
  const std::string file = qv7engine::data_dir_ini_path();
  ASSERT_FALSE(file.empty());
  std::filesystem::remove(file);
  SceneRoad road;
  road.key(qv7engine::kKeyEscape)
      .click("menu:GAME CONTROLS")
      .click("menu:slider:speed=6")
      .frames(1)
      .check([&](Scene& s) {
        EXPECT_EQ(menu_test_game(s)->config().game_speed, 0);  // the set-up said 4
        EXPECT_FALSE(std::filesystem::exists(file));
      })
      .click("menu:BACK")
      .frames(1)
      .check([&](Scene& s) {
        EXPECT_EQ(menu_test_page(s), "options");
        EXPECT_TRUE(std::filesystem::exists(file));
      });
  drive(road, qv7gamedata::quiet_duel_scene());
  EXPECT_EQ(shared.GameSpeed, 0);
}

// Abort in an offline match goes back to the main menu the match was started from.
TEST_F(GameSceneMenu, AbortGoesBackToTheMainMenu) {
  SceneRoad road;
  road.until_scene("shell:").click("button:Single Player").until_scene("shell:").click("button:Skirmish")
      .until_scene("lobby")
      .click("start")
      .until_scene("game", 3000)
      .key(qv7engine::kKeyEscape)
      .click("menu:ABORT MISSION")
      .check([](Scene& s) { EXPECT_EQ(menu_test_page(s), "abort"); })
      .click("menu:ABORT")
      .until_scene("shell:Main Menu", 600);
  qv7fixtures::capture_log();
  road.run_program(platform_, *cache_);
  qv7fixtures::captured_log();
  EXPECT_TRUE(road.done()) << road.failure();
}

// Restart builds the mission again from its loading screen, from its first frame.
TEST_F(GameSceneMenu, RestartRebuildsTheMissionFromItsLoadingScreen) {
  std::unique_ptr<GameScene> first = mission();
  const std::string map = first->config().campaign_map;
  SceneRoad road;
  road.frames(60)
      .check([](Scene& s) { EXPECT_GT(menu_test_game(s)->logic_frame(), 10u); })
      .key(qv7engine::kKeyEscape)
      .click("menu:ABORT MISSION")
      .click("menu:RESTART")
      .until_scene("campaign-load")
      .until_scene("game")
      .check([&](Scene& s) {
        GameScene& again = *menu_test_game(s);
        EXPECT_EQ(again.config().campaign_map, map);
        EXPECT_NE(again.campaign_runtime(), nullptr);
        EXPECT_LT(again.logic_frame(), 5u);
      });
  drive(road, std::move(first));
}

// Outside a mission Restart only closes the menu; answer 2 does nothing there either.
TEST_F(GameSceneMenu, RestartOutsideAMissionOnlyClosesTheMenu) {
  const std::unique_ptr<GameScene> scene = qv7gamedata::quiet_duel_scene();
  qv7engine::InputEvent esc;
  esc.kind = qv7engine::kEvKey;
  esc.key = qv7engine::kKeyEscape;
  scene->handle(esc);
  ASSERT_TRUE(scene->menu_open());
  scene->gf_abort_answer(1);
  EXPECT_FALSE(scene->menu_open());
  EXPECT_EQ(scene->next(), nullptr);
  EXPECT_FALSE(scene->wants_quit());
  // A mission's third answer closes its menu and goes nowhere.
  const std::unique_ptr<GameScene> m = mission();
  m->handle(esc);
  m->gf_abort_answer(2);
  EXPECT_FALSE(m->menu_open());
  EXPECT_EQ(m->next(), nullptr);
}

// The sidebar's Options button opens the menu's main page, its Diplomacy button the diplomacy
// page; in a mission the Diplomacy button pauses it. Both work while a trigger locks the input.
TEST_F(GameSceneMenu, TheSidebarButtonsOpenTheMenuAndTheDiplomacyPage) {
  {
    std::unique_ptr<GameScene> scene = qv7gamedata::quiet_duel_scene();
    ASSERT_TRUE(scene->building_assets().has_opt_diplo);
    SceneRoad road;
    road.frames(2)
        .click("sidebar:options")
        .frames(1)
        .check([](Scene& s) {
          EXPECT_TRUE(menu_test_game(s)->menu_open());
          EXPECT_EQ(menu_test_page(s), "options");
        })
        .click("menu:RESUME MISSION")
        .frames(1)
        .check([](Scene& s) { EXPECT_FALSE(menu_test_game(s)->menu_open()); })
        .click("sidebar:diplomacy")
        .frames(1)
        .check([](Scene& s) {
          EXPECT_EQ(menu_test_page(s), "diplomacy");
          qv7play::Probe probe;
          s.play_probe(probe);
          EXPECT_EQ(probe.num("diplomacy_rows"), 2);
        });
    drive(road, std::move(scene));
  }
  std::unique_ptr<GameScene> m = mission();
  SceneRoad road;
  road.frames(2)
      .click("sidebar:diplomacy")
      .frames(1)
      .check([](Scene& s) {
        EXPECT_TRUE(menu_test_game(s)->user_paused());
        EXPECT_FALSE(menu_test_game(s)->menu_open());
      })
      .key(qv7engine::kKeyEscape)  // ends the pause
      .frames(1)
      .check([](Scene& s) { EXPECT_FALSE(menu_test_game(s)->user_paused()); });
  drive(road, std::move(m));
}

// Offline there is nobody to ally with, talk to or leave to: those actions change nothing.
TEST_F(GameSceneMenu, TheNetworkActionsDoNothingOffline) {
  const std::unique_ptr<GameScene> scene = qv7gamedata::quiet_duel_scene();
  const std::uint32_t commands = scene->recorded_commands();
  scene->menu_action(qv7engine::kMenuAlly);
  scene->menu_action(qv7engine::kMenuObserve);
  scene->update(1.0 / 15);
  EXPECT_EQ(scene->recorded_commands(), commands);
  EXPECT_FALSE(scene->world().house_defeated(scene->local_house()));
  EXPECT_FALSE(scene->confirm_open());
}

}  // namespace game_scene_menu_test
