// The hotkey table a match uses, layered from the game folder's files and the player's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/hotkey_files.h"
#include "engine/input/hotkeys.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/game_folder.h"

namespace hotkey_folder_test {

using qv7engine::HotCmd;
using qv7engine::HotkeyTable;

HotkeyTable layered(const std::string& game_dir, const std::string& pref_dir) {
  HotkeyTable t = HotkeyTable::defaults();
  for (const std::string& text : qv7engine::hotkey_ini_texts(game_dir, pref_dir)) t.load_ini_text(text);
  return t;
}

TEST(HotkeyFolder, KeyboardIniWinsOverTheExpansionFile) {
  qv7fixtures::ScratchDir dir;
  qv7gamedata::write_game_folder(dir.path());
  HotkeyTable t = layered(dir.path(), "");
  // From "Keyboard.ini": Previous object on Shift+N.
  EXPECT_EQ(t.code_of(HotCmd::PreviousObject, 0), 334);
  EXPECT_EQ(t.lookup('N', true, false, false).cmd, HotCmd::PreviousObject);
  EXPECT_EQ(t.code_of(HotCmd::HealthNav, 0), -1);
  EXPECT_EQ(qv7engine::hotkey_label(t.code_of(HotCmd::PreviousObject, 0)), "Shift+N");
}

TEST(HotkeyFolder, ExpansionFileWhenKeyboardIniIsMissingThenThePlayersOwn) {
  qv7fixtures::ScratchDir dir;
  const std::string game = dir.path() + "game/";
  const std::string pref = dir.path() + "pref/";
  qv7gamedata::write_game_folder(game);
  std::filesystem::remove(game + "Keyboard.ini");
  std::filesystem::create_directories(pref);
  HotkeyTable t = layered(game, pref);
  EXPECT_EQ(t.code_of(HotCmd::HealthNav, 0), 74);
  EXPECT_EQ(t.code_of(HotCmd::VeterancyNav, 0), 0);
  // Y went to PlanningMode, Home to CenterView; Z, which PlanningMode held, is free.
  EXPECT_EQ(t.lookup('Y', false, false, false).cmd, HotCmd::PlanningMode);
  EXPECT_EQ(t.lookup(36, false, false, false).cmd, HotCmd::CenterView);
  EXPECT_EQ(t.lookup('Z', false, false, false).cmd, HotCmd::None);
  EXPECT_EQ(t.lookup(12, false, false, false).cmd, HotCmd::None);
  // The player's file comes last, and saving writes every command of the list.
  ASSERT_TRUE(qv7engine::save_hotkey_text(pref, "[Hotkey]\nHealthNav=75\n"));
  t = layered(game, pref);
  EXPECT_EQ(t.code_of(HotCmd::HealthNav, 0), 75);
  EXPECT_EQ(t.code_of(HotCmd::ToggleRepair, 0), 0);  // it lost K to HealthNav
  ASSERT_TRUE(qv7engine::save_hotkey_text(pref, t.to_ini_text()));
  HotkeyTable again;
  for (const std::string& text : qv7engine::hotkey_ini_texts(game, pref)) again.load_ini_text(text);
  EXPECT_EQ(again.to_ini_text(), t.to_ini_text());
}

}  // namespace hotkey_folder_test
