// The pauses between shots: burst spacing, the rate of fire after a burst, a veteran crew.
#include <gtest/gtest.h>

#include "engine/world/combat_rearm.h"
#include "engine/world/random.h"
#include "engine/world/unit.h"

namespace qv7engine {
namespace {

Unit burst_unit(int burst, int rof) {
  Unit u;
  u.w6.burst = burst;
  u.rof = rof;
  return u;
}

TEST(CombatRearm, BurstOfThreeWithoutAStreamPausesThreeThreeSixty) {
  Unit u = burst_unit(3, 60);
  // A shot inside the burst waits 3 frames, and only the last of the three waits the full rof. The
  // count lives in w6.burst_shot and returns to 0 with that last shot.
  EXPECT_EQ(unit_rearm_frames(u, nullptr), 3);
  EXPECT_EQ(unit_rearm_frames(u, nullptr), 3);
  EXPECT_EQ(unit_rearm_frames(u, nullptr), 60);
  EXPECT_EQ(u.w6.burst_shot, 0);
  EXPECT_EQ(unit_rearm_frames(u, nullptr), 3);  // the next burst starts over

  // The same rule with the counter held by the caller, which must keep it between calls.
  int fired = 0;
  EXPECT_EQ(burst_rearm_frames(fired, 3, 60, nullptr), 3);
  EXPECT_EQ(burst_rearm_frames(fired, 3, 60, nullptr), 3);
  EXPECT_EQ(burst_rearm_frames(fired, 3, 60, nullptr), 60);
  EXPECT_EQ(fired, 0);
}

TEST(CombatRearm, BurstWithAStreamStaysInItsRanges) {
  ProjRng rng;
  Unit u = burst_unit(3, 60);
  int fired = 0;
  for (int shot = 0; shot < 300; ++shot) {
    const int a = unit_rearm_frames(u, &rng);
    const int b = burst_rearm_frames(fired, 3, 60, &rng);
    for (int v : {a, b}) {
      // Shots 2, 5, 8 and so on end a burst: 60 plus a draw of 0 to 2. The others wait 3 plus such
      // a draw.
      if (shot % 3 == 2) {
        EXPECT_GE(v, 60);
        EXPECT_LE(v, 62);
      } else {
        EXPECT_GE(v, 3);
        EXPECT_LE(v, 5);
      }
    }
  }
}

TEST(CombatRearm, BurstBelowOneCountsAsOneShot) {
  // With a burst of 0 or -4 every shot is the last one, so the full rof applies and the count
  // stays 0.
  for (int burst : {0, -4, 1}) {
    Unit u = burst_unit(burst, 25);
    EXPECT_EQ(unit_rearm_frames(u, nullptr), 25) << burst;
    EXPECT_EQ(u.w6.burst_shot, 0) << burst;
  }
}

TEST(CombatRearm, VeteranCrewRateOfFireTruncatesTwice) {
  // Source rate 40, house multiplier 0.75, veteran factor 0.8: trunc(0.8 * trunc(30 + e)).
  Unit u = burst_unit(1, 99);
  // The plain rof of 99 is kept far from the result to show which rate was used. Here 40 x 0.75 =
  // 30 and 0.8 x 30 = 24.
  u.tgt.w7_rof = true;
  u.tgt.rof_frames = 40;
  u.tgt.rof_mul = 0.75;
  u.tgt.vet_rof_mul = 0.8;
  EXPECT_EQ(unit_rearm_frames(u, nullptr), 24);
  ProjRng rng;
  bool saw[2] = {false, false};
  for (int i = 0; i < 200; ++i) {
    const int v = unit_rearm_frames(u, &rng);
    // A draw of 1 gives 0.8 x 31 = 24.8, cut to 24; a draw of 2 gives 0.8 x 32 = 25.6, cut to 25.
    // The check must stop the test, as v - 24 is an array index below.
    ASSERT_TRUE(v == 24 || v == 25) << v;
    saw[v - 24] = true;
  }
  EXPECT_TRUE(saw[0] && saw[1]);
  u.tgt.rof_frames = 0;  // no source rate: the plain rof
  EXPECT_EQ(unit_rearm_frames(u, nullptr), 99);
}

TEST(CombatRearm, RearmFramesForAddsOnlyWithAStream) {
  EXPECT_EQ(rearm_frames_for(17, nullptr), 17);
  ProjRng rng;
  for (int i = 0; i < 50; ++i) {
    const int v = rearm_frames_for(17, &rng);
    EXPECT_GE(v, 17);
    EXPECT_LE(v, 19);
  }
}

}  // namespace
}  // namespace qv7engine
