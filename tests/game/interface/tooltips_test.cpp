// The built tooltip texts: a cameo's name and price, and the power bar's numbers put into the
// string table's text without ever handing that text to printf.
#include "game/interface/tooltips.h"

#include <gtest/gtest.h>

#include <string>

namespace tooltips_test {

TEST(CameoTooltipText, EveryWordOnALineOfItsOwn) {
  EXPECT_EQ(qv7engine::cameo_tooltip_text("GAPOWR", 600), "GAPOWR\n$600");
  EXPECT_EQ(qv7engine::cameo_tooltip_text("Heavy Battle Tank", 1200), "Heavy\nBattle\nTank\n$1200");
}

TEST(PowerTooltipText, TheFallbackGivesTwoCleanLines) {
  EXPECT_EQ(qv7engine::power_tooltip_text("Power = %d \n Drain = %d", 0, 0), "Power = 0\nDrain = 0");
  EXPECT_EQ(qv7engine::power_tooltip_text("Power = %d \n Drain = %d", 250, -3), "Power = 250\nDrain = -3");
  EXPECT_EQ(qv7engine::power_tooltip_text("Output %d   \n\n   Use %d", 1, 2), "Output 1\n\nUse 2");
}

TEST(PowerTooltipText, TheTablesTextIsNeverAFormat) {
  struct Case {
    const char* text;
    const char* want;
  };
  const Case cases[] = {
      {"%s %n %x %p", "%s %n %x %p"},                 // would read or write through bad pointers
      {"%d %d %d %s", "10 20 %d %s"},                 // only two numbers go in
      {"100%% of %d", "100% of 10"},
      {"Power drain", "Power drain"},
      {"%", "%"},
      {"end %", "end %"},
      {"%*d %d", "%*d 10"},
  };
  for (const Case& c : cases) EXPECT_EQ(qv7engine::power_tooltip_text(c.text, 10, 20), c.want) << c.text;
}

TEST(PowerTooltipText, AtMost159Bytes) {
  const std::string long_text(300, 'x');
  EXPECT_EQ(qv7engine::power_tooltip_text(long_text, 1, 2).size(), 159u);
  EXPECT_EQ(qv7engine::power_tooltip_text(std::string(157, 'y') + "%d", 12345, 2), std::string(157, 'y') + "12");
}

}  // namespace tooltips_test
