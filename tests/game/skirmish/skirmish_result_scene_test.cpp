// The score screen: its title and time, what leaves it and where it leads, and its probe.
#include "game/skirmish/skirmish_result_scene.h"

#include <gtest/gtest.h>

#include "app/shell_ui.h"
#include "assets/rules.h"
#include "game/frontend/front_end.h"
#include "game/frontend/menu_art.h"
#include "play/probe.h"

namespace skirmish_result_scene_test {

using namespace qv7engine;

// House 1, the local one, has two rows and one row has no house (-1), so the probe case can tell
// counting rows from looking up houses.
GfSkirmishStats result_stats(bool network, bool lan) {
  GfSkirmishStats st;
  st.local_house = 1;
  st.network = network;
  st.lan = lan;
  st.game_number = 4;
  st.rows = {{"Top", 9, 1, 7, 3000, true, true, 2, true},
             {"Me", 5, 2, 4, 1500, true, true, 1, false},
             {"Hidden", 1, 1, 0, 10, false, false, 0, true},
             {"Me again", 6, 3, 1, 5, true, true, 1, false},
             {"Nobody", 0, 0, 0, 0, true, true, -1, false}};
  return st;
}

// Ownership moves from the base pointer to the returned one. The static cast is unchecked, so it
// holds only as long as the factory builds a GfSkirmishResultScene.
std::unique_ptr<GfSkirmishResultScene> result_scene(int result, int frames, GfSkirmishStats st) {
  auto s = gf_make_skirmish_result_scene(true, SkirmishConfig{}, result, frames, std::move(st));
  return std::unique_ptr<GfSkirmishResultScene>(static_cast<GfSkirmishResultScene*>(s.release()));
}

// Button 0, the default, is the left one. No key is set, so key events are built by hand.
InputEvent result_event(int kind, int x, int y, int button = 0) {
  InputEvent ev;
  ev.kind = kind;
  ev.x = x;
  ev.y = y;
  ev.button = button;
  return ev;
}

class ScoreScreen : public ::testing::Test {
 protected:
  // The menu pointers are global, and while they are null the shell counts as not loaded, so each
  // case starts without it.
  void SetUp() override {
    gf_csf_reset();
    g_menu_rules = nullptr;
    g_menu_art = nullptr;
  }
  // A case may have pointed these at rules_ and art_, which are destroyed with the fixture.
  void TearDown() override {
    g_menu_rules = nullptr;
    g_menu_art = nullptr;
  }
  // The rectangle is in layout units; ui_dev turns it into the coordinates that mouse events
  // carry.
  static SDL_Point button_centre() {
    const SDL_Rect d = ui_dev({484, 199, 156, 42});
    return {d.x + d.w / 2, d.y + d.h / 2};
  }
  qv7assets::Rules rules_;
  MenuArt art_;
};

TEST_F(ScoreScreen, TitleAndOutcomeFollowTheResult) {
  // Results above 0 count as won, while 0 and -1 count as lost.
  struct Case {
    int result;
    const char* title;
    const char* outcome;
  } cases[] = {{1, "You Are Victorious!", "WON"}, {5, "You Are Victorious!", "WON"},
               {0, "Game Over", "LOST"},          {-1, "Game Over", "LOST"}};
  for (const Case& c : cases) {
    auto s = result_scene(c.result, 0, {});
    EXPECT_EQ(s->title, c.title) << c.result;
    qv7play::Probe p;
    s->play_probe(p);
    EXPECT_EQ(p.texts.at("outcome"), c.outcome) << c.result;
  }
}

TEST_F(ScoreScreen, TimeTextTable) {
  // Fifteen frames make a second, 900 a minute and 54000 an hour, so the first case is 108000 +
  // 2700 + 60 = 110760 frames. Leftover frames are dropped, which is why 14 give no second, and
  // hours do not wrap: 100 simply takes three digits.
  struct Case {
    int frames;
    const char* want;
  } cases[] = {{2 * 54000 + 3 * 900 + 4 * 15, "Time 02:03:04"},
               {14, "Time 00:00:00"},
               {100 * 54000, "Time 100:00:00"},
               {59 * 900 + 59 * 15 + 14, "Time 00:59:59"}};
  for (const Case& c : cases) EXPECT_EQ(GfSkirmishResultScene::time_text(c.frames), c.want) << c.frames;
}

TEST_F(ScoreScreen, EnterEscapeOrALeftPressOnTheButtonContinue) {
  const SDL_Point b = button_centre();
  struct Case {
    InputEvent ev;
    bool leaves;
  } cases[] = {{result_event(kEvMouseDown, b.x, b.y, 0), true},
               {result_event(kEvMouseDown, b.x, b.y, 1), false},
               {result_event(kEvMouseDown, 10, 10, 0), false},
               {result_event(kEvMouseMove, b.x, b.y), false},
               {[] {
                  InputEvent e;
                  e.kind = kEvKey;
                  e.key = kKeyEnter;
                  return e;
                }(),
                true},
               {[] {
                  InputEvent e;
                  e.kind = kEvKey;
                  e.key = kKeyEscape;
                  return e;
                }(),
                true}};
  for (const Case& c : cases) {
    // A new scene for each event, because an action set by one event would still stand for the
    // next.
    auto s = result_scene(1, 0, {});
    s->handle(c.ev);
    EXPECT_EQ(s->action == GfSkirmishResultScene::kActionContinue, c.leaves) << c.ev.kind << "/" << c.ev.button;
  }
  auto s = result_scene(1, 0, {});
  s->handle(result_event(kEvMouseDown, b.x, b.y));
  // pressed follows the button down and up, while the wish to continue is already set by the
  // press.
  EXPECT_TRUE(s->pressed);
  s->handle(result_event(kEvMouseUp, b.x, b.y));
  EXPECT_FALSE(s->pressed);
}

TEST_F(ScoreScreen, LeavesToTheMainMenuOrThePageOfTheNetworkGame) {
  // With both pointers set the shell counts as loaded, which the pages of a network game need.
  g_menu_rules = &rules_;
  g_menu_art = &art_;
  struct Case {
    bool network, lan;
    const char* name;
  } cases[] = {{false, false, "shell"}, {true, true, "mp-lan"}, {true, false, "mp-online"}};
  for (const Case& c : cases) {
    auto s = result_scene(1, 0, result_stats(c.network, c.lan));
    EXPECT_EQ(s->next(), nullptr);  // nothing asked yet
    s->action = GfSkirmishResultScene::kActionContinue;
    auto next = s->next();
    ASSERT_NE(next, nullptr);
    EXPECT_STREQ(next->name(), c.name);
    // next() takes the action back to 0, so one request leads to one scene.
    EXPECT_EQ(s->action, 0);
  }
}

TEST_F(ScoreScreen, WithoutTheShellLoadedANetworkGameEndsTheRun) {
  auto s = result_scene(0, 0, result_stats(true, true));
  s->action = GfSkirmishResultScene::kActionContinue;
  // A null scene is also what next() gives when nothing was asked, so wants_quit is what tells the
  // end of the run.
  EXPECT_EQ(s->next(), nullptr);
  EXPECT_TRUE(s->wants_quit());
}

TEST_F(ScoreScreen, TheProbeCarriesTheRows) {
  auto s = result_scene(1, 900, result_stats(true, false));
  qv7play::Probe p;
  s->play_probe(p);
  EXPECT_EQ(p.scene, "result");
  EXPECT_EQ(p.nums.at("result_frames"), 900);
  EXPECT_EQ(p.nums.at("score_rows"), 5);  // the hidden row and the houseless one count
  EXPECT_EQ(p.nums.at("score_kills0"), 6);  // the last row of the local house
  EXPECT_EQ(p.nums.at("score_losses0"), 3);
  EXPECT_EQ(p.nums.at("score(0)"), 10);  // a hidden row still gives its score
  EXPECT_EQ(p.nums.at("score(2)"), 3000);
  EXPECT_EQ(p.nums.at("score_kills(2)"), 9);
  // The row without a house gets no score entry, though it is counted in score_rows.
  EXPECT_EQ(p.nums.count("score(-1)"), 0u);
  EXPECT_EQ(p.nums.at("score_top_house"), 2);
  EXPECT_EQ(p.nums.at("score_net"), 1);
  EXPECT_EQ(p.nums.at("score_game"), 4);
  EXPECT_EQ(p.texts.at("score_header"), "Multiplayer Score");
  EXPECT_EQ(p.texts.at("score_name(2)"), "Top");
  EXPECT_EQ(p.texts.count("score_name(0)"), 0u);  // not shown
  EXPECT_EQ(p.targets.count("menu"), 1u);
  // The button's left edge at 484 is scaled by 3/2 and moved by 160: 726 + 160 = 886.
  EXPECT_EQ(p.targets.at("continue").x, 484 * 3 / 2 + 160);
  // Outside a network game score_net and the row names are left out, not set to 0 or to empty
  // text.
  qv7play::Probe skirmish;
  result_scene(1, 0, result_stats(false, false))->play_probe(skirmish);
  EXPECT_EQ(skirmish.nums.count("score_net"), 0u);
  EXPECT_EQ(skirmish.texts.count("score_name(2)"), 0u);
  // Without rows the entries taken from them are absent, so a reader of the probe has to test for
  // them before using them.
  qv7play::Probe empty;
  result_scene(1, 0, {})->play_probe(empty);
  EXPECT_EQ(empty.nums.count("score_top_house"), 0u);
  EXPECT_EQ(empty.nums.count("score_kills0"), 0u);
}

}  // namespace skirmish_result_scene_test
