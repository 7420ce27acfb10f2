// The timed messages: how long they last, how many stay, when they leave and how a long text is
// broken into lines.
#include "game/interface/hud_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hud_messages_test {

using qv7engine::HudMsg;

TEST(HudMessageDuration, TheDefaultIsTheRulesDelayButNeverUnderFourSeconds) {
  struct Case {
    double seconds, delay, want;
  };
  const Case cases[] = {
      {-1, 0.05, 4.0},  // 3 s by the rules: raised to 4
      {0, 0.05, 4.0},   {-1, 0.6, 36.0}, {-1, 0.0, 4.0},
      {5, 0.05, 5.0},   // an explicit time is kept, even below 4 s
      {1.5, 10, 1.5},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(qv7engine::hud_message_duration(c.seconds, c.delay), c.want) << c.seconds << " " << c.delay;
}

TEST(HudMessagePost, SevenMessagesInOneFrameKeepTheLastSix) {
  std::vector<HudMsg> list;
  for (int i = 0; i < 7; ++i) qv7engine::hud_message_post(list, "m" + std::to_string(i), 0, 4, {});
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list.front().text, "m1");
  EXPECT_EQ(list.back().text, "m6");
  qv7engine::hud_message_post(list, "", 0, 4, {});  // an empty text is ignored
  EXPECT_EQ(list.back().text, "m6");
}

TEST(HudMessageExpire, AMessageLeavesOnTheTickThatReachesItsExpiry) {
  std::vector<HudMsg> list;
  qv7engine::hud_message_post(list, "early", 0, 2, {});
  qv7engine::hud_message_post(list, "posted at 10", 10, 5, {});
  qv7engine::hud_message_post(list, "later", 10, 9, {});
  qv7engine::hud_message_expire(list, 14.99);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].text, "posted at 10");
  qv7engine::hud_message_expire(list, 15.0);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].text, "later");
}

TEST(HudWrapWords, AWordThatDoesNotFitStartsTheNextLine) {
  // Without the HUD font a character is 6 pixels: 30 pixels hold five characters.
  EXPECT_EQ(qv7engine::hud_wrap_words("ab cd ef", 30), "ab cd\nef");
  EXPECT_EQ(qv7engine::hud_wrap_words("ab cd ef", 29), "ab\ncd\nef");
  EXPECT_EQ(qv7engine::hud_wrap_words("one\ntwo three", 400), "one\ntwo three");
  // A word wider than the limit stands alone rather than being cut.
  EXPECT_EQ(qv7engine::hud_wrap_words("a unbreakable b", 12), "a\nunbreakable\nb");
  EXPECT_EQ(qv7engine::hud_wrap_words("  spaced   out  ", 400), "spaced out");
  EXPECT_EQ(qv7engine::hud_wrap_words("", 400), "");
}

TEST(HudWrapLimit, TheViewLessAMarginAtLeast400AndSmallerUnderTouch) {
  EXPECT_EQ(qv7engine::hud_wrap_limit(1112, false), 1080);
  EXPECT_EQ(qv7engine::hud_wrap_limit(300, false), 400);
  EXPECT_EQ(qv7engine::hud_wrap_limit(1112, true), 720);
  EXPECT_EQ(qv7engine::hud_wrap_limit(301, true), 266);
}

}  // namespace hud_messages_test
