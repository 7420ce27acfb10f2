/*
 * Checks the flight formulas one by one, mostly against tables of inputs and worked results:
 * speed, height, heading and throttle steps of aircraft, and the cruising of jumpjets. The tests
 * hand in the current value and read the next one back, or let the function move a position in
 * place, in which case a later call builds on the x and y of an earlier one. A turn is 65536
 * facing units and a cell 256 leptons.
 */
#include "engine/world/flight.h"

#include <gtest/gtest.h>

#include "engine/world/facing.h"

namespace qv7engine {
namespace {

TEST(FlightFormulas, FullFlyingSpeedInLeptonsPerFrame) {
  // The results fit speed x 256 / 100 cut to a whole number: 99 gives 253.44, so 253, and 1 gives
  // 2. Negative speeds give 0, and 255 is the ceiling.
  const struct {
    int speed, want;
  } cases[] = {{99, 253}, {100, 255}, {0, 0}, {-7, 0}, {250, 255}, {50, 128}, {1, 2}};
  for (const auto& c : cases) EXPECT_EQ(fly_full_speed_lpf(c.speed), c.want) << c.speed;
}

TEST(FlightFormulas, AircraftAltitudeStepsClimbAtMostTwentyAndDescendTwentyToFifty) {
  // Descent fits a twentieth of the gap per frame, held between 20 and 50: from 1500 to 1000 that
  // is 25, while from 100 to 0 it is 5 and becomes 20. No step here passes its goal.
  const struct {
    double cur, goal, frames, want;
  } cases[] = {
      {0, 1500, 1, 20},      {0, 5, 1, 5},          {0, 1500, 2, 40},   {90, 100, 3, 100},
      {1500, 0, 1, 1450},    {1000, 0, 1, 950},     {100, 0, 1, 80},    {10, 0, 1, 0},
      {1500, 1000, 1, 1475}, {3000, 0, 2, 2900},    {700, 700, 1, 700}, {30, 25, 1, 25},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(fly_altitude_step(c.cur, c.goal, c.frames), c.want)
        << c.cur << " -> " << c.goal << " x" << c.frames;
}

TEST(FlightFormulas, AltitudeAndStateSteps) {
  EXPECT_EQ(step_altitude(0, 500, 30), 30);
  EXPECT_EQ(step_altitude(480, 500, 30), 500);
  EXPECT_EQ(step_altitude(500, 0, 12), 488);
  EXPECT_EQ(step_altitude(8, 0, 12), 0);
  // State 1 turns to 2 on reaching the flight level, and 3 to 0 at the ground or below; states 2
  // and 0 ignore the height.
  EXPECT_EQ(advance_flight_state(1, 499.9, 500), 1);
  EXPECT_EQ(advance_flight_state(1, 500, 500), 2);
  EXPECT_EQ(advance_flight_state(3, 0.1, 500), 3);
  EXPECT_EQ(advance_flight_state(3, 0, 500), 0);
  EXPECT_EQ(advance_flight_state(3, -5, 500), 0);
  EXPECT_EQ(advance_flight_state(2, 0, 500), 2);
  EXPECT_EQ(advance_flight_state(0, 900, 500), 0);
}

TEST(FlightFormulas, CruiseStepArrivesExactlyOrMovesStraight) {
  double x = 0, y = 0;
  // The goal is 5 away, so a step of 1 covers a fifth of it. The later step of 10 exceeds the 4
  // that remain and ends exactly on the goal.
  EXPECT_FALSE(cruise_step(x, y, 3, 4, 1));
  EXPECT_NEAR(x, 0.6, 1e-6);
  EXPECT_NEAR(y, 0.8, 1e-6);
  EXPECT_TRUE(cruise_step(x, y, 3, 4, 10));
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
  EXPECT_TRUE(cruise_step(x, y, 3, 4, 0)) << "a zero distance arrives";
}

TEST(FlightFormulas, FacingDifferenceInTwoHundredFiftySixthsOfATurn) {
  // One 256th of a turn is 256 units, rounded with halves up: 128 gives 1 and 384 gives 2. The
  // shorter way round counts, so 65535 to 1 is 2 units and gives 0.
  const struct {
    double a, b;
    int want;
  } cases[] = {{0, 0, 0},          {0, 128, 1},       {0, 32768, 128},  {0, 65408, 1},
               {100, 50, 0},       {0, 16384, 64},    {16384, 0, 64},   {65535, 1, 0},
               {0, 49152, 64},     {1000, 1000.4, 0}, {0, 384, 2}};
  for (const auto& c : cases) EXPECT_EQ(facing_diff_256(c.a, c.b), c.want) << c.a << " " << c.b;
}

TEST(FlightFormulas, StepAlongFacingMovesInCellsByLeptons) {
  double x = 5, y = 5;
  // Facing 0 is north, where y falls, and 16384 is east.
  step_along_facing(x, y, 0, 256);
  EXPECT_NEAR(x, 5, 1e-6);
  EXPECT_NEAR(y, 4, 1e-6);
  step_along_facing(x, y, 16384, 128);
  EXPECT_NEAR(x, 5.5, 1e-6);
  EXPECT_NEAR(y, 4, 1e-6);
  const double before_x = x, before_y = y;
  step_along_facing(x, y, 12345, 0);
  EXPECT_EQ(x, before_x);
  EXPECT_EQ(y, before_y);
}

TEST(FlightFormulas, HeadingTowardTurnsByAtMostTheLimit) {
  EXPECT_EQ(heading_toward(0, 1, 0, 1024, true), 0) << "held";
  EXPECT_EQ(heading_toward(700, 0, 0, 1024, false), 700) << "no direction";
  EXPECT_NEAR(heading_toward(0, 1, 0, 1024, false), 1024, 1e-6);
  EXPECT_NEAR(heading_toward(0, -1, 0, 1024, false), 65536 - 1024, 1e-6) << "the short way";
  EXPECT_EQ(heading_toward(16000, 1, 0, 1024, false), facing_u16_from_delta(1, 0))
      << "reaches the wanted facing exactly";
}

TEST(FlightFormulas, JumpjetCruiseSpeedSlowsNearTheGoalAndInHardTurns) {
  // Fractions are cut: a tenth of 32 is 3 and a fifth is 6. With speed 32 and turn 8 the slowing
  // zone ends at 32 x 50 / 8 = 200, so 100 is inside and 300 outside.
  const struct {
    double dist;
    int speed, turn, diff;
    double want;
  } cases[] = {
      {0, 1, 4, 0, 0},       // a 1-lepton speed short of the goal stops
      {10, 32, 4, 0, 4},     // closer than one frame's travel: an eighth
      {40, 32, 4, 4, 8},     // within two frames, facing the goal: a quarter
      {40, 32, 4, 5, 3},     // within two frames, turning: a tenth
      {20, 16, 4, 5, 1},     // a slow unit turning near the goal crawls
      {100, 32, 8, 40, 16},  // within speed x 50 / turn, a gentle turn: half
      {100, 32, 8, 41, 6},   // a hard turn: a fifth
      {100, 9, 1, 41, 1},    // a hard turn of a slow unit
      {100, 32, 0, 5, 16},   // a turn rate of 0 counts as 1
      {300, 32, 8, 100, 32}, // far away: full speed
  };
  for (const auto& c : cases)
    EXPECT_EQ(jumpjet_cruise_speed(c.dist, c.speed, c.turn, c.diff), c.want)
        << c.dist << " " << c.speed << " " << c.turn << " " << c.diff;
}

TEST(FlightFormulas, JumpjetRampAcceleratesToTheLimitAndBrakesHarder) {
  // Braking takes off one and a half times the acceleration: from 8 with 2 it goes to 5. Results
  // are held to the target, the maximum and zero, so 7 + 2 stops at 8 and a target of -4 gives 0.
  const struct {
    double cur, target, max, accel, want;
  } cases[] = {
      {0, 10, 8, 2, 2},     {7, 10, 8, 2, 8},  {8, 10, 8, 2, 8}, {8, 0, 8, 2, 5},
      {1, 0, 8, 2, 0},      {9.5, 10, 12, 2, 10}, {6, 5, 8, 2, 5}, {4, 4, 8, 2, 4},
      {3, -4, 8, 2, 0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(jumpjet_ramp(c.cur, c.target, c.max, c.accel), c.want)
        << c.cur << " -> " << c.target;
}

TEST(FlightFormulas, ThrottleTargetAndRamp) {
  bool arrived = true;
  EXPECT_EQ(fly_throttle_target(10, 500, false, &arrived), 1);
  EXPECT_FALSE(arrived);
  EXPECT_DOUBLE_EQ(fly_throttle_target(250, 500, true, &arrived), 0.5);
  EXPECT_DOUBLE_EQ(fly_throttle_target(1000, 500, true, &arrived), 1);
  EXPECT_DOUBLE_EQ(fly_throttle_target(250, 0, true, &arrived), 0.5) << "no slowdown: 500";
  // 90 / 1000 would be 0.09; short of arrival it is raised to 0.1.
  EXPECT_DOUBLE_EQ(fly_throttle_target(90, 1000, true, &arrived), 0.1);
  EXPECT_FALSE(arrived);
  EXPECT_DOUBLE_EQ(fly_throttle_target(40, 500, true, &arrived), 0);
  EXPECT_TRUE(arrived);
  EXPECT_DOUBLE_EQ(fly_throttle_target(40, 500, true, nullptr), 0);
  EXPECT_DOUBLE_EQ(fly_throttle_ramp(0, 1, 1), 0.1);
  EXPECT_DOUBLE_EQ(fly_throttle_ramp(0.95, 1, 1), 1);
  EXPECT_DOUBLE_EQ(fly_throttle_ramp(0.5, 0.45, 1), 0.45);
  EXPECT_DOUBLE_EQ(fly_throttle_ramp(0.5, 0, 2), 0.3);
}

}  // namespace
}  // namespace qv7engine
