// The combat pass: building, ground and unit targets, stand-off cells, leashes, crushing.
#include "engine/world/combat_step.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/world/combat_standoff.h"
#include "engine/world/facing.h"
#include "tests/engine/combat_fixture.h"
#include "tests/engine/world_fixture.h"

namespace qv7engine {
namespace {

using testing::add_shooter;
using testing::flat_map;
using testing::kFrame;
using testing::unit;

struct Pass {
  explicit Pass(bool threat, int size = 40) : map(flat_map(size, size)), w(map) {
    w.w7_rules_.enabled = threat;
    BuildingTypeDef type;
    type.armed = true;
    w.refresh_building_types({type});
  }
  std::vector<MoveRequest> run(ProjRng* rng = nullptr, double dt = kFrame) {
    return step_combat(w, w.units_, w.buildings_, w.occ_, dt, with_launches ? &launches : nullptr,
                       rng);
  }
  int building(int x, int y, int size = 1, int owner = 1) {
    return w.add_building(0, x, y, size, size, owner, 100, 0, 0, true, 0, false);
  }
  // A vehicle: one whole cell, no sub-cell spots.
  int tank(int x, int y, int owner, double range) {
    const int i = add_shooter(w, x, y, owner, range);
    unit(w, i).vehicle = true;
    w.occ_.spot_user[static_cast<std::size_t>(i)] = 0;
    return i;
  }
  void order_on_building(int i, int b) {
    unit(w, i).target_building = b;
    unit(w, i).attack_ordered = true;
  }
  Unit& at(int i) { return unit(w, i); }
  qv7assets::MapFile map;
  World w;
  bool with_launches = false;
  std::vector<ProjectileLaunch> launches;
};

TEST(CombatStandoff, FirstRingRadius) {
  struct Case {
    std::int64_t d;
    std::int32_t start;
  };
  for (const Case& c : {Case{1000, 872}, Case{512, 384}, Case{511, 511}, Case{300, 300},
                        Case{205, 205}, Case{204, -1}, Case{0, -1}, Case{-512, -1}})
    EXPECT_EQ(standoff_start(c.d), c.start) << c.d;
}

// A 1x1 structure at (20, 10), the unit due west at (5, 10): its reach (range plus 128 of
// slack) decides where the search starts.
TEST(CombatStandoff, SearchStartsAtTheRightDistance) {
  struct Case {
    double range;
    MoveRequest move;
  };
  const Case cases[] = {
      {1.5, {0, 19, 10, 0}},            // reach 512: searched at 384, due west in reach
      {383.0 / 256, {0, 19, 9, 0}},     // reach 511: searched at 511, in reach only at 45
      {76.0 / 256, {0, 20, 10, 1}},     // reach 204: no search, straight at the foundation
      {5.0, {0, 15, 10, 0}},            // reach 1408: searched at 1280
  };
  for (const Case& c : cases) {
    Pass p(true);
    const int b = p.building(20, 10);
    const int i = add_shooter(p.w, 5, 10, 0, c.range);
    p.order_on_building(i, b);
    EXPECT_EQ(p.run(), std::vector<MoveRequest>{c.move}) << c.range;
  }
}

TEST(CombatStandoff, TwoTanksGetTwoCellsThreeInfantryShareOne) {
  Pass tanks(true);
  const int b = tanks.building(20, 10);
  for (int x : {5, 4}) tanks.order_on_building(tanks.tank(x, 10, 0, 5.0), b);
  EXPECT_EQ(tanks.run(), (std::vector<MoveRequest>{{0, 15, 10, 0}, {1, 15, 9, 0}}));

  Pass inf(true);
  const int b2 = inf.building(20, 10);
  for (int x : {5, 4, 3, 2}) inf.order_on_building(add_shooter(inf.w, x, 10, 0, 5.0), b2);
  EXPECT_EQ(inf.run(), (std::vector<MoveRequest>{
                           {0, 15, 10, 0}, {1, 15, 10, 0}, {2, 15, 10, 0}, {3, 15, 9, 0}}));

  // The nearest regime never stands off: every unit heads for the foundation.
  Pass plain(false);
  const int b3 = plain.building(20, 10);
  plain.order_on_building(plain.tank(5, 10, 0, 5.0), b3);
  EXPECT_EQ(plain.run(), (std::vector<MoveRequest>{{0, 20, 10, 1}}));
}

TEST(CombatStandoff, FreeCellTest) {
  Pass p(true, 16);
  p.building(8, 8);
  const int inf = add_shooter(p.w, 2, 2, 0);
  p.at(inf).infantry = true;
  const int tank = p.tank(3, 2, 0, 5.0);
  add_shooter(p.w, 4, 4, 0);  // holds (4, 4)
  const Occupancy& occ = p.w.occ_;
  auto free = [&](int i, int x, int y, const CellClaims& claims = {}) {
    return standoff_cell_free(p.w, occ, p.at(i), i, x, y, claims);
  };
  EXPECT_TRUE(free(inf, 5, 5));
  EXPECT_FALSE(free(inf, 2, 2));    // its own cell
  EXPECT_FALSE(free(inf, 8, 8));    // under the structure
  EXPECT_FALSE(free(inf, 4, 4));    // another unit stands there
  EXPECT_FALSE(free(inf, -1, 5));   // off the map
  EXPECT_FALSE(free(inf, 16, 5));
  EXPECT_FALSE(free(tank, 3, 3, {{3 * 16 + 3, 1}}));  // one vehicle per cell
  EXPECT_TRUE(free(tank, 3, 3, {{3 * 16 + 4, 1}}));
  EXPECT_TRUE(free(inf, 3, 3, {{3 * 16 + 3, 2}}));    // three infantry per cell
  EXPECT_FALSE(free(inf, 3, 3, {{3 * 16 + 3, 3}}));

  p.w.enable_subcells();
  const int sitter = add_shooter(p.w, 6, 6, 0);  // takes one spot of (6, 6)
  ASSERT_EQ(occ.spot_unit(6, 6, 2, 0), sitter);
  EXPECT_FALSE(free(tank, 6, 6));  // a whole-cell unit wants every spot empty
  EXPECT_TRUE(free(inf, 6, 6));    // a spot user needs one free spot
  add_shooter(p.w, 6, 6, 0);
  add_shooter(p.w, 6, 6, 0);
  EXPECT_FALSE(free(inf, 6, 6));
}

TEST(CombatGround, RulesOfTheGroundTarget) {
  struct Case {
    int cell_x;
    int rearm;
    bool moving;
    bool pending;
    std::vector<MoveRequest> moves;
  };
  const Case cases[] = {
      {8, 0, false, true, {}},              // in range, ready: the shot is due
      {8, 5, false, false, {}},             // in range, rearming: nothing
      {20, 0, true, false, {}},             // out of range and moving: nothing either
      {20, 0, false, false, {{0, 20, 5, 1}}},  // out of range at rest: go there
  };
  for (const Case& c : cases) {
    Pass p(false);
    const int i = add_shooter(p.w, 5, 5, 0, 5.0);
    Unit& u = p.at(i);
    u.rof = 40;
    u.rearm = c.rearm;
    u.attack_cell_x = c.cell_x;
    u.attack_cell_y = 5;
    if (c.moving) {
      u.path = {{6, 5}, {7, 5}};
      u.path_step = 0;
    }
    EXPECT_EQ(p.run(), c.moves) << c.cell_x << " " << c.rearm;
    EXPECT_EQ(p.at(i).cell_shot_pending, c.pending);
    EXPECT_EQ(p.at(i).rearm, c.pending ? 40 : (c.rearm > 0 ? c.rearm - 1 : 0));
    EXPECT_DOUBLE_EQ(p.at(i).fire_timer, c.pending ? 0.4 : 0.0);
  }
}

TEST(CombatGround, VehicleWaitsForItsTurret) {
  Pass p(false);
  const int i = p.tank(5, 5, 0, 5.0);
  p.at(i).attack_cell_x = 8;
  p.at(i).attack_cell_y = 5;
  p.at(i).turret_facing = 0;  // looking north, the cell lies east
  p.run();
  EXPECT_FALSE(p.at(i).cell_shot_pending);
  p.at(i).turret_facing = facing_u16_from_delta(3, 0);
  p.run();
  EXPECT_TRUE(p.at(i).cell_shot_pending);
}

// An area guard at home (2, 20) with an acquired target standing d cells east.
TEST(CombatChase, GuardAreaLeash) {
  struct Case {
    double guard_range;
    int cells;
    bool dropped;
  };
  const Case cases[] = {
      {0, 12, false}, {0, 13, true},    // range 1: 2 x 256 = 512 < 1793, 13 cells
      {3.5, 13, true},                  // 1792 < 1793: still 13
      {4, 13, false}, {4, 14, true},    // 2048: 8 + 6 = 14 cells
      {20, 21, false}, {20, 22, true},  // capped at 16 + 6 = 22 cells
      {100, 22, true},
  };
  for (const Case& c : cases) {
    Pass p(true, 48);
    const int i = add_shooter(p.w, 2, 20, 0, 1.0);
    const int t = add_shooter(p.w, 2 + c.cells, 20, 1);
    Unit& u = p.at(i);
    u.tgt.mission = kMissionAreaGuard;
    u.tgt.tgt_type.guard_range = c.guard_range;
    u.tgt.guard_cell.x = 2;
    u.tgt.guard_cell.y = 20;
    u.target_unit = t;
    u.tgt.scan_delay = 50;
    const auto moves = p.run();
    EXPECT_EQ(p.at(i).target_unit, c.dropped ? -1 : t) << c.guard_range << " " << c.cells;
    const std::vector<MoveRequest> chase{{i, 2 + c.cells, 20, 1}};
    EXPECT_EQ(moves, c.dropped ? std::vector<MoveRequest>() : chase);
  }
}

TEST(CombatChase, NearestRegimeLeashSendsTheUnitHome) {
  Pass p(false);
  const int i = add_shooter(p.w, 10, 10, 0, 3.0);  // acquire radius 4: leash 1024 + 512
  const int t = add_shooter(p.w, 16, 10, 1, 5.0, 0);  // unarmed: it does not chase back
  Unit& u = p.at(i);
  u.target_unit = t;
  u.anchor_x = 10;
  u.anchor_y = 10;
  EXPECT_EQ(p.run(), (std::vector<MoveRequest>{{i, 16, 10, 1}}));  // 6 cells: within
  p.at(i).anchor_x = 4;  // the target is now 12 cells from the anchor
  EXPECT_EQ(p.run(), (std::vector<MoveRequest>{{i, 4, 10, 0}}));
  EXPECT_EQ(p.at(i).target_unit, -1);
}

TEST(CombatChase, OrderedTargetKeepsARouteThatEndsInRange) {
  Pass p(true);
  const int i = add_shooter(p.w, 2, 2, 0, 3.0);
  const int t = add_shooter(p.w, 12, 2, 1);
  Unit& u = p.at(i);
  u.target_unit = t;
  u.attack_ordered = true;
  u.path = {{3, 2}, {9, 2}};
  EXPECT_TRUE(p.run().empty());  // the route ends 3 cells short: within range
  p.at(i).path = {{3, 2}, {8, 2}};
  EXPECT_EQ(p.run(), (std::vector<MoveRequest>{{i, 12, 2, 1}}));
}

// An ordered chaser stops where it stands once its target is within reach: a unit target, or
// a structure when it chases no unit; one whose unit target is dead keeps its route even with
// a structure in reach.
TEST(CombatChase, OrderedChasersStopOnceTheirTargetIsWithinReach) {
  Pass p(true);
  const int near_unit = add_shooter(p.w, 10, 2, 1);
  const int far_unit = add_shooter(p.w, 30, 4, 1);
  const int dead_unit = add_shooter(p.w, 10, 8, 1);
  p.at(dead_unit).alive = false;
  const int near_b = p.building(10, 10);
  const int far_b = p.building(30, 12);
  struct Case {
    int y, unit_target, building_target;
    bool halts;
  };
  const std::vector<Case> cases = {{2, near_unit, -1, true},  {4, far_unit, -1, false},
                                   {10, -1, near_b, true},     {12, -1, far_b, false},
                                   {8, dead_unit, near_b, false}, {6, -1, -1, false}};
  std::vector<int> chasers;
  for (const Case& c : cases) {
    const int i = add_shooter(p.w, 7, c.y, 0, 5.0);
    Unit& u = p.at(i);
    u.target_unit = c.unit_target;
    u.target_building = c.building_target;
    u.attack_ordered = true;
    u.path = {{7, c.y}, {8, c.y}, {9, c.y}};
    u.path_step = 1;
    u.pos_x = 7.5;
    chasers.push_back(i);
  }
  p.w.stop_units_in_range();
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const Unit& u = p.at(chasers[k]);
    EXPECT_EQ(u.path.empty(), cases[k].halts) << k;
    EXPECT_DOUBLE_EQ(u.pos_x, cases[k].halts ? 7.0 : 7.5) << k;
    EXPECT_EQ(u.path_step, cases[k].halts ? 0 : 1) << k;
  }
}

TEST(CombatAttack, MinimumRangeNeitherFiresNorMoves) {
  for (bool threat : {false, true}) {
    Pass p(threat);
    const int i = add_shooter(p.w, 5, 5, 0, 6.0);
    const int near = add_shooter(p.w, 7, 5, 1);
    p.at(i).air_naval.an_type.minimum_range = 3;
    p.at(i).target_unit = near;
    p.at(i).rof = 20;
    EXPECT_TRUE(p.run().empty());
    EXPECT_EQ(p.at(near).strength, 100);
    EXPECT_EQ(p.at(i).rearm, 0);

    p.at(near).pos_x = p.at(near).cell_x = 9;  // 4 cells: beyond the minimum
    EXPECT_TRUE(p.run().empty());
    EXPECT_EQ(p.at(near).strength, 50);
    EXPECT_EQ(p.at(i).rearm, 20);

    // A structure inside the minimum range is left alone as well.
    Pass q(threat);
    const int b = q.building(7, 5);
    const int s = add_shooter(q.w, 5, 5, 0, 6.0);
    q.at(s).air_naval.an_type.minimum_range = 3;
    q.order_on_building(s, b);
    EXPECT_TRUE(q.run().empty());
    EXPECT_EQ(q.w.buildings_[0].strength, 100);
  }
}

TEST(CombatAttack, UnlimitedRangeTakesAndHitsAStructureAnywhere) {
  Pass p(false);
  const int i = add_shooter(p.w, 1, 1, 0, -2.0);
  p.at(i).vet.weapon_stats.range = -2.0;
  const int b = p.building(36, 36);
  p.run();
  EXPECT_EQ(p.at(i).target_building, b);
  EXPECT_FALSE(p.at(i).attack_ordered);
  EXPECT_TRUE(p.run().empty());
  EXPECT_EQ(p.w.buildings_[0].strength, 50);
}

TEST(CombatBuilding, ShotGoesToTheLayerThatFiresIt) {
  enum Mode { kAbility, kSpawner, kInstant, kProjectile, kNoLaunchList };
  for (Mode m : {kAbility, kSpawner, kInstant, kProjectile, kNoLaunchList}) {
    Pass p(false);
    const int b = p.building(8, 5);
    const int i = add_shooter(p.w, 5, 5, 0, 5.0);
    Unit& u = p.at(i);
    u.rof = 30;
    p.order_on_building(i, b);
    if (m == kAbility) u.ability.primary_special = WeaponSpecial::IvanBomb;
    if (m == kSpawner) u.air_naval.an_type.spawner_kind = 0;
    if (m >= kProjectile) u.projectile.kind = 1;
    p.with_launches = m != kNoLaunchList;
    EXPECT_TRUE(p.run().empty());
    const Unit& after = p.at(i);
    EXPECT_EQ(after.rearm, 30) << m;
    EXPECT_DOUBLE_EQ(after.fire_timer, 0.4);
    EXPECT_EQ(after.ability_building, m == kAbility ? b : -1);
    EXPECT_EQ(after.air_naval.spawn_target.second, m == kSpawner ? b : -1);
    const std::vector<ProjectileLaunch> launched{{i, -1, b}};
    EXPECT_EQ(p.launches, m == kProjectile ? launched : std::vector<ProjectileLaunch>());
    const bool hit = m == kInstant || m == kNoLaunchList;
    EXPECT_EQ(p.w.buildings_[0].strength, hit ? 50 : 100) << m;
  }
}

TEST(CombatBuilding, DestroyedTargetIsLetGo) {
  Pass p(false);
  const int b = p.building(8, 5);
  p.w.buildings_[0].strength = 30;
  const int i = add_shooter(p.w, 5, 5, 0, 5.0);
  p.order_on_building(i, b);
  p.run();
  EXPECT_EQ(p.at(i).target_building, -1);
  EXPECT_FALSE(p.at(i).attack_ordered);
}

TEST(CombatBuilding, OutOfRangeAcquiredIsDroppedOrderedIsApproached) {
  for (bool ordered : {false, true}) {
    Pass p(false);
    const int b = p.building(20, 4, 2);
    const int i = add_shooter(p.w, 5, 6, 0, 3.0);
    p.at(i).target_building = b;
    p.at(i).attack_ordered = ordered;
    const auto moves = p.run();
    if (ordered) {
      EXPECT_EQ(moves, (std::vector<MoveRequest>{{i, 20, 5, 1}}));  // nearest foundation cell
      EXPECT_EQ(p.at(i).target_building, b);
    } else {
      EXPECT_TRUE(moves.empty());
      EXPECT_EQ(p.at(i).target_building, -1);
    }
  }
}

TEST(CombatCrush, CrusherDrivesOverInfantryInsteadOfShooting) {
  Pass p(false);
  p.w.crush_rules_.crush_enabled = true;
  p.w.crush_rules_.player_auto_crush = true;
  const int i = p.tank(5, 5, 0, 5.0);
  const int t = add_shooter(p.w, 6, 5, 1);
  Unit& u = p.at(i);
  u.crusher = true;
  u.omni_fire = true;
  u.target_unit = t;
  p.at(t).crushable = true;
  p.at(t).rearm = 1000;  // it never shoots back
  EXPECT_EQ(p.run(), (std::vector<MoveRequest>{{i, 6, 5, 0}}));
  EXPECT_TRUE(p.at(i).crushing);
  EXPECT_EQ(p.at(t).strength, 100);
  p.at(i).path = {{6, 5}};  // already on its way: no second request
  EXPECT_TRUE(p.run().empty());

  // Out of crush distance (460 leptons) the tank shoots and forgets the chase.
  p.at(i).path.clear();
  p.at(t).pos_x = p.at(t).cell_x = 7;
  EXPECT_TRUE(p.run().empty());
  EXPECT_FALSE(p.at(i).crushing);
  EXPECT_EQ(p.at(t).strength, 50);

  // Without the house rule the tank never tries.
  p.w.crush_rules_.player_auto_crush = false;
  p.at(t).pos_x = p.at(t).cell_x = 6;
  p.at(i).rearm = 0;
  EXPECT_TRUE(p.run().empty());
  EXPECT_EQ(p.at(t).strength, 0);
}

TEST(CombatCrush, HouseRuleOfTheThreatRegime) {
  struct Case {
    int owner;
    bool auto_crush;
    int iq;  // -1: the default
    bool acquired_moving;
    bool crushes;
  };
  const Case cases[] = {
      {0, false, -1, false, false},  // a person's house needs the auto-crush rule
      {0, true, -1, false, true},    // or a crushing unit
      {2, false, -1, false, true},   // a computer house at the top IQ
      {2, false, 1, false, false},   // below the auto-crush IQ of 2
      {2, false, 2, false, true},
      {2, false, -1, true, false},   // never a target taken on the way
  };
  for (const Case& c : cases) {
    Pass p(true);
    p.w.crush_rules_.crush_enabled = true;
    const int i = p.tank(5, 5, c.owner, 5.0);
    const int t = add_shooter(p.w, 6, 5, 1);
    Unit& u = p.at(i);
    u.crusher = true;
    u.omni_fire = true;
    u.auto_crush = c.auto_crush;
    u.tgt.guard_chase = c.acquired_moving;
    if (c.acquired_moving) u.path = {{5, 6}, {5, 7}};  // the flag lasts while it moves
    u.target_unit = t;
    u.attack_ordered = true;
    p.at(t).crushable = true;
    p.at(t).rearm = 1000;
    if (c.iq >= 0) p.w.set_house_iq(c.owner, c.iq);
    const auto moves = p.run();
    const std::vector<MoveRequest> run_over{{i, 6, 5, 0}};
    EXPECT_EQ(moves, c.crushes ? run_over : std::vector<MoveRequest>())
        << c.owner << " " << c.iq << " " << c.acquired_moving;
    EXPECT_EQ(p.at(t).strength, c.crushes ? 100 : 50);
  }
}

TEST(CombatPassSteps, DyingUnitsLeaveAfterOneSecond) {
  Pass p(false);
  const int i = add_shooter(p.w, 5, 5, 0);
  p.at(i).death_clock = 0;
  p.at(i).rearm = 9;
  for (int frame = 1; frame <= 3; ++frame) {
    p.run(nullptr, 0.25);
    EXPECT_TRUE(p.at(i).alive) << frame;
  }
  p.run(nullptr, 0.25);
  EXPECT_FALSE(p.at(i).alive);
  EXPECT_DOUBLE_EQ(p.at(i).death_clock, 1.0);
  p.run(nullptr, 0.25);
  EXPECT_DOUBLE_EQ(p.at(i).death_clock, 1.0);  // the clock stops with the unit
  EXPECT_EQ(p.at(i).rearm, 9);                 // nothing else happens to it
}

TEST(CombatPassSteps, UnitsThatSitOutKeepTheirTimers) {
  enum Why { kNone, kCarried, kBusy, kFixedWing, kMissile };
  for (Why why : {kNone, kCarried, kBusy, kFixedWing, kMissile}) {
    Pass p(false);
    const int i = add_shooter(p.w, 5, 5, 0);
    Unit& u = p.at(i);
    u.rearm = 4;
    u.fire_timer = 0.4;
    if (why == kCarried) u.carrier = 3;
    if (why == kBusy) u.frozen = true;
    if (why == kFixedWing) u.air_naval.an_type.uses_ammo = true;
    if (why == kMissile) u.air_naval.an_type.missile_spawn = true;
    p.run();
    EXPECT_EQ(p.at(i).rearm, why == kNone ? 3 : 4) << why;
    EXPECT_DOUBLE_EQ(p.at(i).fire_timer, why == kNone ? 0.4 - kFrame : 0.4);
  }
}

TEST(CombatPassSteps, AttackedInTheFrameOfAcquisition) {
  Pass p(false);
  const int i = add_shooter(p.w, 5, 5, 0, 5.0);
  const int t = add_shooter(p.w, 8, 5, 1);
  p.at(i).crushing = true;
  p.run();
  EXPECT_EQ(p.at(i).target_unit, t);
  EXPECT_EQ(p.at(t).strength, 50);
  EXPECT_EQ(p.at(i).anchor_x, 5);

  Pass idle(false);
  const int j = add_shooter(idle.w, 5, 5, 0, 5.0);
  idle.at(j).crushing = true;
  idle.run();
  EXPECT_FALSE(idle.at(j).crushing);  // no target: the crush chase ends
}

}  // namespace
}  // namespace qv7engine
