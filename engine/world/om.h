// Table mathematics of the simulation. Every angle, root and trigonometric value that can
// change the outcome of a match goes through these functions, never through the platform's
// floating-point library, so that every peer and every replay computes the same bits.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/world/om_tables.h"

namespace qv7engine::om {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kHalfPi = 1.5707963267948966;
inline constexpr double kTwoPi = 6.283185307179586;

double sqrt(double x);  // defined below: the per-unit passes call it in their inner loops
double sin(double x);
double cos(double x);
float sin_table(int i);
double tan(double x);
double asin(double x);
double acos(double x);
double atan(double x);
double atan2(double y, double x);
double ipow(double x, int n);

// Truncation toward zero to 64 bits; 0 for values outside [-2^63, 2^63) and not-a-number.
inline std::int64_t ftol(double v) {
  constexpr double kTwo63 = 9223372036854775808.0;
  if (!(v >= -kTwo63 && v < kTwo63)) return 0;
  return static_cast<std::int64_t>(v);
}
// ftol kept to its low 32 bits, as the rules readers store their integers.
inline std::int32_t ftol32(double v) { return static_cast<std::int32_t>(ftol(v)); }

// The remainder of x by a positive y, the same bits as std::fmod (which is exact), found
// without the library's call where x lies within three turns above zero or two below: the
// facings a unit turns through are such sums of a turn or two. There the remainder is x less
// a whole multiple of y that is at most twice x, a difference without rounding; at -y itself
// the remainder is a negative zero, which the library gives.
inline double fmod(double x, double y) {
  if (x >= 0) {
    if (x < y) return x;
    if (x < 2 * y) return x - y;
    if (x < 3 * y) return x - 2 * y;
  } else if (x > -y) {
    return x;
  } else if (x < -y && x > -2 * y) {
    return x + y;
  }
  return std::fmod(x, y);
}

// The root of |x| from a table of 13 mantissa bits, in single precision; 0 for 0 and
// not-a-number.
inline double sqrt(double x) {
  if (x < 0) x = -x;
  if (!(x > 0)) return 0.0;
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(static_cast<float>(x));
  const std::int32_t e = static_cast<std::int32_t>((bits >> 23) & 0xFF) - 127;
  const std::uint32_t mantissa = bits & 0x7FFFFF;
  const std::uint32_t p = static_cast<std::uint32_t>(e) & 1u;
  const std::int32_t h = e >> 1;
  const std::uint32_t i = p * 8192u + (mantissa >> 10);
  const std::uint32_t out = (static_cast<std::uint32_t>(h + 127) << 23) + tables::kOrigSqrtTab[i];
  return static_cast<double>(std::bit_cast<float>(out));
}

}  // namespace qv7engine::om
