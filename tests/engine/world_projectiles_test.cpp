/*
 * Launches and steps projectiles over a flat 16 by 16 map, then checks their events and the damage
 * done. A shot enters the world through launch_projectile, which reads the weapon and queues an
 * event, or through the fixture's shell helper, which queues none. step_projectiles_frame moves
 * the shots and removes those that burst or expire. Event kind 0 is a launch, 1 an arc with no
 * solution, 2 a burst and 3 an expiry; taking the events empties the queue. Single frame steps do
 * not advance proj_frame_, so tests that need flight time raise it first. Positions are in
 * leptons, 256 to a cell.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

// Each test gets a new fixture and so a new world. The map is declared before the world because
// members are built in that order and the world is built from the map.
class Projectiles : public ::testing::Test {
 protected:
  qv7assets::MapFile map = testing::flat_map(16, 16);
  World w{map};
  void SetUp() override { w.enable_projectiles(ProjectileRules{}); }

  // Returns an index, which stays good when more units are added, where a reference might not.
  // Damage is written in both places so that the unit and its weapon stats agree.
  int unit(int x, int y, int owner, int damage = 0) {
    Unit& u = w.add_unit(x, y, "U", 0);
    u.house = owner;
    u.strength = u.max_strength = 100;
    u.damage = damage;
    u.vet.weapon_stats.damage = damage;
    return static_cast<int>(w.units_.size()) - 1;
  }
  Unit& at(int i) { return w.units_[static_cast<std::size_t>(i)]; }

  // A shell of unit `launcher` at (x, y, z) leptons; vz 6 cancels one step of gravity.
  Projectile& shell(int launcher, int x, int y, int z, double vx = 10) {
    Projectile p;
    p.kind = 1;
    p.shooter = launcher;
    p.x = x;
    p.y = y;
    p.z = z;
    p.vx = vx;
    p.vz = 6;
    // The far corner, so that a shell does not burst for being over its target cell unless a test
    // moves the target.
    p.target_x = 15 * 256;
    p.target_y = 15 * 256;
    // The returned reference is for immediate use: adding another shell may move the stored ones.
    w.projectiles_.push_back(p);
    return w.projectiles_.back();
  }
  std::vector<int> event_kinds() {
    std::vector<int> kinds;
    for (const ProjectileEvent& e : w.take_projectile_events()) kinds.push_back(e.kind);
    return kinds;
  }
};

TEST_F(Projectiles, StepRunsOnlyWholeFifteenthsOfASecond) {
  // 0.14 s is 2.1 fifteenths, so two frames run and the rest stays in the accumulator.
  w.step_projectiles(0.14);
  EXPECT_EQ(w.proj_frame_, 2);
  World fresh{map};
  fresh.enable_projectiles(ProjectileRules{});
  fresh.step_projectiles(0.0666666);
  EXPECT_EQ(fresh.proj_frame_, 0);
  // The two parts add up to one frame, which shows that the remainder of the first call is carried
  // over.
  fresh.step_projectiles(1.0 / 15 - 0.0666666);
  EXPECT_EQ(fresh.proj_frame_, 1);
  // Without enable_projectiles, time is not even accumulated, so enabling later does not release a
  // burst of old frames.
  World off{map};
  off.step_projectiles(1.0);
  EXPECT_EQ(off.proj_frame_, 0);
  EXPECT_EQ(off.proj_accum_, 0);
}

// Such a weapon queues no launch event either, so nothing is left for a display to draw.
TEST_F(Projectiles, InstantHitWeaponLaunchesNothing) {
  const int a = unit(2, 2, 0, 50);
  const int b = unit(8, 2, 1);
  at(a).projectile.inviso = true;
  w.launch_projectile(a, b, -1);
  EXPECT_TRUE(w.projectiles_.empty());
  EXPECT_TRUE(w.proj_events_.empty());
}

TEST_F(Projectiles, ArcWithoutSolutionQueuesItsEventOnly) {
  const int a = unit(5, 5, 0, 50);
  const int b = unit(5, 5, 1);
  at(b).offset_x = 10;  // ten leptons away: too close for an arc under gravity 6
  at(a).projectile.kind = 1;
  at(a).projectile.arcing = true;
  w.launch_projectile(a, b, -1);
  EXPECT_TRUE(w.projectiles_.empty());
  const std::vector<ProjectileEvent> events = w.take_projectile_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, 1);
  EXPECT_EQ(events[0].shooter, a);
  EXPECT_EQ(events[0].x, 5 * 256);
  EXPECT_TRUE(w.take_projectile_events().empty());
}

// A shell bursts over its target cell only below height 208. Gravity is cancelled for this step,
// so the height tested is the one given, and the 10 leptons of travel stay within the cell.
TEST_F(Projectiles, ShellOverItsTargetCellBurstsAt207NotAt208) {
  const int a = unit(0, 0, 0, 50);
  const struct { int z; bool bursts; } cases[] = {{207, true}, {208, false}};
  for (const auto& c : cases) {
    w.projectiles_.clear();
    Projectile& p = shell(a, 8 * 256, 8 * 256, c.z);
    p.target_x = 8 * 256;
    p.target_y = 8 * 256;
    w.step_projectiles_frame();
    EXPECT_EQ(w.projectiles_.empty(), c.bursts) << c.z;
    EXPECT_EQ(event_kinds(), c.bursts ? std::vector<int>{2} : std::vector<int>{}) << c.z;
  }
}

// The shell's launch frame is left at its default, so setting proj_frame_ sets its age: 1799 still
// flies, 1800 expires. Height 1000 keeps it from bursting for another reason.
TEST_F(Projectiles, ProjectileExpiresAfter1799StepsWithoutDamage) {
  const int a = unit(0, 0, 0, 50);
  const struct { int frame; bool expires; } cases[] = {{1799, false}, {1800, true}};
  for (const auto& c : cases) {
    w.projectiles_.clear();
    shell(a, 8 * 256, 8 * 256, 1000);
    w.proj_frame_ = c.frame;
    w.step_projectiles_frame();
    EXPECT_EQ(w.projectiles_.empty(), c.expires);
    EXPECT_EQ(event_kinds(), c.expires ? std::vector<int>{3} : std::vector<int>{});
  }
}

// Both shells are low enough to strike. The one over a unit of the shooter's own house flies on by
// its 10 leptons; the other takes the shooter's 40 damage off the enemy's 100.
TEST_F(Projectiles, LowShellStrikesAnEnemyInItsCellButNotAFriend) {
  const int a = unit(0, 0, 0, 40);
  const int friend_unit = unit(4, 4, 0);
  const int enemy = unit(6, 6, 1);
  shell(a, 4 * 256, 4 * 256, 100);
  shell(a, 6 * 256, 6 * 256, 100).target_unit = enemy;
  w.step_projectiles_frame();
  ASSERT_EQ(w.projectiles_.size(), 1u);
  EXPECT_EQ(w.projectiles_[0].x, 4 * 256 + 10);
  EXPECT_EQ(at(friend_unit).strength, 100);
  EXPECT_EQ(at(enemy).strength, 60);
  const std::vector<ProjectileEvent> events = w.take_projectile_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, 2);
  EXPECT_EQ(events[0].victim, enemy);
  EXPECT_EQ(events[0].damage, 40);
}

// A shell past the right edge of the map lies in no cell: it must not be struck by a unit
// whose cell index it would alias (the first cell of the next row).
TEST_F(Projectiles, ShellOffTheMapEdgeExpiresInsteadOfHittingTheNextRow) {
  const int a = unit(8, 8, 0, 40);
  const int enemy = unit(0, 1, 1);
  // x = 4091 plus 10 is 4101, column 16 of a map whose last column is 15. As a row-major index, 0
  // * 16 + 16 is also cell (0, 1), where the enemy stands, so the column must be checked before
  // the index is used.
  shell(a, 16 * 256 - 5, 0, 100);
  w.step_projectiles_frame();
  EXPECT_TRUE(w.projectiles_.empty());
  EXPECT_EQ(event_kinds(), std::vector<int>{3});
  EXPECT_EQ(at(enemy).strength, 100);
}

TEST_F(Projectiles, ArcingShotLandsOnItsTarget) {
  const int a = unit(2, 2, 0, 50);
  const int b = unit(8, 2, 1);
  at(a).projectile.kind = 1;
  at(a).projectile.arcing = true;
  w.launch_projectile(a, b, -1);
  ASSERT_EQ(w.projectiles_.size(), 1u);
  const Projectile& p = w.projectiles_[0];
  EXPECT_EQ(p.shooter, a);
  EXPECT_EQ(p.target_x, 8 * 256);
  EXPECT_EQ(p.launch_speed, 105);  // sqrt(1536 * 6 * 1.2)
  EXPECT_EQ(p.course_locked, true);
  std::vector<ProjectileEvent> events = w.take_projectile_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, 0);
  EXPECT_EQ(events[0].launch_speed, 105);
  int steps = 0;
  while (!w.projectiles_.empty() && steps < 200) {
    // Flight time is measured from proj_frame_, so it must rise once per step for flight_frames to
    // equal the step count. The limit of 200 ends the loop if the shell never lands.
    ++w.proj_frame_;
    w.step_projectiles_frame();
    ++steps;
  }
  events = w.take_projectile_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, 2);
  EXPECT_EQ(events[0].victim, b);
  EXPECT_EQ(events[0].x, 8 * 256);
  EXPECT_EQ(events[0].flight_frames, steps);
  EXPECT_GT(events[0].apex, 100);
  EXPECT_EQ(at(b).strength, 50);
}

TEST_F(Projectiles, HomingMissileChasesItsTarget) {
  const int a = unit(2, 2, 0, 30);
  const int b = unit(10, 6, 1);
  ProjectileSpec& s = at(a).projectile;
  s.kind = 3;
  s.rot = 10;
  s.speed = 40;
  s.acceleration = 3;
  s.level = true;
  w.launch_projectile(a, b, -1);
  ASSERT_EQ(w.projectiles_.size(), 1u);
  EXPECT_EQ(w.projectiles_[0].homing_id, 0);
  EXPECT_EQ(w.proj_seq_, 1);
  // The missile leaves at speed 1 and builds up towards 40, not at full speed.
  EXPECT_EQ(w.projectiles_[0].speed, 1);
  int steps = 0;
  while (!w.projectiles_.empty() && steps < 300) {
    ++w.proj_frame_;
    w.step_projectiles_frame();
    // Only pos_y changes, not cell_y. The burst at 7 * 256 shows that the missile steers by the
    // exact position.
    if (steps == 20) at(b).pos_y = 7;  // the target moves; the missile follows
    ++steps;
  }
  const std::vector<ProjectileEvent> events = w.take_projectile_events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].kind, 2);
  EXPECT_EQ(events[1].victim, b);
  EXPECT_EQ(events[1].y, 7 * 256);
  EXPECT_EQ(at(b).strength, 70);
}

// With two segments the first shot keeps the unit's facing and the second is turned a quarter to
// the left. The shot counter then wraps to 0, ready for the next salvo. North is negative y, hence
// the minus sign.
TEST_F(Projectiles, FannedSalvoTurnsEachShotAndWraps) {
  const int a = unit(2, 2, 0, 30);
  const int b = unit(10, 2, 1);
  at(a).projectile.kind = 3;
  at(a).projectile.rot = 10;
  at(a).projectile.speed = 40;
  at(a).air_naval.an_type.radial_fire_segments = 2;
  at(a).body_facing = 16384;  // facing east
  w.launch_projectile(a, b, -1);
  w.launch_projectile(a, b, -1);
  EXPECT_EQ(at(a).air_naval.shot_count, 0);
  ASSERT_EQ(w.projectiles_.size(), 2u);
  const Projectile& p0 = w.projectiles_[0];
  const Projectile& p1 = w.projectiles_[1];
  EXPECT_GT(p0.vx, 0.9);  // east
  EXPECT_NEAR(p1.vy, -p0.vx, 0.01);  // a quarter turn back: north
  EXPECT_EQ(p1.homing_id, 1);
}

// The shot remembers the slot it was launched from, so the hit does the secondary's 40 and not the
// active weapon's 10. The switch must be undone afterwards, or the unit would go on firing the
// wrong weapon.
TEST_F(Projectiles, DetonationFiresTheLaunchSlotAndRestoresTheActiveOne) {
  const int a = unit(0, 0, 0, 10);
  const int enemy = unit(6, 6, 1);
  at(a).secondary.present = true;
  at(a).secondary.damage = 40;
  Projectile& p = shell(a, 6 * 256, 6 * 256, 100);
  p.weapon_slot = 1;
  p.target_unit = enemy;
  w.step_projectiles_frame();
  EXPECT_EQ(at(enemy).strength, 60);
  EXPECT_EQ(at(a).weapon_slot, 0);
  EXPECT_EQ(at(a).damage, 10);
}

TEST_F(Projectiles, DefenceProjectileDamagesThroughItsStructuresWeapon) {
  BuildingTypeDef tower;
  tower.weapons[0].present = true;
  tower.weapons[0].damage = 25;
  // Set before the building is added, because its type 0 is an index into this table.
  w.lookup_types_ = {tower};
  const int b = w.add_building(0, 1, 1, 1, 1, 0, 100, 0, 0, true, 0, false);
  const int enemy = unit(6, 6, 1);
  Projectile& p = shell(-1, 6 * 256, 6 * 256, 100);
  p.firing_building = b;
  p.target_unit = enemy;
  w.step_projectiles_frame();
  EXPECT_EQ(at(enemy).strength, 75);
  const std::vector<ProjectileEvent> events = w.take_projectile_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].shooter, -1);
  EXPECT_EQ(events[0].damage, 25);
  // For a structure the shooter is a Unit made up from its house and cell. It is not alive, and
  // the event reports shooter -1 because no entry in units_ fired.
  const Unit s = w.defense_shooter(b, 0);
  EXPECT_FALSE(s.alive);
  EXPECT_EQ(s.house, 0);
  EXPECT_EQ(s.cell_x, 1);
}

// A level weapon loses its vertical speed, and the height goes from -3 to 1. The shot takes
// sequence number 7 as its id before the counter moves to 8; the last argument is its starting
// speed.
TEST_F(Projectiles, DefenceHomingSetUpRaisesTheLaunchHeight) {
  w.proj_seq_ = 7;
  ProjectileSpec spec;
  spec.kind = 3;
  spec.rot = 12;
  spec.level = true;
  spec.course_lock_duration = 4;
  Projectile p;
  p.z = -3;
  p.vz = 5;
  w.init_homing(p, spec, 9);
  EXPECT_EQ(p.z, 1);
  EXPECT_EQ(p.vz, 0);
  EXPECT_EQ(p.homing_id, 7);
  EXPECT_EQ(w.proj_seq_, 8);
  EXPECT_EQ(p.rot, 12);
  EXPECT_EQ(p.course_lock_duration, 4);
  EXPECT_EQ(p.speed, 9);
}

TEST_F(Projectiles, HomingTargetFollowsLiveUnitsAndStandingBuildings) {
  const int u = unit(3, 4, 1);
  at(u).offset_x = 20;
  const int b = w.add_building(0, 9, 9, 1, 1, 1, 100, 0, 0, true, 0, false);
  Projectile p;
  p.target_unit = u;
  p.target_x = 2304;
  p.target_y = 2304;
  ProjPoint out;
  ASSERT_TRUE(w.homing_target(p, out));
  EXPECT_EQ(out, (ProjPoint{3 * 256 + 20, 4 * 256, 0}));
  // A dying unit still has alive set, but the missile must already lose it.
  at(u).death_clock = 0;
  EXPECT_FALSE(w.homing_target(p, out));
  p.target_unit = -1;
  p.target_building = b;
  EXPECT_TRUE(w.homing_target(p, out));
  // 2304 is 9 * 256, the aim point stored in the projectile. Once the building is destroyed there
  // is no target, even though its entry stays in the list.
  EXPECT_EQ(out, (ProjPoint{2304, 2304, 0}));
  w.buildings_[static_cast<std::size_t>(b)].state = kBuildingDestroyed;
  EXPECT_FALSE(w.homing_target(p, out));
}

TEST_F(Projectiles, LostAirborneTargetMakesTheMissileClimbAndBurst) {
  const int a = unit(2, 2, 0, 30);
  const int b = unit(10, 2, 1);
  at(b).flier = true;
  at(b).altitude = 300;
  ProjectileSpec& s = at(a).projectile;
  s.kind = 3;
  s.rot = 10;
  s.speed = 40;
  s.acceleration = 40;
  w.launch_projectile(a, b, -1);
  ASSERT_EQ(w.projectiles_.size(), 1u);
  // Recorded at launch, because the unit is gone by the time the missile needs to know.
  EXPECT_TRUE(w.projectiles_[0].target_airborne);
  at(b).alive = false;
  int steps = 0;
  while (!w.projectiles_.empty() && steps < 300) {
    ++w.proj_frame_;
    w.step_projectiles_frame();
    ++steps;
  }
  const std::vector<ProjectileEvent> events = w.take_projectile_events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].kind, 2);
  // With no target to steer at, the missile climbs well above the flier's 300 before it bursts; it
  // does not vanish or expire.
  EXPECT_GE(events[1].apex, 750);
}

}  // namespace
}  // namespace qv7engine
