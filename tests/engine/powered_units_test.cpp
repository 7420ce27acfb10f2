// Units that run only while a building of their house powers them.
#include <gtest/gtest.h>

#include <cmath>

#include "capture_fixture.h"
#include "engine/world/abilities.h"

namespace qv7engine {
namespace {

using testing::CaptureWorld;
using testing::kCapPlant;
using testing::kCapRoboPost;

// A capture world with one powered vehicle of house 0 at cell (10, 10). Calling step() runs the
// powered unit pass alone, so movement and combat do not interfere with what the tests read.
struct PoweredWorld : CaptureWorld {
  int robo = -1;
  PoweredWorld() {
    robo = vehicle(10, 10, "ROBO", 0);
    u(robo).w6.type_w6.powered_unit = true;
  }
  void hover() { u(robo).loco.loco.kind = 2; }
  void water_under() {
    // The water map is 24 by 24 cells in one flat vector. Just the cell under the unit, index 10 *
    // 24 + 10 = 250, is set, so sinking depends on the unit's own cell.
    w.water_passable_.assign(static_cast<std::size_t>(24 * 24), 0);
    w.water_passable_[static_cast<std::size_t>(10 * 24 + 10)] = 1;
  }
  void step() { w.w6_step_powered_units(); }
};

TEST(PoweredUnits, StopAndFreezeWithoutAPostRunAgainOnceItIsActiveAndPowered) {
  PoweredWorld r;
  // Give the unit a path, a target and an attack order, so that losing power has something to
  // clear.
  r.u(r.robo).path = {{10, 10}, {11, 10}};
  r.u(r.robo).target_unit = 3;
  r.u(r.robo).attack_ordered = true;
  r.step();
  EXPECT_TRUE(unit_unpowered(r.u(r.robo)));
  EXPECT_TRUE(r.u(r.robo).frozen);
  EXPECT_TRUE(r.u(r.robo).path.empty());
  EXPECT_EQ(r.u(r.robo).target_unit, -1);
  EXPECT_FALSE(r.u(r.robo).attack_ordered);
  const int post = r.add(kCapRoboPost, 4, 4, 0);
  // A post still building up gives no power; it has to be complete.
  r.b(post).state = kBuildingUp;
  r.step();
  EXPECT_TRUE(unit_unpowered(r.u(r.robo)));
  r.b(post).state = kBuildingComplete;
  r.step();  // drains 50 with no plant
  EXPECT_TRUE(unit_unpowered(r.u(r.robo)));
  r.add(kCapPlant, 7, 4, 0);
  r.step();
  EXPECT_FALSE(unit_unpowered(r.u(r.robo)));
  EXPECT_FALSE(r.u(r.robo).frozen);
  // Another house's post, or one switched off, does not count.
  r.b(post).house = 1;
  r.step();
  EXPECT_TRUE(unit_unpowered(r.u(r.robo)));
  r.b(post).house = 0;
  r.b(post).powered_down = true;
  r.step();
  EXPECT_TRUE(unit_unpowered(r.u(r.robo)));
}

TEST(PoweredUnits, BlackoutCountsTheOutputAsNothing) {
  PoweredWorld r;
  r.add(kCapRoboPost, 4, 4, 0);
  r.add(kCapPlant, 7, 4, 0);
  r.add(kCapPlant, 10, 4, 0);
  r.step();
  EXPECT_FALSE(unit_unpowered(r.u(r.robo)));
  // The first entry belongs to house 0. Two plants covered the post's drain a step ago, but in a
  // blackout their number does not matter.
  r.w.blackout_frames_ = {300, 0, 0, 0};
  r.step();
  EXPECT_TRUE(unit_unpowered(r.u(r.robo)));
}

TEST(PoweredUnits, BoundUnitsAreLeftToTheAbilityFreeze) {
  PoweredWorld r;
  // The unit is still marked unpowered, but its frozen flag is left as it was, since another
  // ability controls it.
  r.u(r.robo).ability_bound = true;
  r.step();
  EXPECT_TRUE(unit_unpowered(r.u(r.robo)));
  EXPECT_FALSE(r.u(r.robo).frozen);
}

// Frames until the hovering unit's spin runs out: the draw the step makes.
int expected_spin(const World& w, int* sign) {
  // Works on a copy, so the world's generator does not advance. Call it before the step, and keep
  // the order of draws: first the length from 20 to 30, then the roll that picks the direction.
  ProjRng rng = w.combat_rng_;
  const int s = rng.random(20, 30);
  const int roll = rng.random(0, 99);
  *sign = roll > 49 ? 1 : -1;
  return s;
}

TEST(PoweredUnits, HoverOverWaterSpinsThenSinksOverLandItStays) {
  for (const bool water : {true, false}) {
    PoweredWorld r;
    r.hover();
    if (water) r.water_under();
    int sign = 0;
    const int s = expected_spin(r.w, &sign);
    r.step();
    // The counter carries the direction in its sign and moves one towards zero per step, the first
    // step included.
    EXPECT_EQ(power_spin(r.u(r.robo)), sign * (s - 1));
    // The first turn lies s * 256 to either side of 32768. Adding 65536 keeps the argument of fmod
    // positive: for s = 20 turning negative, -5120 + 32768 + 65536 = 93184, which wraps to 27648.
    EXPECT_EQ(r.u(r.robo).body_facing, std::fmod(sign * s * 256.0 + 32768.0 + 65536.0, 65536.0));
    // Together with the first step this makes s - 1 frames, one short of the end, so the unit must
    // still be alive.
    for (int f = 2; f < s; ++f) r.step();
    EXPECT_TRUE(r.u(r.robo).alive_not_dying());
    r.step();  // the last turn: frame s
    EXPECT_EQ(power_spin(r.u(r.robo)), 0);
    EXPECT_EQ(r.u(r.robo).alive_not_dying(), !water) << water;
  }
}

TEST(PoweredUnits, PowerBackMidSpinLetsTheSpinFinishWithoutSinking) {
  PoweredWorld r;
  r.hover();
  r.water_under();
  int sign = 0;
  const int s = expected_spin(r.w, &sign);
  r.step();
  r.add(kCapRoboPost, 4, 4, 0);
  r.add(kCapPlant, 7, 4, 0);
  // Runs s + 4 more steps, past the s - 1 that were left of the spin. The unit is over water, so
  // surviving shows that returned power prevents the sinking.
  for (int f = 1; f < s + 5; ++f) r.step();
  EXPECT_EQ(power_spin(r.u(r.robo)), 0);
  EXPECT_TRUE(r.u(r.robo).alive_not_dying());
  EXPECT_FALSE(unit_unpowered(r.u(r.robo)));
}

TEST(PoweredUnits, CarriedHoverUnitIsUnpoweredWithoutSpinning) {
  PoweredWorld r;
  r.hover();
  r.u(r.robo).carrier = 5;
  // An unchanged generator proves that no spin was drawn. A stray draw would shift the later
  // results of everything that shares this generator.
  const ProjRng before = r.w.combat_rng_;
  r.step();
  EXPECT_TRUE(unit_unpowered(r.u(r.robo)));
  EXPECT_EQ(power_spin(r.u(r.robo)), 0);
  EXPECT_EQ(r.w.combat_rng_, before);
}

TEST(PoweredUnits, NoLivePoweredUnitNoChangeAtAll) {
  PoweredWorld r;
  r.u(r.robo).alive = false;
  r.hover();
  // The copy is taken after the setup, so comparing whole worlds catches a change to any compared
  // field, not just to the unit.
  const World before = r.w;
  r.step();
  EXPECT_TRUE(before == r.w);
}

}  // namespace
}  // namespace qv7engine
