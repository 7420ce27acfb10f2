/*
 * Turns movement deltas into 8-way or 16-bit facings and steps one facing toward another, using
 * the om math functions for angles and remainders.
 */
#include "engine/world/facing.h"

#include <cmath>
#include <cstdint>

#include "engine/world/om.h"

namespace qv7engine {

int facing_from_delta(double dx, double dy) {
  if (dx == 0 && dy == 0) return -1;
  // Adding 720 keeps the angle positive before the remainder. A delta of (0, -1) gives atan2 -45
  // degrees, so a = 675, c = 315 / 45 = 7; a c that rounds up to 8 wraps to 0 below.
  const double a = -90.0 - om::atan2(dx + dy, dx - dy) * 180.0 / 3.141592653589793 + 720.0;
  const double c = om::fmod(a, 360.0) / 45.0;
  if (!(c >= -2147483649.0 && c <= 2147483648.0)) return 0;
  // Nearest integer, halves away from zero.
  std::int64_t n = om::ftol(c);
  const double rest = c - static_cast<double>(n);
  if (rest >= 0.5) ++n;
  if (rest <= -0.5) --n;
  if (n < INT32_MIN || n > INT32_MAX) return 0;
  return static_cast<int>(n % 8);
}

double facing_u16_from_delta(double dx, double dy) {
  return om::fmod(om::atan2(dx, -dy) * 10430.378350470453 + 65536.0, 65536.0);
}

double turn_toward(double facing, double wanted, double step) {
  // The two corrections choose the short way: from 65000 to 500 the raw difference is -64500,
  // which becomes +1036, so the facing rises through 65536.
  double delta = om::fmod(wanted - facing, 65536.0);
  if (delta > 32768.0) delta -= 65536.0;
  if (delta < -32768.0) delta += 65536.0;
  double next;
  if (step >= std::fabs(delta))
    next = wanted;
  else
    next = delta > 0 ? facing + step : facing - step;
  next = om::fmod(next, 65536.0);
  if (next < 0) next += 65536.0;
  return next;
}

}  // namespace qv7engine
