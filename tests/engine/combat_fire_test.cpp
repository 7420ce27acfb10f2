// One shot: hand-overs, the incoming record, launches, scatter and fragments.
#include "engine/world/combat_fire.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/world/damage_hooks.h"
#include "engine/world/om.h"
#include "tests/engine/combat_fixture.h"
#include "tests/engine/world_fixture.h"

namespace qv7engine {
namespace {

using testing::add_shooter;
using testing::flat_map;
using testing::LogScope;
using testing::unit;

// A world with one shooter and one enemy: s stands at (5, 5) for house 0 with range 5 and damage
// 50, t at (8, 5) for house 1 with strength 100, so a direct hit leaves 50 and an untouched target
// 100. s and t are indices, and at() looks the record up on every use, because adding units may
// move the records. The map is declared before w, since members are built in that order and w is
// built from it.
struct Shot {
  Shot() : map(flat_map(24, 24)), w(map) {
    s = add_shooter(w, 5, 5, 0, 5.0, 50);
    t = add_shooter(w, 8, 5, 1);
    at(s).rof = 30;
  }
  // Without arguments the shot has neither a random stream nor a launch list, so its rearm is the
  // plain rof of 30.
  void fire(ProjRng* rng = nullptr, bool with_launches = false) {
    try_fire(w, w.units_, w.buildings_, at(s), at(t), s, t, w.occ_,
             with_launches ? &launches : nullptr, rng);
  }
  Unit& at(int i) { return unit(w, i); }
  qv7assets::MapFile map;
  World w;
  int s = -1, t = -1;
  std::vector<ProjectileLaunch> launches;
};

TEST(CombatFire, HandOversSetRearmAndPoseButDealNoDamage) {
  enum Special { kPlain, kSpawner, kAbility, kPsionic, kPsionicSecondary, kSpawnerAndAbility };
  for (Special k : {kPlain, kSpawner, kAbility, kPsionic, kPsionicSecondary, kSpawnerAndAbility}) {
    Shot shot;
    Unit& u = shot.at(shot.s);
    // Kind 0 already makes the unit a spawner; the plain case shows that an unset kind does not.
    if (k == kSpawner || k == kSpawnerAndAbility) u.air_naval.an_type.spawner_kind = 0;
    if (k == kAbility || k == kSpawnerAndAbility) u.ability.primary_special = WeaponSpecial::IvanBomb;
    if (k == kPsionic || k == kPsionicSecondary) u.mind_control = true;
    // Mind control hands over from the primary slot only: with slot 1 the same unit deals plain
    // damage.
    if (k == kPsionicSecondary) u.weapon_slot = 1;
    shot.fire();
    const Unit& after = shot.at(shot.s);
    EXPECT_EQ(after.rearm, 30) << k;
    EXPECT_DOUBLE_EQ(after.fire_timer, 0.4) << k;
    // A unit with both a spawner and an ability hands over to the spawner, and its ability_unit
    // stays -1.
    const bool spawner = k == kSpawner || k == kSpawnerAndAbility;
    EXPECT_EQ(after.air_naval.spawn_target.first, spawner ? shot.t : -1) << k;
    EXPECT_EQ(after.ability_unit, k == kAbility ? shot.t : -1) << k;
    EXPECT_EQ(after.w7.psionic_target, k == kPsionic ? shot.t : -1) << k;
    const bool direct = k == kPlain || k == kPsionicSecondary;
    EXPECT_EQ(shot.at(shot.t).strength, direct ? 50 : 100) << k;
  }
}

TEST(CombatFire, ProjectileWeaponsLaunchWhenAListIsGiven) {
  struct Case {
    std::uint8_t kind;
    bool with_launches;
    bool launched;
  };
  // Kinds 1 and 3 launch into the list and leave the target at 100. Kind 1 without a list, and
  // kind 0 even with one, strike at once: 100 - 50 = 50.
  for (const Case& c : {Case{1, true, true}, Case{3, true, true}, Case{1, false, false},
                        Case{0, true, false}}) {
    Shot shot;
    shot.at(shot.s).projectile.kind = c.kind;
    shot.fire(nullptr, c.with_launches);
    const std::vector<ProjectileLaunch> one{{shot.s, shot.t, -1}};
    EXPECT_EQ(shot.launches, c.launched ? one : std::vector<ProjectileLaunch>());
    EXPECT_EQ(shot.at(shot.t).strength, c.launched ? 100 : 50);
  }
}

TEST(CombatFire, SlowShotsAtInfantryAreRecordedAsIncoming) {
  enum Shooter { kInfantry, kVehicle, kFlier, kBoat };
  struct Case {
    Shooter who;
    int speed;
    bool recorded;
  };
  // The default limit: truncate(10 x 2.56) = 25 leptons per step.
  const Case cases[] = {{kInfantry, 10, true},  {kInfantry, 24, true}, {kInfantry, 25, false},
                        {kInfantry, 0, false},  {kVehicle, 10, false}, {kFlier, 10, false},
                        {kBoat, 10, false}};
  // The limit itself is outside: speed 24 is recorded and 25 is not. Speed 0 is not recorded
  // either. The vehicle, flier and naval flags go on the shooter, while the target is the same
  // plain unit in every row.
  for (const Case& c : cases) {
    // A fresh log for each row, so that the comparison sees the records of this shot alone.
    LogScope log;
    Shot shot;
    Unit& u = shot.at(shot.s);
    u.projectile.kind = 1;
    u.projectile.speed = c.speed;
    u.vehicle = c.who == kVehicle;
    u.flier = c.who == kFlier;
    u.naval = c.who == kBoat;
    shot.fire(nullptr, true);
    const std::vector<HitRec> incoming{{shot.t, false, shot.s, -1, 0, 5, 5, false, true}};
    EXPECT_EQ(log.hits, c.recorded ? incoming : std::vector<HitRec>()) << c.who << c.speed;
    EXPECT_EQ(shot.launches.size(), 1u);  // the shot goes on after the record
  }
  // The same slow speed with no list and no log scope: the shot still lands directly.
  Shot unlogged;
  unlogged.at(unlogged.s).projectile.speed = 10;
  unlogged.fire();
  EXPECT_EQ(unlogged.at(unlogged.t).strength, 50);
}

// A scattering weapon: flak scatter and an invisible projectile, projectiles switched on.
void make_scatter(Shot& shot, int ballistic_scatter) {
  shot.w.projectiles_enabled_ = true;
  shot.w.proj_rules_.ballistic_scatter = ballistic_scatter;
  Unit& u = shot.at(shot.s);
  u.projectile.flak_scatter = true;
  u.projectile.inviso = true;
}

TEST(CombatFire, PointBlankShotDoesNotScatterButStillDraws) {
  Shot shot;
  make_scatter(shot, 256);
  // Only the exact position moves, not cell_x, so the zero distance comes from pos_x and pos_y.
  shot.at(shot.s).pos_x = shot.at(shot.t).pos_x;  // same spot: d = 0
  ProjRng rng{1234u};
  // ref is copied before the shot and makes the expected draws in the expected order. A draw
  // added, dropped or moved in try_fire would leave the two streams different. The distance draw
  // reaches 2 x 256 = 512 even though it is then scaled to zero.
  ProjRng ref = rng;
  const int rearm = 30 + ref.random(0, 2);
  ref.random(0, 512);
  ref.angle();
  shot.fire(&rng);
  EXPECT_EQ(shot.at(shot.s).rearm, rearm);
  EXPECT_EQ(rng, ref);  // rearm draw, then the scatter distance and angle
  EXPECT_EQ(shot.at(shot.t).strength, 50);
}

TEST(CombatFire, ScatterGrowsWithTheDistanceOverTheRange) {
  // The target at the full range of 5 cells: r = random(0, 2 x 1024) x 1280 / 1280. With no
  // spread the shot hits only when the offset truncates to nothing on both axes.
  bool missed = false;
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    Shot shot;
    make_scatter(shot, 1024);
    // From x = 5 to x = 10 is exactly the range, so the scale is 1 and r is the drawn distance
    // itself.
    shot.at(shot.t).pos_x = shot.at(shot.t).cell_x = 10;
    ProjRng rng{seed};
    ProjRng ref = rng;
    ref.random(0, 2);
    const double r = ref.random(0, 2048);
    const double a = ref.angle();
    // For example, r = 1000 at angle 0 moves the shot 1000 along one axis and misses; r = 0 moves
    // it nowhere and hits.
    const bool off = om::ftol(om::cos(a) * r) != 0 || om::ftol(om::sin(a) * r) != 0;
    missed = missed || off;
    shot.fire(&rng);
    EXPECT_EQ(shot.at(shot.t).strength, off ? 100 : 50) << seed;
  }
  // At least one seed must miss, or the loop would have compared nothing but hits.
  EXPECT_TRUE(missed);

  // Without a stream, or with projectiles off, nothing scatters.
  for (bool projectiles : {false, true}) {
    // Each pass takes away one condition: first projectiles are off with a stream given, then they
    // are on with no stream.
    Shot shot;
    make_scatter(shot, 1024);
    shot.w.projectiles_enabled_ = projectiles;
    shot.at(shot.t).pos_x = shot.at(shot.t).cell_x = 10;
    ProjRng rng{7u};
    shot.fire(projectiles ? nullptr : &rng);
    EXPECT_EQ(shot.at(shot.t).strength, 50);
  }
}

TEST(CombatFire, FragmentsHitTheNearestEnemiesLowerIndexFirst) {
  Shot shot;
  // This reference is good only until the first add_shooter below, which may move the records;
  // after that the code goes through shot.at.
  Unit& s = shot.at(shot.s);
  s.shrapnel_count = 2;
  s.shrapnel_damage = 8;
  s.shrapnel_range = 2.5;
  s.shrapnel_verses = {50};
  shot.at(shot.t).height = 2;
  // Distances are counted from the struck target at (8, 5). The order of adding matters: b and a
  // get lower indices than friend_ and flier, which stand just as near.
  const int b = add_shooter(shot.w, 8, 6, 1);    // 1 cell, lower index
  const int a = add_shooter(shot.w, 9, 5, 1);    // 1 cell
  const int c = add_shooter(shot.w, 10, 5, 1);   // 2 cells: beyond the count
  const int far = add_shooter(shot.w, 11, 5, 1);  // 3 cells: beyond the range
  const int friend_ = add_shooter(shot.w, 8, 4, 0);
  const int flier = add_shooter(shot.w, 7, 5, 1);
  shot.at(flier).flier = true;
  shot.fire();
  // Two fragments go to b and a, equally near, the lower index first. Each event starts at the
  // target's cell and height, (8, 5, 2). c lies within the range of 2.5 but comes after the count
  // of 2 is used up.
  EXPECT_EQ(shot.w.frag_events_,
            (std::vector<FragEvent>{{shot.s, 8, 5, 2, b}, {shot.s, 8, 5, 2, a}}));
  EXPECT_EQ(shot.at(shot.t).strength, 50);
  EXPECT_EQ(shot.at(b).strength, 96);  // 8 at 50 percent
  EXPECT_EQ(shot.at(a).strength, 96);
  for (int untouched : {c, far, friend_, flier}) EXPECT_EQ(shot.at(untouched).strength, 100);
}

TEST(CombatFire, NoFragmentsWithoutCandidatesOrDamage) {
  // The struck target is an enemy at distance 0, yet it is no candidate for its own fragments.
  Shot alone;
  alone.at(alone.s).shrapnel_count = 3;
  alone.at(alone.s).shrapnel_damage = 8;
  alone.at(alone.s).shrapnel_range = 2;
  add_shooter(alone.w, 12, 5, 1);  // 4 cells off
  alone.fire();
  EXPECT_TRUE(alone.w.frag_events_.empty());

  // Here an enemy stands 1 cell off but shrapnel_damage is left unset: no event is recorded at
  // all, not even one without effect.
  Shot harmless;
  harmless.at(harmless.s).shrapnel_count = 3;
  harmless.at(harmless.s).shrapnel_range = 2;
  const int near = add_shooter(harmless.w, 9, 5, 1);
  harmless.fire();
  EXPECT_TRUE(harmless.w.frag_events_.empty());
  EXPECT_EQ(harmless.at(near).strength, 100);
}

}  // namespace
}  // namespace qv7engine
