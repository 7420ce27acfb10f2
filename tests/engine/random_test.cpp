/*
 * Pins the game's random generators to exact draws, so that a change in their arithmetic or in the
 * number of draws they use shows up at once. A generator's results depend on its state alone, and
 * each draw moves that state on, so the order of calls matters. The ranged helpers are compared
 * with a second generator started from the same seed, which shows how many raw draws they use.
 */
#include "engine/world/random.h"

#include <gtest/gtest.h>

namespace qv7engine {
namespace {

TEST(ProjRng, FirstDrawsOfTheDefaultStreams) {
  ProjRng proj{0x9e3779b9u};
  EXPECT_EQ(proj.next(), 0x510c4619u);
  EXPECT_EQ(proj.next(), 0xe02e553eu);
  EXPECT_EQ(proj.next(), 0x7bb98f3au);
  ProjRng combat{0x2545f491u};
  EXPECT_EQ(combat.next(), 0xe124b63au);
  EXPECT_EQ(combat.next(), 0x8b9a74abu);
  ProjRng bridge{0x42524447u};
  EXPECT_EQ(bridge.next(), 0x518e846au);
}

TEST(ProjRng, ZeroStateRestarts) {
  ProjRng r{0};
  // A zero state yields this constant both as the draw and as the new state.
  EXPECT_EQ(r.next(), 0x9e3779b9u);
  EXPECT_EQ(r.state, 0x9e3779b9u);
}

TEST(ProjRng, RandomRange) {
  ProjRng r{12345};
  // Equal bounds return at once and use no draw.
  EXPECT_EQ(r.random(5, 5), 5);
  EXPECT_EQ(r.state, 12345u);
  ProjRng a{777}, b{777};
  // Swapped bounds are put in order first, so both generators stay in step.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.random(7, 3), b.random(3, 7));
  ProjRng c{777};
  for (int i = 0; i < 1000; ++i) {
    const int v = c.random(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LE(v, 7);
  }
  // Span 1: mask 1, every draw accepted, one step each.
  ProjRng d{99}, e{99};
  for (int i = 0; i < 50; ++i) {
    const int v = d.random(0, 1);
    EXPECT_EQ(static_cast<std::uint32_t>(v), e.next() & 1u);
  }
  ProjRng f{42};
  const int wide = f.random(INT32_MIN, INT32_MAX);
  ProjRng g{42};
  // Over the full range the draw is an offset from INT32_MIN, and adding 0x80000000 equals
  // flipping the top bit.
  EXPECT_EQ(static_cast<std::uint32_t>(wide), g.next() ^ 0x80000000u);
}

TEST(ProjRng, AngleOfZeroState) {
  ProjRng r{0};
  // The draw becomes 913, below the middle of 16383, and the negative factor makes the angle
  // positive, about 1.48.
  EXPECT_EQ(r.angle(), (913 - 16383) * -9.587672516830327e-05);
  EXPECT_EQ(r.state, 0x9e3779b9u);
}

TEST(GameRandom, SeedingAndFirstDraws) {
  GameRandom zero(0);
  EXPECT_EQ(zero.first, 0);
  EXPECT_EQ(zero.second, 103);
  EXPECT_EQ(zero.next(), 0x49466cf3u);
  EXPECT_EQ(zero.next(), 0x6a2b5556u);
  EXPECT_EQ(zero.next(), 0x9089e025u);
  GameRandom seeded(12345);
  EXPECT_EQ(seeded.next(), 0xb199a861u);
  EXPECT_EQ(seeded.next(), 0x0b1f693au);
  EXPECT_EQ(seeded.next(), 0x6c0e0ff6u);
}

TEST(GameRandom, IndicesWrapAfter250Draws) {
  GameRandom r(7);
  for (int i = 0; i < 250; ++i) r.next();
  EXPECT_EQ(r.first, 0);
  EXPECT_EQ(r.second, 103);
}

TEST(GameRandom, RangedStaysInRangeAndSkipsEqualBounds) {
  GameRandom r(3);
  const GameRandom before = r;
  EXPECT_EQ(r.ranged(9, 9), 9);
  // The whole state is compared, indices included.
  EXPECT_EQ(r, before);
  for (int i = 0; i < 1000; ++i) {
    const int v = r.ranged(10, -5);
    ASSERT_GE(v, -5);
    ASSERT_LE(v, 10);
  }
}

TEST(Lowbias32, MapsOnlyZeroToZero) {
  EXPECT_EQ(lowbias32(0), 0u);
  EXPECT_EQ(lowbias32(12345u ^ 0x04f8d29eu), 0xe260873fu);
}

}  // namespace
}  // namespace qv7engine
