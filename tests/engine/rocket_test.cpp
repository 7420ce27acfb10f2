/*
 * Checks the flight of one rocket using just a RocketBlock of settings and a RocketFlight of
 * state, with no world around them. rocket_launch sets up the flight, then each rocket_step
 * advances it by one frame and returns what happened, moving through pause, tilt, climb, cruise
 * and dive. Tests of later phases call rocket_launch first and then overwrite phase, pitch, height
 * or speed to start in mid-flight.
 */
#include "engine/world/rocket.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/world/om.h"

namespace qv7engine {
namespace {

constexpr double kHalfPi = 1.5707963267948966;

// Pitches are fractions of a right angle, so 0.5 starts the tilt at 45 degrees and 1.0 ends it
// upright. Fields not set here, lazy_curve among them, keep the defaults of RocketBlock.
RocketBlock block(int pause, int tilt) {
  RocketBlock b;
  b.pause_frames = pause;
  b.tilt_frames = tilt;
  b.pitch_initial = 0.5;
  b.pitch_final = 1.0;
  b.turn_rate = 0.05;
  b.acceleration = 2;
  b.altitude = 400;
  b.body_length = 50;
  return b;
}

TEST(Rocket, NoPauseNoTiltTiltsOnTheFirstStepAndClimbsOnTheSecond) {
  const RocketBlock b = block(0, 0);
  RocketFlight f;
  rocket_launch(b, f, 0, 0, 0, 5000, 0);
  // With no tilt frames the pitch jumps to its final value, but the rocket does not rise in that
  // step. Acceleration starts on the next one: speed 0 + 2 = 2, which lifts z to about 2.
  EXPECT_EQ(rocket_step(b, 30, f, 5000, 0, 0), kRocketTilted);
  EXPECT_EQ(f.phase, kRocketClimb);
  EXPECT_EQ(f.pitch, kHalfPi);
  EXPECT_EQ(f.z, 0);
  EXPECT_EQ(rocket_step(b, 30, f, 5000, 0, 0), kRocketFlying);
  EXPECT_EQ(f.speed, 2);
  EXPECT_NEAR(f.z, 2, 1e-6);
}

TEST(Rocket, PauseThenTiltPassesThroughQuarterSteps) {
  const RocketBlock b = block(2, 4);
  RocketFlight f;
  rocket_launch(b, f, 0, 0, 0, 5000, 0);
  const double i = kHalfPi * 0.5, fin = kHalfPi;
  EXPECT_EQ(rocket_step(b, 30, f, 5000, 0, 0), kRocketFlying);  // pause 2 -> 1
  EXPECT_EQ(f.phase, kRocketPause);
  EXPECT_EQ(rocket_step(b, 30, f, 5000, 0, 0), kRocketFlying);  // pause ends, tilt begins
  EXPECT_EQ(f.phase, kRocketTilt);
  EXPECT_EQ(f.pitch, i);
  // The pitch climbs from 0.785 to 1.571 in four equal parts: 0.982, 1.178, 1.374, then the final
  // value on the step that reports kRocketTilted.
  const double expected[] = {i + (fin - i) / 4, i + (fin - i) / 2, i + 3 * (fin - i) / 4};
  for (double e : expected) {
    EXPECT_EQ(rocket_step(b, 30, f, 5000, 0, 0), kRocketFlying);
    EXPECT_DOUBLE_EQ(f.pitch, e);
    EXPECT_EQ(f.speed, 0);
  }
  EXPECT_EQ(rocket_step(b, 30, f, 5000, 0, 0), kRocketTilted);
  EXPECT_EQ(f.pitch, fin);
  EXPECT_EQ(f.x, 0);
}

TEST(Rocket, SpeedNeverExceedsTheCap) {
  RocketBlock b = block(0, 0);
  b.acceleration = 1000;
  // The acceleration of 1000 would pass each cap at once. A maximum below 1, even a negative one,
  // is checked against a cap of 1.
  const struct { double max_speed, cap; } cases[] = {{30, 30}, {0.2, 1}, {-5, 1}};
  for (const auto& c : cases) {
    RocketFlight f;
    rocket_launch(b, f, 0, 0, 0, 50000, 0);
    for (int k = 0; k < 5; ++k) {
      rocket_step(b, c.max_speed, f, 50000, 0, 0);
      EXPECT_LE(f.speed, c.cap);
    }
  }
}

TEST(Rocket, LaunchOntoItsOwnPositionHasHeadingZero) {
  RocketFlight f;
  // A stale heading is planted so that the 0 below must have been written by rocket_launch.
  f.heading = 3;
  rocket_launch(block(0, 0), f, 100, 200, 0, 100, 200);
  EXPECT_EQ(f.heading, 0);
  rocket_launch(block(0, 0), f, 0, 0, 0, 0, 100);
  EXPECT_NEAR(f.heading, kHalfPi, 1e-4);
}

TEST(Rocket, ClimbEndsAtAltitudeAndCruiseRecordsTheDistance) {
  const RocketBlock b = block(0, 0);
  RocketFlight f;
  rocket_launch(b, f, 0, 0, 0, 3000, 0);
  f.phase = kRocketClimb;
  f.pitch = kHalfPi;
  f.z = 400;
  rocket_step(b, 30, f, 3000, 0, 0);
  EXPECT_EQ(f.phase, kRocketCruise);
  // The climb is vertical, so the distance left is still 3000 when the cruise begins.
  EXPECT_EQ(f.cruise_dist, om::ftol(om::sqrt(3000.0 * 3000.0)));
}

TEST(Rocket, PlainCruiseLevelsOffAndDivesWhenHighEnough) {
  const RocketBlock b = block(0, 0);
  RocketFlight f;
  rocket_launch(b, f, 0, 0, 0, 1000, 0);
  f.phase = kRocketCruise;
  // This is less than one turn of 0.05, so the pitch must stop at exactly 0 and not swing past it
  // to -0.02.
  f.pitch = 0.03;
  f.z = 400;
  f.speed = 10;
  rocket_step(b, 10, f, 1000, 0, 0);
  EXPECT_EQ(f.pitch, 0);
  EXPECT_EQ(f.phase, kRocketCruise);  // 400 high, about 990 away
  // After this step the rocket is about 290 from the target and 400 high, and now it dives.
  f.x = 700;
  rocket_step(b, 10, f, 1000, 0, 0);
  EXPECT_EQ(f.phase, kRocketDive);
}

TEST(Rocket, LazyCurveOverItsTargetFliesThePlainCruise) {
  RocketBlock b = block(0, 0);
  b.lazy_curve = true;
  RocketFlight f;
  rocket_launch(b, f, 0, 0, 0, 0, 0);
  f.phase = kRocketCruise;
  f.pitch = 0.3;
  f.z = 400;
  // The blend divides the remaining distance by cruise_dist, so a zero here needs another path.
  f.cruise_dist = 0;
  rocket_step(b, 10, f, 0, 0, 0);
  EXPECT_NEAR(f.pitch, 0.25, 1e-12);  // the plain cruise's turn, not the blend
  EXPECT_EQ(f.phase, kRocketDive);
}

TEST(Rocket, LazyCurveBlendsFinalPitchWithTheTargetLine) {
  RocketBlock b = block(0, 0);
  b.lazy_curve = true;
  RocketFlight f;
  rocket_launch(b, f, 0, 0, 0, 2000, 0);
  f.phase = kRocketCruise;
  f.z = 400;
  f.cruise_dist = 4000;
  f.speed = 0;
  // Without speed or acceleration the rocket stays put, and the remaining distance is exactly
  // 2000.
  b.acceleration = 0;
  rocket_step(b, 1, f, 2000, 0, 0);
  // o = 0.5: half the final pitch, half the line down to the target.
  const double o = om::sqrt(2000.0 * 2000.0) / 4000;
  // In numbers: 0.5 * 1.571 + 0.5 * atan(-0.2) = 0.785 - 0.099, about 0.687.
  EXPECT_DOUBLE_EQ(f.pitch, kHalfPi * o + (1 - o) * om::atan(-400.0 / om::sqrt(2000.0 * 2000.0)));
}

TEST(Rocket, DiveAimsAtTheTargetOverTheDistanceOfThisFrame) {
  RocketBlock b = block(0, 0);
  b.turn_rate = 1.0;  // enough to reach the wanted pitch in one step
  RocketFlight f;
  rocket_launch(b, f, 0, 0, 0, 1000, 0);
  f.phase = kRocketDive;
  f.pitch = 0;
  f.z = 400;
  f.speed = 0;
  EXPECT_EQ(rocket_step(b, 10, f, 1000, 0, 0), kRocketFlying);
  // The expected angle, about -0.38, uses the full 1000 from before the rocket moves in this step.
  EXPECT_DOUBLE_EQ(f.pitch, om::atan(-400.0 / om::sqrt(1000.0 * 1000.0)));
}

TEST(Rocket, DiveExplodesOnContact) {
  const RocketBlock b = block(0, 0);
  RocketFlight f;
  rocket_launch(b, f, 0, 0, 0, 10, 0);
  f.phase = kRocketDive;
  f.pitch = -kHalfPi;
  f.z = 60.5;  // nose at 10.5, target at 10
  EXPECT_EQ(rocket_step(b, 10, f, 10, 0, 10), kRocketExplodes);
  EXPECT_TRUE(nose_contact(b, f, 10));
  EXPECT_FALSE(nose_contact(b, f, 9));
  // The nose is now below zero height, which counts as contact even with a target far deeper.
  f.z = 0.5;
  EXPECT_TRUE(nose_contact(b, f, -1000));
  double x = 0, y = 0, z = 0;
  f.heading = 0;
  f.pitch = 0;
  f.x = 100;
  f.z = 5;
  rocket_nose(b, f, x, y, z);
  // Level and heading along x, the nose lies one body length ahead: 100 + 50.
  EXPECT_NEAR(x, 150, 1e-6);
  EXPECT_NEAR(y, 0, 1e-6);
  EXPECT_NEAR(z, 5, 1e-6);
}

}  // namespace
}  // namespace qv7engine
