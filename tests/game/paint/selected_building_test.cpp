// The marks over the selected building: its pip column and its plain health bar.
#include "game/paint/selected_building.h"

#include <gtest/gtest.h>

#include <vector>

namespace selected_building_test {

using qv7engine::BuildingPip;

TEST(BuildingPips, AHurtTwoByTwoBuildingShowsOneRedPipOfFifteen) {
  // Strength 100 of 1000 would fill 1.5 of the 15 slots and is cut to 1; a tenth of full health is
  // under the 0.25 limit, so that pip is red.
  const std::vector<BuildingPip> pips = qv7engine::building_pips(100, 200, 30, 2, 100, 1000, 0.5, 0.25);
  ASSERT_EQ(pips.size(), 15u);  // 2 * 15 / 2
  // The first pip is 3 right of x and at 200 - 30 + 4 = 174.
  EXPECT_EQ(pips[0], (BuildingPip{103, 174, qv7engine::kPipRed}));
  for (std::size_t i = 1; i < pips.size(); ++i) {
    EXPECT_EQ(pips[i].frame, qv7engine::kPipEmpty);
    EXPECT_EQ(pips[i].x, 103 - 4 * int(i));
    EXPECT_EQ(pips[i].y, 174 + 2 * int(i));
  }
  for (const BuildingPip& p : qv7engine::building_pips(100, 200, 30, 2, 1000, 1000, 0.5, 0.25))
    EXPECT_EQ(p.frame, qv7engine::kPipGreen);
}

TEST(BuildingPips, TheFilledCountAndColourFollowTheHealth) {
  struct Case {
    int h, strength, max, slots, filled, frame;
  };
  // Fractions are cut in both counts: 3 * 15 / 2 gives 22 slots, and 250 of 1000 fills 3 of 15,
  // not 3.75.
  const Case cases[] = {
      {2, 500, 1000, 15, 7, qv7engine::kPipYellow},  // 0.5 is not above yellow
      {2, 501, 1000, 15, 7, qv7engine::kPipGreen},
      {2, 250, 1000, 15, 3, qv7engine::kPipRed},
      {2, 0, 1000, 15, 1, qv7engine::kPipRed},       // at least one
      {2, -50, 1000, 15, 1, qv7engine::kPipRed},
      {3, 2000, 1000, 22, 22, qv7engine::kPipGreen},  // at most all
      {0, 10, 10, 1, 1, qv7engine::kPipGreen},        // a foundation under 4 pixels: one slot
  };
  for (const Case& c : cases) {
    const std::vector<BuildingPip> pips = qv7engine::building_pips(0, 0, 45, c.h, c.strength, c.max, 0.5, 0.25);
    // A wrong size ends the test here, before pips[0] is read from a possibly empty vector.
    ASSERT_EQ(int(pips.size()), c.slots) << c.strength;
    int filled = 0;
    for (const BuildingPip& p : pips)
      if (p.frame != qv7engine::kPipEmpty) {
        ++filled;
        EXPECT_EQ(p.frame, c.frame) << c.strength;
      }
    EXPECT_EQ(filled, c.filled) << c.strength;
    // The column's start depends on neither the foundation nor the strength.
    EXPECT_EQ(pips[0].y, 4 - 45);
  }
  // A maximum of 0 gives no pips at all, not the usual minimum of one.
  EXPECT_TRUE(qv7engine::building_pips(0, 0, 30, 2, 10, 0, 0.5, 0.25).empty());
}

TEST(BuildingHealthBar, NarrowBuildingsGetAFixedBarWideOnesHalfTheirSpan) {
  // The back is centred on x, 100 - 24 / 2 = 88, and the fill is inset by one pixel on each side.
  qv7engine::BuildingHealthBar bar = qv7engine::building_health_bar(100, 200, 49, 1000, 1000, 0.5, 0.25);
  EXPECT_EQ(bar.back.x, 88);
  EXPECT_EQ(bar.back.y, 186);
  EXPECT_EQ(bar.back.w, 24);
  EXPECT_EQ(bar.back.h, 5);
  EXPECT_EQ(bar.fill.x, 89);
  EXPECT_EQ(bar.fill.y, 187);
  EXPECT_EQ(bar.fill.w, 22);
  EXPECT_EQ(bar.fill.h, 3);
  EXPECT_EQ(bar.colour.g, 220);
  EXPECT_EQ(bar.colour.r, 40);
  bar = qv7engine::building_health_bar(100, 200, 120, 500, 1000, 0.5, 0.25);
  EXPECT_EQ(bar.back.x, 70);
  EXPECT_EQ(bar.back.w, 60);
  EXPECT_EQ(bar.fill.w, 29);  // half of 58
  EXPECT_EQ(bar.colour.r, 230);
  EXPECT_EQ(bar.colour.g, 220);
  // Exactly 0.25 already counts as red, as it does for the pips.
  bar = qv7engine::building_health_bar(100, 200, 120, 250, 1000, 0.5, 0.25);
  EXPECT_EQ(bar.colour.g, 40);
  bar = qv7engine::building_health_bar(100, 200, 120, 250, 0, 0.5, 0.25);
  EXPECT_EQ(bar.fill.w, 0);
  // Negative strength leaves the bar empty, where the pip column still shows one.
  bar = qv7engine::building_health_bar(100, 200, 120, -250, 1000, 0.5, 0.25);
  EXPECT_EQ(bar.fill.w, 0);
}

}  // namespace selected_building_test
