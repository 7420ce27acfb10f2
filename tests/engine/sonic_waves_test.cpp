// Sonic waves: how far the wave runs each frame, whom it hurts in the cells it covers, and
// how it ends once its shooter lets go.
#include <gtest/gtest.h>

#include <vector>

#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

constexpr int kWaveDamage = 10;

struct WaveWorld {
  qv7assets::MapFile map;
  // The world is built from map, so map has to be declared before it: members are initialised in
  // the order of declaration.
  World world;
  WaveWorld() : map(testing::flat_map(20, 10)), world(map) {}
  Unit& unit(int i) { return world.units_[static_cast<std::size_t>(i)]; }
  // Returns the index of the new unit, which is the last in units_. Tests keep indices because the
  // list may grow after a later add.
  int add(int x, int y, const UnitCombat& p, int owner) {
    world.add_combat_unit(x, y, owner, p);
    return static_cast<int>(world.units_.size()) - 1;
  }
  static UnitCombat body(int strength = 1000) {
    UnitCombat p;
    p.image = "BODY";
    p.strength = strength;
    p.vehicle = true;
    return p;
  }
  // A shooter at (2, 5) whose sonic shot hits `target` 8 cells east.
  int shooter(int target) {
    UnitCombat p = body();
    p.image = "SONIC";
    p.an_type.ambient_damage = kWaveDamage;
    p.an_type.elite_ambient_damage = 3 * kWaveDamage;
    const int s = add(2, 5, p, 0);
    unit(s).target_unit = target;
    // A timer of 0.4 marks the frame of the shot, and it is what makes the next wave step start a
    // wave. Tests lower it to 0.3 afterwards so that the same shot does not start another.
    unit(s).fire_timer = 0.4;
    return s;
  }
};

TEST(SonicWaves, TheWaveReachesItsTargetAfterTwentyFrames) {
  WaveWorld w;
  const int target = w.add(10, 5, WaveWorld::body(), 1);
  const int s = w.shooter(target);
  w.world.an_step_waves();
  ASSERT_EQ(w.world.an_.waves.size(), 1u);
  w.unit(s).fire_timer = 0.3;  // fired once; it keeps the target
  const SonicWave& wave = w.world.an_.waves[0];
  EXPECT_EQ(wave.shooter, s);
  EXPECT_EQ(wave.target_x, 10.0);
  EXPECT_DOUBLE_EQ(wave.head, 0.05);
  // After 18 frames the head is at 0.9 and the damage reaches 0.925 of the 8 cells, 7.4 cells out
  // at x 9.4, still short of the target. One frame later it reaches 0.975, or x 9.8.
  for (int frame = 2; frame <= 18; ++frame) w.world.an_step_waves();
  EXPECT_EQ(w.unit(target).strength, 1000);
  // The damage reaches 0.025 past the head: at 0.95 of the way it covers the target's cell.
  w.world.an_step_waves();
  ASSERT_EQ(w.world.an_.waves.size(), 1u);
  EXPECT_LT(w.world.an_.waves[0].head, 1.0);
  EXPECT_EQ(w.unit(target).strength, 1000 - kWaveDamage);
  w.world.an_step_waves();  // frame 20
  EXPECT_EQ(w.world.an_.waves[0].head, 1.0);
  EXPECT_EQ(w.unit(target).strength, 1000 - 2 * kWaveDamage);
  // The head stops at the target, but the wave stays while its shooter holds on, so damage goes on
  // frame after frame.
  w.world.an_step_waves();
  EXPECT_EQ(w.unit(target).strength, 1000 - 3 * kWaveDamage);  // every frame it lasts
}

TEST(SonicWaves, HurtsFriendsOnTheWayButNeitherItsShooterNorAircraft) {
  WaveWorld w;
  const int target = w.add(10, 5, WaveWorld::body(), 1);
  const int friend_unit = w.add(4, 5, WaveWorld::body(), 0);
  UnitCombat flier = WaveWorld::body();
  flier.flier = true;
  const int up = w.add(4, 5, flier, 1);
  // This flier shares the cell (4, 5) with the friend, so its height alone is what spares it.
  w.unit(up).altitude = 400;
  const int grounded = w.add(5, 5, flier, 1);  // a flier on the ground is hit
  // Two rows beside the line of fire, to show that the wave is narrow.
  const int aside = w.add(4, 7, WaveWorld::body(), 1);
  const int s = w.shooter(target);
  w.world.an_step_waves();
  w.unit(s).fire_timer = 0.3;
  for (int k = 0; k < 25; ++k) w.world.an_step_waves();

  EXPECT_LT(w.unit(friend_unit).strength, 1000);
  // How many frames the wave covers this cell is left open; the loss must just be made of whole
  // hits of 10.
  EXPECT_EQ((1000 - w.unit(friend_unit).strength) % kWaveDamage, 0);
  EXPECT_LT(w.unit(grounded).strength, 1000);
  EXPECT_EQ(w.unit(up).strength, 1000);
  EXPECT_EQ(w.unit(aside).strength, 1000);
  EXPECT_EQ(w.unit(s).strength, 1000);
}

TEST(SonicWaves, ArmourAndEliteDamage) {
  WaveWorld w;
  const int target = w.add(10, 5, WaveWorld::body(), 1);
  const int s = w.shooter(target);
  // The armour percentages and the damage are stored in the wave when it starts, so the assertions
  // below read them from there and not from the shooter.
  w.unit(s).verses = {50};
  w.unit(s).vet.vet_armed = true;
  w.unit(s).vet.veterancy = 2.0;  // elite
  w.world.an_step_waves();
  ASSERT_EQ(w.world.an_.waves.size(), 1u);
  EXPECT_EQ(w.world.an_.waves[0].damage, 3 * kWaveDamage);
  EXPECT_EQ(w.world.an_.waves[0].verses, std::vector<std::int32_t>{50});
  w.unit(s).fire_timer = 0.3;
  // With the step above this makes 20 frames, of which just the last two reach the target: 30 x 50
  // / 100 = 15 each.
  for (int k = 0; k < 19; ++k) w.world.an_step_waves();
  // Frames 19 and 20 reach the target: 30 at 50 percent, twice.
  EXPECT_EQ(w.unit(target).strength, 1000 - 2 * 15);
}

TEST(SonicWaves, ADetachedWaveShrinksToNothingAndStopsHurting) {
  WaveWorld w;
  const int target = w.add(10, 5, WaveWorld::body(), 1);
  const int s = w.shooter(target);
  w.world.an_step_waves();
  w.unit(s).fire_timer = 0.3;
  // Six frames in all put the head at 0.3, far from the target at 1.0.
  for (int k = 0; k < 5; ++k) w.world.an_step_waves();
  w.unit(s).target_unit = -1;  // the shooter lets go
  w.world.an_step_waves();
  ASSERT_EQ(w.world.an_.waves.size(), 1u);
  EXPECT_FALSE(w.world.an_.waves[0].firing);
  EXPECT_TRUE(w.world.an_.waves[0].released);
  // Once released the front stands still and the back catches up, so the head must keep this value
  // until the wave is gone.
  const double head = w.world.an_.waves[0].head;
  int frames = 0;
  while (!w.world.an_.waves.empty() && frames < 50) {
    w.world.an_step_waves();
    ++frames;
    if (!w.world.an_.waves.empty()) {
      EXPECT_EQ(w.world.an_.waves[0].head, head);
    }
  }
  EXPECT_TRUE(w.world.an_.waves.empty());
  EXPECT_LE(frames, 4);
  EXPECT_EQ(w.unit(target).strength, 1000);  // it never got that far
}

TEST(SonicWaves, AWaveFollowsItsTargetWithinReachAndLetsGoBeyond) {
  WaveWorld w;
  const int target = w.add(10, 5, WaveWorld::body(), 1);
  const int s = w.shooter(target);
  w.world.an_step_waves();
  w.unit(s).fire_timer = 0.3;
  // 2172.23 leptons is 8.485 cells: 8.4 cells away the wave stretches to the target.
  w.unit(target).pos_x = 10.4;
  w.world.an_step_waves();
  ASSERT_EQ(w.world.an_.waves.size(), 1u);
  EXPECT_TRUE(w.world.an_.waves[0].firing);
  EXPECT_EQ(w.world.an_.waves[0].target_x, 10.4);
  // 9 cells away it lets go, and its back overtakes its front a frame later.
  w.unit(target).pos_x = 11.0;
  w.world.an_step_waves();
  ASSERT_EQ(w.world.an_.waves.size(), 1u);
  EXPECT_FALSE(w.world.an_.waves[0].firing);
  // Letting go freezes the end point at the last place within reach; the wave does not point at
  // the new position.
  EXPECT_EQ(w.world.an_.waves[0].target_x, 10.4);
  w.world.an_step_waves();
  EXPECT_TRUE(w.world.an_.waves.empty());
}

TEST(SonicWaves, NoWaveWithoutAShotOfTheFirstWeaponAtSomethingThere) {
  WaveWorld w;
  const int target = w.add(10, 5, WaveWorld::body(), 1);
  const int s = w.shooter(target);
  // Each of the three blocks breaks one condition and restores it before the next, so an empty
  // wave list can be put down to that condition: the second weapon, a timer just under the firing
  // mark, and a target already dying.
  w.unit(s).weapon_slot = 1;
  w.world.an_step_waves();
  EXPECT_TRUE(w.world.an_.waves.empty());
  w.unit(s).weapon_slot = 0;
  w.unit(s).fire_timer = 0.39;
  w.world.an_step_waves();
  EXPECT_TRUE(w.world.an_.waves.empty());
  w.unit(s).fire_timer = 0.4;
  w.unit(target).death_clock = 0;
  w.world.an_step_waves();
  EXPECT_TRUE(w.world.an_.waves.empty());
}

TEST(SonicWaves, BuildingsInTheCoveredCellsAreHit) {
  WaveWorld w;
  // The building stands at (6, 5), on the line between the shooter at x 2 and the target at x 10,
  // so the wave passes over it.
  const int bld = w.world.add_building(0, 6, 5, 1, 1, 1, 300, 0, 0, true, 1, false);
  const int target = w.add(10, 5, WaveWorld::body(), 1);
  const int s = w.shooter(target);
  w.world.an_step_waves();
  w.unit(s).fire_timer = 0.3;
  for (int k = 0; k < 25; ++k) w.world.an_step_waves();
  const int left = w.world.buildings_[static_cast<std::size_t>(bld)].strength;
  EXPECT_LT(left, 300);
  EXPECT_EQ((300 - left) % kWaveDamage, 0);
}

}  // namespace
}  // namespace qv7engine
