/*
 * Checks that walk and idle rates come from a named rules section, with walk raised to at least 1
 * and idle to at least 0, and that the first answer for a name is kept until a reset. The rules
 * pointer and the rate map are globals, so the fixture empties the map around each test.
 */
#include "render/pres_walk_rates.h"

#include <gtest/gtest.h>

namespace pres_walk_rates_test {

using namespace qv7engine;

class PresWalkRates : public ::testing::Test {
 protected:
  PresWalkRates() { reset_walk_rates(); }
  ~PresWalkRates() override {
    reset_walk_rates();
    // rules_ is destroyed right after this body, so the global must not go on pointing at it.
    g_walk_rules = nullptr;
  }
  qv7assets::Ini rules_ = qv7assets::Ini::parse(
      "[E1]\nWalkRate=3\nIdleRate=12 ; slow\n"
      "[LAZY]\nWalkRate=0\nIdleRate=-3\n"
      "[NEG]\nWalkRate=-2\n"
      "[ODD]\nWalkRate=abc\nIdleRate=7x\n"
      "[PLUS]\nWalkRate=+4\nIdleRate=99999999999\n"
      "[ONLYIDLE]\nIdleRate=5\n");
};

TEST_F(PresWalkRates, ReadFromTheRulesSectionWithTheirFloors) {
  g_walk_rules = &rules_;
  struct Case {
    const char* section;
    int walk, idle;
  };
  // "abc" has no digits to read and ends at the floor, "7x" gives 7, and 99999999999 does not fit
  // an int and gives 0.
  const Case cases[] = {{"E1", 3, 12},   {"LAZY", 1, 0},     {"NEG", 1, 0},  {"ODD", 1, 7},
                        {"PLUS", 4, 0},  {"ONLYIDLE", 1, 5}, {"NOSUCH", 1, 0}};
  for (const Case& c : cases) {
    const WalkRates& r = pres_walk_rates(c.section);
    EXPECT_EQ(r.first, c.walk) << c.section;
    EXPECT_EQ(r.second, c.idle) << c.section;
  }
}

TEST_F(PresWalkRates, WithoutRulesTheDefaultIsKeptToo) {
  EXPECT_EQ(pres_walk_rates("E1"), (WalkRates{1, 0}));
  g_walk_rules = &rules_;
  // The default from the read without rules was stored under "E1", so setting the rules afterwards
  // changes nothing.
  EXPECT_EQ(pres_walk_rates("E1"), (WalkRates{1, 0}));
  EXPECT_EQ(g_walk_rates.size(), 1u);
}

TEST_F(PresWalkRates, FirstReadStaysForTheProcessUntilReset) {
  g_walk_rules = &rules_;
  WalkRates& e1 = pres_walk_rates("E1");
  const qv7assets::Ini later = qv7assets::Ini::parse("[E1]\nWalkRate=9\nIdleRate=1\n");
  g_walk_rules = &later;
  EXPECT_EQ(&pres_walk_rates("E1"), &e1);
  EXPECT_EQ(e1, (WalkRates{3, 12}));
  // Cached by the exact name, while the rules match sections whatever their case.
  EXPECT_EQ(pres_walk_rates("e1"), (WalkRates{9, 1}));
  EXPECT_EQ(g_walk_rates.size(), 2u);
  reset_walk_rates();
  EXPECT_TRUE(g_walk_rates.empty());
  EXPECT_EQ(pres_walk_rates("E1"), (WalkRates{9, 1}));
}

}  // namespace pres_walk_rates_test
