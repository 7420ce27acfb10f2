// Hotkeys of a skirmish on the game folder, handed to the scene as the scene loop hands them:
// teams, stop, views, screenshots, unit cycling and selections, and the reload of the table
// after the keyboard page saved it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "app/platform.h"
#include "app/texture_cache.h"
#include "game/frontend/keyboard_page.h"
#include "game/scene/game_scene.h"
#include "tests/fixtures/pref_dir.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/duel_scene.h"
#include "tests/gamedata/probe_suite.h"

namespace game_scene_hotkeys_test {

using qv7engine::GameScene;
using qv7engine::HotCmd;
using qv7engine::SkirmishConfig;
using qv7engine::SkirmishSlot;

// A preferences folder of its own: screenshots and the player's hotkey file land there.
class PrefHome {
 public:
  PrefHome() { setenv("QV7_PREF_DIR", dir_.path().c_str(), 1); }
  ~PrefHome() { qv7fixtures::restore_pref_dir(); }
  PrefHome(const PrefHome&) = delete;
  PrefHome& operator=(const PrefHome&) = delete;
  const std::string& path() const { return dir_.path(); }

 private:
  qv7fixtures::ScratchDir dir_;
};

class GameSceneHotkeys : public qv7gamedata::InstalledFolderSuite {
 protected:
  static std::unique_ptr<GameScene> skirmish() {
    auto scene = qv7gamedata::quiet_duel_scene();
    scene->update(1.0 / 15);
    return scene;
  }

  // The key press of a key code with its Shift, Ctrl and Alt bits.
  static qv7engine::InputEvent key_code(int code, std::uint32_t time = 0) {
    qv7engine::InputEvent ev;
    ev.kind = qv7engine::kEvKey;
    ev.vk = code & 0xff;
    ev.shift = (code & qv7engine::kHotShift) != 0;
    ev.ctrl = (code & qv7engine::kHotCtrl) != 0;
    ev.alt = (code & qv7engine::kHotAlt) != 0;
    ev.time = time;
    return ev;
  }
  // The key the scene's table binds to a command.
  static qv7engine::InputEvent key_for(const GameScene& scene, HotCmd cmd, int slot = 0, std::uint32_t time = 0) {
    const int code = scene.hotkeys().code_of(cmd, slot);
    EXPECT_GT(code, 0) << "unbound command " << static_cast<int>(cmd);
    return key_code(code, time);
  }

  // An armed unit of the local house made from a profile, marked a combatant or not, with
  // `health` of 100.
  static int add_own(GameScene& scene, int x, int y, bool combatant, int health = 100) {
    qv7engine::Unit& u = scene.world().add_unit(x, y, "E1", 0);
    u.house = scene.local_house();
    u.max_strength = 100;
    u.strength = health;
    u.damage = 10;
    u.tgt.tgt_type.name = "E1";
    u.tgt.tgt_type.selectable_combatant = combatant;
    return static_cast<int>(scene.world().units().size()) - 1;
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

TEST_F(GameSceneHotkeys, TeamKeysAssignAndRecallAndStopReachesTheCommandStream) {
  const std::unique_ptr<GameScene> scene = skirmish();
  const std::vector<int> own = own_units(*scene);
  ASSERT_GE(own.size(), 2u);
  qv7engine::Input& in = scene->input();
  in.selection_.set(own[0], true);
  in.selection_.set(own[1], true);
  scene->handle(key_code('1' | qv7engine::kHotCtrl));  // Ctrl+1: team 1
  in.deselect_all();
  scene->handle(key_code('1', 5000));
  EXPECT_EQ(in.selection_.ids(), (std::vector<int>{own[0], own[1]}));

  // S stops the selection: one command; Ctrl+S is no hotkey and goes on.
  const std::uint32_t before = scene->recorded_commands();
  scene->handle(key_code('S'));
  scene->update(1.0 / 15);
  EXPECT_EQ(scene->recorded_commands(), before + 1);
  EXPECT_FALSE(scene->hotkey(key_code('S' | qv7engine::kHotCtrl)));
  EXPECT_TRUE(scene->hotkey(key_code('S')));
  // Only key presses with a virtual key count.
  qv7engine::InputEvent named = key_code(0);
  named.key = qv7engine::kKeyEnter;
  EXPECT_FALSE(scene->hotkey(named));
}

TEST_F(GameSceneHotkeys, ShiftSWritesTheNextFreeScreenshot) {
  const PrefHome home;
  for (const char* taken : {"SCRN0000.png", "SCRN0001.png"}) std::ofstream(home.path() + taken) << "x";
  const std::unique_ptr<GameScene> scene = skirmish();
  scene->handle(key_code('S' | qv7engine::kHotShift));
  qv7engine::Platform platform;
  platform.create("hotkeys", GameScene::kWinW, GameScene::kWinH, true);
  qv7engine::TextureCache cache(platform.renderer());
  platform.begin_frame();
  scene->render(platform, cache);
  EXPECT_EQ(scene->last_capture_path(), home.path() + "SCRN0002.png");
  EXPECT_GT(std::filesystem::file_size(home.path() + "SCRN0002.png"), 100u);
}

TEST_F(GameSceneHotkeys, ViewKeysRestoreOnlyAStoredCamera) {
  const std::unique_ptr<GameScene> scene = skirmish();
  const qv7engine::Camera start = scene->camera();
  scene->input().pan(-300, -200);
  const qv7engine::Camera moved = scene->camera();
  ASSERT_FALSE(moved.x == start.x && moved.y == start.y);
  EXPECT_TRUE(scene->hotkey(key_for(*scene, HotCmd::View, 1)));  // never stored: nothing
  EXPECT_EQ(scene->camera().x, moved.x);
  EXPECT_EQ(scene->camera().y, moved.y);
  scene->handle(key_for(*scene, HotCmd::SetView, 1));
  scene->input().pan(250, 120);
  scene->handle(key_for(*scene, HotCmd::View, 1));
  EXPECT_EQ(scene->camera().x, moved.x);
  EXPECT_EQ(scene->camera().y, moved.y);
}

TEST_F(GameSceneHotkeys, ASavedHotkeyFileReachesTheRunningMatchAtTheNextKey) {
  const PrefHome home;
  const std::unique_ptr<GameScene> scene = skirmish();
  const std::vector<int> own = own_units(*scene);
  scene->input().selection_.set(own[0], true);
  std::ofstream(home.path() + "Keyboard.ini") << "[Hotkey]\nStopObject=90\n";
  // The file alone changes nothing until the keyboard page says it saved.
  EXPECT_EQ(scene->hotkeys().lookup('Z', false, false, false).cmd, HotCmd::PlanningMode);
  ++qv7engine::g_hotkeys_version;
  const std::uint32_t before = scene->recorded_commands();
  EXPECT_TRUE(scene->hotkey(key_code('Z')));
  EXPECT_EQ(scene->hotkeys().lookup('Z', false, false, false).cmd, HotCmd::StopObject);
  EXPECT_FALSE(scene->hotkey(key_code('S')));
  scene->update(1.0 / 15);
  EXPECT_EQ(scene->recorded_commands(), before + 1);
}

TEST_F(GameSceneHotkeys, NextAndPreviousObjectCycleThroughTheOwnLiveUnits) {
  const std::unique_ptr<GameScene> scene = skirmish();
  const std::vector<int> own = own_units(*scene);
  ASSERT_GE(own.size(), 2u);
  qv7engine::Input& in = scene->input();
  scene->handle(key_for(*scene, HotCmd::NextObject));
  EXPECT_EQ(in.selection_.ids(), (std::vector<int>{own.front()}));
  scene->handle(key_for(*scene, HotCmd::NextObject));
  EXPECT_EQ(in.selection_.ids(), (std::vector<int>{own[1]}));
  in.deselect_all();
  scene->handle(key_for(*scene, HotCmd::PreviousObject));
  EXPECT_EQ(in.selection_.ids(), (std::vector<int>{own.back()}));
  // The chosen unit is centred: it stands on screen.
  EXPECT_TRUE(scene->unit_on_screen(scene->world().units()[static_cast<std::size_t>(own.back())]));
}

TEST_F(GameSceneHotkeys, CombatantSelectTakesTheViewFirstThenTheWholeMap) {
  const std::unique_ptr<GameScene> scene = skirmish();
  qv7engine::Input& in = scene->input();
  // Units made from a profile count only when the profile marks them combatants.
  const int base = own_units(*scene)[0];
  const int x = scene->world().units()[static_cast<std::size_t>(base)].cell_x;
  const int y = scene->world().units()[static_cast<std::size_t>(base)].cell_y;
  const int combatant = add_own(*scene, x + 1, y, true);
  const int other = add_own(*scene, x, y + 1, false);
  scene->handle(key_for(*scene, HotCmd::CombatantSelect));
  const std::vector<int> first = in.selection_.ids();
  EXPECT_TRUE(in.selection_.selected(combatant));
  EXPECT_FALSE(in.selection_.selected(other));
  const std::vector<qv7engine::Unit>& units = scene->world().units();
  for (const int i : first) {
    const qv7engine::Unit& u = units[static_cast<std::size_t>(i)];
    EXPECT_EQ(u.house, scene->local_house());
    EXPECT_GT(u.damage, 0);
    EXPECT_FALSE(u.harvester);
    EXPECT_TRUE(scene->unit_on_screen(u));
  }
  // Every combat unit in view is selected now: the second press takes the whole map's.
  scene->handle(key_for(*scene, HotCmd::CombatantSelect));
  for (const int i : first) EXPECT_TRUE(in.selection_.selected(i));
  for (const int i : in.selection_.ids())
    EXPECT_EQ(units[static_cast<std::size_t>(i)].house, scene->local_house());
  // With no combat unit in view a press selects nothing.
  scene->input().pan(-20000, -20000);
  scene->handle(key_for(*scene, HotCmd::CombatantSelect));
  EXPECT_TRUE(in.selection_.ids().empty());
}

TEST_F(GameSceneHotkeys, HealthNavStepsToTheNextBandThatHasUnits) {
  const std::unique_ptr<GameScene> scene = skirmish();
  qv7engine::Input& in = scene->input();
  const int base = own_units(*scene)[0];
  const int x = scene->world().units()[static_cast<std::size_t>(base)].cell_x;
  const int y = scene->world().units()[static_cast<std::size_t>(base)].cell_y;
  const int hurt = add_own(*scene, x + 1, y, true, 1);
  // The game folder's hotkey file leaves HealthNav without a key.
  scene->hotkey_nav(false);
  const std::vector<int> healthy = in.selection_.ids();
  ASSERT_FALSE(healthy.empty());
  EXPECT_FALSE(in.selection_.selected(hurt));
  // The damaged band is empty: the next press takes the badly damaged unit, the third the
  // healthy ones again.
  scene->hotkey_nav(false);
  EXPECT_EQ(in.selection_.ids(), (std::vector<int>{hurt}));
  scene->hotkey_nav(false);
  EXPECT_EQ(in.selection_.ids(), healthy);
}

TEST_F(GameSceneHotkeys, DeployAndCheerIssueOneCommandEach) {
  const std::unique_ptr<GameScene> scene = skirmish();
  const std::vector<int> own = own_units(*scene);
  std::uint32_t before = scene->recorded_commands();
  scene->handle(key_for(*scene, HotCmd::DeployObject));  // nothing selected: nothing sent
  scene->update(1.0 / 15);
  EXPECT_EQ(scene->recorded_commands(), before);
  scene->input().selection_.set(own[0], true);
  scene->handle(key_for(*scene, HotCmd::DeployObject));
  scene->update(1.0 / 15);
  EXPECT_EQ(scene->recorded_commands(), before + 1);
  // Two cheers within 30 ticks make one command.
  before = scene->recorded_commands();
  scene->handle(key_for(*scene, HotCmd::AllToCheer));
  scene->handle(key_for(*scene, HotCmd::AllToCheer));
  scene->update(1.0 / 15);
  EXPECT_EQ(scene->recorded_commands(), before + 1);
}

TEST_F(GameSceneHotkeys, TabKeysSwitchTheSidebarAndFollowTracksAUnit) {
  const std::unique_ptr<GameScene> scene = skirmish();
  scene->handle(key_for(*scene, HotCmd::DefenseTab));
  EXPECT_EQ(scene->current_tab(), 1);
  scene->handle(key_for(*scene, HotCmd::StructureTab));
  EXPECT_EQ(scene->current_tab(), 0);

  const std::vector<int> own = own_units(*scene);
  scene->input().selection_.set(own[0], true);
  scene->handle(key_for(*scene, HotCmd::Follow));
  EXPECT_EQ(scene->follow_unit(), own[0]);
  scene->input().pan(-20000, -20000);
  scene->update(1.0 / 15);
  EXPECT_TRUE(scene->unit_on_screen(scene->world().units()[static_cast<std::size_t>(own[0])]));
  scene->handle(key_for(*scene, HotCmd::Follow));
  EXPECT_EQ(scene->follow_unit(), -1);
}

TEST_F(GameSceneHotkeys, CenterBaseFindsTheConstructionYard) {
  const std::unique_ptr<GameScene> scene = skirmish();
  scene->input().pan(-20000, -20000);
  const qv7engine::Camera away = scene->camera();
  scene->handle(key_for(*scene, HotCmd::CenterBase));
  EXPECT_FALSE(scene->camera().x == away.x && scene->camera().y == away.y);
}

// Presses within 1.6 s step back through the radar events and wrap; a later press starts again
// at the newest.
TEST_F(GameSceneHotkeys, RadarEventJumpsStepBackAndWrap) {
  const std::unique_ptr<GameScene> scene = skirmish();
  const std::vector<int> own = own_units(*scene);
  ASSERT_GE(own.size(), 2u);
  const qv7engine::Unit& older = scene->world().units()[static_cast<std::size_t>(own[0])];
  const qv7engine::Unit& newer = scene->world().units()[static_cast<std::size_t>(own[1])];
  auto camera_on = [&](const qv7engine::Unit& u) {
    scene->input().center_on_cell(u.cell_x, u.cell_y, 0);
    const qv7engine::Camera c = scene->camera();
    scene->input().pan(-20000, -20000);
    return c;
  };
  const qv7engine::Camera at_older = camera_on(older), at_newer = camera_on(newer);
  ASSERT_FALSE(at_older.x == at_newer.x && at_older.y == at_newer.y);
  std::vector<qv7engine::Presentation::RadarEv>& events = scene->presentation().radar_events_;
  events.clear();
  events.push_back({0, static_cast<double>(older.cell_x), static_cast<double>(older.cell_y), 0, 0});
  events.push_back({0, static_cast<double>(newer.cell_x), static_cast<double>(newer.cell_y), 0, 0});
  const struct {
    std::uint32_t time;
    bool newest;
  } presses[] = {{1000, true}, {2000, false}, {3599, true}, {5199, true}, {6000, false}};
  for (const auto& p : presses) {
    scene->handle(key_for(*scene, HotCmd::CenterOnRadarEvent, 0, p.time));
    const qv7engine::Camera want = p.newest ? at_newer : at_older;
    EXPECT_EQ(scene->camera().x, want.x) << p.time;
    EXPECT_EQ(scene->camera().y, want.y) << p.time;
  }
}

}  // namespace game_scene_hotkeys_test
