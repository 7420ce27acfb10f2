// Rockets as units: the aim point, the launch toward it, the flight frame by frame and the
// end, either a blast or a quiet fall.
#include <gtest/gtest.h>

#include <cmath>

#include "assets/rules.h"
#include "engine/world/flight.h"
#include "engine/world/rocket_rules.h"
#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

struct RocketWorld {
  qv7assets::MapFile map;
  World world;
  RocketWorld() : map(testing::flat_map(24, 24)), world(map) {
    world.an_.params.rockets = resolve_rocket_params(qv7assets::Rules{});
    world.an_.active = true;
  }
  Unit& unit(int i) { return world.units_[static_cast<std::size_t>(i)]; }
  int add(int x, int y, const UnitCombat& p, int owner) {
    world.add_combat_unit(x, y, owner, p);
    return static_cast<int>(world.units_.size()) - 1;
  }
  static UnitCombat body() {
    UnitCombat p;
    p.image = "BODY";
    p.strength = 1000;
    p.vehicle = true;
    return p;
  }
  static UnitCombat rocket_type(int kind) {
    UnitCombat p;
    p.image = "ROCKET";
    p.strength = 50;
    p.flier = true;
    p.vehicle = true;
    p.an_type.missile_spawn = true;
    p.an_type.rocket_kind = kind;
    p.an_type.rocket_speed_scaled = 76;
    return p;
  }
  // A launcher at (x, y) aiming at a unit or a building, and its rocket on top of it.
  int launch(int x, int y, int target_unit, int target_building, int kind = 0) {
    const int carrier = add(x, y, body(), 0);
    unit(carrier).air_naval.spawn_target.first = target_unit;
    unit(carrier).air_naval.spawn_target.second = target_building;
    const int r = add(x, y, rocket_type(kind), 0);
    world.occ_.release_all_of(r, -1, -1);
    world.an_launch_rocket(r, carrier);
    return r;
  }
  // Steps the rocket until it is gone; the frames flown.
  int fly(int r, int limit) {
    for (int k = 1; k <= limit; ++k) {
      world.an_step_rocket(r);
      if (!unit(r).alive) return k;
    }
    return -1;
  }
};

TEST(Rockets, TargetPointOfUnitsAndBuildings) {
  RocketWorld w;
  UnitCombat flier = RocketWorld::body();
  flier.flier = true;
  const int up = w.add(4, 5, flier, 1);
  w.unit(up).altitude = 600;
  w.unit(up).pos_x = 4.25;
  const int deck = w.add(6, 6, RocketWorld::body(), 1);
  w.unit(deck).on_deck = 1;
  const int dying = w.add(7, 7, RocketWorld::body(), 1);
  w.unit(dying).death_clock = 0;
  const int bld = w.world.add_building(0, 10, 6, 3, 2, 1, 500, 0, 0, true, 1, false);

  double x = 0, y = 0, z = 0;
  ASSERT_TRUE(w.world.rocket_target_point(up, bld, x, y, z));
  EXPECT_EQ(x, 4.25);
  EXPECT_EQ(y, 5.0);
  EXPECT_EQ(z, 600.0);
  ASSERT_TRUE(w.world.rocket_target_point(deck, -1, x, y, z));
  EXPECT_EQ(z, 416.0);
  // A dying unit falls back to the building: its centre.
  ASSERT_TRUE(w.world.rocket_target_point(dying, bld, x, y, z));
  EXPECT_EQ(x, 11.0);
  EXPECT_EQ(y, 6.5);
  EXPECT_EQ(z, 0.0);
  w.world.buildings_[static_cast<std::size_t>(bld)].state = kBuildingDestroyed;
  EXPECT_FALSE(w.world.rocket_target_point(dying, bld, x, y, z));
  EXPECT_FALSE(w.world.rocket_target_point(-1, -1, x, y, z));
}

TEST(Rockets, AimAtABuildingIsItsMiddleCellAndAtAUnitItsRoundedCell) {
  RocketWorld w;
  const int bld = w.world.add_building(0, 10, 6, 3, 2, 1, 500, 0, 0, true, 1, false);
  const int r1 = w.launch(2, 2, -1, bld);
  EXPECT_EQ(w.unit(r1).air_naval.rocket.target_x, 11 * 256.0);
  EXPECT_EQ(w.unit(r1).air_naval.rocket.target_y, 7 * 256.0);
  EXPECT_EQ(w.unit(r1).air_naval.rocket.target_z, 0.0);
  EXPECT_EQ(w.unit(r1).air_naval.target_building, bld);
  EXPECT_EQ(w.unit(r1).air_naval.wing_state, 1);
  EXPECT_EQ(w.unit(r1).altitude, 40.0);
  EXPECT_EQ(w.unit(r1).air_naval.rocket.phase, kRocketPause);

  const int tank = w.add(7, 4, RocketWorld::body(), 1);
  w.unit(tank).pos_x = 7.4;
  w.unit(tank).pos_y = 3.6;
  const int r2 = w.launch(2, 2, tank, -1);
  EXPECT_EQ(w.unit(r2).air_naval.rocket.target_x, 7 * 256.0);
  EXPECT_EQ(w.unit(r2).air_naval.rocket.target_y, 4 * 256.0);
  // The tank drives off: the rocket keeps its aim point and strikes there.
  w.unit(tank).pos_x = 15;
  w.unit(tank).cell_x = 15;
  ASSERT_GT(w.fly(r2, 1800), 0);
  EXPECT_EQ(w.unit(r2).air_naval.rocket_state, 1);
  EXPECT_NEAR(w.unit(r2).pos_x, 7.0, 0.75);
  EXPECT_NEAR(w.unit(r2).pos_y, 4.0, 0.75);
  EXPECT_EQ(w.unit(tank).strength, 1000);
}

TEST(Rockets, FlightFollowsTheRocketAndItsPhases) {
  RocketWorld w;
  const int target = w.add(16, 2, RocketWorld::body(), 1);
  const int r = w.launch(2, 2, target, -1);
  w.world.an_step_rocket(r);
  EXPECT_EQ(w.unit(r).flight_state, kFlightClimbing);  // still on the launcher
  const int frames = w.fly(r, 1800);
  ASSERT_GT(frames, 0);
  EXPECT_FALSE(w.unit(r).alive);
  EXPECT_EQ(w.unit(r).death_clock, 1.0);
  EXPECT_EQ(w.unit(r).air_naval.rocket_state, 1);
  // Block 0 deals 200 with a warhead of all 100 percent: the target stood at the nose.
  EXPECT_LT(w.unit(target).strength, 1000);
  const std::vector<FireEvent> fired = w.world.take_fire_events();
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].shooter, r);
  EXPECT_EQ(fired[0].target_unit, -1);
  EXPECT_EQ(fired[0].weapon_slot, 0);
}

TEST(Rockets, ARocketThatNeverMakesContactExplodesAfter1800Frames) {
  RocketWorld w;
  w.world.an_.params.rockets.blocks[0].pause_frames = 100000;  // it never leaves the launcher
  const int r = w.launch(5, 5, -1, -1);
  for (int k = 0; k < 1800; ++k) w.world.an_step_rocket(r);
  EXPECT_TRUE(w.unit(r).alive);
  w.world.an_step_rocket(r);
  EXPECT_FALSE(w.unit(r).alive);
  EXPECT_EQ(w.unit(r).air_naval.rocket_state, 1);
}

TEST(Rockets, LeavingTheMapIsAHit) {
  RocketWorld w;
  const int r = w.launch(5, 5, -1, -1);
  w.unit(r).air_naval.rocket.phase = kRocketCruise;
  w.unit(r).air_naval.rocket.x = 24 * 256.0 + 1;
  w.unit(r).air_naval.rocket.z = 700;
  w.unit(r).air_naval.rocket.target_x = 30 * 256.0;
  w.unit(r).air_naval.rocket.target_z = 0;
  w.world.an_step_rocket(r);
  EXPECT_FALSE(w.unit(r).alive);
  EXPECT_EQ(w.unit(r).air_naval.rocket_state, 1);
}

// A rocket sitting on a victim, its nose at the rocket's own point (no body length).
struct BlastCase {
  bool elite;
  bool shot_down;
  int expected_loss;
};

TEST(Rockets, ShotDownDoesNoDamageAndEliteUsesTheEliteBlock) {
  const BlastCase cases[] = {
      {false, false, 100},  // 200 through the normal warhead's 50 percent
      {true, false, 300},   // 400 through the elite warhead's 75 percent
      {false, true, 0},
      {true, true, 0},
  };
  for (const BlastCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.elite << " " << c.shot_down);
    RocketWorld w;
    RocketBlock& b = w.world.an_.params.rockets.blocks[0];
    b.damage = 200;
    b.elite_damage = 400;
    b.body_length = 0;
    b.warhead.cell_spread = 1;
    b.warhead.verses.fill(50);
    b.elite_warhead.cell_spread = 1;
    b.elite_warhead.verses.fill(75);
    const int victim = w.add(8, 8, RocketWorld::body(), 1);
    const int r = w.add(8, 8, RocketWorld::rocket_type(0), 0);
    w.world.occ_.release_all_of(r, -1, -1);
    w.unit(r).air_naval.rocket_elite = c.elite;
    w.unit(r).air_naval.rocket.x = 8 * 256.0;
    w.unit(r).air_naval.rocket.y = 8 * 256.0;
    w.unit(r).air_naval.rocket.z = 0;
    w.world.rocket_explode(r, c.shot_down ? 2 : 1);
    EXPECT_EQ(1000 - w.unit(victim).strength, c.expected_loss);
    EXPECT_EQ(w.unit(r).air_naval.rocket_state, c.shot_down ? 2 : 1);
    // Shot down, the rocket stays in the table to die the usual way.
    EXPECT_EQ(w.unit(r).alive, c.shot_down);
  }
}

TEST(Rockets, KindsChooseTheirBlock) {
  // Kinds above 2 fly with block 2 and negative kinds with block 1.
  const int kinds[] = {-1, 0, 1, 2, 7};
  const int blocks[] = {1, 0, 1, 2, 2};
  for (int i = 0; i < 5; ++i) {
    RocketWorld w;
    for (int k = 0; k < 3; ++k) {
      w.world.an_.params.rockets.blocks[static_cast<std::size_t>(k)].damage = 100 * (k + 1);
      w.world.an_.params.rockets.blocks[static_cast<std::size_t>(k)].body_length = 0;
      w.world.an_.params.rockets.blocks[static_cast<std::size_t>(k)].warhead.verses.fill(100);
    }
    const int victim = w.add(8, 8, RocketWorld::body(), 1);
    const int r = w.add(8, 8, RocketWorld::rocket_type(kinds[i]), 0);
    w.unit(r).air_naval.rocket.x = 8 * 256.0;
    w.unit(r).air_naval.rocket.y = 8 * 256.0;
    w.world.rocket_explode(r, 1);
    EXPECT_EQ(1000 - w.unit(victim).strength, 100 * (blocks[i] + 1)) << kinds[i];
  }
}

}  // namespace
}  // namespace qv7engine
