#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/world/damage_math.h"
#include "engine/world/spread_rings.h"

namespace qv7engine {
namespace {

TEST(DamageVs, TruncatesButKeepsAPositiveHitAtOne) {
  struct Case {
    int damage;
    std::vector<std::int32_t> verses;
    int armor;
    int want;
  };
  const Case cases[] = {
      {1, {50}, 0, 1},       {3, {30}, 0, 1},      {0, {50}, 0, 0},
      {10, {0}, 0, 0},       {10, {}, 3, 10},      {200, {100, 25}, 1, 50},
      {200, {100, 25}, 7, 200},  // armour outside the list reads element 0
      {-40, {50}, 0, -20},       // healing passes through the percentage
  };
  for (const Case& c : cases)
    EXPECT_EQ(damage_vs(c.damage, c.verses, c.armor), c.want) << c.damage << " " << c.armor;
}

TEST(ModifyDamage, FallsOffLinearlyOverTheSpread) {
  // Spread 2, half at the reach: 100/75/50/25 at 0/256/512/768, then further down to 0.
  const std::vector<std::int32_t> none;
  const int distances[] = {0, 256, 512, 768, 1024, 5000};
  const int want[] = {100, 75, 50, 25, 0, 0};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(modify_damage(100, none, 0, 2.0, 0.5, distances[i]), want[i]) << distances[i];
}

TEST(ModifyDamage, NoSpreadNoFalloffThenArmourAndCap) {
  const std::vector<std::int32_t> verses{100, 40};
  EXPECT_EQ(modify_damage(100, verses, 1, 0.0, 0.5, 900), 40);
  EXPECT_EQ(modify_damage(100, verses, 1, 2.0, 1.0, 900), 40);  // full at the reach: no line
  EXPECT_EQ(modify_damage(50000, {}, 0, 0.0, 1.0, 0), kMaxHitDamage);
  EXPECT_EQ(modify_damage(INT_MAX, {200}, 0, 0.0, 1.0, 0), kMaxHitDamage);
  EXPECT_EQ(modify_damage(0, verses, 0, 1.0, 0.5, 0), 0);
  // Healing only at the very centre.
  EXPECT_EQ(modify_damage(-30, verses, 1, 1.0, 0.5, 7), -30);
  EXPECT_EQ(modify_damage(-30, verses, 1, 1.0, 0.5, 8), 0);
}

TEST(SpreadRings, CountsEntriesAndOrder) {
  EXPECT_EQ(spread_ring_count(-3), 1);
  EXPECT_EQ(spread_ring_count(1), 9);
  EXPECT_EQ(spread_ring_count(11), 369);
  EXPECT_EQ(spread_ring_count(40), 369);
  int dx = 9, dy = 9;
  spread_ring_offset(0, dx, dy);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
  // Ring 1 in its own order, ring 11 from its fixed list.
  const int ring1[8][2] = {{1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  for (int k = 0; k < 8; ++k) {
    spread_ring_offset(k + 1, dx, dy);
    EXPECT_EQ(dx, ring1[k][0]);
    EXPECT_EQ(dy, ring1[k][1]);
  }
  spread_ring_offset(309, dx, dy);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 11);
  spread_ring_offset(368, dx, dy);
  EXPECT_EQ(dx, -11);
  EXPECT_EQ(dy, 0);
  // Ring 2 starts with its top row, left to right.
  spread_ring_offset(9, dx, dy);
  EXPECT_EQ(dx, -1);
  EXPECT_EQ(dy, -2);
  // Two cells diagonally off is ring 3, not ring 2.
  EXPECT_GE(spread_ring_entry(2, 2), kRingCount[2]);
  EXPECT_LT(spread_ring_entry(2, 2), kRingCount[3]);
  EXPECT_EQ(spread_ring_entry(12, 0), -1);
  EXPECT_EQ(spread_ring_entry(11, 11), -1);
}

TEST(SpreadRings, EveryEntryIsADistinctCellFoundAgain) {
  for (int k = 0; k < kRingEntries; ++k) {
    int dx = 0, dy = 0;
    spread_ring_offset(k, dx, dy);
    EXPECT_EQ(spread_ring_entry(dx, dy), k) << k;
  }
}

}  // namespace
}  // namespace qv7engine
