#include "game/frontend/options_page_state.h"

#include <gtest/gtest.h>

namespace options_page_state_test {

using namespace qv7engine;

TEST(OptionsPageState, CommitWritesEveryPageFieldAndNothingElse) {
  Settings s;
  s.GameSpeed = 5;
  s.ScreenWidth = 1600;
  s.ScreenHeight = 900;
  s.IsScoreRepeat = true;
  s.DataDir = "/games/q";
  OptionsPageState p;
  p.visual = 0;
  p.difficulty = 2;
  p.scroll = 6;
  p.music = 3;
  p.sound = 0;
  p.voice = 10;
  p.tooltips = false;
  p.target_lines = false;
  p.see_hidden = true;
  p.commit(s);
  EXPECT_EQ(s.DetailLevel, 0);
  EXPECT_EQ(s.Difficulty, 2);
  EXPECT_EQ(s.ScrollRate, 0);
  EXPECT_FLOAT_EQ(s.ScoreVolume, 0.3f);
  EXPECT_FLOAT_EQ(s.SoundVolume, 0.0f);
  EXPECT_FLOAT_EQ(s.VoiceVolume, 1.0f);
  EXPECT_FALSE(s.ToolTips);
  EXPECT_FALSE(s.UnitActionLines);
  EXPECT_TRUE(s.ShowHidden);
  // Fields the page does not show are left alone.
  EXPECT_EQ(s.GameSpeed, 5);
  EXPECT_EQ(s.ScreenWidth, 1600);
  EXPECT_EQ(s.ScreenHeight, 900);
  EXPECT_TRUE(s.IsScoreRepeat);
  EXPECT_FALSE(s.IsScoreShuffle);
  EXPECT_EQ(s.DataDir, "/games/q");
  p.visual = 1;
  p.scroll = 0;
  p.commit(s);
  EXPECT_EQ(s.DetailLevel, 2);
  EXPECT_EQ(s.ScrollRate, 6);
}

TEST(OptionsPageState, OpensFromTheSettingsOrTheirDefaults) {
  struct Case {
    int detail, difficulty, scroll_rate;
    int visual, page_difficulty, scroll;
  };
  const Case cases[] = {
      {2, 1, 3, 1, 1, 3}, {0, 0, 6, 0, 0, 0}, {1, 4, 0, 1, 2, 6}, {2, 2, 9, 1, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "detail " << c.detail << " difficulty " << c.difficulty << " scroll rate "
                                    << c.scroll_rate);
    Settings s;
    s.DetailLevel = c.detail;
    s.Difficulty = c.difficulty;
    s.ScrollRate = c.scroll_rate;
    OptionsPageState p = OptionsPageState::from_settings(&s);
    EXPECT_EQ(p.visual, c.visual);
    EXPECT_EQ(p.difficulty, c.page_difficulty);
    EXPECT_EQ(p.scroll, c.scroll);
  }
  Settings s;
  s.ScoreVolume = 0.26f;
  s.SoundVolume = 1.5f;
  s.VoiceVolume = -1.0f;
  s.ToolTips = false;
  s.UnitActionLines = false;
  s.ShowHidden = true;
  OptionsPageState p = OptionsPageState::from_settings(&s);
  EXPECT_EQ(p.music, 3);
  EXPECT_EQ(p.sound, 10);
  EXPECT_EQ(p.voice, 0);
  EXPECT_FALSE(p.tooltips);
  EXPECT_FALSE(p.target_lines);
  EXPECT_TRUE(p.see_hidden);
  // Without settings: what the coded defaults give (detail 2, difficulty 1, scroll rate 3,
  // volumes 0.5, 0.7, 1.0, tooltips and target lines on, hidden objects off).
  OptionsPageState d = OptionsPageState::from_settings(nullptr);
  EXPECT_EQ(d.visual, 1);
  EXPECT_EQ(d.difficulty, 1);
  EXPECT_EQ(d.scroll, 3);
  EXPECT_EQ(d.music, 5);
  EXPECT_EQ(d.sound, 7);
  EXPECT_EQ(d.voice, 10);
  EXPECT_TRUE(d.tooltips);
  EXPECT_TRUE(d.target_lines);
  EXPECT_FALSE(d.see_hidden);
  // Opening and leaving without a change gives the settings back.
  Settings round;
  OptionsPageState::from_settings(&round).commit(round);
  Settings fresh;
  EXPECT_EQ(round.DetailLevel, fresh.DetailLevel);
  EXPECT_EQ(round.ScrollRate, fresh.ScrollRate);
  EXPECT_FLOAT_EQ(round.SoundVolume, fresh.SoundVolume);
}

}  // namespace options_page_state_test
