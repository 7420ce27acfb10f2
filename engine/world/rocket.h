// Rockets: a missile with a body of its own that flies through scripted phases (wait on the
// launcher, tilt, climb, cruise, dive). Pure flight model: the owner of the rocket keeps one
// RocketFlight per rocket, steps it once per frame and turns a contact into an explosion.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qv7engine {

inline constexpr int kRocketArmorClasses = 11;

// An explosion's warhead as the rules resolve it for a rocket.
struct RocketWarhead {
  std::string name;  // the warhead's section
  double cell_spread = 0;
  double percent_at_max = 1.0;
  std::array<std::int32_t, kRocketArmorClasses> verses{100, 100, 100, 100, 100, 100,
                                                        100, 100, 100, 100, 100};
  std::int32_t wall_flags = 0;
  friend bool operator==(const RocketWarhead&, const RocketWarhead&) = default;
};

struct RocketBlock {
  std::int32_t pause_frames = 0;
  std::int32_t tilt_frames = 0;
  double pitch_initial = 0;  // fraction of a right angle
  double pitch_final = 0;    // fraction of a right angle
  double turn_rate = 0;      // radians per frame
  std::int32_t raise_rate = 0;
  double acceleration = 0;   // leptons per frame per frame
  std::int32_t altitude = 0;  // cruise altitude, leptons
  std::int32_t damage = 0;
  std::int32_t elite_damage = 0;
  std::int32_t body_length = 0;  // leptons from the centre to the nose
  bool lazy_curve = false;
  RocketWarhead warhead;
  RocketWarhead elite_warhead;
  friend bool operator==(const RocketBlock&, const RocketBlock&) = default;
};

inline constexpr int kRocketIdle = 0;
inline constexpr int kRocketPause = 1;
inline constexpr int kRocketTilt = 2;
inline constexpr int kRocketClimb = 3;
inline constexpr int kRocketCruise = 4;
inline constexpr int kRocketDive = 5;

struct RocketFlight {
  std::int32_t phase = kRocketIdle;
  std::int32_t phase_frames = 0;
  double pitch = 0;  // radians, positive up
  double speed = 0;  // leptons per frame
  std::int32_t cruise_dist = 0;
  double x = 0, y = 0, z = 0;
  double heading = 0;
  std::int32_t frame = 0;
  double target_x = 0, target_y = 0, target_z = 0;
  friend bool operator==(const RocketFlight&, const RocketFlight&) = default;
};

inline constexpr int kRocketFlying = 0;
inline constexpr int kRocketTilted = 1;
inline constexpr int kRocketExplodes = 2;

void rocket_launch(const RocketBlock& block, RocketFlight& flight, double x, double y, double z,
                   double target_x, double target_y);
// One frame: kRocketFlying, kRocketTilted (the tilt has just finished) or kRocketExplodes.
int rocket_step(const RocketBlock& block, double max_speed, RocketFlight& flight, double tx,
                double ty, double tz);
void rocket_nose(const RocketBlock& block, const RocketFlight& flight, double& x, double& y,
                 double& z);
// The nose is at or below the target's height, or the body touches the ground.
bool nose_contact(const RocketBlock& block, const RocketFlight& flight, double target_z);

}  // namespace qv7engine
