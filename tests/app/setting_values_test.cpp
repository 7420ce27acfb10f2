/*
 * Checks the conversions between setting texts, stored values and slider positions. The tables
 * give each text with a fallback and the expected result, so they show which bad input yields the
 * fallback and which yields a number.
 */
#include "app/setting_values.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace setting_values_test {

using namespace qv7engine;

TEST(SettingValues, ParseInt) {
  struct Case {
    const char* text;
    int fallback;
    int expected;
  };
  // "$1f" and "1Fh" are both hexadecimal, 1 * 16 + 15 = 31. A hexadecimal mark without valid
  // digits gives the fallback, a plain word gives 0, and a number that is too large stops at
  // INT_MAX.
  const Case cases[] = {
      {"", 7, 7},        {"12", 7, 12},      {"-3", 7, -3},   {"$1f", 7, 31},  {"$", 7, 7},
      {"$zz", 7, 7},     {"1Fh", 7, 31},     {"ffH", 7, 255}, {"h", 7, 7},     {"word", 7, 0},
      {"12abc", 7, 12},  {"99999999999", 7, INT_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(hb_parse_int(c.text, c.fallback), c.expected) << c.text;
}

TEST(SettingValues, ParseBoolDecidesOnTheFirstCharacter) {
  struct Case {
    const char* text;
    bool fallback;
    bool expected;
  };
  // "maybe" appears with both fallbacks to show that an unknown first letter decides nothing.
  const Case cases[] = {
      {"", true, true}, {"", false, false}, {"yes", false, true}, {"True", false, true}, {"1", false, true},
      {"no", true, false}, {"false", true, false}, {"0", true, false}, {"maybe", true, true}, {"maybe", false, false},
  };
  for (const Case& c : cases) EXPECT_EQ(hb_parse_bool(c.text, c.fallback), c.expected) << c.text;
}

TEST(SettingValues, FormatsReadBack) {
  EXPECT_EQ(hb_format_bool(true), "yes");
  EXPECT_EQ(hb_format_bool(false), "no");
  EXPECT_EQ(hb_format_int(-42), "-42");
  // The fallback of -1 lies outside the tested values, so a failed parse cannot pass for a value
  // read back.
  for (float v : {0.0f, 0.7f, 1.0f, 0.35f})
    EXPECT_FLOAT_EQ(hb_parse_float(hb_format_float(v), -1.0f), v);
  EXPECT_FLOAT_EQ(hb_parse_float("nan", 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(hb_parse_float("loud", 0.5f), 0.5f);
}

TEST(SettingValues, FloatPastTheFloatRangeGivesTheFallback) {
  // Finite as a double, infinite as a float: a volume of "1e39" is damage, not "loudest".
  for (const char* text : {"1e39", "-1e39", "1e300"}) {
    const float v = hb_parse_float(text, 0.5f);
    EXPECT_TRUE(std::isfinite(v)) << text;
    EXPECT_FLOAT_EQ(v, 0.5f) << text;
  }
  // Just below the largest float, about 3.4e38, so it must still be accepted.
  EXPECT_FLOAT_EQ(hb_parse_float("3e38", 0.5f), 3e38f);
}

TEST(SettingValues, SliderConversions) {
  EXPECT_EQ(detail_to_slider(0), 0);
  EXPECT_EQ(detail_to_slider(1), 1);
  // Levels 1 and 2 share position 1, which converts back to 2, so level 1 does not survive a round
  // trip.
  EXPECT_EQ(detail_to_slider(2), 1);
  EXPECT_EQ(slider_to_detail(0), 0);
  EXPECT_EQ(slider_to_detail(1), 2);
  EXPECT_EQ(scroll_rate_to_slider(3), 3);
  // The slider runs the other way, 6 minus the rate: 6 - 9 = -3.
  EXPECT_EQ(scroll_rate_to_slider(9), -3);  // not clamped
  EXPECT_EQ(slider_to_scroll_rate(0), 6);
  EXPECT_EQ(volume_to_slider(0.7f), 7);
  // 0.05 * 10 = 0.5 is rounded up to 1.
  EXPECT_EQ(volume_to_slider(0.05f), 1);
  EXPECT_EQ(volume_to_slider(2.0f), 10);
  EXPECT_EQ(volume_to_slider(-1.0f), 0);
  EXPECT_FLOAT_EQ(slider_to_volume(7), 0.7f);
}

TEST(SettingValues, VolumeGainPermilleRoundsAndClamps) {
  EXPECT_EQ(volume_gain_permille(0.7f), 700);
  // 0.0005 * 1000 = 0.5 is rounded up to 1.
  EXPECT_EQ(volume_gain_permille(0.0005f), 1);
  EXPECT_EQ(volume_gain_permille(1.5f), 1000);
  EXPECT_EQ(volume_gain_permille(-0.2f), 0);
  EXPECT_EQ(volume_gain_permille(std::nanf("")), 0);
}

}  // namespace setting_values_test
