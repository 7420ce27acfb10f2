// The keyboard page and the in-game menu, the latter driven through a stand-in of the match
// that owns one menu and one save and load dialog and records what it would do.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/paths.h"
#include "app/settings.h"
#include "app/shell_ui.h"
#include "game/frontend/ingame_menu.h"
#include "game/frontend/keyboard_page.h"
#include "game/frontend/save_load_dialog.h"
#include "game/frontend/shell_scene.h"
#include "play/probe.h"
#include "tests/fixtures/pref_dir.h"
#include "tests/fixtures/scratch_dir.h"

namespace keyboard_menu_test {

using namespace qv7engine;

InputEvent kb_key(int vk, bool shift = false, bool ctrl = false, bool alt = false) {
  InputEvent ev;
  ev.kind = kEvKey;
  ev.vk = vk;
  ev.shift = shift;
  ev.ctrl = ctrl;
  ev.alt = alt;
  if (vk == 27) ev.key = kKeyEscape;
  return ev;
}

InputEvent canvas_click(int cx, int cy, int kind = kEvMouseDown) {
  const SDL_Rect d = ui_dev(SDL_Rect{cx, cy, 0, 0});
  InputEvent ev;
  ev.kind = kind;
  ev.x = d.x;
  ev.y = d.y;
  return ev;
}

std::string read_all(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class PrefFolder : public ::testing::Test {
 protected:
  void SetUp() override { setenv("QV7_PREF_DIR", pref_.path().c_str(), 1); }
  void TearDown() override {
    qv7fixtures::restore_pref_dir();
    g_user_settings = nullptr;
  }
  qv7fixtures::ScratchDir pref_;
};

using Keyboard = PrefFolder;

TEST_F(Keyboard, CapturedKeysCarryTheirModifiers) {
  struct Case {
    InputEvent ev;
    int code;
  };
  for (const Case& c : {Case{kb_key('A', true, true), 'A' + 768}, Case{kb_key('B'), 'B'},
                        Case{kb_key(112, false, false, true), 112 + 1024}, Case{kb_key(27), 27}}) {
    KeyboardPage page;
    page.open_page();
    page.capturing = true;
    page.handle(kb_key(16));  // Shift alone changes nothing
    EXPECT_TRUE(page.capturing);
    page.handle(c.ev);
    EXPECT_FALSE(page.capturing);
    EXPECT_EQ(page.key, c.code);
    EXPECT_TRUE(page.open);  // Escape is captured like any key
  }
  EXPECT_EQ(hotkey_label('A' + 768), "Ctrl+Shift+A");
}

TEST_F(Keyboard, AssigningMovesAKeyAndLeavingWritesTheTable) {
  const int before = g_hotkeys_version;
  KeyboardPage page;
  page.open_page();
  ASSERT_EQ(page.commands.rows.size(), hot_command_list().size());
  // Select "UnitTab" (row 3), capture G, which "GuardObject" holds, and assign it.
  page.handle(canvas_click(240, 79 + 1 + 16 * 3 + 4));
  EXPECT_EQ(page.key, 82);
  page.handle(canvas_click(100, 350));
  EXPECT_TRUE(page.capturing);
  page.handle(kb_key('G'));
  page.handle(canvas_click(240, 350));
  EXPECT_TRUE(page.assigned);
  EXPECT_EQ(page.table.code_of(HotCmd::UnitTab, 0), 'G');
  // The command that lost its key stays listed, unbound.
  EXPECT_EQ(page.table.code_of(HotCmd::GuardObject, 0), 0);
  page.handle(kb_key(27));
  EXPECT_FALSE(page.open);
  EXPECT_EQ(g_hotkeys_version, before + 1);
  const std::string text = read_all(pref_.path() + "Keyboard.ini");
  EXPECT_NE(text.find("UnitTab=71"), std::string::npos) << text;
  EXPECT_NE(text.find("GuardObject=0"), std::string::npos) << text;
  // Browsing alone writes nothing.
  std::filesystem::remove(pref_.path() + "Keyboard.ini");
  page.open_page();
  page.handle(kb_key(27));
  EXPECT_FALSE(std::filesystem::exists(pref_.path() + "Keyboard.ini"));
  EXPECT_EQ(g_hotkeys_version, before + 1);
}

TEST_F(Keyboard, AFailedWriteKeepsTheChangedTableForTheNextVisit) {
  // A folder where the file should be: the write fails.
  std::filesystem::create_directories(pref_.path() + "Keyboard.ini/x");
  const int before = g_hotkeys_version;
  KeyboardPage page;
  page.open_page();
  page.commands.selected = 0;
  page.key = 'Q';
  page.table.bind(hot_command_list()[0].binding, 'Q');
  page.assigned = true;
  page.leave();
  EXPECT_EQ(g_hotkeys_version, before);
  page.open_page();
  EXPECT_EQ(page.table.code_of(hot_command_list()[0].binding.cmd, 0), 'Q');
}

TEST_F(Keyboard, CategoriesFilterTheCommands) {
  KeyboardPage page;
  page.open_page();
  ASSERT_GE(page.categories.rows.size(), 3u);
  EXPECT_EQ(page.categories.rows[0], "All");
  page.handle(canvas_click(100, 90));
  EXPECT_TRUE(page.choosing_category);
  // The categories come in the order of the command list: the fifth is "TXT_CONTROL", whose
  // commands are PlanningMode, StopObject, AllToCheer, DeployObject, GuardObject,
  // ScatterObject and ToggleAlliance.
  page.handle(canvas_click(100, 103 + 1 + 16 * 5 + 4));
  EXPECT_FALSE(page.choosing_category);
  EXPECT_EQ(page.category, 5);
  EXPECT_EQ(page.commands.rows.size(), 7u);
  EXPECT_EQ(page.key, 0);
  qv7play::Probe probe;
  page.play_probe(probe);
  EXPECT_EQ(probe.num("kb_rows"), 7);
  EXPECT_TRUE(probe.has_target("kb:cmd:GuardObject"));
}

using InGame = PrefFolder;

InputEvent menu_escape() { return kb_key(27); }

// Clicks a button of the menu's page by its label; returns the menu's action.
int press_menu(InGameMenu& m, const std::string& label) {
  for (const ShellPageButton& b : m.buttons())
    if (b.label == label) return m.handle(canvas_click(b.x + 5, b.y + 5));
  ADD_FAILURE() << "no button " << label;
  return kMenuNothing;
}

TEST_F(InGame, TheNetworkMainPageHasOnlyThreeButtons) {
  InGameMenu m;
  m.open_menu();
  m.network = true;
  std::vector<std::pair<int, std::string>> got;
  for (const ShellPageButton& b : m.buttons()) got.emplace_back(b.y, b.label);
  const std::vector<std::pair<int, std::string>> want{{199, "Game Controls"}, {241, "Abort Mission"}, {409, "Resume Mission"}};
  EXPECT_EQ(got, want);
  m.page = kMenuPageAbort;
  EXPECT_EQ(m.buttons().size(), 2u);
  m.can_observe = true;
  EXPECT_EQ(m.buttons().size(), 3u);
  m.network = false;
  EXPECT_EQ(m.buttons().size(), 2u);
  m.can_restart = true;
  EXPECT_EQ(m.buttons().size(), 3u);
}

TEST_F(InGame, EscapeWalksBackAPageAtATime) {
  InGameMenu m;
  m.open_menu();
  press_menu(m, "Game Controls");
  press_menu(m, "Sound");
  EXPECT_EQ(m.page, kMenuPageSound);
  EXPECT_EQ(m.handle(menu_escape()), kMenuSettingsSaved);
  EXPECT_EQ(m.page, kMenuPageControls);
  EXPECT_EQ(m.handle(menu_escape()), kMenuSettingsSaved);
  EXPECT_EQ(m.page, kMenuPageMain);
  EXPECT_EQ(m.handle(menu_escape()), kMenuResume);
  EXPECT_FALSE(m.open);
}

// The menu only reports the jukebox's Play and Stop; the match carries them out (tested on
// the real scene with the game folder).
TEST_F(InGame, SlidersAndCheckBoxesChangeTheSharedSettings) {
  Settings shared;
  g_user_settings = &shared;
  InGameMenu m;
  m.open_menu();
  press_menu(m, "Game Controls");
  EXPECT_EQ(m.handle(canvas_click(321, 150)), kMenuSettings);  // speed fully right
  EXPECT_EQ(shared.GameSpeed, 0);
  m.handle(canvas_click(321, 150, kEvMouseUp));
  m.handle(canvas_click(130, 150));
  m.handle(canvas_click(130, 150, kEvMouseUp));
  EXPECT_EQ(shared.GameSpeed, 6);
  EXPECT_EQ(m.handle(canvas_click(50, 320)), kMenuSettings);  // Target Lines
  EXPECT_FALSE(shared.UnitActionLines);
  press_menu(m, "Sound");
  m.tracks.rows = {"One", "Two"};
  EXPECT_EQ(m.handle(canvas_click(50, 355)), kMenuNothing);  // Play without a selection
  m.handle(canvas_click(200, 157 + 1 + 17 + 3));
  EXPECT_EQ(m.tracks.selected, 1);
  EXPECT_EQ(m.handle(canvas_click(50, 355)), kMenuPlayTrack);
  EXPECT_EQ(m.handle(canvas_click(300, 355)), kMenuStopMusic);
  qv7play::Probe probe;
  m.play_probe(probe);
  EXPECT_EQ(probe.texts["menu_page"], "sound");
  EXPECT_TRUE(probe.has_target("menu:slider:music=10"));
  EXPECT_TRUE(probe.has_target("menu:track:1"));
}

TEST_F(InGame, TheMainAndAbortPagesReportTheirChoices) {
  struct Case {
    const char* label;
    int action;
  };
  for (const Case c : {Case{"Load Game", kMenuLoad}, Case{"Save Game", kMenuSave}, Case{"Delete Game", kMenuDelete},
                       Case{"Resume Mission", kMenuResume}}) {
    InGameMenu m;
    m.open_menu();
    EXPECT_EQ(press_menu(m, c.label), c.action) << c.label;
    EXPECT_FALSE(m.open) << c.label;
  }
  InGameMenu m;
  m.open_menu();
  EXPECT_EQ(press_menu(m, "Abort Mission"), kMenuNothing);
  EXPECT_EQ(m.page, kMenuPageAbort);
  EXPECT_EQ(press_menu(m, "Abort"), kMenuAbort);
  EXPECT_FALSE(m.open);
}

TEST_F(InGame, TheDiplomacyPageReportsTheHouseClicked) {
  InGameMenu m;
  m.open_menu(kMenuPageDiplomacy);
  m.rows = {DiplomacyRow{"Me", {}, false, true, 0, 0, true, false, true},
            DiplomacyRow{"Ally", {}, true, false, 3, 2, true, false, false},
            DiplomacyRow{"Locked", {}, false, false, 1, 5, false, false, false}};
  EXPECT_EQ(m.handle(canvas_click(265, diplomacy_row_y(0) + 2)), kMenuNothing);  // own row
  EXPECT_EQ(m.handle(canvas_click(265, diplomacy_row_y(1) + 2)), kMenuAlly);
  EXPECT_EQ(m.target_house, 2);
  EXPECT_EQ(m.handle(canvas_click(335, diplomacy_row_y(1) + 2)), kMenuNothing);  // chat disabled
  EXPECT_EQ(m.handle(canvas_click(265, diplomacy_row_y(2) + 2)), kMenuNothing);
  EXPECT_EQ(diplomacy_row_y(1), 105);
  EXPECT_EQ(diplomacy_row_y(7), 300);
}

}  // namespace keyboard_menu_test
