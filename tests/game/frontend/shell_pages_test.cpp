// The Options and Campaign pages of the shell: sliders, check boxes, the window-size list, the
// campaign wells and their double click, and what the pages keep in the settings.
#include <gtest/gtest.h>

#include "app/settings.h"
#include "app/shell_geometry.h"
#include "assets/rules.h"
#include "game/campaign/campaign_load_scene.h"
#include "game/frontend/menu_art.h"
#include "game/frontend/shell_scene.h"
#include "play/probe.h"
#include "render/pres_log.h"

namespace shell_pages_test {

using namespace qv7engine;

// The first map the started campaign loads, in upper case: the tables' spelling and the coded
// default differ only in case.
std::string started_map(Scene& scene) {
  std::string map = static_cast<CampaignLoadScene&>(scene).config().campaign_map;
  for (char& c : map) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return map;
}

InputEvent page_event(int kind, int x, int y, uint32_t time = 0) {
  InputEvent ev;
  ev.kind = kind;
  ev.x = x;
  ev.y = y;
  ev.time = time;
  return ev;
}

// The frame point of a canvas point.
SDL_Point frame_of(int cx, int cy) {
  const SDL_Rect d = kShellXform.dev(cx, cy, 0, 0);
  return {d.x, d.y};
}

class ShellPages : public ::testing::Test {
 protected:
  void SetUp() override {
    g_pres_play_log = false;
    g_user_settings = &settings_;
  }
  void TearDown() override { g_user_settings = nullptr; }

  std::unique_ptr<ShellScene> page(ShellPage p) { return std::make_unique<ShellScene>(rules_, true, art_, p); }

  void click_canvas(ShellScene& s, int cx, int cy, uint32_t time = 0) {
    const SDL_Point p = frame_of(cx, cy);
    s.handle(page_event(kEvMouseDown, p.x, p.y, time));
    s.handle(page_event(kEvMouseUp, p.x, p.y, time));
  }

  Settings settings_;
  qv7assets::Rules rules_;
  MenuArt art_;
};

TEST_F(ShellPages, TheOptionsPageStartsFromTheSettings) {
  struct Case {
    int difficulty, scroll, detail;
    int want_difficulty, want_scroll, want_visual;
  };
  for (const Case& c : {Case{0, 3, 2, 0, 3, 1}, Case{3, 0, 1, 2, 6, 1}, Case{4, 9, 0, 2, 0, 0}}) {
    settings_.Difficulty = c.difficulty;
    settings_.ScrollRate = c.scroll;
    settings_.DetailLevel = c.detail;
    auto s = page(kPageOptions);
    EXPECT_EQ(s->options().difficulty, c.want_difficulty);
    EXPECT_EQ(s->options().scroll, c.want_scroll);
    EXPECT_EQ(s->options().visual, c.want_visual);
  }
}

TEST_F(ShellPages, ClickingATrackJumpsToThatPositionAndLeavingStoresIt) {
  auto s = page(kPageOptions);
  // The scroll track runs x 255..434; its far left gives 0, stored as ScrollRate 6, and its far
  // right 6, stored as ScrollRate 0.
  click_canvas(*s, 255, 290);
  EXPECT_EQ(s->options().scroll, 0);
  click_canvas(*s, 434, 290);
  EXPECT_EQ(s->options().scroll, 6);
  click_canvas(*s, 255, 290);
  int x = 0, y = 0;
  ASSERT_TRUE(s->locate("button:Main Menu", x, y));
  s->handle(page_event(kEvMouseDown, x, y));
  EXPECT_EQ(settings_.ScrollRate, 6);
}

TEST_F(ShellPages, FramePixelsMapToTheCanvasByFlooring) {
  // x = floor((px - 160) / 1.5): frame x 215 is canvas 36 (outside the detail slider, which starts
  // at 37) and 216 is canvas 37.
  auto s = page(kPageOptions);
  const int detail_y = 83 * 3 / 2;
  s->handle(page_event(kEvMouseDown, 215, detail_y));
  EXPECT_EQ(s->options().visual, 1);
  s->handle(page_event(kEvMouseDown, 216, detail_y));
  EXPECT_EQ(s->options().visual, 0);
}

TEST_F(ShellPages, CheckBoxesFlipAndTheWindowListPicksAModeAtOnce) {
  auto s = page(kPageOptions);
  click_canvas(*s, 40, 290);
  EXPECT_FALSE(s->options().target_lines);
  click_canvas(*s, 300, 80);
  EXPECT_TRUE(s->combo_open());
  click_canvas(*s, 300, 95 + 18 + 5);  // the second row: 800 x 600
  EXPECT_FALSE(s->combo_open());
  EXPECT_EQ(s->resolution_text(), "800 x 600 x 16");
  EXPECT_EQ(settings_.ScreenWidth, 800);
  EXPECT_EQ(settings_.ScreenHeight, 600);
  click_canvas(*s, 300, 80);
  click_canvas(*s, 300, 95 + 18 * 6 + 1);  // below the last row: closes without picking
  EXPECT_FALSE(s->combo_open());
  EXPECT_EQ(s->resolution_text(), "800 x 600 x 16");
}

TEST_F(ShellPages, SlidersTickInThePresentationLogButTheMusicSliderIsSilent) {
  g_pres_audio_counts.clear();
  auto s = page(kPageOptions);
  click_canvas(*s, 37, 80);   // visual 1 -> 0
  click_canvas(*s, 37, 185);  // difficulty 1 -> 0
  EXPECT_EQ(g_pres_audio_counts["snd(MenuClick)"], 2);
  qv7play::Probe probe;
  s->play_probe(probe);
  EXPECT_EQ(probe.num("opt_pos(difficulty)"), 0);
  EXPECT_TRUE(probe.has_target("opt:slider:scroll=6"));
  EXPECT_TRUE(probe.families.count("snd"));
  // Without audio the volume sliders do not take clicks.
  click_canvas(*s, 40, 410);
  EXPECT_EQ(s->options().music, 5);
}

TEST_F(ShellPages, TheCampaignPageStartsWithTheAlliedCampaignAndTheSettingsDifficulty) {
  struct Case {
    int stored, shown;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{4, 2}}) {
    settings_.Difficulty = c.stored;
    EXPECT_EQ(page(kPageCampaign)->difficulty(), c.shown) << c.stored;
  }
  auto s = page(kPageCampaign);
  EXPECT_EQ(s->campaign_list().selected, 1);
  int x = 0, y = 0;
  ASSERT_TRUE(s->locate("button:Load", x, y));
  s->handle(page_event(kEvMouseDown, x, y));
  auto next = s->next();
  ASSERT_NE(next, nullptr);
  const SkirmishConfig& start = static_cast<CampaignLoadScene&>(*next).config();
  EXPECT_EQ(started_map(*next), "ALL01T.MAP");
  EXPECT_EQ(start.campaign_side, "DIZ");
  EXPECT_EQ(start.campaign_difficulty, 2);
}

TEST_F(ShellPages, TwoClicksOnAWellWithin399MillisecondsStartItsCampaign) {
  struct Case {
    int first_well, second_well;
    uint32_t gap;
    const char* started;  // the first map of the campaign started, empty when none
    const char* side;
  };
  // The boot camp has no battle of its own in the tables: it starts on the first side's map.
  for (const Case& c : {Case{0, 0, 399, "ALL01T.MAP", "DIZ"}, Case{0, 0, 400, "", ""}, Case{1, 0, 100, "", ""},
                        Case{2, 2, 10, "SOV01T.MAP", "Vuv"}, Case{1, 1, 0, "ALL01T.MAP", "DIZ"}}) {
    auto s = page(kPageCampaign);
    const SDL_Rect a = CampaignPageState::well[c.first_well].rect;
    const SDL_Rect b = CampaignPageState::well[c.second_well].rect;
    click_canvas(*s, a.x + 5, a.y + 5, 1000);
    click_canvas(*s, b.x + 5, b.y + 5, 1000 + c.gap);
    auto next = s->next();
    if (c.started[0] == '\0') {
      EXPECT_EQ(next, nullptr) << c.first_well << c.second_well << " " << c.gap;
      EXPECT_EQ(s->campaign_list().selected, CampaignPageState::well[c.second_well].entry);
      continue;
    }
    ASSERT_NE(next, nullptr) << c.started;
    EXPECT_EQ(started_map(*next), c.started);
    EXPECT_EQ(static_cast<CampaignLoadScene&>(*next).config().campaign_side, c.side);
  }
}

TEST_F(ShellPages, DraggingTheDifficultyToTheRightEndGivesTwoInTheSettings) {
  settings_.Difficulty = 0;
  auto s = page(kPageCampaign);
  const SDL_Point down = frame_of(140, 410);
  const SDL_Point end = frame_of(344, 410);
  s->handle(page_event(kEvMouseDown, down.x, down.y));
  s->handle(page_event(kEvMouseMove, end.x, end.y));
  s->handle(page_event(kEvMouseUp, end.x, end.y));
  EXPECT_EQ(s->difficulty(), 2);
  EXPECT_EQ(settings_.Difficulty, 2);
  EXPECT_EQ(page(kPageOptions)->options().difficulty, 2);
  qv7play::Probe probe;
  s->play_probe(probe);
  EXPECT_EQ(probe.texts["campaign_battle"], "ALL1");
  EXPECT_TRUE(probe.has_target("well:soviet"));
  EXPECT_TRUE(probe.has_target("campaign:2"));
  EXPECT_TRUE(probe.has_target("slider:difficulty=1"));
}

}  // namespace shell_pages_test
