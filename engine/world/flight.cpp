/*
 * Holds the arithmetic for flying units: altitude, heading, position, speed and throttle. Each
 * function computes one step from its arguments and keeps no state, so the caller stores the
 * result and passes it back on the next step. Ramps clamp to their goal instead of passing it,
 * which lets callers test for arrival by equality.
 */
#include "engine/world/flight.h"

#include <algorithm>
#include <cmath>

#include "engine/world/facing.h"
#include "engine/world/om.h"

namespace qv7engine {
namespace {


std::int64_t flight_round(double v) { return om::ftol(std::round(v)); }

}  // namespace

double step_altitude(double a, double b, double c) {
  if (c >= std::abs(b - a)) return b;
  return b > a ? a + c : a - c;
}

bool cruise_step(double& x, double& y, double tx, double ty, double step) {
  const double dx = tx - x;
  const double dy = ty - y;
  const double dist = om::sqrt(dx * dx + dy * dy);
  // The zero test also keeps the divisions by dist below from dividing by zero when step is
  // negative.
  if (step >= dist || dist == 0) {
    x = tx;
    y = ty;
    return true;
  }
  x += dx / dist * step;
  y += dy / dist * step;
  return false;
}

int advance_flight_state(int state, double height, double cruise) {
  if (state == kFlightClimbing && height >= cruise) return kFlightAirborne;
  if (state == kFlightDescending && height <= 0) return kFlightGrounded;
  return state;
}

double heading_toward(double facing, double dx, double dy, double max_turn, bool hold) {
  if (hold || (dx == 0 && dy == 0)) return facing;
  return turn_toward(facing, facing_u16_from_delta(dx, dy), max_turn);
}

int facing_diff_256(double a, double b) {
  std::int64_t d = flight_round(b - a) % 65536;
  if (d < 0) d += 65536;
  // A difference past half a turn is measured the other way round. From 0 to 49152 leaves 16384,
  // which gives (128 + 1) >> 1 = 64, the same as from 0 to 16384.
  if (d >= 32768) return static_cast<int>((((65536 - d) >> 7) + 1) >> 1);
  return static_cast<int>(((d / 128) + 1) >> 1);
}

void step_along_facing(double& x, double& y, double facing, double dist) {
  if (dist == 0) return;
  const double angle = facing / 65536.0 * om::kTwoPi;
  // A facing of 0 lowers y and a quarter turn raises x; dividing by 256 turns leptons into cells,
  // so 128 leptons move half a cell.
  x += om::sin(angle) * dist / 256.0;
  y -= om::cos(angle) * dist / 256.0;
}

double jumpjet_cruise_speed(double dist, int speed, int turn, int diff) {
  // Integer division sets the steps. With speed 20 and turn 4 the result is 2 below distance 20, 5
  // or 2 below 40, 10 or 4 below 250, and 20 beyond, the lower value being for a larger facing
  // difference.
  if (dist < speed) return speed / 8;
  turn = std::max(turn, 1);
  if (dist < 2.0 * speed) {
    if (diff <= turn) return speed / 4;
    return speed >= 20 ? speed / 10 : 1;
  }
  if (dist < (speed * 50) / turn) {
    if (5 * turn >= diff) return speed / 2;
    return speed > 9 ? speed / 5 : 1;
  }
  return speed;
}

double jumpjet_ramp(double cur, double target, double max, double accel) {
  if (cur < target) cur = std::min(max, cur + accel);
  // This also catches an overshoot from the line above: cur 9, target 10 and accel 4 rise to 13,
  // then 13 - 6 is held at 10.
  if (target < cur) return std::max(std::max(target, 0.0), cur - 1.5 * accel);
  return cur;
}

double fly_altitude_step(double cur, double goal, double frames) {
  if (goal > cur) return std::min(goal, cur + frames * std::min(20.0, goal - cur));
  if (cur > goal) {
    // The descent rate is a twentieth of the remaining height, held between 20 and 50: 600 above
    // the goal gives 30 per frame, 100 above gives 20.
    const double d = std::floor((cur - goal) / 20.0);
    const double e = std::min(50.0, std::max(20.0, std::min(cur - goal, d)));
    return std::max(goal, cur - frames * e);
  }
  return cur;
}

double fly_throttle_target(double dist, int slowdown, bool active, bool* arrived) {
  if (arrived != nullptr) *arrived = false;
  if (!active) return 1;
  const double s = slowdown > 0 ? slowdown : 500;
  const double t = std::min(1.0, dist / s);
  if (t >= 0.1) return t;
  // Keeps a wide slowdown range from stopping the aircraft early: with slowdown 1000 and distance
  // 90 the ratio 0.09 is raised to 0.1. Below 86 it counts as arrived.
  if (dist >= 86) return 0.1;
  if (arrived != nullptr) *arrived = true;
  return 0;
}

double fly_throttle_ramp(double cur, double target, double frames) {
  const double step = 0.1 * frames;
  if (cur < target) return std::min(target, cur + step);
  return std::max(target, cur - step);
}

std::int32_t fly_full_speed_lpf(std::int32_t speed) {
  if (speed >= 100) return 255;
  if (speed > 0) return speed * 256 / 100;
  return 0;
}

}  // namespace qv7engine
