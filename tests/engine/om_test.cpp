/*
 * Pins table-driven math functions to exact values, so a change in a table row, in index
 * truncation or in a clamp shows up as a failed equality. The first tests read single rows, the
 * next ones feed edge inputs such as infinities, NaN and out-of-range arguments, and the sweeps
 * check order and error over whole stretches of a table. The remainder differs from the rest: it
 * must match the standard library bit for bit.
 */
#include "engine/world/om.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace qv7engine {
namespace {

TEST(OmTables, SineTellingRows) {
  EXPECT_EQ(om::sin_table(0), 0.0f);
  EXPECT_EQ(static_cast<double>(om::sin_table(1)), 0.0007669902988709509);
  EXPECT_EQ(om::sin_table(2048), 1.0f);
  // A turn has 8192 rows, so 2048 is a quarter and 6144 three quarters. The table runs on to
  // 10240, a quarter turn further, which lets a cosine be read 2048 rows after the sine.
  EXPECT_EQ(om::sin_table(6144), -1.0f);
  EXPECT_EQ(static_cast<double>(om::sin_table(8191)), -0.0007669902988709509);
  EXPECT_EQ(static_cast<double>(om::sin_table(10239)), 0.9999997019767761);
  EXPECT_EQ(om::sin_table(10240), 1.0f);
  // The half and full turn rows hold tiny residues, not zero; code that folds them to 0 fails
  // here.
  EXPECT_EQ(static_cast<double>(om::sin_table(4096)), 1.2246063538223773e-16);
  EXPECT_EQ(static_cast<double>(om::sin_table(8192)), -2.4492127076447545e-16);
  // Clamped indices.
  EXPECT_EQ(om::sin_table(-5), 0.0f);
  EXPECT_EQ(om::sin_table(20000), 1.0f);
}

TEST(OmTables, TanAsinAtanSqrtRows) {
  // Tangent rows through tan() at exact steps: step k is k / 651.8986469044033 radians.
  const double step = 1.0 / 651.8986469044033;
  // The extra half step puts the argument in the middle of a row, so rounding in the product
  // cannot tip it into a neighbour. Tangent rows are 4096 to the turn, which makes row 1024 the
  // pole.
  EXPECT_EQ(om::tan(1.5 * step), 0.001533981878310442);
  EXPECT_EQ(om::tan(1023.5 * step), 651.8981323242188);
  EXPECT_EQ(om::tan(1024.5 * step), 1.6331778499280896e16);
  EXPECT_EQ(om::tan(1025.5 * step), -651.8981323242188);
  EXPECT_EQ(om::tan(-0.5 * step), 0.0);
  EXPECT_EQ(om::asin(-1.0), -1.570796251296997);
  EXPECT_EQ(om::asin(0.0), 0.0);
  EXPECT_EQ(om::atan(0.0), 0.0);
  const double a = 0.024413354694843292;
  EXPECT_EQ(om::atan(1.5 * a), 0.024408504366874695);
  EXPECT_EQ(om::atan(2.5 * a), 0.04878796264529228);
  EXPECT_EQ(om::atan(3.5 * a), 0.07310952246189117);
  EXPECT_EQ(om::atan(4.5 * a), 0.0973447635769844);
  // Row 4096 is the last one, near a ratio of 100; a ratio of 200 gives the float nearest to half
  // of pi instead.
  EXPECT_EQ(om::atan(4096.5 * a), 1.5607948303222656);
  // Builds the expected float from its bits: exponent field 127 for the range from 1 to 2, plus
  // the fraction of 1.41421354.
  EXPECT_EQ(om::sqrt(2.0), static_cast<double>(std::bit_cast<float>((127u << 23) + 0x3504f3u)));
}

TEST(OmMath, SinCosEdges) {
  EXPECT_EQ(om::sin(0.0), 0.0);
  EXPECT_EQ(om::cos(0.0), 1.0);
  EXPECT_EQ(om::sin(1.5707963267948966), 1.0);
  // This angle lies 0.0002 below a full turn, about row 8191.74. Truncation picks 8191, and the
  // cosine matches row 8191 + 2048 = 10239; rounding would give the values of angle zero.
  EXPECT_EQ(om::sin(6.2829853), -0.0007669902988709509);
  EXPECT_EQ(om::cos(6.2829853), 0.9999997019767761);
  EXPECT_EQ(om::sin(-0.0004), 0.0007669902988709509);
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Infinity and NaN give the answers of angle zero: 0 for sine and tangent, 1 for cosine.
  EXPECT_EQ(om::sin(inf), 0.0);
  EXPECT_EQ(om::sin(nan), 0.0);
  EXPECT_EQ(om::cos(nan), 1.0);
  EXPECT_EQ(om::tan(inf), 0.0);
}

TEST(OmMath, SqrtEdges) {
  // The sign is dropped, so -4 gives the root of 4, and NaN gives 0.
  EXPECT_EQ(om::sqrt(-4.0), 2.0);
  EXPECT_EQ(om::sqrt(4.0), 2.0);
  EXPECT_EQ(om::sqrt(0.0), 0.0);
  EXPECT_EQ(om::sqrt(std::numeric_limits<double>::quiet_NaN()), 0.0);
  EXPECT_EQ(om::sqrt(65536.0), 256.0);
  EXPECT_NEAR(om::sqrt(10.0), 3.1622776601683795, 1e-3);
}

TEST(OmMath, AsinAcosEdges) {
  EXPECT_EQ(om::asin(1.0), 1.570796251296997);
  EXPECT_EQ(om::asin(2.0), 1.570796251296997);
  EXPECT_EQ(om::asin(-1.5), -1.570796251296997);
  // acos is half of pi minus asin. The arcsine ends one float step short of half of pi, so acos(1)
  // is about 7.5e-8, not 0.
  EXPECT_EQ(om::acos(1.0), 1.5707963267948966 - 1.570796251296997);
  EXPECT_EQ(om::acos(-1.5), 3.1415925780918936);
}

TEST(OmMath, AtanAndAtan2Edges) {
  EXPECT_EQ(om::atan(200.0), 1.5707963705062866);
  EXPECT_EQ(om::atan(-200.0), -1.5707963705062866);
  EXPECT_EQ(om::atan2(0.0, -1.0), 3.141592653589793);
  // A negative zero still gives plus pi, where std::atan2 would give minus pi.
  EXPECT_EQ(om::atan2(-0.0, -1.0), 3.141592653589793);
  EXPECT_EQ(om::atan2(0.0, 0.0), 0.0);
  EXPECT_EQ(om::atan2(1.0, 0.0), 1.5707963705062866);
  EXPECT_EQ(om::atan2(-1.0, 0.0), -1.5707963705062866);
  // Left of the y axis the arctangent of the ratio's size is taken from pi: 3.141592653589793 -
  // 1.5707963705062866.
  EXPECT_EQ(om::atan2(1e6, -1.0), 1.5707962830835065);
  EXPECT_EQ(om::atan2(1.0, 1.0), om::atan(1.0));
  EXPECT_EQ(om::atan2(-1.0, -1.0), -(3.141592653589793 - om::atan(1.0)));
  EXPECT_NEAR(om::atan(1.0), 0.785398, 0.02);  // table steps of 0.0244 in the ratio
}

TEST(OmMath, IpowMultipliesLeftToRight) {
  EXPECT_EQ(om::ipow(2.0, -3), 0.125);
  EXPECT_EQ(om::ipow(123.456, 0), 1.0);
  // Exponent 0 gives 1 whatever the base, so a NaN does not spread.
  EXPECT_EQ(om::ipow(std::numeric_limits<double>::quiet_NaN(), 0), 1.0);
  EXPECT_EQ(om::ipow(1.1, 3), 1.1 * 1.1 * 1.1);
}

TEST(OmMath, TablesAreMonotonicWhereTheFunctionIs) {
  for (int i = 1; i <= 2048; ++i) ASSERT_GT(om::sin_table(i), om::sin_table(i - 1)) << i;
  const double a = 0.024413354694843292;
  for (int i = 1; i <= 4096; ++i) ASSERT_GT(om::atan((i + 0.5) * a), om::atan((i - 0.5) * a)) << i;
  for (int i = 1; i < 4096; ++i) {
    // Within a few units in the last place of the true arctangent, never above it.
    const double truth = std::atan(i * a);
    // A lookup in the middle of row i returns the value for the row's lower edge, i * a, so that
    // is the angle the true arctangent is taken at.
    const double v = om::atan((i + 0.5) * a);
    ASSERT_LE(v, truth) << i;
    ASSERT_NEAR(v, truth, 2e-6) << i;
  }
}

TEST(OmMath, FtolTruncatesAndRejectsOutOfRange) {
  EXPECT_EQ(om::ftol(-2.7), -2);
  EXPECT_EQ(om::ftol(2.7), 2);
  // Values no integer can hold give 0; a plain cast of them would be undefined behaviour in C++.
  EXPECT_EQ(om::ftol(1e300), 0);
  EXPECT_EQ(om::ftol(std::numeric_limits<double>::quiet_NaN()), 0);
}

// The remainder by a turn gives the library's bits at every edge of its short ways (zero, a
// turn, two, three, minus one and two, with their signed zeros) and through the library past
// them, for the turns of the facings and of the compass.
TEST(OmMath, FmodGivesTheLibrarysBitsAtEveryEdge) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const double y : {65536.0, 360.0, 0.75}) {
    const double below = std::nextafter(y, 0.0), above = std::nextafter(y, inf);
    const double xs[] = {0.0, -0.0, 1e-300, -1e-300, below, y, above, 1.5 * y, 2 * y,
                         std::nextafter(2 * y, 0.0), 2.5 * y, 3 * y, std::nextafter(3 * y, 0.0),
                         3.25 * y, 7.1 * y, -below, -y, -above, -1.5 * y, -2 * y,
                         std::nextafter(-2 * y, 0.0), -2.5 * y, 1e300, -1e300, inf, -inf,
                         450.5, 809.875, 65535.999, -32768.5};
    for (const double x : xs) {
      const double got = om::fmod(x, y), want = std::fmod(x, y);
      // Comparing bits tells 0.0 from -0.0, which an equality of doubles would let pass.
      EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(want))
          << x << " by " << y << ": " << got << " against " << want;
    }
    EXPECT_TRUE(std::isnan(om::fmod(nan, y)));
    // A sweep from below minus two turns to above three, in steps no multiple of a turn.
    int differ = 0;
    // Mismatches are counted over about 5984 samples, so a break reports once per turn size, not
    // thousands of times.
    for (double x = -2.5 * y; x < 3.5 * y; x += y / 997.3)
      differ += std::bit_cast<std::uint64_t>(om::fmod(x, y)) !=
                std::bit_cast<std::uint64_t>(std::fmod(x, y));
    EXPECT_EQ(differ, 0) << y;
  }
}

}  // namespace
}  // namespace qv7engine
