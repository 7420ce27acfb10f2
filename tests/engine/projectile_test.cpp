/*
 * Checks projectile flight from unit conversion and launch to the frame by frame movement. A
 * launch turns a spec, the global rules and two points into a velocity, drawing from the generator
 * when the shot scatters. After that one of three integrators moves the projectile: ballistic,
 * vertical or homing. The homing one reports 0 while flying, 1 on reaching the target and 2 for a
 * burst in the air. Angles come from tables and a coarse grid, so many checks allow a small
 * tolerance.
 */
#include "engine/world/projectile.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/world/om.h"
#include "engine/world/random.h"

namespace qv7engine {
namespace {

// One grid step in radians, equal to pi / 32767.
constexpr double kGridStep = 9.587672516830327e-05;

// True when a pitch is one of the angles of the 16-bit direction grid.
bool on_pitch_grid(double a) {
  // Undoes the grid formula: a pitch on the grid gives a whole number k. The tolerance is a
  // fraction of a step, not an angle.
  const double k = a / -kGridStep + 16383;
  return std::fabs(k - std::round(k)) < 1e-6;
}

// The boundary lies half a cell, 128 leptons, from a cell's centre and belongs to the higher cell:
// 128 gives 1 and -128 gives 0. Plain integer division would round negative values toward zero and
// get -129 wrong.
TEST(ProjectileMath, LeptonToCellRoundsToTheNearestCellFloorwise) {
  const struct { int l, cell; } cases[] = {{0, 0},     {127, 0},   {128, 1},  {383, 1},
                                            {384, 2},  {-128, 0},  {-129, -1}, {-384, -1},
                                            {-385, -2}};
  for (const auto& c : cases) EXPECT_EQ(lepton_to_cell(c.l), c.cell) << c.l;
}

TEST(ProjectileMath, WeaponSpeedIsClampedAndCappedAt255) {
  // 99.6 * 2.56 = 254.98 is truncated to 254, while 100 would give 256 and meets the cap.
  const struct { double s; int leptons; } cases[] = {
      {0, 0}, {-5, 0}, {50, 128}, {99.6, 254}, {100, 255}, {150, 255}};
  for (const auto& c : cases) EXPECT_EQ(weapon_speed_leptons(c.s), c.leptons) << c.s;
}

TEST(ProjectileMath, ArcingLaunchSpeed) {
  // The 7200 is 1.2 * 1000 * 6, and the root is truncated. A distance of 0 or less gives 0 instead
  // of the root of a negative number.
  EXPECT_EQ(arcing_launch_speed(1000, 6), 84);  // sqrt(7200) = 84.85
  EXPECT_EQ(arcing_launch_speed(0, 6), 0);
  EXPECT_EQ(arcing_launch_speed(-10, 6), 0);
}

TEST(ProjectileMath, StraightPitchIsFlatNearTheTargetHeightAndOnTheGridElsewhere) {
  // Negative zero equals 0.0 in a comparison, so its sign needs this separate check.
  EXPECT_TRUE(std::signbit(straight_pitch(200, 1000)));
  EXPECT_EQ(straight_pitch(200, 1000), 0.0);
  EXPECT_EQ(straight_pitch(-200, 1000), 0.0);
  const double up = straight_pitch(1000, 1000);
  // The height difference of 1000 enters the angle as 980, and likewise as -980 for the downward
  // shot. The tolerance is about two grid steps.
  EXPECT_NEAR(up, om::atan2(980, 1000), 2e-4);
  EXPECT_TRUE(on_pitch_grid(up));
  const double down = straight_pitch(-1000, 1000);
  EXPECT_NEAR(down, -om::atan2(980, 1000), 2e-4);
  EXPECT_TRUE(on_pitch_grid(down));
}

TEST(ProjectileMath, ArcSolutionsHitTheRange) {
  double flat = 0, steep = 0;
  // The same speed reaches a target by a flat or a steep arc. With v = 10 and g = 1 the longest
  // range is 100, so a distance of 10 needs sin(2a) = 0.1, about 3 or 87 degrees.
  ASSERT_TRUE(arc_solve_core(false, 10, 10, 0, 1, flat));
  ASSERT_TRUE(arc_solve_core(true, 10, 10, 0, 1, steep));
  EXPECT_LT(flat, steep);
  // Range on flat ground is v^2 sin(2a) / g for both (within the table maths' precision).
  EXPECT_NEAR(100 * std::sin(2 * flat), 10, 1.0);
  EXPECT_NEAR(100 * std::sin(2 * steep), 10, 1.0);
  double out = 0;
  EXPECT_TRUE(arc_solve_core(false, 10, 10, 5, 1, out));
  EXPECT_EQ(out, 0.7853981633974483);
  EXPECT_FALSE(arc_solve_core(false, 1, 100, 0, 1, out));  // out of reach
  EXPECT_FALSE(arc_solve_core(false, 0, 10, 0, 1, out));
  EXPECT_TRUE(arc_pitch(10, 10, 5, 1, out));
  // The core's 45 degrees is about 8191.75 grid steps; arc_pitch rounds it to 8192 steps, which is
  // this value.
  EXPECT_EQ(out, 0.7854221325787404);
  ASSERT_TRUE(arc_pitch(10, 10, 0, 1, out));
  EXPECT_TRUE(on_pitch_grid(out));
}

// A ballistic shell with a range of ten cells. Its speed of 100 differs from the computed launch
// speeds, so a test can tell which one was used.
ProjectileSpec shell(bool arcing) {
  ProjectileSpec s;
  s.kind = 1;
  s.arcing = arcing;
  s.speed = 100;
  s.range = 2560;
  return s;
}

TEST(ProjectileMath, StraightShotFliesLevelAtTheArcingSpeed) {
  ProjRng rng;
  const LaunchSolution s = compute_launch(shell(false), ProjectileRules{}, {0, 0, 0}, {1000, 0, 0}, rng);
  ASSERT_TRUE(s.ok);
  // Distance 1000 and gravity 6 give 84, used in place of the 100 in the spec.
  EXPECT_EQ(s.speed, 84);
  EXPECT_NEAR(s.vx, 84, 1e-6);
  EXPECT_NEAR(s.vy, 0, 1e-9);
  EXPECT_NEAR(s.vz, 0, 1e-9);
  EXPECT_EQ(s.aim_dx, 1000);
  EXPECT_EQ(s.scatter_dx, 0);
  EXPECT_EQ(rng, ProjRng{});  // an accurate shot draws nothing
}

TEST(ProjectileMath, ShortArcHasNoSolution) {
  ProjRng rng;
  // Speed is capped at half the distance (5), too slow to cover 10 leptons under gravity 6.
  const LaunchSolution s = compute_launch(shell(true), ProjectileRules{}, {0, 0, 0}, {10, 0, 0}, rng);
  // At speed 5 the longest range is 25 / 6, about 4 leptons. The failed launch still reports its
  // speed but leaves the velocity at zero, so check ok first.
  EXPECT_FALSE(s.ok);
  EXPECT_EQ(s.speed, 5);
  EXPECT_EQ(s.vx, 0);
  EXPECT_EQ(s.vz, 0);
}

TEST(ProjectileMath, ArcRisesThenComesDown) {
  ProjRng rng;
  const LaunchSolution s = compute_launch(shell(true), ProjectileRules{}, {0, 0, 0}, {0, 1000, 0}, rng);
  ASSERT_TRUE(s.ok);
  EXPECT_GT(s.vz, 0);
  EXPECT_NEAR(s.vx, 0, 1e-9);
  EXPECT_GT(s.vy, 0);
}

TEST(ProjectileMath, InaccurateArcScattersBetweenHalfAndFullBallisticScatter) {
  ProjectileSpec spec = shell(true);
  spec.inaccurate = true;
  // One generator runs through all 50 shots, so each has its own scatter.
  ProjRng rng;
  for (int i = 0; i < 50; ++i) {
    const LaunchSolution s = compute_launch(spec, ProjectileRules{}, {0, 0, 0}, {2000, 500, 0}, rng);
    const double r = std::hypot(s.scatter_dx, s.scatter_dy);
    EXPECT_GE(r, 126);  // 128 to 256, less or more the truncation of each component
    EXPECT_LE(r, 258);
    // The aim point includes the scatter, so a caller must not add it again.
    EXPECT_EQ(s.aim_dx, 2000 + s.scatter_dx);
    EXPECT_EQ(s.aim_dy, 500 + s.scatter_dy);
  }
}

TEST(ProjectileMath, FlakScatterGrowsWithDistance) {
  ProjectileSpec spec = shell(true);
  spec.inaccurate = true;
  spec.flak_scatter = true;
  spec.range = 5120;
  // Both generators start in the same state, so the near and far shots begin from equal draws and
  // differ by distance.
  ProjRng a, b;
  double near_max = 0, far_max = 0;
  for (int i = 0; i < 50; ++i) {
    const LaunchSolution n = compute_launch(spec, ProjectileRules{}, {0, 0, 0}, {512, 0, 0}, a);
    const LaunchSolution f = compute_launch(spec, ProjectileRules{}, {0, 0, 0}, {5120, 0, 0}, b);
    near_max = std::max(near_max, std::hypot(n.scatter_dx, n.scatter_dy));
    far_max = std::max(far_max, std::hypot(f.scatter_dx, f.scatter_dy));
  }
  // The scatter limit shrinks with distance over range: 512 / 5120 of 256 is 25.6, with some room
  // for rounding. At full range the limit is the whole 256.
  EXPECT_LE(near_max, 26.5);  // at most 256 * 512 / 5120
  EXPECT_GT(far_max, 128);
}

// Both kinds leave at speed 1 whatever the spec says and gain speed in flight.
TEST(ProjectileMath, HomingAndVerticalLaunchAtSpeedOne) {
  ProjRng rng;
  ProjectileSpec spec;
  spec.kind = 2;
  EXPECT_EQ(compute_launch(spec, ProjectileRules{}, {0, 0, 0}, {3000, 0, 0}, rng).speed, 1);
  spec.kind = 3;
  spec.rot = 5;
  spec.speed = 60;
  EXPECT_EQ(compute_launch(spec, ProjectileRules{}, {0, 0, 0}, {3000, 0, 0}, rng).speed, 1);
}

TEST(ProjectileMath, FloaterFallsAtHalfGravity) {
  Projectile p;
  p.vx = 10;
  p.vz = 5;
  // Gravity is applied before the move: vz goes from 5 to -1, and z then changes by -1, not 5. The
  // apex stays 0 because the projectile never rose.
  integrate_ballistic(p, 6);
  EXPECT_FALSE(p.slow);
  EXPECT_EQ(p.vz, -1);
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.z, -1);
  EXPECT_EQ(p.apex, 0);
  Projectile f;
  f.floater = true;
  f.vx = 3;
  integrate_ballistic(f, 6);
  EXPECT_TRUE(f.slow);
  EXPECT_EQ(f.vz, -3);
}

// The limit is checked before the acceleration is added, so the speed runs 3, 6, 9 and then stays
// at 9, above the maximum of 7.
TEST(ProjectileMath, VerticalAcceleratesFromRestUpToItsMaximum) {
  Projectile p;
  p.max_speed = 7;
  p.acceleration = 3;
  integrate_vertical(p);
  EXPECT_EQ(p.x, 3);
  integrate_vertical(p);
  EXPECT_EQ(p.x, 9);
  integrate_vertical(p);  // 6 < 7: grows to 9
  EXPECT_EQ(p.x, 18);
  integrate_vertical(p);  // at the maximum: unchanged
  EXPECT_EQ(p.x, 27);
}

// A homing missile far from its target, flying level in x at height 500.
Projectile missile(int max_speed, int lock) {
  Projectile p;
  p.kind = 3;
  p.z = 500;
  p.apex = 500;
  p.vx = 1;
  p.speed = 1;
  p.max_speed = max_speed;
  p.acceleration = 2;
  p.rot = 8;
  p.course_lock_duration = lock;
  return p;
}

// With a lock of 0, a maximum speed of 40 frees the missile on its first step. At 39 it stays
// locked until it is close to its top speed.
TEST(ProjectileHoming, CourseLockOfZeroEndsAtFastMaximumOrNearTopSpeed) {
  Projectile fast = missile(40, 0);
  EXPECT_EQ(integrate_homing(fast, {100000, 0, 500}, 0, HomingRules{}), 0);
  EXPECT_FALSE(fast.course_locked);

  Projectile slow = missile(39, 0);
  int frame = 0;
  // The frame limit keeps a lock that fails to end from hanging the test.
  while (slow.course_locked && frame < 200) {
    const double before = slow.speed;
    EXPECT_EQ(integrate_homing(slow, {100000, 0, 500}, frame, HomingRules{}), 0);
    if (slow.course_locked) {
      // While locked the speed grows by 1 on even frames and not at all on odd ones, so the frame
      // number passed in matters.
      EXPECT_EQ(slow.speed - before, frame % 2 == 0 ? 1 : 0) << frame;
    }
    ++frame;
  }
  EXPECT_FALSE(slow.course_locked);
  EXPECT_GE(slow.speed, 38.5);
}

TEST(ProjectileHoming, PositiveLockCountsStepsNegativeNeverEnds) {
  // The lock of 3 holds through two steps and is released by the third.
  Projectile p = missile(20, 3);
  for (int f = 0; f < 2; ++f) integrate_homing(p, {100000, 0, 500}, f, HomingRules{});
  EXPECT_TRUE(p.course_locked);
  integrate_homing(p, {100000, 0, 500}, 2, HomingRules{});
  EXPECT_FALSE(p.course_locked);
  Projectile n = missile(20, -1);
  for (int f = 0; f < 50; ++f) integrate_homing(n, {100000, 0, 500}, f, HomingRules{});
  EXPECT_TRUE(n.course_locked);
}

TEST(ProjectileHoming, LostAirborneTargetClimbsAtFortyFiveDegreesAndBursts) {
  Projectile p = missile(30, 0);
  p.speed = 30;
  p.vx = 30;
  p.course_locked = false;
  // With the target lost in the air, the position passed in is ignored; the missile climbs to the
  // safety altitude from the rules.
  p.target_lost = true;
  p.target_airborne = true;
  const HomingRules rules{0.25, 750};
  int result = 0;
  int steps = 0;
  while (result == 0 && steps < 500) {
    const int z_before = p.z;
    result = integrate_homing(p, {0, 0, 0}, steps, rules);
    if (result == 0) {
      // A step that starts at or above 750 may not report that the missile is still flying.
      EXPECT_LT(z_before, 750);
    }
    ++steps;
  }
  EXPECT_EQ(result, 2);
  EXPECT_GE(p.z, 750);
  EXPECT_NEAR(std::atan2(p.vz, std::hypot(p.vx, p.vy)), 0.7853981633974483, 1e-3);
}

TEST(ProjectileHoming, ArrivalJumpsOntoTheTargetOrBurstsInTheAir) {
  Projectile p = missile(40, 0);
  p.speed = 40;
  p.x = 1000;
  p.z = 100;
  // The target is 10 away and the speed is 40, so a normal move would overshoot. The missile is
  // placed on the target instead.
  EXPECT_EQ(integrate_homing(p, {1010, 0, 100}, 0, HomingRules{}), 1);
  EXPECT_EQ(p.x, 1010);
  Projectile a = missile(40, 0);
  a.speed = 40;
  a.airburst = true;
  a.x = 1000;
  a.z = 400;
  // An airburst missile bursts where it is, 400 above the target, and is not moved onto it.
  EXPECT_EQ(integrate_homing(a, {1010, 0, 0}, 0, HomingRules{}), 2);
  EXPECT_EQ(a.x, 1000);
}

TEST(ProjectileHoming, MissileThatStopsClosingInBursts) {
  // A missile that cannot move keeps its distance of 5000 for good. Frames 0 to 60 are tolerated
  // and frame 61 ends it, so a missile that makes no progress does not fly forever. The very high
  // one is exempt and flies on.
  Projectile p = missile(0, 0);
  p.speed = 0;
  p.vx = 0;
  p.acceleration = 0;
  Projectile high = p;
  high.very_high = true;
  for (int f = 0; f < 61; ++f) {
    ASSERT_EQ(integrate_homing(p, {5000, 0, 500}, f, HomingRules{}), 0) << f;
    ASSERT_EQ(integrate_homing(high, {5000, 0, 500}, f, HomingRules{}), 0) << f;
  }
  EXPECT_EQ(integrate_homing(p, {5000, 0, 500}, 61, HomingRules{}), 2);
  EXPECT_EQ(integrate_homing(high, {5000, 0, 500}, 61, HomingRules{}), 0);
}

}  // namespace
}  // namespace qv7engine
