// Fixed-wing aircraft: orders, the attack run and its ammunition, pads, leaving the map,
// crashes and sinking ships.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/world/flight.h"
#include "engine/world/repair_sell.h"
#include "engine/world/world.h"
#include "fixed_wing_world.h"

namespace qv7engine {
namespace {

using testing::FixedWingWorld;
using testing::kFrame;

// The tests read the mission from wing_state: 1 after an attack order, 2 after a move order, 3 on
// the way back to a pad, 5 when leaving the map and 0 once parked. With no ammunition the order
// records its target but the plane stays on its way back; one round is enough for the same order
// to switch it to 1.
TEST(FixedWingOrders, AttackOrderWithoutAmmunitionIsAcceptedButChangesNoMission) {
  FixedWingWorld a;
  const int p = a.airborne(5, 5);
  const int t = a.tank(8, 8);
  a.unit(p).air_naval.ammo = 0;
  a.unit(p).air_naval.wing_state = 3;
  EXPECT_TRUE(a.world.order_fixed_wing(p, t, -1, -1, -1));
  EXPECT_EQ(a.unit(p).air_naval.wing_state, 3);
  EXPECT_EQ(a.unit(p).air_naval.target_unit, t);
  a.unit(p).air_naval.ammo = 1;
  EXPECT_TRUE(a.world.order_fixed_wing(p, t, -1, -1, -1));
  EXPECT_EQ(a.unit(p).air_naval.wing_state, 1);
}

TEST(FixedWingOrders, RefusedForWhatIsNotAnOwnFixedWingAircraft) {
  FixedWingWorld a;
  const int t = a.tank(8, 8);
  UnitCombat spawned = FixedWingWorld::plane_type();
  spawned.an_type.spawned = true;
  const int s = a.airborne(3, 3, spawned);
  EXPECT_FALSE(a.world.order_fixed_wing(-1, t, -1, -1, -1));
  EXPECT_FALSE(a.world.order_fixed_wing(t, t, -1, -1, -1));
  EXPECT_FALSE(a.world.order_fixed_wing(s, t, -1, -1, -1));
  EXPECT_FALSE(a.world.order_leave_map(t));
  EXPECT_FALSE(a.world.order_leave_map(s));
}

TEST(FixedWingOrders, AMoveOrderLiftsAParkedPlane) {
  FixedWingWorld a;
  const int b = a.pad(4, 4);
  const int p = a.parked(b, 0);
  ASSERT_TRUE(a.world.order_fixed_wing(p, -1, -1, 12, 9));
  EXPECT_EQ(a.unit(p).air_naval.wing_state, 2);
  EXPECT_EQ(a.unit(p).flight_state, kFlightClimbing);
  EXPECT_EQ(a.unit(p).air_naval.target_cell.x, 12);
  EXPECT_EQ(a.unit(p).air_naval.target_cell.y, 9);
  EXPECT_TRUE(a.world.an_.active);
}

// Ties between equally near edges go left, then right, then top, then bottom.
TEST(FixedWingOrders, LeaveMapTakesTheNearestEdgeInItsOrderOfPreference) {
  // On a 10 by 10 map, (4, 4) is 4 cells from the left and top and 5 from the right and bottom, so
  // left wins; at (5, 5) right and bottom tie at 4 and right wins. route holds the start in 0 and
  // 1 and the exit in 2 and 3.
  const struct {
    int x, y, ex, ey;
  } cases[] = {
      {0, 0, 0, 0}, {9, 9, 9, 9}, {5, 0, 5, 0}, {5, 9, 5, 9},
      {4, 4, 0, 4}, {5, 5, 9, 5}, {4, 3, 4, 0}, {4, 6, 4, 9},
  };
  for (const auto& c : cases) {
    FixedWingWorld a(10, 10);
    const int p = a.airborne(c.x, c.y);
    ASSERT_TRUE(a.world.order_leave_map(p));
    EXPECT_EQ(a.unit(p).air_naval.wing_state, 5);
    EXPECT_EQ(a.unit(p).air_naval.route[2], c.ex) << c.x << "," << c.y;
    EXPECT_EQ(a.unit(p).air_naval.route[3], c.ey) << c.x << "," << c.y;
    EXPECT_EQ(a.unit(p).air_naval.route[0], c.x);
    EXPECT_EQ(a.unit(p).air_naval.route[1], c.y);
  }
}

TEST(FixedWingOrders, AnAirportBoundPlaneCrashesUnlessItMayLeave) {
  UnitCombat bound = FixedWingWorld::plane_type();
  bound.an_type.airport_bound = true;
  FixedWingWorld a;
  const int p = a.airborne(5, 5, bound);
  a.unit(p).strength = 70;
  ASSERT_TRUE(a.world.order_leave_map(p));
  EXPECT_EQ(a.unit(p).death_clock, 0);
  EXPECT_EQ(a.unit(p).strength, 0);
  // fall_frames takes over the strength held before the crash, 70, while strength itself drops to
  // 0.
  EXPECT_EQ(a.unit(p).air_naval.fall_frames, 70);
  EXPECT_NE(a.unit(p).air_naval.wing_state, 5);

  FixedWingWorld b;
  const int q = b.airborne(5, 5, bound);
  b.unit(q).air_naval.drop_plane = true;
  ASSERT_TRUE(b.world.order_leave_map(q));
  // A negative death_clock means the plane is not dying; a crash starts it at 0.
  EXPECT_LT(b.unit(q).death_clock, 0);
  EXPECT_EQ(b.unit(q).air_naval.wing_state, 5);
}

// A plain-shot aircraft pays one shot of ammunition and then fires four free ones.
TEST(FixedWingAttack, PlainShotWithOneRoundFiresFiveShotsThenReturns) {
  FixedWingWorld a;
  UnitCombat p = FixedWingWorld::plane_type();
  p.an_type.plain_projectile = true;
  p.an_type.ammo = 1;
  p.rof = 1;
  const int t = a.tank(10, 10);
  const int s = a.airborne(10, 9.5, p);
  ASSERT_TRUE(a.world.order_fixed_wing(s, t, -1, -1, -1));
  int frames = 0;
  // Capped at 40 frames so that a plane which stays in its attack fails the checks below instead
  // of hanging the test.
  while (a.unit(s).air_naval.wing_state == 1 && frames < 40) {
    a.world.an_step_fixed_wing(kFrame);
    ++frames;
  }
  EXPECT_EQ(a.fire_events_of(s), 5);
  EXPECT_EQ(a.unit(s).air_naval.wing_state, 3);
  EXPECT_EQ(a.unit(s).air_naval.ammo, 0);
  EXPECT_EQ(a.unit(s).air_naval.strafe_shots, 0);
  EXPECT_EQ(a.unit(t).strength, 1000 - 5 * 50);
}

// A bomber drops only within 15 leptons of its aim point and at half the flight level or more.
TEST(FixedWingAttack, BomberWaitsForItsAimPointAndItsHeight) {
  // The flight level of 1500 puts the height limit at 750, so 749 fails and 750 passes. Offsets
  // are divided by 256 because positions are in cells.
  const struct {
    double offset;    // leptons north of the target
    double altitude;
    bool fires;
  } cases[] = {
      {20, 1500, false}, {15, 1500, true}, {10, 1500, true}, {0, 749, false}, {0, 750, true},
  };
  for (const auto& c : cases) {
    FixedWingWorld a;
    const int t = a.tank(10, 10);
    const int s = a.airborne(10, 10 - c.offset / 256.0);
    a.unit(s).altitude = c.altitude;
    ASSERT_TRUE(a.world.order_fixed_wing(s, t, -1, -1, -1));
    a.world.an_step_fixed_wing(kFrame);
    EXPECT_EQ(a.fire_events_of(s), c.fires ? 1 : 0) << c.offset << " " << c.altitude;
  }
}

TEST(FixedWingAttack, AFighterFiresFromWeaponRange) {
  FixedWingWorld a;
  UnitCombat p = FixedWingWorld::plane_type();
  p.an_type.fighter = true;
  const int t = a.tank(10, 10);
  // This is 2.5 cells north of the target, inside the range of 3, so the first step fires. One of
  // two rounds is spent, and rearm takes the type's rof of 10.
  const int s = a.airborne(10, 7.5, p);
  ASSERT_TRUE(a.world.order_fixed_wing(s, t, -1, -1, -1));
  a.world.an_step_fixed_wing(kFrame);
  ASSERT_EQ(a.fire_events_of(s), 1);
  const FireEvent& e = a.world.fire_events_.back();
  EXPECT_EQ(e.target_unit, t);
  EXPECT_EQ(e.target_building, -1);
  EXPECT_EQ(a.unit(s).air_naval.ammo, 1);
  EXPECT_EQ(a.unit(s).rearm, 10);
  EXPECT_DOUBLE_EQ(a.unit(s).fire_timer, 0.4);
}

TEST(FixedWingPads, APlaneWhosePadIsLostTakesTheFirstFreeSlotOfAnotherPad) {
  FixedWingWorld a;
  const int home = a.pad(2, 2);
  const int other = a.pad(10, 10);
  a.pad(14, 2, 1);  // another house's pad is never used
  // The plane is tied to its pad first and then lifted by hand: parked() fills home_pad and
  // home_slot, and the lines below make it airborne and homebound once that pad is gone.
  const int p = a.parked(home, 0);
  a.parked(other, 0);
  a.building(home).state = kBuildingDestroyed;
  a.unit(p).flight_state = kFlightAirborne;
  a.unit(p).altitude = 1500;
  a.unit(p).air_naval.wing_state = 3;
  a.world.an_step_fixed_wing(kFrame);
  EXPECT_EQ(a.unit(p).air_naval.home_pad, other);
  // The pad at (10, 10) has two docks and slot 0 is occupied, so slot 1 is the first free one.
  EXPECT_EQ(a.unit(p).air_naval.home_slot, 1);
  EXPECT_TRUE(a.unit(p).alive_not_dying());
}

TEST(FixedWingPads, APlaneWithNoPadLeftCrashesWhenItReturns) {
  FixedWingWorld a;
  const int home = a.pad(2, 2);
  const int p = a.parked(home, 0);
  a.building(home).state = kBuildingDestroyed;
  a.unit(p).flight_state = kFlightAirborne;
  a.unit(p).altitude = 1500;
  a.unit(p).strength = 60;
  a.unit(p).air_naval.wing_state = 3;
  a.world.an_step_fixed_wing(kFrame);
  EXPECT_EQ(a.unit(p).death_clock, 0);
  EXPECT_EQ(a.unit(p).air_naval.fall_frames, 60);
}

TEST(FixedWingPads, AParkedPlaneReloadsOneShotPerReloadTime) {
  FixedWingWorld a;
  a.world.an_.params.reload_frames = 3;
  const int p = a.parked(a.pad(4, 4), 0);
  a.unit(p).air_naval.ammo = 0;
  int got[6];
  for (int& g : got) {
    a.world.an_step_fixed_wing(kFrame);
    g = a.unit(p).air_naval.ammo;
  }
  // With a reload time of 3 the shots arrive in frames 3 and 6; the wait starts again after the
  // first shot.
  const int want[6] = {0, 0, 1, 1, 1, 2};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(got[k], want[k]) << k;
}

TEST(FixedWingPads, AFullyArmedDamagedPlaneIsRepairedForMoney) {
  FixedWingWorld a;
  a.world.an_.params.reload_frames = 2;
  a.world.repair_rules_.repair_step = 8;
  a.world.repair_rules_.repair_percent = 0.25;
  a.world.set_wallet(0, 1000);
  const int p = a.parked(a.pad(4, 4), 0);
  // The plane type starts with its full two rounds, so the pad spends the reload time on repair:
  // after 2 frames strength goes from 50 to 58.
  a.unit(p).strength = 50;
  a.world.an_step_fixed_wing(kFrame);
  EXPECT_EQ(a.unit(p).strength, 50);
  a.world.an_step_fixed_wing(kFrame);
  EXPECT_EQ(a.unit(p).strength, 58);
  // The expected price is computed, not written out, so this checks that one step is charged once,
  // not the price formula.
  const int cost = repair_step_cost(1000, 100, 8, 0.25);
  EXPECT_DOUBLE_EQ(a.world.credits(0), 1000.0 - cost);

  a.world.set_wallet(0, cost - 1);  // too poor: no repair
  a.world.an_step_fixed_wing(kFrame);
  a.world.an_step_fixed_wing(kFrame);
  EXPECT_EQ(a.unit(p).strength, 58);
}

// A drop plane with its passes used up makes for its exit and leaves there without dying.
TEST(FixedWingLeave, ADropPlaneWithoutPassesLeavesQuietlyAtItsExit) {
  FixedWingWorld a;
  const int p = a.airborne(9, 10);
  a.unit(p).body_facing = 49152;  // already heading west
  ASSERT_TRUE(a.world.order_leave_map(p));
  a.unit(p).air_naval.drops_left = 2;
  a.unit(p).air_naval.drop_approach = -1;
  // From (9, 10) on the 20 by 20 map the left and bottom edges are both 9 cells away. Left wins
  // the tie, hence an exit at x = 0, which the facing of 49152, three quarters of a 65536 turn,
  // already points to.
  EXPECT_EQ(a.unit(p).air_naval.route[2], 0);
  int frames = 0;
  while (a.unit(p).alive && frames < 400) {
    a.world.an_step_fixed_wing(kFrame);
    ++frames;
  }
  ASSERT_FALSE(a.unit(p).alive);
  EXPECT_TRUE(a.unit(p).quiet_removed);
  EXPECT_EQ(a.unit(p).death_clock, 1);
  // The bound is half a cell plus one frame's travel of 35 leptons, about 0.64 cells in all.
  EXPECT_LE(std::hypot(a.unit(p).pos_x - 0, a.unit(p).pos_y - 10), 0.5 + 35 / 256.0);
}

TEST(FixedWingFlight, APlaneClimbsBeforeItMovesAndLandsOnItsPad) {
  FixedWingWorld a;
  const int b = a.pad(4, 4);
  const int p = a.parked(b, 0);
  const double px = a.unit(p).pos_x, py = a.unit(p).pos_y;
  ASSERT_TRUE(a.world.order_fixed_wing(p, -1, -1, 14, 4));
  // 20 leptons a frame: no throttle below half the flight level (750), reached in frame 38.
  for (int k = 0; k < 37; ++k) a.world.an_step_fixed_wing(kFrame);
  // 37 frames of 20 leptons give 740, still under 750, so the plane has not moved sideways.
  EXPECT_DOUBLE_EQ(a.unit(p).altitude, 740);
  EXPECT_DOUBLE_EQ(a.unit(p).pos_x, px);
  int frames = 0;
  // No second order is given: the one move order has to lead out, back and down to an idle plane
  // on the ground. The limit of 2000 frames keeps a failure from looping forever.
  while (!(a.unit(p).air_naval.wing_state == 0 && a.unit(p).flight_state == kFlightGrounded) &&
         frames < 2000) {
    a.world.an_step_fixed_wing(kFrame);
    ++frames;
  }
  ASSERT_LT(frames, 2000);
  // The plane must end on the dock point it left, (4.5, 4.5) for slot 0 of this pad, to within
  // rounding.
  EXPECT_DOUBLE_EQ(a.unit(p).pos_x, px);
  EXPECT_DOUBLE_EQ(a.unit(p).pos_y, py);
  EXPECT_EQ(a.unit(p).altitude, 0);
  EXPECT_EQ(a.unit(p).air_naval.target_cell.x, -1);
}

}  // namespace
}  // namespace qv7engine
