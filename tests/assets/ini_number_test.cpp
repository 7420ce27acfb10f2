/*
 * Compares the number readers with known answers: leading_double against strtod on the same text,
 * and leading_int against fixed values. Both read a number at the start of a text and ignore what
 * follows it. They differ on leading blanks, which leading_double skips and leading_int refuses.
 */
#include "assets/ini_number.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace qv7assets {
namespace {

// The reader must agree with the C library in the "C" locale, which is the locale of a test
// program that never calls setlocale.
class LeadingDouble : public testing::TestWithParam<const char*> {};

TEST_P(LeadingDouble, MatchesCLibrary) {
  const std::string text = GetParam();
  char* end = nullptr;
  const double expected = std::strtod(text.c_str(), &end);
  const std::optional<double> got = leading_double(text);
  // strtod leaves end at the start of the text when it finds no number, which tells "abc" apart
  // from a real "0".
  if (end == text.c_str()) {
    EXPECT_FALSE(got.has_value()) << text;
    return;
  }
  ASSERT_TRUE(got.has_value()) << text;
  // NaN compares unequal to itself, so it needs a check of its own.
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(*got)) << text;
  } else {
    EXPECT_EQ(*got, expected) << text;
    // -0.0 == 0.0 holds, so the sign of a zero such as "-0" has to be compared separately.
    EXPECT_EQ(std::signbit(*got), std::signbit(expected)) << text;
  }
}

// Many texts break off where a longer number might have continued: "1e+" reads as 1 because the
// exponent has no digits, "0xg" as 0, and "infinite" as infinity from its first three letters.
INSTANTIATE_TEST_SUITE_P(
    Texts, LeadingDouble,
    testing::Values("0", "1", "-1", "+1", "5.75", ".5", "-.5", "5.", "007.25", "1e3", "1E-3", "2.5e+2",
                    "1e", "1e+", "1ex", "12.5abc", "  3.25", "\t-4", "abc", "", "-", "+", ".", "+-1",
                    "-+1", "- 1", "0x10", "0X1p4", "0x", "0xg", "-0x.8", "0x1.8p1", "inf", "-Infinity",
                    "nan", "NAN(123)", "infinite", "1e400", "-1e400", "1e-400", "-1e-400",
                    "0.000000000000000000000000000001e-300", "123456789012345678901234567890e300",
                    "4.9406564584124654e-324", "2.2250738585072014e-308", "1.7976931348623157e308",
                    "0x1p-1080", "0x1p1100", "0.1", "3.14159265358979323846264338327950288",
                    "-0", "-0.0", "100%", "1,5", "1.5.5"));

TEST(LeadingInt, SaturatesAtBothEnds) {
  EXPECT_EQ(leading_int("2147483647"), 2147483647);
  EXPECT_EQ(leading_int("2147483648"), 2147483647);
  // The lowest int is written as a subtraction because 2147483648 does not fit an int before the
  // minus applies.
  EXPECT_EQ(leading_int("-2147483648"), -2147483647 - 1);
  EXPECT_EQ(leading_int("-2147483649"), -2147483647 - 1);
  // 5000 digits exceed every built-in integer type, so the reader has to saturate while it reads
  // and cannot convert first.
  EXPECT_EQ(leading_int(std::string(5000, '9')), 2147483647);
  EXPECT_EQ(leading_int("-" + std::string(5000, '9') + "x"), -2147483647 - 1);
}

TEST(LeadingInt, RequiresDigitAfterSign) {
  EXPECT_EQ(leading_int("12abc"), 12);
  EXPECT_EQ(leading_int("-7"), -7);
  EXPECT_EQ(leading_int("+0"), 0);
  EXPECT_FALSE(leading_int(""));
  EXPECT_FALSE(leading_int("+"));
  EXPECT_FALSE(leading_int("+ 1"));
  EXPECT_FALSE(leading_int(" 1"));
  EXPECT_FALSE(leading_int("x1"));
}

}  // namespace
}  // namespace qv7assets
