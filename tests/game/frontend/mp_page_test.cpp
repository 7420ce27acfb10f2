// The multiplayer page base: the input dispatch (buttons, edit boxes, keys, text, the question,
// long presses, touch snapping, pans), the status line and what scripts see.
#include "game/frontend/mp_page.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/settings.h"
#include "assets/rules.h"
#include "game/frontend/menu_art.h"
#include "play/probe.h"

namespace mp_page_test {

using namespace qv7engine;

// Frame pixel of a canvas coordinate: the inverse of the page's flooring.
int fx(int cx) { return 160 + (3 * cx + 1) / 2; }
int fy(int cy) { return (3 * cy + 1) / 2; }

InputEvent mp_ev(int kind, int cx, int cy, int button = 0, bool touch = false) {
  InputEvent ev;
  ev.kind = kind;
  ev.x = fx(cx);
  ev.y = fy(cy);
  ev.button = button;
  ev.touch = touch;
  return ev;
}

InputEvent mp_key(int key) {
  InputEvent ev;
  ev.kind = kEvKey;
  ev.key = key;
  return ev;
}

InputEvent mp_text(const char* s) {
  InputEvent ev;
  ev.kind = kEvText;
  std::snprintf(ev.text, sizeof ev.text, "%s", s);
  return ev;
}

class TestPage : public MpPage {
 public:
  TestPage(const qv7assets::Rules& rules, const MenuArt& art) : MpPage(rules, true, art) {
    edits_.push_back(mpui::Edit{"name", {10, 300, 100, 19}, "", 5, true, 0});
    edits_.push_back(mpui::Edit{"chat", {10, 330, 200, 19}, "", 100, true, 3});
    edits_.push_back(mpui::Edit{"shown", {10, 360, 100, 19}, "read only", 20, false, 0});
    list.x = 300;
    list.y = 300;
    list.w = 100;
    list.h = 64;
    list.visible = 4;
    list.row_h = 16;
    for (int i = 0; i < 10; ++i) list.rows.push_back("row " + std::to_string(i));
  }
  const char* name() const override { return "mp-test"; }
  std::vector<ShellButton> buttons() const override {
    auto b = [](int id, const char* label, int x, int y, int w, int h, bool on) {
      ShellButton s;
      s.id = id;
      s.label = label;
      s.x = x;
      s.y = y;
      s.w = w;
      s.h = h;
      s.enabled = on;
      return s;
    };
    return {b(1, "One", 100, 100, 50, 20, true), b(2, "Off Button", 10, 300, 50, 19, false),
            b(3, "A", 300, 100, 60, 30, true), b(4, "B", 320, 110, 60, 30, true), b(9, "Back", 484, 409, 156, 42, true)};
  }
  std::string header_text() const override { return "Test"; }
  int back_action() const override { return 9; }
  void press(int id) override { presses.push_back(id); }
  void draw_body(const ShellPainter&, TextureCache&) override {}
  void body_click(int x, int y) override { clicks.push_back({x, y}); }
  void body_drag(const InputEvent& ev, int, int) override { drags.push_back(ev.button); }
  bool body_key(const InputEvent& ev) override {
    keys.push_back(ev.key);
    return take_keys;
  }
  void body_pan(const InputEvent& ev, int, int, int, int) override { list_pan(list, ev); }
  void page_lists(std::vector<ShellList*>& out) override { out.push_back(&list); }
  void confirm_done(int id, int button) override { answers.push_back({id, button}); }
  std::string hover_tip(int x, int y) const override { return x >= 100 && x < 150 && y >= 100 && y < 120 ? tip : ""; }

  std::vector<int> presses, drags, keys;
  std::vector<std::pair<int, int>> clicks, answers;
  bool take_keys = false;
  std::string tip;
  ShellList list;
};

class MpPageBase : public ::testing::Test {
 protected:
  void SetUp() override {
    g_user_settings = nullptr;
    mpui::g_clipboard_stand_in = &clipboard_;
  }
  void TearDown() override {
    mpui::g_clipboard_stand_in = nullptr;
    g_user_settings = nullptr;
  }
  qv7assets::Rules rules_;
  MenuArt art_;
  std::string clipboard_;
};

TEST_F(MpPageBase, APressOnADisabledButtonFallsThroughToTheBoxesAndThenTheBody) {
  TestPage page(rules_, art_);
  page.handle(mp_ev(kEvMouseDown, 20, 305));  // the disabled button lies over the "name" box
  EXPECT_TRUE(page.presses.empty());
  EXPECT_EQ(page.focus(), 0);
  page.handle(mp_ev(kEvMouseDown, 200, 20));
  EXPECT_EQ(page.focus(), -1);
  ASSERT_EQ(page.clicks.size(), 1u);
  EXPECT_EQ(page.clicks[0], std::make_pair(200, 20));
  page.handle(mp_ev(kEvMouseDown, 20, 305, 1));  // not the primary button: ignored
  EXPECT_EQ(page.focus(), -1);
  EXPECT_EQ(page.clicks.size(), 1u);
}

TEST_F(MpPageBase, OverlappingButtonsPressTheFirst) {
  TestPage page(rules_, art_);
  page.handle(mp_ev(kEvMouseDown, 330, 115));
  EXPECT_EQ(page.presses, std::vector<int>{3});
}

TEST_F(MpPageBase, KeysGoToTheFocusedBoxFirstThenToThePageThenToBack) {
  TestPage page(rules_, art_);
  page.set_focus(0);
  page.handle(mp_key(kKeyEnter));
  EXPECT_EQ(page.focus(), -1) << "the default Enter drops the focus";
  EXPECT_TRUE(page.keys.empty()) << "Enter never reaches the page while a box has focus";
  page.set_focus(0);
  page.take_keys = true;
  page.handle(mp_key(kKeyEscape));
  EXPECT_EQ(page.keys, std::vector<int>{kKeyEscape});
  EXPECT_TRUE(page.presses.empty());
  EXPECT_EQ(page.focus(), 0);
  page.take_keys = false;
  page.handle(mp_key(kKeyEscape));
  EXPECT_EQ(page.presses, std::vector<int>{9});
  EXPECT_EQ(page.focus(), -1);
}

TEST_F(MpPageBase, TypingDeletingAndPastingRespectCharactersAndTheLimit) {
  TestPage page(rules_, art_);
  page.set_focus(0);
  page.handle(mp_text("a\xc3\xa9"));
  EXPECT_EQ(page.edits()[0].text, "a\xc3\xa9");
  page.handle(mp_key(kKeyBackspace));
  EXPECT_EQ(page.edits()[0].text, "a");
  page.handle(mp_key(kKeyBackspace));
  page.handle(mp_key(kKeyBackspace));
  EXPECT_EQ(page.edits()[0].text, "");
  page.handle(mp_text("abc\x01" "defg"));
  EXPECT_EQ(page.edits()[0].text, "abcde") << "control bytes skipped, the limit is 5 bytes";
  page.handle(mp_key(kKeyDelete));
  EXPECT_EQ(page.edits()[0].text, "");
  clipboard_ = "xy\nzw";
  InputEvent v = mp_key(kKeyOther);
  v.ctrl = true;
  v.vk = 0x56;
  page.handle(v);
  EXPECT_EQ(page.edits()[0].text, "xy");
  page.set_focus(-1);
  page.handle(mp_text("q"));
  EXPECT_EQ(page.edits()[0].text, "xy") << "text without a focused box is dropped";
}

TEST_F(MpPageBase, AnOpenQuestionTakesEveryEventAndLeavesOnlyButtonTargets) {
  TestPage page(rules_, art_);
  page.ask(7, "Really?", {"Yes", "No"});
  std::map<std::string, SDL_Rect> t = page.targets();
  for (const auto& [name, r] : t) EXPECT_EQ(name.rfind("button:", 0), 0u) << name;
  page.handle(mp_ev(kEvMouseDown, 100, 100));
  EXPECT_TRUE(page.presses.empty());
  page.handle(mp_key(kKeyEscape));
  ASSERT_EQ(page.answers.size(), 1u);
  EXPECT_EQ(page.answers[0], std::make_pair(7, 1));
  EXPECT_FALSE(page.confirm().open);
  EXPECT_TRUE(page.presses.empty()) << "the Escape that answered pressed nothing else";
  t = page.targets();
  EXPECT_EQ(t.count("edit:name"), 1u);
  EXPECT_EQ(t.count("edit:shown"), 0u) << "read-only boxes are no targets";
}

TEST_F(MpPageBase, ATouchNearAButtonSnapsOntoItAndAPressInsideStays) {
  TestPage page(rules_, art_);
  page.handle(mp_ev(kEvMouseDown, 154, 105, 0, true));  // 5 right of the last column 149
  EXPECT_EQ(page.presses, std::vector<int>{1});
  page.handle(mp_ev(kEvMouseDown, 170, 105, 0, true));  // beyond the default radius of 10.67
  EXPECT_EQ(page.presses, std::vector<int>{1});
  ASSERT_EQ(page.clicks.size(), 1u);
  EXPECT_EQ(page.clicks[0], std::make_pair(170, 105));
  page.handle(mp_ev(kEvMouseDown, 301, 101, 0, true));
  EXPECT_EQ(page.presses, (std::vector<int>{1, 3}));
  EXPECT_TRUE(page.touch_mode());
  EXPECT_EQ(page.list.arrow_w, 32);
  page.handle(mp_ev(kEvMouseMove, 0, 0));
  EXPECT_EQ(page.list.arrow_w, 12);
}

TEST_F(MpPageBase, ALongPressPastesIntoABoxAndActsAsAPrimaryPressElsewhere) {
  TestPage page(rules_, art_);
  clipboard_ = "hi";
  InputEvent lp = mp_ev(kEvMouseDown, 20, 335, 1, true);
  lp.long_press = true;
  page.handle(lp);
  EXPECT_EQ(page.focus(), 1);
  EXPECT_EQ(page.edits()[1].text, "hi");
  lp = mp_ev(kEvMouseDown, 120, 105, 1, true);
  lp.long_press = true;
  page.handle(lp);
  EXPECT_EQ(page.presses, std::vector<int>{1});
  InputEvent up = mp_ev(kEvMouseUp, 120, 105, 1, true);
  up.long_press = true;
  page.handle(up);
  EXPECT_EQ(page.drags, std::vector<int>{0}) << "its release arrives as a primary release";
}

TEST_F(MpPageBase, ThePasteButtonShowsBesideAFocusedBoxInTouchModeButNotForChat) {
  TestPage page(rules_, art_);
  clipboard_ = "zz";
  page.handle(mp_ev(kEvMouseDown, 20, 305, 0, true));
  ASSERT_EQ(page.focus(), 0);
  SDL_Rect pb;
  ASSERT_TRUE(page.paste_button(pb));
  EXPECT_EQ(pb.x, 10 + 100 - 44);
  EXPECT_EQ(pb.y, 301);
  EXPECT_EQ(pb.w, 43);
  EXPECT_EQ(pb.h, 17);
  page.handle(mp_ev(kEvMouseDown, 108, 302, 0, true));
  EXPECT_EQ(page.edits()[0].text, "zz");
  page.handle(mp_ev(kEvMouseDown, 20, 335, 0, true));
  ASSERT_EQ(page.focus(), 1);
  EXPECT_FALSE(page.paste_button(pb));
}

TEST_F(MpPageBase, TheClipboardIsAskedAtMostEveryHalfSecond) {
  TestPage page(rules_, art_);
  page.handle(mp_ev(kEvMouseDown, 20, 305, 0, true));
  SDL_Rect pb;
  EXPECT_FALSE(page.paste_button(pb));
  clipboard_ = "now";
  page.update(0.3);
  EXPECT_FALSE(page.paste_button(pb)) << "the last answer stands for 0.5 s";
  page.update(0.25);
  EXPECT_TRUE(page.paste_button(pb));
}

TEST_F(MpPageBase, APanScrollsWholeRowsAndKeepsTheRest) {
  TestPage page(rules_, art_);
  page.list.first = 5;
  InputEvent pan = mp_ev(kEvPan, 320, 320);
  pan.x0 = fx(320);
  pan.y0 = fy(320);
  pan.dy = 30;  // 20 canvas units: one row and 4 left over
  page.handle(pan);
  EXPECT_EQ(page.list.first, 4);
  pan.dy = 18;  // 12 more: 16, one more row
  page.handle(pan);
  EXPECT_EQ(page.list.first, 3);
  pan.dy = -600;
  page.handle(pan);
  EXPECT_EQ(page.list.first, 6) << "no further than the last full page";
  pan.x0 += 40;  // a new pan starts from nothing
  pan.dy = 12;
  page.handle(pan);
  EXPECT_EQ(page.list.first, 6);
}

TEST_F(MpPageBase, LocateFindsOnlyCurrentTargets) {
  TestPage page(rules_, art_);
  int x = 11, y = 22;
  EXPECT_FALSE(page.locate("button:Nothing", x, y));
  EXPECT_EQ(x, 11);
  EXPECT_EQ(y, 22);
  EXPECT_FALSE(page.locate("button:Off Button", x, y)) << "disabled buttons are no targets";
  ASSERT_TRUE(page.locate("button:One", x, y));
  EXPECT_EQ(x, 310 + 75 / 2);
  EXPECT_EQ(y, 150 + 30 / 2);
}

TEST_F(MpPageBase, TheStatusLineShowsTipThenFlashThenStatus) {
  TestPage page(rules_, art_);
  page.set_status("idle");
  page.flash("flashed", 1.0);
  qv7play::Probe probe;
  page.play_probe(probe);
  EXPECT_EQ(probe.texts["status_line"], "flashed");
  page.update(1.0);
  probe = {};
  page.play_probe(probe);
  EXPECT_EQ(probe.texts["status_line"], "idle") << "the flash ends when the clock reaches its end";
  page.tip = "a tip";
  page.handle(mp_ev(kEvMouseMove, 110, 110));
  probe = {};
  page.play_probe(probe);
  EXPECT_EQ(probe.texts["tooltip"], "a tip");
  EXPECT_EQ(probe.texts["status_line"], "idle") << "the probe's status line reads the tip at no point";
  EXPECT_EQ(probe.scene, "mp-test");
  EXPECT_EQ(probe.texts["page"], "Test");
  EXPECT_EQ(probe.nums["button_enabled(Off Button)"], 0);
  EXPECT_EQ(probe.nums["Off_Button"], 0);
  EXPECT_EQ(probe.nums["button_enabled(One)"], 1);
  EXPECT_EQ(probe.texts["edit(shown)"], "read only");
  EXPECT_EQ(probe.nums["confirm_open"], 0);
  ASSERT_TRUE(probe.has_target("button:One"));
  EXPECT_EQ(probe.targets["button:One"].w, 75);
}

}  // namespace mp_page_test
