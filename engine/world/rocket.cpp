// Rocket flight phases.
#include "engine/world/rocket.h"

#include <algorithm>
#include <cmath>

#include "engine/world/om.h"

namespace qv7engine {
namespace {


double horizontal_distance(const RocketFlight& f, double tx, double ty) {
  return om::sqrt((ty - f.y) * (ty - f.y) + (tx - f.x) * (tx - f.x));
}

// The pitch that points from the rocket at the target; straight down when over it.
double pitch_to_target(const RocketFlight& f, double tz, double d) {
  return d <= 0 ? -om::kHalfPi : om::atan((tz - f.z) / d);
}

}  // namespace

void rocket_launch(const RocketBlock& block, RocketFlight& flight, double x, double y, double z,
                   double target_x, double target_y) {
  // The reset clears speed, frame count and cruise distance from an earlier flight. The target
  // only sets the first heading here and is not stored, so rocket_step needs it passed on every
  // call.
  flight = RocketFlight{};
  flight.phase = kRocketPause;
  flight.pitch = om::kHalfPi * block.pitch_initial;
  flight.phase_frames = std::max(block.pause_frames, 0);
  flight.x = x;
  flight.y = y;
  flight.z = z;
  const double dx = target_x - x, dy = target_y - y;
  flight.heading = (dx == 0 && dy == 0) ? 0 : om::atan2(dy, dx);
}

void rocket_nose(const RocketBlock& block, const RocketFlight& flight, double& x, double& y,
                 double& z) {
  const double len = block.body_length;
  // The body's length is first split by pitch into a level part and a height, then the level part
  // by heading into x and y.
  x = len * om::cos(flight.pitch) * om::cos(flight.heading) + flight.x;
  y = len * om::cos(flight.pitch) * om::sin(flight.heading) + flight.y;
  z = len * om::sin(flight.pitch) + flight.z;
}

bool nose_contact(const RocketBlock& block, const RocketFlight& flight, double target_z) {
  // Heights are compared in whole leptons. A 256-lepton body pointing straight down from z = 300
  // has its nose at 44, which touches a target at 50.
  const std::int64_t nose = om::ftol(block.body_length * om::sin(flight.pitch) + flight.z);
  return om::ftol(target_z) >= nose || flight.z < 1;
}

int rocket_step(const RocketBlock& block, double max_speed, RocketFlight& f, double tx, double ty,
                double tz) {
  ++f.frame;
  // The floor of 1 keeps a rocket moving even when its type gives no top speed.
  const double cap = std::max(max_speed, 1.0);
  const double final_pitch = block.pitch_final * om::kHalfPi;
  const double initial_pitch = block.pitch_initial * om::kHalfPi;
  // Setting the pitch outright ends the tilt exactly on its final value. The pause calls this too
  // when there are no tilt frames, so the caller still gets kRocketTilted once.
  auto finish_tilt = [&] {
    f.phase = kRocketClimb;
    f.pitch = final_pitch;
    return kRocketTilted;
  };

  switch (f.phase) {
    case kRocketPause:
      f.speed = 0;
      // A pause of 20 returns here on 19 steps and moves on in the 20th; a pause of 0 or 1 moves
      // on in the first step.
      if (f.phase_frames > 0 && --f.phase_frames != 0) return kRocketFlying;
      f.phase = kRocketTilt;
      f.phase_frames = std::max(block.tilt_frames, 0);
      if (block.tilt_frames > 0) return kRocketFlying;
      return finish_tilt();
    case kRocketTilt: {
      f.speed = 0;
      const int e = f.phase_frames;
      if (e > 1) {
        f.phase_frames = e - 1;
        const double total = std::max(block.tilt_frames, 1);
        // With 60 tilt frames, the first tilt step has e = 60 and covers 1/60 of the turn, e = 2
        // covers 59/60, and e = 1 finishes.
        f.pitch = (final_pitch - initial_pitch) * ((total - e + 1) / total) + initial_pitch;
        return kRocketFlying;
      }
      if (e == 1) f.phase_frames = 0;
      return finish_tilt();
    }
    case kRocketClimb:
      f.speed = std::min(f.speed + block.acceleration, cap);
      if (f.z >= block.altitude) {
        f.phase = kRocketCruise;
        // This distance is the base of the lazy curve's blend. Below one lepton it truncates to 0,
        // and the cruise then takes the other branch rather than divide by it.
        f.cruise_dist = static_cast<std::int32_t>(om::ftol(horizontal_distance(f, tx, ty)));
      }
      break;
    case kRocketCruise: {
      f.speed = std::min(f.speed + block.acceleration, cap);
      const double d = horizontal_distance(f, tx, ty);
      if (block.lazy_curve && f.cruise_dist != 0) {
        if (nose_contact(block, f, tz)) return kRocketExplodes;
        const double o = d / f.cruise_dist;
        // At the start o is 1 and the final tilt pitch holds; halfway, o = 0.5 weighs it equally
        // with the pitch to the target. This curve never enters the dive phase, so it tests
        // contact itself.
        f.pitch = om::kHalfPi * block.pitch_final * o + (1 - o) * pitch_to_target(f, tz, d);
      } else {
        if (f.pitch > 0) f.pitch = std::max(f.pitch - block.turn_rate, 0.0);
        // The dive starts once the height above the target reaches the level distance, a slope of
        // 45 degrees or steeper: at 768 leptons up, from 768 away.
        if (om::ftol(f.z - tz) >= om::ftol(d)) f.phase = kRocketDive;
      }
      if (d > 0) f.heading = om::atan2(ty - f.y, tx - f.x);
      break;
    }
    case kRocketDive: {
      if (nose_contact(block, f, tz)) return kRocketExplodes;
      // The dive measures its own distance: the cruise's belongs to an earlier frame.
      const double d = horizontal_distance(f, tx, ty);
      const double wanted = pitch_to_target(f, tz, d);
      // Within one turn step the pitch snaps to the wanted value, which stops it from swinging
      // back and forth around it. The heading stays as the cruise left it.
      if (std::fabs(wanted - f.pitch) <= block.turn_rate) {
        f.pitch = wanted;
      } else {
        f.pitch += wanted > f.pitch ? block.turn_rate : -block.turn_rate;
      }
      break;
    }
    default:
      break;
  }
  // Pause and tilt return before this point, so the move belongs to the later phases and uses the
  // pitch and heading just set.
  if (f.speed > 0) {
    f.x += om::cos(f.pitch) * f.speed * om::cos(f.heading);
    f.y += om::cos(f.pitch) * f.speed * om::sin(f.heading);
    f.z += om::sin(f.pitch) * f.speed;
  }
  return kRocketFlying;
}

}  // namespace qv7engine
