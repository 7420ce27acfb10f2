// The in-game scene's side of the mouse model on the game folder: the hooks a match installs,
// the painters' copy of the input, the command host and the campaign's selection notices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/paths.h"
#include "engine/commands/apply_command.h"
#include "game/scene/game_scene.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/pref_dir.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/duel_scene.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/terrain.h"

namespace game_scene_input_test {

using qv7engine::GameScene;
using qv7engine::SkirmishConfig;
using qv7engine::SkirmishSlot;

class GameSceneInput : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a driver already set in the environment; otherwise SDL's dummy
    // driver lets the scenes run without a sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    qv7engine::set_install_dir(folder());
  }

  static SkirmishConfig two_houses() {
    SkirmishConfig cfg;
    cfg.slots = {SkirmishSlot{0, 0, "Americans", -1, true, false, 1},
                 SkirmishSlot{1, 1, "Russians", -1, true, true, 1}};
    // Tests below need at least two live units of the local house and more than five units in the
    // table, so this number cannot shrink freely.
    cfg.unit_count = 5;
    cfg.game_speed = 4;
    return cfg;
  }

  static std::unique_ptr<GameScene> skirmish() {
    // The log is captured while the scene loads and the captured text is then dropped, which keeps
    // loading messages out of the test output. The two calls belong together: the second ends the
    // capture.
    qv7fixtures::capture_log();
    auto scene = std::make_unique<GameScene>(true, two_houses());
    qv7fixtures::captured_log();
    return scene;
  }

  static std::unique_ptr<GameScene> mission() { return qv7gamedata::quiet_mission_scene(); }

  // The first live unit of the local house, -1 when none.
  static int own_unit(const GameScene& scene) {
    const std::vector<qv7engine::Unit>& units = scene.world().units();
    for (std::size_t i = 0; i < units.size(); ++i)
      if (units[i].alive && units[i].house == scene.local_house()) return static_cast<int>(i);
    return -1;
  }

  static std::vector<int> notified(const GameScene& scene) { return scene.notified_selection().ids(); }
};

TEST_F(GameSceneInput, AMatchInstallsItsHooksInTheMouseModel) {
  const std::unique_ptr<GameScene> scene = skirmish();
  qv7engine::Input& in = scene->input();
  EXPECT_TRUE(static_cast<bool>(in.sink_));
  ASSERT_TRUE(static_cast<bool>(in.deploy_test_));
  qv7engine::Unit u;
  u.deploys_into = -1;
  EXPECT_FALSE(in.deploy_test_(u));
  // Index 0 is a real type and only a negative value means that the unit deploys into nothing. A
  // plain test for non-zero would get this case wrong.
  u.deploys_into = 0;
  EXPECT_TRUE(in.deploy_test_(u));
  EXPECT_EQ(static_cast<bool>(in.art_hit_test_), scene->building_assets().loaded);
  // Factories of units take rally points, refineries harvesters; a construction yard neither.
  const auto type_of = [&](const char* name) {
    const auto& types = scene->building_assets().types;
    for (std::size_t i = 0; i < types.size(); ++i)
      if (types[i].name == name) return static_cast<int>(i);
    return -1;
  };
  const auto has = [](const std::vector<int>& list, int type) {
    // A name the roster lacks arrives here as -1 and counts as not listed, so a missing type fails
    // the positive checks below and never matches by accident.
    return type >= 0 && std::find(list.begin(), list.end(), type) != list.end();
  };
  EXPECT_TRUE(has(in.factory_types_, type_of("GAPILE")));
  EXPECT_TRUE(has(in.factory_types_, type_of("GAWEAP")));
  EXPECT_FALSE(has(in.factory_types_, type_of("GACNST")));
  EXPECT_TRUE(has(in.refinery_types_, type_of("GAREFN")));
  EXPECT_FALSE(has(in.refinery_types_, type_of("GAWEAP")));
  // Buildings outside the World's list are never hit.
  if (in.art_hit_test_) {
    EXPECT_FALSE(in.art_hit_test_(-1, 0, 0));
    // The size of the list is the first index past its end, so with -1 above both edges of the
    // valid range are covered.
    EXPECT_FALSE(in.art_hit_test_(static_cast<int>(scene->world().buildings().size()), 0, 0));
  }
}

TEST_F(GameSceneInput, ThePaintersSeeTheSelectionAndTheDragBoxOfTheFrame) {
  const std::unique_ptr<GameScene> scene = skirmish();
  const int unit = own_unit(*scene);
  ASSERT_GE(unit, 0);
  scene->input().selection_.set(unit, true);
  // The painters read a copy of the input that is refreshed by update(). Without this frame they
  // would still see the state before the selection.
  scene->update(1.0 / 15);
  const qv7engine::PainterInput& p = scene->painter_input();
  ASSERT_GT(p.selected.size(), static_cast<std::size_t>(unit));
  EXPECT_EQ(p.selected[static_cast<std::size_t>(unit)], 1);
  EXPECT_FALSE(p.dragging);
  EXPECT_EQ(p.placing_type, -1);
  ASSERT_TRUE(static_cast<bool>(p.pick_building));
  // Selection clicks through the mouse model reach the painters the same frame.
  scene->input().deselect_all();
  scene->update(1.0 / 15);
  // The flag table may also have become shorter than the unit's index; that counts as not selected
  // and avoids reading past its end.
  EXPECT_EQ(p.selected.size() > static_cast<std::size_t>(unit) ? p.selected[static_cast<std::size_t>(unit)] : 0, 0);
}

TEST_F(GameSceneInput, SelectionNoticesKeepTheLocalHousesIdsInsideTheUnitTable) {
  const std::unique_ptr<GameScene> scene = skirmish();
  ASSERT_GT(scene->world().units().size(), 5u);
  qv7engine::CommandHost& host = scene->command_host();
  // Ids outside the unit table are dropped and the rest come back in ascending order: 5, -1, 2 and
  // 1 << 30 leave 2 and 5. The set then has 6 entries, the highest id plus one, so the huge id
  // must go before the table is sized.
  host.selection_notify(scene->local_house(), {5, -1, 2, 1 << 30});
  EXPECT_EQ(notified(*scene), (std::vector<int>{2, 5}));
  EXPECT_EQ(scene->notified_selection().size(), 6u);
  // A notice from another house is ignored and does not replace the local one, whereas an empty
  // list from the local house, below, clears it.
  host.selection_notify(scene->local_house() + 1, {1});
  EXPECT_EQ(notified(*scene), (std::vector<int>{2, 5}));
  host.selection_notify(scene->local_house(), {});
  EXPECT_TRUE(notified(*scene).empty());
}

TEST_F(GameSceneInput, ProductionOrdersOutsideTheTablesChangeNoQueue) {
  const std::unique_ptr<GameScene> scene = skirmish();
  const int house = scene->local_house();
  const qv7engine::HouseEcon* econ = scene->world().econ(house);
  ASSERT_NE(econ, nullptr);
  // This is a copy, not a reference, so it keeps the queues as they were while the orders below
  // run against the live ones.
  const qv7engine::ProductionQueues before = econ->queues;
  qv7engine::CommandHost& host = scene->command_host();
  const int buildings = static_cast<int>(scene->building_assets().types.size());
  // Ids are tried just below the table, at its size, which is one past the last entry, and far
  // beyond it. Each must be turned away before it is used as an index.
  host.produce(house, 7, -1, false);
  host.produce(house, 7, buildings, false);
  host.produce(house, 40, 1 << 20, false);
  host.produce(house, 16, -3, false);
  host.place(house, 40, buildings, 10, 10);
  host.suspend(house, 7, 0, false);  // nothing is being built
  EXPECT_EQ(scene->world().econ(house)->queues, before);
}

TEST_F(GameSceneInput, ASkirmishSendsNoSelectionNotices) {
  const std::unique_ptr<GameScene> scene = skirmish();
  scene->update(1.0 / 15);
  const std::uint32_t before = scene->recorded_commands();
  scene->input().selection_.set(own_unit(*scene), true);
  scene->update(1.0 / 15);
  // The second frame gives a command sent by the first one time to arrive, so an unwanted notice
  // could not slip past the checks by being late.
  scene->update(1.0 / 15);
  EXPECT_EQ(scene->recorded_commands(), before);
  EXPECT_TRUE(notified(*scene).empty());
}

TEST_F(GameSceneInput, ACampaignTellsItsRuntimeEachChangeOfTheSelection) {
  const std::unique_ptr<GameScene> scene = mission();
  // The notice names whatever the player selected, own units or not.
  const qv7gamedata::StartCell at = qv7gamedata::kStarts[0];
  scene->world().add_unit(at.x, at.y, "E1", 0).house = scene->local_house();
  // A new unit goes to the end of the table, so its index is the size minus one, read before
  // anything else is added.
  const int unit = static_cast<int>(scene->world().units().size()) - 1;
  scene->update(1.0 / 15);
  std::uint32_t commands = scene->recorded_commands();
  scene->input().selection_.set(unit, true);
  scene->update(1.0 / 15);
  scene->update(1.0 / 15);
  EXPECT_EQ(notified(*scene), (std::vector<int>{unit}));
  EXPECT_EQ(scene->recorded_commands(), commands + 1);  // the same selection is sent once
  commands = scene->recorded_commands();
  scene->input().deselect_all();
  scene->update(1.0 / 15);
  scene->update(1.0 / 15);
  EXPECT_TRUE(notified(*scene).empty());
  // Clearing the selection is a change like any other: an empty notice goes out, once, although
  // two frames ran.
  EXPECT_EQ(scene->recorded_commands(), commands + 1);
}

}  // namespace game_scene_input_test

namespace game_scene_input_test {

// Mouse and key events as the scene loop hands them over.
qv7engine::InputEvent game_scene_input_mouse(int kind, int x, int y, int button = 0, std::uint32_t time = 0) {
  qv7engine::InputEvent ev;
  ev.kind = kind;
  ev.x = x;
  ev.y = y;
  ev.button = button;
  ev.time = time;
  return ev;
}

qv7engine::InputEvent game_scene_input_key(int key) {
  qv7engine::InputEvent ev;
  ev.kind = qv7engine::kEvKey;
  ev.key = key;
  return ev;
}

// A preferences folder of its own, so that saves land in a scratch "Saved Games".
class ScratchHome {
 public:
  // The folder member is constructed before this body runs, so its path already exists when the
  // variable is set.
  ScratchHome() { setenv("QV7_PREF_DIR", dir_.path().c_str(), 1); }
  // The body runs before the folder member is destroyed, so the preferences path has stopped
  // pointing at the scratch folder by the time that goes. Copying is disabled because a copy's end
  // would restore the path too early.
  ~ScratchHome() { qv7fixtures::restore_pref_dir(); }
  ScratchHome(const ScratchHome&) = delete;
  ScratchHome& operator=(const ScratchHome&) = delete;

 private:
  qv7fixtures::ScratchDir dir_;
};

class GameSceneEvents : public GameSceneInput {
 protected:
  static void click(GameScene& scene, int x, int y, int button, std::uint32_t time) {
    // The move comes first so that the mouse model knows the pointer's place before the press. All
    // three events carry the same time, and button 0 selects or orders while 1 clears the
    // selection.
    scene.handle(game_scene_input_mouse(qv7engine::kEvMouseMove, x, y, button, time));
    scene.handle(game_scene_input_mouse(qv7engine::kEvMouseDown, x, y, button, time));
    scene.handle(game_scene_input_mouse(qv7engine::kEvMouseUp, x, y, button, time));
  }
  static std::vector<int> own_units(const GameScene& scene) {
    std::vector<int> out;
    const std::vector<qv7engine::Unit>& units = scene.world().units();
    for (std::size_t i = 0; i < units.size(); ++i)
      if (units[i].alive && units[i].house == scene.local_house())
        out.push_back(static_cast<int>(i));
    return out;
  }
};

TEST_F(GameSceneEvents, ClicksSelectBoxAndOrderTheLocalPlayersUnits) {
  const std::unique_ptr<GameScene> scene = skirmish();
  scene->update(1.0 / 15);
  const std::vector<int> own = own_units(*scene);
  ASSERT_GE(own.size(), 2u);
  qv7engine::Input& in = scene->input();
  int sx = 0, sy = 0;
  in.unit_ground_px(scene->world().units()[std::size_t(own[0])], sx, sy);
  // The unit must be within the window's width, or the click below would miss it for reasons that
  // have nothing to do with selecting.
  ASSERT_GT(sx, 0);
  ASSERT_LT(sx, scene->logical_width());

  // A click on a unit selects it alone.
  click(*scene, sx, sy - 4, 0, 1000);
  scene->update(1.0 / 15);
  EXPECT_EQ(in.selection_.ids(), (std::vector<int>{own[0]}));

  // A right click throws the selection away.
  click(*scene, sx, sy - 4, 1, 3000);
  EXPECT_TRUE(in.selection_.ids().empty());

  // A box around every own unit selects them all.
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -(1 << 20), y1 = -(1 << 20);
  // The corners start at opposite extremes, so the first unit always replaces them. A single unit
  // at (400, 300) would give a box from (380, 270) to (420, 310).
  for (const int u : own) {
    int ux = 0, uy = 0;
    in.unit_ground_px(scene->world().units()[std::size_t(u)], ux, uy);
    x0 = std::min(x0, ux - 20), y0 = std::min(y0, uy - 30), x1 = std::max(x1, ux + 20), y1 = std::max(y1, uy + 10);
  }
  scene->handle(game_scene_input_mouse(qv7engine::kEvMouseDown, x0, y0, 0, 5000));
  scene->handle(game_scene_input_mouse(qv7engine::kEvMouseMove, x1, y1, 0, 5100));
  // The drag shows up in the painters' copy only after a frame, so one runs while the button is
  // still down.
  scene->update(1.0 / 15);
  EXPECT_TRUE(scene->painter_input().dragging);
  scene->handle(game_scene_input_mouse(qv7engine::kEvMouseUp, x1, y1, 0, 5200));
  EXPECT_EQ(in.selection_.ids(), own);

  // A click on open ground orders the selection there: the command reaches the World.
  const std::uint32_t before = scene->recorded_commands();
  // With 30 pixels across and 15 down per cell step, this offset is 5 steps across and 3 down: on
  // level ground, the cell 4 further in x and 1 less in y. The check below stops the test if that
  // ground offers no move.
  const int gx = sx + 150, gy = sy + 45;
  ASSERT_EQ(in.action_at(gx, gy), qv7engine::Input::Action::move);
  click(*scene, gx, gy, 0, 8000);
  scene->update(1.0 / 15);
  EXPECT_EQ(scene->recorded_commands(), before + 1);
}

TEST_F(GameSceneEvents, EscapeAndF10OpenTheMenuWhichThenTakesEveryEvent) {
  for (const int key : {qv7engine::kKeyEscape, qv7engine::kKeyF10}) {
    // Each key gets a new scene, since a menu opened by the first key would swallow the second.
    const std::unique_ptr<GameScene> scene = skirmish();
    scene->handle(game_scene_input_key(key));
    EXPECT_TRUE(scene->menu_open());
    const std::uint32_t frame = scene->logic_frame();
    scene->update(1.0 / 15);
    EXPECT_EQ(scene->logic_frame(), frame);  // the open menu pauses the match
    // A map click while the menu is open selects nothing.
    const int unit = own_unit(*scene);
    int sx = 0, sy = 0;
    scene->input().unit_ground_px(scene->world().units()[std::size_t(unit)], sx, sy);
    click(*scene, sx, sy - 4, 0, 100);
    EXPECT_TRUE(scene->input().selection_.ids().empty());
  }
}

TEST_F(GameSceneEvents, GoingToTheBackgroundPausesAndSavesTheMatch) {
  // Declared before the scene, it is destroyed after it, so the scene never outlives its scratch
  // folder.
  const ScratchHome home;
  const std::unique_ptr<GameScene> scene = skirmish();
  qv7engine::InputEvent ev;
  ev.kind = qv7engine::kEvBackground;
  qv7fixtures::capture_log();
  scene->handle(ev);
  ev.kind = qv7engine::kEvForeground;
  scene->handle(ev);
  qv7fixtures::captured_log();
  // Coming back to the foreground does not close the menu, so the match stays paused until the
  // player resumes it.
  EXPECT_TRUE(scene->menu_open());
  EXPECT_TRUE(scene->autosaved());
  EXPECT_TRUE(std::filesystem::exists(qv7engine::save_games_dir() + "/AUTOSAVE.SAV"));
}

TEST_F(GameSceneEvents, AFullDiskRefusesTheSaveAndSaysSo) {
  const ScratchHome home;
  const std::unique_ptr<GameScene> scene = skirmish();
  qv7engine::SaveLoadDialog& dialog = scene->save_dialog();
  dialog.open(qv7engine::SaveLoadDialog::kSave, "Mine");
  dialog.path = qv7engine::save_games_dir() + "/SAVE0001.SAV";
  setenv("QV7_TEST_FREE_BYTES", "0", 1);
  scene->dialog_result(qv7engine::SaveLoadDialog::kSaveChosen);
  EXPECT_TRUE(dialog.is_open);
  EXPECT_EQ(dialog.message, "NOT ENOUGH DISK SPACE");
  // A refused save keeps the dialog open with the typed description, so the player can try again,
  // and leaves no file behind.
  EXPECT_EQ(dialog.description, "Mine");
  EXPECT_FALSE(std::filesystem::exists(dialog.path));
  // Room for the save and the reserve: it is written.
  setenv("QV7_TEST_FREE_BYTES", "1000000000", 1);
  // The path is set again so that the second attempt does not depend on what the refusal left in
  // the dialog.
  dialog.path = qv7engine::save_games_dir() + "/SAVE0001.SAV";
  scene->dialog_result(qv7engine::SaveLoadDialog::kSaveChosen);
  unsetenv("QV7_TEST_FREE_BYTES");
  EXPECT_TRUE(std::filesystem::exists(qv7engine::save_games_dir() + "/SAVE0001.SAV"));
  // The refused attempt must not count here: only the save that was written raises the indicator.
  EXPECT_EQ(scene->save_indicators(), 1);
}

TEST(GameSceneFreeBytes, TheTestSwitchStandsForTheDisk) {
  std::uint64_t free_bytes = 7;
  setenv("QV7_TEST_FREE_BYTES", "12345", 1);
  // The folder does not exist, which shows that the variable is consulted before any disk. The
  // start value 7 proves that the result was really written.
  EXPECT_TRUE(qv7engine::save_free_bytes("/nowhere/x.sav", free_bytes));
  EXPECT_EQ(free_bytes, 12345u);
  setenv("QV7_TEST_FREE_BYTES", "12x", 1);
  // The whole string has to be a number. "12x" is refused outright and not read as 12.
  EXPECT_FALSE(qv7engine::save_free_bytes("x.sav", free_bytes));
  unsetenv("QV7_TEST_FREE_BYTES");
  EXPECT_TRUE(qv7engine::save_free_bytes("x.sav", free_bytes));  // the current folder's disk
}

}  // namespace game_scene_input_test
