/*
 * Answers sine, tangent, arcsine, arctangent and their relatives by scaling the argument to a
 * table step, truncating it to an index and reading one single-precision entry widened to double.
 * Nothing is interpolated, so nearby arguments share a result. Each scaled value passes a range
 * check before it is truncated, because converting a double that does not fit the integer is
 * undefined. The functions keep no state.
 */
#include "engine/world/om.h"

#include <bit>
#include <cmath>

#include "engine/world/om_tables.h"

namespace qv7engine::om {
namespace {

using namespace tables;

constexpr double kSinHalfStepsPerRadian = 2607.594482421875;  // float nearest 8192/pi
constexpr double kTanStepsPerRadian = 651.8986469044033;      // 4096/(2 pi)
constexpr double kAtanStep = 0.024413354694843292;            // itself a float value
constexpr double kAtanLimit = 1.5707963705062866;      // float(pi/2) widened
constexpr double kAtanLimitBehind = 1.5707962830835065;
constexpr double kTwo63 = 9223372036854775808.0;

inline double entry(const std::uint32_t* table, int i) {
  return static_cast<double>(std::bit_cast<float>(table[i]));
}

// Not-a-number fails both comparisons and so counts as out of range.
inline bool in_range(double v) { return v >= -kTwo63 && v < kTwo63; }

// Truncation keeping only the low 32 bits, two's complement.
inline std::int32_t trunc32(double v) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(
      static_cast<std::int64_t>(v))));
}

// Indices that pass lie in -4096..4096, so abs_index can negate them without overflow and stays
// within the 4097 arctangent entries.
inline bool index_fails(std::int32_t i) { return i == INT32_MIN || i > 4096 || i < -4096; }

inline int abs_index(std::int32_t i) { return i < 0 ? -i : i; }

// Works in half steps, 16384 to a turn, so that the odd bit can pick the next entry. For a sine of
// 0.001, s is 2.6, t is 2 and entry 1 is read; for 0.0012, s is 3.1, t is 3 and entry 2 is read.
// Cosine reads the same table a quarter turn (2048 entries) further on.
double sin_cos(double x, bool cosine) {
  const double s = x * kSinHalfStepsPerRadian;
  if (!in_range(s)) return cosine ? 1.0 : 0.0;
  const std::int32_t t = trunc32(s);
  std::int32_t a = t / 2;
  a %= 8192;
  // The remainder keeps the sign of t, so a negative angle is moved up a turn: -1 becomes 8191.
  if (a < 0) a += 8192;
  const int k = cosine ? a + 2048 : a;
  const int last = cosine ? 10239 : 8191;
  if ((t & 1) == 0 || k == last) return entry(kOrigSinBits, k);
  return entry(kOrigSinBits, k + 1);
}

}  // namespace

double sin(double x) { return sin_cos(x, false); }

double cos(double x) { return sin_cos(x, true); }

// An index outside the table is clamped to its ends, not wrapped round the turn.
float sin_table(int i) {
  if (i < 0) i = 0;
  if (i > kSinEntries - 1) i = kSinEntries - 1;
  return std::bit_cast<float>(kOrigSinBits[i]);
}

// Unlike sin_cos this takes whole steps and simply truncates; the index wraps into 0..4095.
double tan(double x) {
  const double s = x * kTanStepsPerRadian;
  if (!in_range(s)) return 0.0;
  std::int32_t k = trunc32(s) % 4096;
  if (k < 0) k += 4096;
  return entry(kOrigTanBits, k);
}

namespace {
// The index of asin/acos, or -1 when the argument lies below -1 or is not a number.
int asin_index(double x) {
  // Maps -1..1 onto 0..4096; 0.5 gives 3072.
  const double s = -((x + 1.0) * -2048.0);
  if (!in_range(s)) return -1;
  const std::int32_t t = trunc32(s);
  if (t < 0) return -1;
  return t > 4096 ? 4096 : t;
}
}  // namespace

double asin(double x) {
  const int k = asin_index(x);
  return entry(kOrigAsinBits, k < 0 ? 0 : k);
}

double acos(double x) {
  const int k = asin_index(x);
  // A failed index gives a value just under pi here, where asin falls back to its first entry.
  if (k < 0) return 3.1415925780918936;
  return kHalfPi - entry(kOrigAsinBits, k);
}

// The table holds magnitudes only, so the sign is taken from x first and applied last. For x = 1,
// q is about 40.96 and entry 40 is read; from a ratio of about 100 up the limit replaces the
// table.
double atan(double x) {
  const bool negative = static_cast<float>(x) < 0.0f;
  const double q = x / kAtanStep;
  double magnitude = 0.0;
  if (in_range(q)) {
    const std::int32_t i = trunc32(q);
    magnitude = index_fails(i) ? kAtanLimit : entry(kOrigAtanBits, abs_index(i));
  }
  return negative ? -magnitude : magnitude;
}

// Both arguments are narrowed to float before dividing, so the quotient and the sign tests see the
// same rounded values. The sign of x picks the branch; the sign of y is applied to the magnitude.
double atan2(double y, double x) {
  const float fy = static_cast<float>(y);
  const float fx = static_cast<float>(x);
  const double q = static_cast<double>(fy) / static_cast<double>(fx) / kAtanStep;
  const bool negative = fy < 0.0f;
  if (fx > 0.0f) {
    if (std::isnan(q) || q < -kTwo63) return -0.0;
    if (q >= kTwo63) return 0.0;
    const std::int32_t i = trunc32(q);
    const double v = index_fails(i) ? kAtanLimit : entry(kOrigAtanBits, abs_index(i));
    return negative ? -v : v;
  }
  // Behind the origin the table angle is taken from pi: y = 1, x = -1 reads entry 40 and returns
  // pi less that entry, negated when y is -1.
  if (fx < 0.0f) {
    if (std::isnan(q)) return -kPi;
    if (q < -kTwo63) return kPi;
    if (q >= kTwo63) return -kPi;
    const std::int32_t i = trunc32(q);
    const double v = index_fails(i) ? kAtanLimitBehind : kPi - entry(kOrigAtanBits, abs_index(i));
    return negative ? -v : v;
  }
  // Reached when x is zero or not a number, where the quotient is of no use and y alone decides.
  if (fy < 0.0f) return -kAtanLimit;
  if (fy > 0.0f) return kAtanLimit;
  return 0.0;
}

// Multiplies one factor at a time, so the rounding order is fixed; ipow(2, -3) forms 8 and returns
// 1/8. The count is 64-bit so that the lowest int can be negated.
double ipow(double x, int n) {
  if (n == 0) return 1.0;
  const long long count = n < 0 ? -static_cast<long long>(n) : n;
  double power = x;
  for (long long k = 1; k < count; ++k) power *= x;
  return n < 0 ? 1.0 / power : power;
}

}  // namespace qv7engine::om
