/*
 * Checks the hotkey table through its text form, its key lookup and its labels, along with the
 * command list that fixes the order of the text. A binding is a command plus an index, and a key
 * code carries modifier bits above its low byte. Writing, loading and rebinding act on the same
 * table, so several tests compare its whole text to catch side effects on other commands.
 */
#include "engine/input/hotkeys.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/input/hot_command_list.h"

namespace hotkeys_test {

using qv7engine::HotBinding;
using qv7engine::HotCmd;
using qv7engine::HotkeyTable;

// The newline that ends the text adds no empty last element, so the size is the exact line count.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(HotkeyText, DefaultsWriteEveryCommandInListOrder) {
  std::string text = HotkeyTable::defaults().to_ini_text();
  EXPECT_EQ(text.find('\r'), std::string::npos);
  ASSERT_EQ(text.back(), '\n');
  std::vector<std::string> lines = lines_of(text);
  ASSERT_EQ(lines.size(), 87u);
  EXPECT_EQ(lines[0], "[Hotkey]");
  EXPECT_EQ(lines[1], "StructureTab=81");
  EXPECT_EQ(lines[14], "TeamSelect_10=48");
  // A command without a key is written as 0, although its code in the table is -1.
  EXPECT_EQ(lines[57], "HealthNav=0");
  EXPECT_EQ(lines[86], "Delete=110");
  // Read back into an empty table, the text reproduces it.
  HotkeyTable copy;
  // The return value counts applied lines, including those that set a command to 0.
  EXPECT_EQ(copy.load_ini_text(text), 86);
  EXPECT_EQ(copy.to_ini_text(), text);
}

TEST(HotkeyText, DefaultBindingsAnswerTheirKeys) {
  HotkeyTable t = HotkeyTable::defaults();
  // One key can serve several commands, told apart by its modifiers. Key 83 answers differently
  // with the first flag set, and with the second flag alone it answers nothing.
  EXPECT_EQ(t.lookup(83, false, false, false), (HotBinding{HotCmd::StopObject, 0}));
  EXPECT_EQ(t.lookup(83, true, false, false), (HotBinding{HotCmd::ScreenCapture, 0}));
  EXPECT_EQ(t.lookup(48, false, false, false), (HotBinding{HotCmd::TeamSelect, 10}));
  EXPECT_EQ(t.lookup(49, false, false, true), (HotBinding{HotCmd::TeamCenter, 1}));
  EXPECT_EQ(t.lookup(112, false, true, false), (HotBinding{HotCmd::SetView, 1}));
  EXPECT_EQ(t.lookup(12, false, false, false), (HotBinding{HotCmd::CenterView, 0}));
  EXPECT_EQ(t.lookup(83, false, true, false), HotBinding{});
  EXPECT_EQ(t.code_of(HotCmd::HealthNav, 0), -1);
  EXPECT_EQ(t.code_of(HotCmd::Taunt, 8), 123);
}

TEST(HotkeyText, ParseNameAcceptsOnlyWholeNamesInRange) {
  struct Case {
    const char* name;
    bool ok;
    HotBinding b;
  };
  // Numbered names accept a leading zero, but not zero itself, a number past the command's range,
  // a missing number or trailing characters. Case matters too.
  const Case cases[] = {
      {"TeamSelect_10", true, {HotCmd::TeamSelect, 10}}, {"TeamSelect_03", true, {HotCmd::TeamSelect, 3}},
      {"SetView4", true, {HotCmd::SetView, 4}},          {"View1", true, {HotCmd::View, 1}},
      {"Taunt_8", true, {HotCmd::Taunt, 8}},             {"HealthNav", true, {HotCmd::HealthNav, 0}},
      {"TeamSelect_0", false, {}},                       {"TeamSelect_11", false, {}},
      {"View5", false, {}},                              {"Taunt_9", false, {}},
      {"centerview", false, {}},                         {"TeamSelect_", false, {}},
      {"TeamSelect_3x", false, {}},                      {"", false, {}},
  };
  for (const Case& c : cases) {
    // The output starts with a value no case expects, which shows that a failed parse leaves it
    // untouched.
    HotBinding out{HotCmd::Follow, 7};
    EXPECT_EQ(HotkeyTable::parse_name(c.name, out), c.ok) << c.name;
    EXPECT_EQ(out, c.ok ? c.b : (HotBinding{HotCmd::Follow, 7})) << c.name;
  }
}

TEST(HotkeyText, LinesOutsideTheSectionOrMalformedAreSkipped) {
  struct Case {
    const char* text;
    int applied;
    int center_view;  // code_of(CenterView) afterwards, starting from the defaults (12)
  };
  // The section header must match exactly, while a key line may have spaces, a semicolon comment
  // and a carriage return. An empty value counts as 0 and a negative one is stored. Hexadecimal,
  // trailing letters, a missing equals sign and overflow leave the old binding in place, and
  // another header ends the section.
  const Case cases[] = {
      {"[hotkey]\nCenterView=72\n", 0, 12},
      {"[ Hotkey ]\nCenterView=72\n", 0, 12},
      {"CenterView=72\n", 0, 12},
      {"[Hotkey]\nCenterView = 72 ; home\r\n", 1, 72},
      {"[Hotkey]\nCenterView=\n", 1, 0},
      {"[Hotkey]\nCenterView=-5\n", 1, -5},
      {"[Hotkey]\nCenterView=0x48\nCenterView=72a\nCenterView\n", 0, 12},
      {"[Hotkey]\nCenterView=99999999999\n", 0, 12},
      {"[Hotkey]\nCenterView=72\n[Other]\nCenterView=73\n", 1, 72},
      {"[Hotkey]\nNoSuchCommand=5\nAlsoNot=6\n", 0, 12},
      {"", 0, 12},
  };
  for (const Case& c : cases) {
    HotkeyTable t = HotkeyTable::defaults();
    EXPECT_EQ(t.load_ini_text(c.text), c.applied) << c.text;
    EXPECT_EQ(t.code_of(HotCmd::CenterView, 0), c.center_view) << c.text;
  }
  HotkeyTable t = HotkeyTable::defaults();
  t.load_ini_text("[Hotkey]\nCenterView=-5\n");
  // A negative code is kept in the table but written as 0, and the command's former key 12 no
  // longer answers.
  EXPECT_NE(t.to_ini_text().find("\nCenterView=0\n"), std::string::npos);
  EXPECT_EQ(t.lookup(12, false, false, false), HotBinding{});
}

TEST(HotkeyText, RebindingTakesTheKeyFromItsHolder) {
  HotkeyTable t = HotkeyTable::defaults();
  t.bind({HotCmd::NextObject, 0}, 83);
  EXPECT_EQ(t.lookup(83, false, false, false), (HotBinding{HotCmd::NextObject, 0}));
  // The command that loses its key gets code 0, and the key that NextObject held before stays
  // free.
  EXPECT_EQ(t.code_of(HotCmd::StopObject, 0), 0);
  EXPECT_EQ(t.lookup(78, false, false, false), HotBinding{});
  std::string text = t.to_ini_text();
  EXPECT_NE(text.find("\nStopObject=0\n"), std::string::npos);
  EXPECT_NE(text.find("\nNextObject=83\n"), std::string::npos);
  // The same key again changes nothing; the same text twice neither.
  t.bind({HotCmd::NextObject, 0}, 83);
  EXPECT_EQ(t.to_ini_text(), text);
  // Loading over the defaults must also release StopObject, which holds key 83 there until the
  // text is applied.
  HotkeyTable u = HotkeyTable::defaults();
  u.load_ini_text(text);
  u.load_ini_text(text);
  EXPECT_EQ(u.to_ini_text(), text);
}

TEST(HotkeyText, Labels) {
  struct Case {
    int code;
    const char* label;
  };
  // Shift adds 256, Ctrl 512 and Alt 1024, so 1601 is 1024 + 512 + 65, and 1792 is all three. Bit
  // 0x800 does not show in the label. Code 0 has no label alone, but with Shift it becomes #0, the
  // form used for keys without a name.
  const Case cases[] = {
      {339, "Shift+S"}, {1601, "Ctrl+Alt+A"}, {110, "#110"}, {624, "Ctrl+F1"}, {98, "Num2"},
      {12, "Clear"},    {0, ""},              {-1, ""},      {256, "Shift+#0"}, {1792 + 48, "Ctrl+Alt+Shift+0"},
      {27, "Esc"},      {0x800 + 65, "A"},    {123, "F12"},
  };
  for (const Case& c : cases) EXPECT_EQ(qv7engine::hotkey_label(c.code), c.label) << c.code;
}

TEST(HotCommandList, HoldsEveryBindableCommandOnce) {
  const auto& list = qv7engine::hot_command_list();
  ASSERT_EQ(list.size(), 86u);
  EXPECT_EQ(list.front().ini_name, "StructureTab");
  EXPECT_EQ(list.back().ini_name, "Delete");
  EXPECT_EQ(list[13].ini_name, "TeamSelect_10");
  EXPECT_EQ(list[13].english_name, "Select Team 10");
  EXPECT_EQ(list[14].ini_name, "TeamAddSelect_1");
  EXPECT_EQ(list[51].english_name, "Taunt 8");
  EXPECT_EQ(list[74].name_key, "TXT_VIEW_BOOKMARK1");
  EXPECT_EQ(list[78].desc_key, "TXT_SET_BOOKMARK1_DESC");
  std::vector<std::string> categories;
  for (const auto& e : list) {
    EXPECT_NE(e.binding.cmd, HotCmd::None) << e.ini_name;
    // HealthNav has no default key, yet it must be listed so that it can be given one.
    if (e.ini_name == "HealthNav") {
      EXPECT_EQ(e.binding, (HotBinding{HotCmd::HealthNav, 0}));
    }
    for (const auto& other : list) {
      // Entries are told apart by address, so an entry is not compared with itself and a repeated
      // binding is still found.
      if (&other != &e) {
        EXPECT_NE(other.binding, e.binding) << e.ini_name;
      }
    }
    if (categories.empty() || categories.back() != e.category_key) {
      bool seen = false;
      // A category counts where it first appears, so entries may return to an earlier category
      // without changing the expected order.
      for (const auto& c : categories) seen = seen || c == e.category_key;
      if (!seen) categories.push_back(e.category_key);
    }
  }
  EXPECT_EQ(categories, (std::vector<std::string>{"TXT_INTERFACE", "TXT_TEAM", "TXT_TAUNT", "TXT_SELECTION",
                                                  "TXT_CONTROL"}));
}

}  // namespace hotkeys_test
