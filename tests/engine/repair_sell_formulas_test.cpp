// The arithmetic of click repair and selling.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/world/repair_sell.h"

namespace qv7engine {
namespace {

// NaN compares false with everything, so it slips past a plain "too large" or "too small" test.
// The cases using it check that it ends in the fallback value.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

TEST(RepairSellFormulas, IntervalFramesTruncateMinutesAndNeverFallBelowOne) {
  struct Case {
    double minutes;
    // There are 900 frames to a minute: 0.016 × 900 = 14.4 gives 14, and 0.0011 × 900 = 0.99 would
    // truncate to 0 and is raised to 1. A product too large for the integer, as from 1e12, also
    // falls back to 1 rather than to the largest value.
    std::int32_t frames;
  } const cases[] = {{0.016, 14}, {1.0, 900}, {0.0011, 1}, {0.0, 1}, {-2.0, 1}, {kNan, 1},
                     {1e12, 1},   {0.02, 18}};
  for (const Case& c : cases) EXPECT_EQ(repair_interval_frames(c.minutes), c.frames) << c.minutes;
}

TEST(RepairSellFormulas, RepairIsDueOnMultiplesOfTheInterval) {
  EXPECT_TRUE(repair_due(0, 14));
  EXPECT_FALSE(repair_due(13, 14));
  EXPECT_TRUE(repair_due(14, 14));
  EXPECT_TRUE(repair_due(28, 14));
  // An interval of 0 or less is never due, which also keeps the modulo from dividing by zero.
  EXPECT_FALSE(repair_due(14, 0));
  EXPECT_FALSE(repair_due(14, -14));
}

TEST(RepairSellFormulas, StepCostSpreadsTheRepairShareOverTheSteps) {
  // The steps and the cost of a step are integer divisions, each dropping its remainder, and only
  // then is the percent applied and truncated. The order shows in the result: 100 / 8 = 12, 1000 /
  // 12 = 83, 83 × 0.15 = 12.45, so 12.
  struct Case {
    std::int32_t cost, strength, step;
    double percent;
    std::int32_t expect;
  } const cases[] = {
      {2000, 1000, 8, 0.15, 2},    // 125 steps, 16 a step, 2.4
      {1000, 100, 8, 0.15, 12},    // 12 steps, 83 a step, 12.45
      {1000, 100, 0, 0.15, 150},   // no step: the whole cost counts
      {1000, 5, 8, 0.15, 150},     // fewer points than a step: no division
      {10, 1000, 8, 0.15, 1},      // rounds to nothing: at least 1
      {1000, 100, 8, 0.0, 1},      // free repairs still cost 1
      {1000, 100, 8, 1e300, 1},    // out of range
      {1000, 100, 8, kNan, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(repair_step_cost(c.cost, c.strength, c.step, c.percent), c.expect)
        << c.cost << " " << c.strength << " " << c.step << " " << c.percent;
}

TEST(RepairSellFormulas, RefundTakesTheFixedAmountOrAShareOfTheCost) {
  // A fixed amount that is not zero replaces the cost and the percent. Otherwise the percent is
  // applied only when the flag is set, and its product is truncated before a comes in. A result
  // that does not fit or is NaN refunds 0, not the full cost.
  struct Case {
    std::int32_t cost, fixed;
    double percent;
    bool apply;
    double a, b;
    std::int32_t expect;
  } const cases[] = {
      {1000, 0, 0.5, true, 1.0, 1.0, 500},   // a person's sale
      {1000, 0, 0.5, false, 1.0, 1.0, 1000},  // a computer player's sale
      {1000, 300, 0.5, true, 1.0, 1.0, 300},  // the fixed amount beats the percent
      {1000, 300, 0.5, false, 1.0, 1.0, 300},
      {1001, 0, 0.5, true, 1.0, 1.0, 500},
      {999, 0, 0.5, true, 0.5, 1.0, 249},     // trunc(0.5 * trunc(499.5))
      {1000, 300, 0.5, true, 0.5, 1.0, 150},
      {1000, 0, 0.5, true, 1.0, 1e300, 0},    // out of range
      {1000, 0, 1e300, true, 1.0, 1.0, 0},
      {1000, 7, 0.5, true, kNan, 1.0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sell_refund(c.cost, c.fixed, c.percent, c.apply, c.a, c.b), c.expect)
        << c.cost << " " << c.fixed << " " << c.apply;
}

TEST(RepairSellFormulas, SurvivorDivisorPerSide) {
  RepairSellRules r;
  EXPECT_EQ(survivor_divisor(r, 0), 500);
  EXPECT_EQ(survivor_divisor(r, 1), 250);
  EXPECT_EQ(survivor_divisor(r, 2), 750);
  // An unknown side gets 0, which survivor_count takes as no survivors.
  EXPECT_EQ(survivor_divisor(r, 3), 0);
  EXPECT_EQ(survivor_divisor(r, -1), 0);
}

TEST(RepairSellFormulas, SurvivorCountStaysBetweenOneAndFive) {
  // The count is refund / divisor held between 1 and 5, and halving doubles the divisor: 1000 /
  // 500 = 2. The minimum of 1 holds only for a crewed structure with a divisor above 0; the others
  // get 0 before the limits apply.
  struct Case {
    std::int32_t refund, divisor;
    bool crewed, halve;
    std::int32_t expect;
  } const cases[] = {
      {200, 500, true, false, 1},    // the minimum
      {5000, 500, true, false, 5},   // the maximum
      {1000, 250, true, false, 4},
      {1000, 250, true, true, 2},
      {0, 500, true, false, 1},
      {1000, 0, true, false, 0},
      {1000, 250, false, false, 0},
      {1000, 2147483647, true, true, 1},  // the doubled divisor does not overflow
  };
  for (const Case& c : cases)
    EXPECT_EQ(survivor_count(c.refund, c.divisor, c.crewed, c.halve), c.expect)
        << c.refund << " " << c.divisor;
}

// Leaves the other fields at their defaults, which pass both checks below, so each case spoils one
// condition only.
Building standing(int strength, int max_strength) {
  Building b;
  b.state = kBuildingComplete;
  b.strength = strength;
  b.max_strength = max_strength;
  return b;
}

TEST(RepairSellFormulas, ClickRepairNeedsADamagedStandingRepairableStructure) {
  BuildingTypeDef t;
  EXPECT_TRUE(can_be_click_repaired(standing(50, 100), t));
  EXPECT_FALSE(can_be_click_repaired(standing(100, 100), t));
  EXPECT_FALSE(can_be_click_repaired(standing(0, 100), t));
  Building up = standing(50, 100);
  up.state = kBuildingUp;
  EXPECT_FALSE(can_be_click_repaired(up, t));
  Building dying = standing(50, 100);
  dying.state = kBuildingDestroyed;
  EXPECT_FALSE(can_be_click_repaired(dying, t));
  Building gone = standing(50, 100);
  gone.alive = false;
  EXPECT_FALSE(can_be_click_repaired(gone, t));
  // Changed last, since the type is shared by the checks above.
  t.click_repairable = false;
  EXPECT_FALSE(can_be_click_repaired(standing(50, 100), t));
}

TEST(RepairSellFormulas, SaleNeedsAStandingSellableStructureNotYetSelling) {
  BuildingTypeDef t;
  EXPECT_TRUE(can_be_sold(standing(100, 100), t, false));
  // The third argument refuses the sale by itself, whatever the structure's state.
  EXPECT_FALSE(can_be_sold(standing(100, 100), t, true));
  Building up = standing(100, 100);
  up.state = kBuildingUp;
  EXPECT_FALSE(can_be_sold(up, t, false));
  Building selling = standing(100, 100);
  selling.selling = true;
  EXPECT_FALSE(can_be_sold(selling, t, false));
  t.unsellable = true;
  EXPECT_FALSE(can_be_sold(standing(100, 100), t, false));
}

TEST(RepairSellFormulas, MirroredBuildupPlaysTheFirstHalfBackwards) {
  // Only count / 2 frames play, from the last of them down to 0. With 20 frames that is 9 to 0:
  // 0.2 of 2.0 seconds is one frame in, so 8. Time outside the duration is held to the ends, and a
  // duration of 0 or less shows frame 0. An odd count drops its remainder, so 21 also starts at 9
  // and is at 4 halfway.
  struct Case {
    std::int32_t count;
    double duration, elapsed;
    std::int32_t expect;
  } const cases[] = {
      {20, 2.0, 0.0, 9},  {20, 2.0, 0.2, 8}, {20, 2.0, 1.99, 0}, {20, 2.0, 5.0, 0},
      {20, 2.0, -1.0, 9}, {1, 2.0, 0.5, 0},  {20, 0.0, 0.5, 0},   {20, -1.0, 0.5, 0},
      {3, 2.0, 0.5, 0},   {21, 2.0, 1.0, 4}, {20, 2.0, kNan, 9},
  };
  for (const Case& c : cases) {
    Building b;
    b.buildup_duration = c.duration;
    b.sell_elapsed = c.elapsed;
    EXPECT_EQ(mirrored_buildup_frame(b, c.count), c.expect) << c.count << " " << c.elapsed;
  }
}

}  // namespace
}  // namespace qv7engine
