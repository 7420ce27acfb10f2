// Flight arithmetic of a shot: the launch solution and the three flight models.
#include "engine/world/projectile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/world/facing.h"
#include "engine/world/om.h"
#include "engine/world/random.h"

namespace qv7engine {
namespace {

constexpr double kQuarterPi = 0.7853981633974483;

double length3(double x, double y, double z) { return om::sqrt(x * x + y * y + z * z); }

// Pitches go through the 16-bit direction grid, so that a pitch is one of the angles a facing
// can hold; a product outside the 32-bit range lands on the grid's right angle.
double quantise_pitch(double a) {
  // Zero pitch sits at grid step 16383 and a right angle at step 0, so pi/4 gives u = 8191.75,
  // truncated to 8191, and comes back as 8192 steps or 0.78542213.
  const double u = (a - om::kHalfPi) * -10430.060040584269;
  // The test is negated so that a NaN lands here too; the value is what step 0 would return.
  if (!(u >= -2147483648.0 && u < 2147483648.0)) return 1.5707483884323126;
  const auto s = static_cast<std::int16_t>(static_cast<std::uint16_t>(om::ftol(u) & 0xFFFF));
  return (s - 16383) * -9.587672516830327e-05;
}

// Turns an angle toward a wanted one by at most `allowed`; differences wrap to [-pi, pi].
double turn_toward_angle(double current, double wanted, double allowed) {
  // The remainder picks the shorter way round: from 3.0 to -3.0 it is +0.283, not -6. The sum is
  // not wrapped back, which the sines and cosines taken of it don't mind.
  const double diff = std::remainder(wanted - current, om::kTwoPi);
  if (std::fabs(diff) <= allowed) return wanted;
  return diff > 0 ? current + allowed : current - allowed;
}

// Moves by one step of velocity and truncates to whole leptons; the lost fraction isn't carried
// over, so x = 100 with vx = 10.7 gives 110, then 120.
void advance(Projectile& p) {
  p.x = om::ftol32(p.x + p.vx);
  p.y = om::ftol32(p.y + p.vy);
  p.z = om::ftol32(p.z + p.vz);
  p.apex = std::max(p.apex, p.z);
}

}  // namespace

// Cell centres lie on multiples of 256, so cell 0 spans -128 to 127. Integer division truncates
// toward zero, hence the separate negative branch: -129 gives v = -1 and cell -1. The sum is
// widened so that adding 128 cannot overflow.
std::int32_t lepton_to_cell(std::int32_t l) {
  const std::int64_t v = static_cast<std::int64_t>(l) + 128;
  return static_cast<std::int32_t>(v >= 0 ? v / 256 : -((-v + 255) / 256));
}

std::int32_t weapon_speed_leptons(double s) {
  const double c = std::clamp(s, 0.0, 100.0);
  return om::ftol32(std::min(c * 256 / 100, 255.0));
}

// On level ground a 45 degree shot reaches v * v / g, so the factor 1.2 leaves about a fifth of
// reach to spare: distance 1000 at gravity 6 gives sqrt(7200), truncated to 84.
std::int32_t arcing_launch_speed(double distance, double gravity) {
  const double product = distance * gravity * 1.2;
  return product > 0 ? om::ftol32(om::sqrt(product)) : 0;
}

// Solves for the squared horizontal speed c, whose larger root is the flat arc, and takes the
// pitch as acos(sqrt(c) / v). With v 84, d 1000, dz 0 and g 6 the flat pitch is about 0.508. The
// acos can't give a downward pitch, so arc_pitch works out the sign. A higher target gets 45
// degrees with no test of reach; on false `out` is left untouched.
bool arc_solve_core(bool steep, double v, double d, double dz, double g, double& out) {
  if (dz > 0) {
    out = kQuarterPi;
    return true;
  }
  const double v2 = v * v;
  const double disc = v2 * v2 - 2 * v2 * dz * g - g * g * d * d;
  const double k = dz * dz / (d * d) + 1;
  if (disc < 0 || k == 0) return false;
  const double root = om::sqrt(disc);
  const double c = (steep ? v2 - g * dz - root : v2 - g * dz + root) / (2 * k);
  if (c < 0 || v == 0) return false;
  out = om::acos(std::clamp(om::sqrt(c) / v, -1.0, 1.0));
  return true;
}

bool arc_pitch(double v, double d, double dz, double g, double& out) {
  if (dz > 0) {
    out = 0.7854221325787404;
    return true;
  }
  double o = 0;
  if (!arc_solve_core(false, v, d, dz, g, o)) return false;
  // The solution one lepton further tells on which side of the top of the arc o lies.
  double t = 0;
  // A rising shot needs more pitch to go one lepton further, a falling one less. So a solution
  // that shrinks with distance points below the horizon and is negated; if the further point is
  // out of reach, the pitch stays positive.
  if (arc_solve_core(false, v, d + 1, dz, g, t) && o > t) o = -o;
  out = quantise_pitch(o);
  return true;
}

// Height differences up to 200 fly level, so one height level (104) is ignored and two (208) are
// not. Beyond that, 20 leptons come off the height: dz 300 over 280 is atan2(280, 280), or 45
// degrees. Level is -0.0, the same zero quantise_pitch gives.
double straight_pitch(double dz, double dxy) {
  if (std::fabs(dz) <= 200) return -0.0;
  double a = om::atan2(std::fabs(dz) - 20, std::max(dxy, 1.0));
  if (dz < 0) a = -a;
  return quantise_pitch(a);
}

// Scatters the aim first, then derives speed, pitch and velocity from the scattered aim. Only a
// shot both arcing and inaccurate draws from rng, first the radius and then the angle; changing
// the number or order of draws would change every later result from that generator.
LaunchSolution compute_launch(const ProjectileSpec& spec, const ProjectileRules& rules,
                              const ProjPoint& from, const ProjPoint& to, ProjRng& rng) {
  LaunchSolution s;
  const double g = spec.floater ? rules.gravity * 0.5 : rules.gravity;
  const double dx = static_cast<double>(to.x) - from.x;
  const double dy = static_cast<double>(to.y) - from.y;
  const double dz = static_cast<double>(to.z) - from.z;
  const double dxy = om::sqrt(dx * dx + dy * dy);
  // Taken from the distance before scatter, so scatter can push the aim out of reach: at distance
  // 500 and gravity 6 the speed is about 60, good for some 600 leptons, and an aim moved out to
  // 756 has no arc.
  const std::int64_t speed =
      spec.rot != 0 ? spec.speed : arcing_launch_speed(static_cast<double>(om::ftol(dxy)), g);

  double ax = dx, ay = dy;
  if (spec.inaccurate && spec.arcing) {
    const int bs = rules.ballistic_scatter;
    std::int64_t radius = 0;
    if (!spec.flak_scatter || spec.inviso) {
      radius = rng.random(bs / 2, bs);
    } else {
      const std::int64_t k = rng.random(0, bs);
      // Here scatter grows with distance: a draw of 128 at half the weapon's range gives a radius
      // of 64.
      radius = spec.range > 0 ? k * om::ftol(om::sqrt(dz * dz + dxy * dxy)) / spec.range : 0;
    }
    const double a = rng.angle();
    const double r = static_cast<double>(radius);
    ax = static_cast<double>(om::ftol(om::cos(a) * r + dx));
    ay = static_cast<double>(om::ftol(dy - om::sin(a) * r));
  }
  s.aim_dx = static_cast<std::int32_t>(ax);
  s.aim_dy = static_cast<std::int32_t>(ay);
  s.scatter_dx = om::ftol32(ax - dx);
  s.scatter_dy = om::ftol32(ay - dy);

  const std::int64_t straight = om::ftol(om::sqrt(dz * dz + ax * ax + ay * ay)) / 2;
  // Vertical and homing shots leave at 1, since their integrators do the accelerating. Others are
  // held to half the distance to the aim, so a target 90 leptons away is approached at no more
  // than 45 a step.
  const std::int64_t c = (spec.kind == 2 || spec.rot >= 1) ? 1 : std::min(speed, straight);
  s.speed = static_cast<std::int32_t>(c);

  const double horizontal = om::sqrt(ax * ax + ay * ay);
  const double hd = static_cast<double>(om::ftol(horizontal));
  double pitch = 0;
  if (spec.arcing) {
    // A failed solution still carries its speed, aim and scatter, which launch_event reports; `ok`
    // stays false and the velocity zero.
    if (!arc_pitch(static_cast<double>(c), hd, dz, g, pitch)) return s;
  } else {
    pitch = straight_pitch(dz, hd);
  }
  // An aim directly above or below the muzzle has no horizontal direction, so +x stands in and the
  // division by zero is avoided.
  double ux = 1, uy = 0;
  if (horizontal != 0) {
    ux = ax / horizontal;
    uy = ay / horizontal;
  }
  const double cd = static_cast<double>(c);
  s.vx = ux * cd * om::cos(pitch);
  s.vy = uy * cd * om::cos(pitch);
  s.vz = om::sin(pitch) * cd;
  s.ok = true;
  return s;
}

// Gravity is taken off before the move, so vz 20 at gravity 6 climbs 14 in the first step. `slow`
// is judged on the speed before that. The half gravity of a floater must match the one
// compute_launch solved with.
void integrate_ballistic(Projectile& p, double gravity) {
  p.slow = length3(p.vx, p.vy, p.vz) < 8;
  p.vz -= p.floater ? gravity * 0.5 : gravity;
  advance(p);
}

void integrate_vertical(Projectile& p) {
  const double len = length3(p.vx, p.vy, p.vz);
  const std::int64_t m = om::ftol(len);
  if (m < p.max_speed) {
    // A resting shot has no direction to scale. The 100 supplies only that, as the scale brings
    // the length down to `acceleration`.
    if (p.vx == 0 && p.vy == 0 && p.vz == 0) p.vx = 100;
    // The truncated length plus the acceleration becomes the new length: 7.6 with acceleration 3
    // gives 10, even if the maximum is 9.
    const double scale =
        static_cast<double>(m + p.acceleration) / length3(p.vx, p.vy, p.vz);
    p.vx *= scale;
    p.vy *= scale;
    p.vz *= scale;
  }
  advance(p);
}

// Steers first, then tests for arrival from the current position, and moves only if nothing has
// ended the flight. Heading and pitch aren't stored but recovered from the velocity each step.
int integrate_homing(Projectile& p, const ProjPoint& target, int frame, const HomingRules& rules) {
  // 1. Course lock and this step's acceleration.
  int acc = p.acceleration;
  if (p.course_lock_duration == 0) {
    // With no duration set, the lock ends at once for a maximum above 39, otherwise when the speed
    // is within 0.5 of the maximum. Until then the shot gains 1 on even frames only.
    if (p.course_locked && (p.max_speed > 39 || p.max_speed <= p.speed + 0.5))
      p.course_locked = false;
    if (p.course_locked) acc = frame % 2 == 0 ? 1 : 0;
  } else if (p.course_lock_duration > 0 && p.course_locked) {
    // A duration of 5 unlocks on the fifth step, which can already turn. A negative duration fits
    // neither branch and keeps the lock.
    if (++p.course_lock_frames >= p.course_lock_duration) p.course_locked = false;
  }

  // 2. Speed toward the maximum.
  if (p.speed < p.max_speed) {
    p.speed = std::min(p.speed + acc, static_cast<double>(p.max_speed));
  } else if (p.speed > p.max_speed) {
    p.speed = std::max(p.speed - acc / 2, 0.0);
  }

  // 3. Turn rate, wobbling over a 15-step period.
  const double dx = static_cast<double>(target.x) - p.x;
  const double dy = static_cast<double>(target.y) - p.y;
  const double dz = static_cast<double>(target.z) - p.z;
  const double dist3 = length3(dx, dy, dz);
  // The id shifts the phase, so missiles with different ids wobble out of step. With rot_var 0.25
  // the factor runs from 1 to 1.5.
  const std::int64_t phase = (static_cast<std::int64_t>(frame) + p.homing_id) % 15;
  std::int64_t t = om::ftol(
      (om::sin(static_cast<double>(phase) * 0.06666666666666667 * 6.283185307179586) * rules.rot_var + rules.rot_var + 1) *
      p.rot);
  if (!p.target_lost && dist3 < 256) t = om::ftol(static_cast<double>(t) * 1.5);
  std::int64_t tau = 0;
  double turn = 0;
  if (!p.course_locked) {
    // A t of 5 is 1280 of 65536 facing units, about 7 degrees. While locked, tau stays 0, which
    // also rules out cruising below.
    tau = (t * 256) % 65536;
    turn = static_cast<double>(tau) * kFacingToRadians;
  }

  // 4. Current heading and pitch.
  const double hspeed = om::sqrt(p.vx * p.vx + p.vy * p.vy);
  double heading = (p.vx == 0 && p.vy == 0) ? om::atan2(dy, dx) : om::atan2(p.vy, p.vx);
  double pitch = om::atan2(p.vz, hspeed);

  // 5. Steering.
  if (!p.target_lost) {
    if (dx != 0 || dy != 0) heading = turn_toward_angle(heading, om::atan2(dy, dx), turn);
    if (!p.level) {
      bool cruise = false;
      int altitude = 0;
      if (!p.target_airborne && tau > 256) {
        if (p.airburst) {
          cruise = true;
          altitude = 1040;
        } else if (p.very_high) {
          cruise = dist3 > 1536;
          altitude = 1040;
        } else if (dist3 > 768) {
          cruise = true;
          // Cruise height drops in whole cells on approach: 416 at distance 1100, 312 at 900, then
          // a direct dive from 768 inward.
          altitude = dist3 < 1280 ? static_cast<int>(om::ftol(dist3) / 256 * 104) : 520;
        }
      }
      if (cruise) {
        // Within 20 leptons the height is left alone; further off, z is shifted 18 directly, and
        // from 53 the nose also pitches, 45 degrees up or 11.25 down.
        const int e = p.z - altitude;
        double wanted = 0;
        if (e < -20) {
          p.z += 18;
          wanted = e <= -53 ? kQuarterPi : 0;
        } else if (e > 20) {
          p.z -= 18;
          wanted = e >= 53 ? -0.19634954084936207 : 0;
        }
        pitch = turn_toward_angle(pitch, wanted, turn / 2);
      } else {
        const double hdist = om::sqrt(dx * dx + dy * dy);
        pitch = turn_toward_angle(pitch, om::atan2(dz, std::max(hdist, 1.0)), turn);
      }
    }
  } else if (!p.level) {
    pitch = turn_toward_angle(pitch, kQuarterPi, turn);
  }

  // 6. Velocity along the new heading and pitch.
  p.vx = p.speed * om::cos(pitch) * om::cos(heading);
  p.vy = om::cos(pitch) * p.speed * om::sin(heading);
  p.vz = p.level ? 0 : p.speed * om::sin(pitch);

  // 7. Arrival, measured after any cruise correction of z.
  const double ex = static_cast<double>(target.x) - p.x;
  const double ey = static_cast<double>(target.y) - p.y;
  // Height counts a quarter: 100 away and 200 above measures 111. An airburst shot ignores height
  // altogether.
  const double ez = p.airburst ? 0 : (static_cast<double>(target.z) - p.z) * 0.25;
  const auto d = static_cast<std::int32_t>(om::ftol(length3(ex, ey, ez)));
  int result = 0;
  if (!p.target_lost && d <= p.speed * 0.5) {
    if ((p.z < 1 && !p.level) || p.airburst) {
      result = 2;
    } else {
      p.x = target.x;
      p.y = target.y;
      p.z = target.z;
      result = 1;
    }
  } else if (!p.target_lost && p.z <= 0 && !p.level) {
    result = 2;
  } else if (p.target_lost && p.target_airborne && p.z >= rules.safety_altitude) {
    result = 2;
  } else {
    bool gave_up = false;
    // The first 60 rates are summed; after that each step keeps 59/60 of the sum, so a steady 10 a
    // step holds it at 600. A sum from 0 to below 60 means closing by less than one lepton a step.
    // A last_distance of -1 means there is nothing to compare with yet.
    if (!p.target_lost && !p.course_locked && p.last_distance >= 0) {
      const double rate = static_cast<double>(p.last_distance) - d;
      if (p.closing_samples < 60) {
        p.closing_avg += rate;
        ++p.closing_samples;
      } else {
        // A missile that has stopped closing in on its target for a while bursts.
        p.closing_avg = p.closing_avg * 0.9833333333333333 + rate;
        gave_up = p.closing_avg >= 0 && p.closing_avg < 60 && !p.airburst && !p.very_high;
      }
    }
    if (gave_up) {
      result = 2;
    } else {
      p.last_distance = d;
      p.x = om::ftol32(p.x + p.vx);
      p.y = om::ftol32(p.y + p.vy);
      p.z = om::ftol32(p.z + p.vz);
      if (p.z < 0 && !p.level) result = 2;
    }
  }
  p.apex = std::max(p.apex, p.z);
  return result;
}

// Fields that integrate_homing reads, such as rot, speed, homing_id and level, keep their defaults
// here and must be set before a homing shot is stepped.
Projectile launched_projectile(const ProjectileSpec& spec, const LaunchSolution& s,
                               const ProjPoint& from, const ProjPoint& to, int frame) {
  Projectile p;
  p.kind = spec.kind;
  p.x = from.x;
  p.y = from.y;
  p.z = from.z;
  p.vx = s.vx;
  p.vy = s.vy;
  p.vz = s.vz;
  p.target_x = to.x;
  p.target_y = to.y;
  p.target_z = to.z;
  p.max_speed = spec.speed;
  p.acceleration = spec.acceleration;
  p.detonation_altitude = spec.detonation_altitude;
  p.inaccurate = spec.inaccurate;
  p.floater = spec.floater;
  p.launch_frame = frame;
  p.launch_speed = s.speed;
  p.apex = from.z;
  p.last_distance = -1;
  p.course_locked = true;
  return p;
}

// Copies the shooter from the projectile, so call it after the launcher has been filled in.
ProjectileEvent launch_event(const Projectile& p, const LaunchSolution& s) {
  ProjectileEvent e;
  e.kind = s.ok ? 0 : 1;
  e.frame = p.launch_frame;
  e.shooter = p.shooter;
  e.x = p.x;
  e.y = p.y;
  e.z = p.z;
  e.launch_speed = s.speed;
  e.scatter_x = s.scatter_dx;
  e.scatter_y = s.scatter_dy;
  return e;
}

}  // namespace qv7engine
