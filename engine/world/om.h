// Table mathematics of the simulation. Every angle, root and trigonometric value that can
// change the outcome of a match goes through these functions, never through the platform's
// floating-point library, so that every peer and every replay computes the same bits.
#pragma once

#include <cstdint>

namespace qv7engine::om {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kHalfPi = 1.5707963267948966;
inline constexpr double kTwoPi = 6.283185307179586;

double sqrt(double x);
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
std::int64_t ftol(double v);
// ftol kept to its low 32 bits, as the rules readers store their integers.
inline std::int32_t ftol32(double v) { return static_cast<std::int32_t>(ftol(v)); }

}  // namespace qv7engine::om
