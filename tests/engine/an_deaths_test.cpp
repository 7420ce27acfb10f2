// The air and naval deaths: aircraft falling and exploding, and ships sinking.
#include <gtest/gtest.h>

#include "engine/world/flight.h"
#include "engine/world/world.h"
#include "fixed_wing_world.h"

namespace qv7engine {
namespace {

using testing::FixedWingWorld;
using testing::kFrame;

// Steps the death frame until the unit is on the ground; the frames it took.
int fall(FixedWingWorld& a, int u) {
  // The bound turns a unit that does not land into -1 instead of an endless loop. Counting starts
  // at 1, so a landing in the first step returns 1.
  for (int k = 1; k <= 100; ++k) {
    a.world.an_step_deaths(kFrame);
    if (a.unit(u).flight_state == kFlightGrounded) return k;
  }
  return -1;
}

// The plane shares the tank's cell, so the blast reaches the tank: it loses 80 of its 1000, the
// strength the plane had when the crash began. At 100 leptons a frame, the 300 of altitude last
// three frames.
TEST(AnDeaths, AForcedCrashExplodesWithTheFormerStrength) {
  FixedWingWorld a;
  a.world.an_.params.c4_cell_spread = 2;
  const int t = a.tank(10, 10);
  const int p = a.airborne(10, 10);
  a.unit(p).altitude = 300;
  a.unit(p).strength = 80;
  a.world.an_crash_alive(p);
  EXPECT_TRUE(a.unit(p).alive);
  EXPECT_EQ(a.unit(p).death_clock, 0);
  // 1500 leptons a second: 100 a frame.
  EXPECT_EQ(fall(a, p), 3);
  EXPECT_FALSE(a.unit(p).air_naval.crashing);
  EXPECT_EQ(a.unit(p).air_naval.fall_frames, 0);
  EXPECT_EQ(a.unit(t).strength, 1000 - 80);
}

// The clock is moved to 0.5 by hand and one step puts it back to 0, so a unit cannot finish dying
// while still in the air. The altitude of 1400 is one frame's fall of 100 from 1500.
TEST(AnDeaths, AFallingUnitIsHeldDyingAndMarkedCrashing) {
  FixedWingWorld a;
  const int p = a.airborne(10, 10);
  a.world.an_crash_alive(p);
  a.unit(p).death_clock = 0.5;
  a.world.an_step_deaths(kFrame);
  EXPECT_TRUE(a.unit(p).air_naval.crashing);
  EXPECT_EQ(a.unit(p).death_clock, 0);
  EXPECT_EQ(a.unit(p).flight_state, kFlightDescending);
  EXPECT_DOUBLE_EQ(a.unit(p).altitude, 1400);
}

// A unit shot down with no strength left fires its death weapon only when it is fixed-wing or
// a balloon that is not infantry.
TEST(AnDeaths, AShotDownUnitFiresItsDeathWeaponOnlyForSomeKinds) {
  // Strength is zero in each case, so the crash has no former strength to deal as damage and a
  // loss of 40 on the tank can come from the death weapon alone. The last two rows carry the same
  // weapon and must leave the tank whole.
  const struct {
    const char* name;
    bool fixed_wing, crashable, balloon, infantry;
    int damage_taken;
  } cases[] = {
      {"fixed wing", true, false, false, false, 40},
      {"balloon", false, true, true, false, 40},
      {"balloon infantry", false, true, true, true, 0},
      {"crashable jet", false, true, false, false, 0},
  };
  for (const auto& c : cases) {
    FixedWingWorld a;
    UnitCombat p = FixedWingWorld::plane_type();
    p.an_type.uses_ammo = c.fixed_wing;
    p.an_type.crashable = c.crashable;
    p.balloon_hover = c.balloon;
    p.infantry = c.infantry;
    p.an_type.death_weapon.present = true;
    p.an_type.death_weapon.damage = 40;
    p.an_type.death_weapon.cell_spread = 2;
    const int t = a.tank(10, 10);
    const int u = a.airborne(10, 10, p);
    a.unit(u).altitude = 200;
    a.unit(u).strength = 0;
    a.unit(u).death_clock = 0;
    // Checked first because a unit that never landed would also leave the tank unhurt, and the
    // rows expecting no damage would pass for the wrong reason.
    ASSERT_GT(fall(a, u), 0) << c.name;
    EXPECT_EQ(a.unit(t).strength, 1000 - c.damage_taken) << c.name;
  }
}

// The weight limit is inclusive: 3.0 sinks and 2.9 does not. The underwater row is well above it
// at 5.0, so weight alone is not enough.
TEST(AnDeaths, HeavyShipsSinkAndSubmarinesNever) {
  const struct {
    double weight;
    bool underwater;
    bool sunk;
  } cases[] = {{3.0, false, true}, {2.9, false, false}, {5.0, true, false}};
  for (const auto& c : cases) {
    FixedWingWorld a;
    UnitCombat s;
    s.image = "SHIP";
    s.strength = 100;
    s.naval = true;
    s.an_type.weight = c.weight;
    s.an_type.underwater = c.underwater;
    const int u = a.add(5, 5, s);
    a.unit(u).death_clock = 0;
    a.world.an_step_deaths(kFrame);
    EXPECT_EQ(a.unit(u).air_naval.sinking, c.sunk) << c.weight;
  }
}

// The unit is added at cell (5, 5) while its rocket record says (7, 3), so the result shows which
// of the two wins. The record is in leptons and pos_x in cells: 7 * 256 becomes 7. The height is
// carried over unscaled.
TEST(AnDeaths, ARocketShotDownStopsWhereItsFlightLeftIt) {
  FixedWingWorld a;
  UnitCombat r;
  r.image = "ROCKET";
  r.strength = 50;
  r.flier = true;
  r.an_type.missile_spawn = true;
  const int u = a.add(5, 5, r);
  a.unit(u).air_naval.rocket.x = 7 * 256;
  a.unit(u).air_naval.rocket.y = 3 * 256;
  a.unit(u).air_naval.rocket.z = 600;
  a.unit(u).death_clock = 0;
  a.world.an_step_deaths(kFrame);
  EXPECT_EQ(a.unit(u).air_naval.rocket_state, 2);
  EXPECT_DOUBLE_EQ(a.unit(u).pos_x, 7);
  EXPECT_DOUBLE_EQ(a.unit(u).pos_y, 3);
  EXPECT_DOUBLE_EQ(a.unit(u).altitude, 600);
}

}  // namespace
}  // namespace qv7engine
