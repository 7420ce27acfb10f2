/*
 * Checks how a unit finds, keeps and drops a target, and how units are sorted into squares of
 * eight cells for that search. The Acquire harness owns a map and a world; each run sorts the
 * units anew and calls acquire_target, which writes its choice into the unit and may append move
 * requests. Its flag selects between two regimes: one scores threats and spaces its scans by a
 * countdown, the other takes the nearest enemy. Other cases call the sorting and the scoring
 * directly. Results stay in the unit, so a second run starts from what the first one left there.
 */
#include "engine/world/combat_acquire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/world/combat_target.h"
#include "engine/world/om.h"
#include "engine/world/random.h"
#include "tests/engine/combat_fixture.h"
#include "tests/engine/world_fixture.h"

namespace qv7engine {
namespace {

using testing::add_shooter;
using testing::flat_map;
using testing::unit;

struct Acquire {
  explicit Acquire(bool threat) : map(flat_map(32, 32)), w(map) { w.w7_rules_.enabled = threat; }
  AcquireOutcome run(int i, ProjRng* rng = nullptr) {
    // The units are sorted again at each run, so a test may move, kill or add units in between and
    // the search sees it. The moves list is not emptied here; a test that counts requests clears
    // it first.
    const CombatBuckets b = build_combat_buckets(w.grid_w_, w.grid_h_, w.units_);
    return acquire_target(w, w.units_, w.buildings_, i, b, rng, moves);
  }
  // A scan in this very frame, whatever the clock says.
  AcquireOutcome rescan(int i) {
    w.units_[static_cast<std::size_t>(i)].tgt.scan_delay = 0;
    return run(i);
  }
  // One building type, armed or not, and a building of it for house 1 at (x, y).
  int enemy_building(bool armed, int x, int y, int size = 1) {
    BuildingTypeDef type;
    type.armed = armed;
    // The table passed in has a single entry, so the type index given to add_building is 0.
    w.refresh_building_types({type});
    return w.add_building(0, x, y, size, size, 1, 100, 0, 0, true, 0, false);
  }
  // Must stay above w, since members are built in this order and the constructor makes w from this
  // map.
  qv7assets::MapFile map;
  World w;
  std::vector<MoveRequest> moves;
};

TEST(Buckets, EightCellSquaresInIndexOrder) {
  // A grid of 20 by 9 cells gives 3 columns and 2 rows, both rounded up. Unit 2 is off the map on
  // both axes and is listed all the same. Unit 3 would share column 1 with unit 0, but it is dead
  // and is left out.
  std::vector<Unit> units(4);
  units[0].pos_x = 9.5;  // column 1
  units[1].pos_x = 3;
  units[2].pos_x = 50;  // clamped to the last column
  units[2].pos_y = -4;  // clamped to row 0
  units[3].pos_x = 10;
  units[3].alive = false;
  const CombatBuckets b = build_combat_buckets(20, 9, units);
  EXPECT_EQ(b.bw, 3);
  EXPECT_EQ(b.bh, 2);
  EXPECT_EQ(b.at(0, 0), std::vector<std::int32_t>({1}));
  EXPECT_EQ(b.at(1, 0), std::vector<std::int32_t>({0}));
  EXPECT_EQ(b.at(2, 0), std::vector<std::int32_t>({2}));
  // Even an empty grid keeps one list, so a clamped lookup has somewhere to go.
  EXPECT_EQ(build_combat_buckets(0, 0, units).lists.size(), 1u);
}

// A unit's square is the whole cells of its spot over eight, clamped to the grid, as that
// division rounds: at the squares' edges, just below them, at minus nothing, off the map on
// either side, far off it, past the integers a double holds, at infinity and at no number.
TEST(Buckets, ASpotsSquareIsItsWholeCellsOverEightClamped) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double spots[] = {0.0, -0.0, 0.25, 7.999999, 8.0, 8.5, 15.999, 16.0, 63.75, 64.0,
                          79.5, 80.0, 1000.0, -0.5, -8.0, -1e9, 999999999999999.0, 1e15,
                          3.5e15, 9.3e18, 7e19, 1e300, kInf, -kInf,
                          std::numeric_limits<double>::quiet_NaN()};
  // With 10 squares a side, 7.999999 has the whole cell 7 and stays in square 0, 8.0 is in square
  // 1, and 80.0 gives 10, clamped to 9. The clamp works on 64 bits, before the cast to int, so a
  // large quotient is not cut short first.
  auto reference = [](double pos, int count) {
    const std::int64_t b = om::ftol(std::floor(pos) / 8.0);
    return static_cast<int>(std::clamp<std::int64_t>(b, 0, count - 1));
  };
  std::vector<Unit> units;
  for (const double x : spots)
    for (const double y : {3.0, 71.5}) {
      Unit& u = units.emplace_back();
      u.pos_x = x;
      u.pos_y = y;
    }
  const CombatBuckets b = build_combat_buckets(75, 75, units);
  ASSERT_EQ(b.bw, 10);
  for (std::size_t k = 0; k < units.size(); ++k) {
    const std::vector<std::int32_t>& list =
        b.at(reference(units[k].pos_x, b.bw), reference(units[k].pos_y, b.bh));
    EXPECT_NE(std::find(list.begin(), list.end(), static_cast<std::int32_t>(k)), list.end())
        << "spot " << units[k].pos_x << ", " << units[k].pos_y;
  }
}

// The combat step keeps one listing from frame to frame and makes it anew each time: what it
// lists is what a fresh listing holds, whatever the grid and table it listed before.
TEST(Buckets, AListingMadeAgainInPlaceIsAFreshListing) {
  ProjRng r{11};
  // Positions run in tenths of a cell from two cells before the map to two past its side, so
  // clamping comes into play. Some units are dead or have a carrier, so the tables differ in more
  // than position.
  auto table = [&](int n, int side) {
    std::vector<Unit> units(static_cast<std::size_t>(n));
    for (Unit& u : units) {
      u.pos_x = r.random(-20, side * 10 + 20) / 10.0;
      u.pos_y = r.random(-20, side * 10 + 20) / 10.0;
      u.house = r.random(0, 9);
      u.alive = r.random(0, 9) != 0;
      if (r.random(0, 19) == 0) u.carrier = 0;
    }
    return units;
  };
  std::vector<Building> buildings(5);
  for (Building& b : buildings) {
    b.cell_x = r.random(0, 30);
    b.cell_y = r.random(0, 30);
    b.width = r.random(0, 3);
    b.height = 2;
  }
  CombatBuckets kept;
  // The sides go down, up and down again: 64 gives 8 squares a side, then come 3, 5 and 1.
  // Anything left over from a larger listing would show up in the comparison.
  for (const int side : {64, 17, 40, 1}) {
    const std::vector<Unit> units = table(900, side);
    rebuild_combat_buckets(kept, side, side, units);
    CombatBuckets fresh = build_combat_buckets(side, side, units);
    EXPECT_EQ(kept.bw, fresh.bw);
    EXPECT_EQ(kept.bh, fresh.bh);
    EXPECT_EQ(kept.lists, fresh.lists);
    EXPECT_EQ(kept.owners, fresh.owners);
    EXPECT_EQ(kept.spots, fresh.spots);
    EXPECT_EQ(kept.wild, fresh.wild);
    EXPECT_EQ(kept.houses, fresh.houses);
    EXPECT_EQ(kept.owner_boxes, fresh.owner_boxes);
    // Remaking the unit lists must also clear the buildings of the previous round. They are a
    // second stage, which the caller adds after the units.
    EXPECT_EQ(kept.building_count, 0u);
    EXPECT_TRUE(kept.building_filled.empty());
    for (const auto& list : kept.building_lists) EXPECT_TRUE(list.empty());
    add_building_buckets(kept, buildings);
    add_building_buckets(fresh, buildings);
    EXPECT_EQ(kept.building_lists, fresh.building_lists);
    EXPECT_EQ(kept.building_count, fresh.building_count);
    EXPECT_EQ(kept.building_filled, fresh.building_filled);
  }
}

TEST(ThreatPick, OnlyTheNearestBandIsScored) {
  Acquire a(true);
  const int s = add_shooter(a.w, 0, 0, 0);
  const int t = add_shooter(a.w, 1, 0, 1);
  const int weak = add_shooter(a.w, 2, 0, 1);
  unit(a.w, weak).strength = 10;  // more threatening: a weaker target scores higher
  const double radius = 10;      // 2560 leptons
  struct Case {
    std::vector<double> dists;
    int pick;
    std::vector<bool> scored;
  };
  // Distances are in leptons, 256 to a cell. In the first case 512 / 2560 = 20% lies in a closer
  // band than 40%, so the weak unit is not even scored, though it would win on threat. 600 and 640
  // are 23% and 25%, in one band, so there the weak unit wins.
  const Case cases[] = {
      {{512, 1024, 2304}, 0, {true, false, false}},  // 20%, 40%, 90%
      {{1024, 2304}, 0, {true, false}},              // 40%, 90%
      {{2304}, 0, {true}},                           // 90% alone
      {{2304, 2400}, 1, {true, true}},               // both far: the greater threat
      {{600, 640}, 1, {true, true}},                 // both in the first band
  };
  for (const Case& c : cases) {
    std::vector<Cand> cands;
    // The first candidate is the strong unit, the rest are the weak one. The distances given here
    // count, not the units' cells. Threat starts at 0, so a value above 0 afterwards shows that
    // the candidate was scored.
    for (std::size_t k = 0; k < c.dists.size(); ++k)
      cands.push_back({c.dists[k], 0, k == 0 ? t : weak, -1});
    EXPECT_EQ(w7_greatest_threat(a.w, unit(a.w, s), s, a.w.units_, a.w.buildings_, radius, cands),
              c.pick);
    for (std::size_t k = 0; k < cands.size(); ++k)
      EXPECT_EQ(cands[k].threat > 0, c.scored[k]) << c.dists[0] << " " << k;
  }
  // The result is a position in the candidate list, not a unit index, and -1 means there was
  // nothing to choose from.
  std::vector<Cand> none;
  EXPECT_EQ(w7_greatest_threat(a.w, unit(a.w, s), s, a.w.units_, a.w.buildings_, radius, none),
            -1);
}

// Two equal enemies two cells from the shooter: the higher index sits in the earlier bucket.
int equal_pair(Acquire& a) {
  const int s = add_shooter(a.w, 8, 9, 0);
  add_shooter(a.w, 8, 11, 1);  // index 1, bucket row 1
  add_shooter(a.w, 8, 7, 1);   // index 2, bucket row 0
  return s;
}

// Index 2 wins although index 1 is lower: its square lies in row 0 and is visited first, and an
// equal threat does not replace the one already held.
TEST(ThreatRegime, EqualThreatsKeepTheFirstFoundInBucketOrder) {
  Acquire a(true);
  const int s = equal_pair(a);
  EXPECT_EQ(a.run(s), AcquireOutcome::AttackUnit);
  EXPECT_EQ(unit(a.w, s).target_unit, 2);
  EXPECT_FALSE(unit(a.w, s).attack_ordered);
  EXPECT_EQ(unit(a.w, s).anchor_x, 8);
  EXPECT_EQ(unit(a.w, s).anchor_y, 9);
}

// The same pair gives the opposite answer here: a tie on distance is settled by index, whatever
// order the squares are visited in.
TEST(NearestRegime, EqualDistancesGoToTheLowerIndex) {
  Acquire a(false);
  const int s = equal_pair(a);
  EXPECT_EQ(a.run(s), AcquireOutcome::AttackUnit);
  EXPECT_EQ(unit(a.w, s).target_unit, 1);
}

TEST(ThreatRegime, ScanClockSpacesScans) {
  Acquire a(true);
  const int s = add_shooter(a.w, 4, 4, 0);
  a.run(s);  // nothing there: the clock starts
  EXPECT_EQ(unit(a.w, s).tgt.scan_delay, 27);
  add_shooter(a.w, 6, 4, 1);
  // Each run counts the delay down by one, so 26 calls take it from 27 to 1 without a scan,
  // although an enemy is now in reach. The next call brings it to 0 and scans.
  for (int k = 0; k < 26; ++k) {
    a.run(s);
    EXPECT_EQ(unit(a.w, s).target_unit, -1);
  }
  EXPECT_EQ(unit(a.w, s).tgt.scan_delay, 1);
  EXPECT_EQ(a.run(s), AcquireOutcome::AttackUnit);
  // An area guard waits longer, plus 0 to 2 frames drawn from the stream.
  ProjRng rng;
  for (int k = 0; k < 20; ++k) {
    unit(a.w, s).target_unit = -1;
    unit(a.w, s).tgt.area_guard = true;
    unit(a.w, s).tgt.scan_delay = 0;
    a.run(s, &rng);
    EXPECT_GE(unit(a.w, s).tgt.scan_delay, 36);
    EXPECT_LE(unit(a.w, s).tgt.scan_delay, 38);
    EXPECT_EQ(unit(a.w, s).tgt.guard_cell.x, 4);
  }
}

TEST(ThreatRegime, SleepersAndUnarmedUnitsNeverScan) {
  Acquire a(true);
  const int sleeper = add_shooter(a.w, 4, 4, 0);
  unit(a.w, sleeper).tgt.mission = kMissionSleep;
  const int unarmed = add_shooter(a.w, 4, 6, 0, 5.0, 0);
  add_shooter(a.w, 5, 5, 1);
  EXPECT_EQ(a.run(sleeper), AcquireOutcome::EndTurn);
  EXPECT_EQ(a.run(unarmed), AcquireOutcome::EndTurn);
  EXPECT_EQ(unit(a.w, sleeper).target_unit, -1);
  EXPECT_EQ(unit(a.w, unarmed).target_unit, -1);
  // Both are turned away before the scan clock is touched, so the unarmed unit can scan in the
  // very next run once it has a weapon.
  EXPECT_EQ(unit(a.w, sleeper).tgt.scan_delay, 0);
  EXPECT_EQ(unit(a.w, unarmed).tgt.scan_delay, 0);
  unit(a.w, unarmed).secondary.present = true;  // a secondary weapon lets it scan
  unit(a.w, unarmed).secondary.range = 3;
  EXPECT_EQ(a.run(unarmed), AcquireOutcome::AttackUnit);
}

TEST(ThreatRegime, StickyUnitsPickOnlyTargetsInWeaponRange) {
  Acquire a(true);
  const int s = add_shooter(a.w, 4, 4, 0, 3.0);
  unit(a.w, s).tgt.mission = kMissionSticky;
  const int t = add_shooter(a.w, 8, 4, 1);
  a.run(s);
  EXPECT_EQ(unit(a.w, s).target_unit, -1);
  unit(a.w, s).tgt.mission = kMissionGuard;  // a guard looks as far as its radius (4 cells)
  a.rescan(s);
  EXPECT_EQ(unit(a.w, s).target_unit, t);
  unit(a.w, s).target_unit = -1;
  unit(a.w, s).tgt.mission = kMissionSticky;
  unit(a.w, s).tgt.scan_delay = 0;
  // Four cells were beyond the weapon's range of 3, and three are within it. Only the position
  // changes here, not cell_x, so the range is measured from positions.
  unit(a.w, t).pos_x = 7;
  a.run(s);
  EXPECT_EQ(unit(a.w, s).target_unit, t);
}

TEST(ThreatRegime, AttackMoveStopsAtTheNextCellAndReturnsToItsRoute) {
  Acquire a(true);
  const int s = add_shooter(a.w, 4, 4, 0);
  Unit& u = unit(a.w, s);
  u.tgt.mission = kMissionAttackMove;
  u.tgt.attack_move_cell.x = 12;
  u.tgt.attack_move_cell.y = 4;
  u.path = {{5, 4}, {6, 4}, {7, 4}, {8, 4}};
  u.path_step = 1;
  const int t = add_shooter(a.w, 7, 5, 1);
  EXPECT_EQ(a.run(s), AcquireOutcome::AttackUnit);
  EXPECT_EQ(unit(a.w, s).target_unit, t);
  // With path_step 1 the unit is heading for (6, 4). The route is cut after that cell, which
  // leaves two entries, so the unit comes to rest on a whole cell.
  EXPECT_EQ(unit(a.w, s).path.size(), 2u);
  EXPECT_FALSE(unit(a.w, s).tgt.guard_chase);
  // The target dies; the unit at rest goes back toward its destination while the clock runs.
  unit(a.w, t).alive = false;
  unit(a.w, s).path.clear();
  unit(a.w, s).path_step = 0;
  a.moves.clear();
  // The scan clock from the first run is still counting, so this run looks for no new enemy. It
  // drops the dead target and asks for a move to attack_move_cell.
  a.run(s);
  EXPECT_EQ(unit(a.w, s).target_unit, -1);
  ASSERT_EQ(a.moves.size(), 1u);
  EXPECT_EQ(a.moves[0], (MoveRequest{s, 12, 4, 0}));
  // Arrived: the attack-move ends.
  unit(a.w, s).cell_x = 12;
  a.moves.clear();
  a.run(s);
  EXPECT_TRUE(a.moves.empty());
  EXPECT_EQ(unit(a.w, s).tgt.mission, kMissionNone);
  EXPECT_EQ(unit(a.w, s).tgt.attack_move_cell.x, -1);
}

TEST(ThreatRegime, TargetTakenOnTheMoveIsDroppedOutOfRange) {
  Acquire a(true);
  const int s = add_shooter(a.w, 4, 4, 0, 3.0);
  Unit& u = unit(a.w, s);
  u.tgt.tgt_type.opportunity_fire = true;
  u.path = {{5, 4}, {6, 4}};
  const int t = add_shooter(a.w, 6, 4, 1);
  EXPECT_EQ(a.run(s), AcquireOutcome::AttackUnit);
  EXPECT_TRUE(unit(a.w, s).tgt.guard_chase);
  unit(a.w, s).tgt.scan_delay = 0;
  // Two cells were within the range of 3, eight are not. A target taken on the way is not pursued,
  // so it is dropped and guard_chase is cleared.
  unit(a.w, t).pos_x = 12;
  EXPECT_EQ(a.run(s), AcquireOutcome::EndTurn);
  EXPECT_FALSE(unit(a.w, s).tgt.guard_chase);
  EXPECT_NE(unit(a.w, s).target_unit, t);
}

TEST(ThreatRegime, LostTargetTakesUpThePendingReturn) {
  Acquire a(true);
  const int s = add_shooter(a.w, 4, 4, 0);
  const int t = add_shooter(a.w, 5, 4, 1);
  Unit& u = unit(a.w, s);
  u.target_unit = t;
  u.attack_ordered = true;
  u.tgt.override_active = true;
  u.tgt.resume_cell.x = 9;
  u.tgt.resume_cell.y = 2;
  u.tgt.resume_area_guard = true;
  u.tgt.scan_delay = 5;  // no new scan this frame
  // The target is still flagged alive; a running death_clock alone makes it lost. The unit then
  // takes up the stored return: the cell becomes a move request, the guard flag is copied, and the
  // stored cell goes back to -1.
  unit(a.w, t).death_clock = 0.5;
  EXPECT_EQ(a.run(s), AcquireOutcome::EndTurn);
  EXPECT_EQ(unit(a.w, s).target_unit, -1);
  EXPECT_FALSE(unit(a.w, s).attack_ordered);
  EXPECT_FALSE(unit(a.w, s).tgt.override_active);
  EXPECT_TRUE(unit(a.w, s).tgt.area_guard);
  EXPECT_EQ(unit(a.w, s).tgt.resume_cell.x, -1);
  ASSERT_FALSE(a.moves.empty());
  EXPECT_EQ(a.moves[0], (MoveRequest{s, 9, 2, 0}));
}

TEST(ThreatRegime, OrderedTargetsNeedNoEnemy) {
  Acquire a(true);
  const int s = add_shooter(a.w, 4, 4, 0);
  const int own = add_shooter(a.w, 20, 20, 0);
  unit(a.w, s).target_unit = own;
  unit(a.w, s).attack_ordered = true;
  // An explicit order passes over both the enemy test and the distance: this target is of the same
  // house and 16 cells off on each axis.
  EXPECT_EQ(a.run(s), AcquireOutcome::AttackUnit);
  EXPECT_EQ(unit(a.w, s).target_unit, own);
  unit(a.w, s).target_unit = s;  // never itself
  EXPECT_EQ(a.run(s), AcquireOutcome::EndTurn);
  EXPECT_EQ(unit(a.w, s).target_unit, -1);
}

TEST(ThreatRegime, BuildingsAfterUnitsAndOnlyArmedOnes) {
  Acquire a(true);
  BuildingTypeDef gun;
  gun.armed = true;
  BuildingTypeDef hut;
  a.w.refresh_building_types({hut, gun});
  const int s = add_shooter(a.w, 4, 4, 0);
  a.w.add_building(0, 6, 4, 1, 1, 1, 100, 0, 0, true, 0, false);  // unarmed, nearer
  const int g = a.w.add_building(1, 7, 4, 1, 1, 1, 100, 0, 0, true, 0, false);
  // A building is reported through target_building while the outcome stays EndTurn, so the outcome
  // alone does not tell a caller that one was found.
  EXPECT_EQ(a.run(s), AcquireOutcome::EndTurn);
  EXPECT_EQ(unit(a.w, s).target_building, g);
  EXPECT_EQ(unit(a.w, s).target_unit, -1);
  // With a building target, no acquisition happens.
  add_shooter(a.w, 5, 5, 1);
  unit(a.w, s).tgt.scan_delay = 0;
  EXPECT_EQ(a.run(s), AcquireOutcome::EndTurn);
  EXPECT_EQ(unit(a.w, s).target_unit, -1);
}

TEST(ThreatRegime, DisguisedAndUndetectedUnitsAreSkipped) {
  Acquire a(true);
  const int s = add_shooter(a.w, 4, 4, 0);
  const int t = add_shooter(a.w, 5, 4, 1);
  unit(a.w, t).disguised = true;
  unit(a.w, t).disguise_house = 0;
  a.run(s);
  EXPECT_EQ(unit(a.w, s).target_unit, -1);
  unit(a.w, s).detects_disguise = true;
  unit(a.w, s).tgt.scan_delay = 0;
  // The mask has one bit per house. Bit 0 is off here and the disguise no longer hides the unit,
  // so visibility alone keeps house 0 from picking it.
  unit(a.w, t).visible_mask = 0xFFFFFFFEu;  // not by house 0
  a.run(s);
  EXPECT_EQ(unit(a.w, s).target_unit, -1);
  unit(a.w, t).visible_mask = 1u;
  a.rescan(s);
  EXPECT_EQ(unit(a.w, s).target_unit, t);
}

TEST(NearestRegime, MovingUnitsKeepGoingAndBuildingsComeLast) {
  Acquire a(false);
  const int s = add_shooter(a.w, 4, 4, 0, 3.0);
  const int b = a.enemy_building(true, 6, 4, 2);
  unit(a.w, s).path = {{5, 4}, {9, 9}};
  EXPECT_EQ(a.run(s), AcquireOutcome::EndTurn);
  EXPECT_EQ(unit(a.w, s).target_building, -1);
  unit(a.w, s).path.clear();
  // Once the route is gone the same unit picks the building; in this regime a unit under way looks
  // for nothing.
  EXPECT_EQ(a.run(s), AcquireOutcome::EndTurn);
  EXPECT_EQ(unit(a.w, s).target_building, b);
  // An acquired target that goes invalid while moving is dropped; the anchor is the route end.
  const int t = add_shooter(a.w, 5, 5, 1);
  unit(a.w, s).target_building = -1;
  unit(a.w, s).target_unit = t;
  unit(a.w, s).path = {{5, 4}, {9, 9}};
  unit(a.w, t).alive = false;
  EXPECT_EQ(a.run(s), AcquireOutcome::EndTurn);
  EXPECT_EQ(unit(a.w, s).target_unit, -1);
  EXPECT_EQ(unit(a.w, s).anchor_x, 9);
  EXPECT_EQ(unit(a.w, s).anchor_y, 9);
}

TEST(ThreatRegime, UnarmedBuildingsOnlyForComputerThreatTargeting) {
  Acquire a(true);
  const int s = add_shooter(a.w, 4, 4, 0);
  const int hut = a.enemy_building(false, 6, 4);
  a.run(s);
  EXPECT_EQ(unit(a.w, s).target_building, -1);
  a.w.ai_houses_.resize(1);
  a.w.ai_houses_[0].enabled = true;
  a.rescan(s);
  EXPECT_EQ(unit(a.w, s).target_building, -1);  // the computer also needs threat targeting
  // An unarmed building counts only when the house is enabled and this rule is set. The test adds
  // one at a time and scans again after each.
  a.w.crush_rules_.threat_targeting = true;
  a.rescan(s);
  EXPECT_EQ(unit(a.w, s).target_building, hut);
}

TEST(ThreatRegime, BuildingsMustBeSeen) {
  Acquire a(true);
  const int s = add_shooter(a.w, 4, 4, 0);
  const int g = a.enemy_building(true, 6, 4);
  const std::size_t cells = 32 * 32;
  a.w.explored_.assign(3, std::vector<std::uint8_t>(cells, 1));
  a.w.visible_.assign(3, std::vector<std::uint8_t>(cells, 0));
  // With fog on, a building must be in sight at the moment; with it off, explored ground is
  // enough. The tables stay the same, so the flag alone makes the difference.
  a.w.fog_of_war_ = true;  // explored but not in sight
  a.run(s);
  EXPECT_EQ(unit(a.w, s).target_building, -1);
  a.w.fog_of_war_ = false;
  a.rescan(s);
  EXPECT_EQ(unit(a.w, s).target_building, g);
}

TEST(ThreatRegime, PsionicWeaponsSkipImmuneUnits) {
  Acquire a(true);
  const int s = add_shooter(a.w, 4, 4, 0);
  const int t = add_shooter(a.w, 5, 4, 1);
  unit(a.w, s).mind_control = true;
  unit(a.w, t).tgt.tgt_type.immune_to_psionics = true;
  a.run(s);
  EXPECT_EQ(unit(a.w, s).target_unit, -1);
  // Only the target's immunity changes between the two scans, so nothing else can explain the
  // different result.
  unit(a.w, t).tgt.tgt_type.immune_to_psionics = false;
  a.rescan(s);
  EXPECT_EQ(unit(a.w, s).target_unit, t);
}

TEST(NearestRegime, FliersLookAsFarAsTheirWeapon) {
  Acquire a(false);
  const int s = add_shooter(a.w, 4, 4, 0, 12.0);
  unit(a.w, s).tgt.tgt_type.guard_range = 2;  // the radius is 2 cells
  const int t = add_shooter(a.w, 12, 4, 1);
  a.run(s);
  EXPECT_EQ(unit(a.w, s).target_unit, -1);
  unit(a.w, s).flier = true;
  // The target is 8 cells away, past the radius of 2 but within the weapon's 12. No delay is reset
  // between the runs, because this regime does not wait on the scan clock.
  a.run(s);
  EXPECT_EQ(unit(a.w, s).target_unit, t);
}

TEST(TargetScore, ComputerEnemyHouseAddsThreat) {
  Acquire a(true);
  const int s = add_shooter(a.w, 4, 4, 0);
  const int t = add_shooter(a.w, 5, 4, 1);
  const std::int32_t base = threat_value_unit(a.w, unit(a.w, s), s, unit(a.w, t));
  a.w.ai_houses_.resize(1);
  a.w.ai_houses_[0].enemy_house = 1;
  // Naming an enemy house changes nothing by itself; the 400 is added once the house is also
  // enabled.
  EXPECT_EQ(threat_value_unit(a.w, unit(a.w, s), s, unit(a.w, t)), base);  // not a computer
  a.w.ai_houses_[0].enabled = true;
  EXPECT_EQ(threat_value_unit(a.w, unit(a.w, s), s, unit(a.w, t)), base + 400);
}

TEST(TargetScore, NavalCellsForWeaponChoice) {
  Acquire a(false);
  EXPECT_FALSE(a.w.an_victim_naval_cell(3, 3));
  a.w.water_passable_.assign(32 * 32, 0);
  a.w.water_passable_[3 * 32 + 3] = 1;
  EXPECT_TRUE(a.w.an_victim_naval_cell(3, 3));
  // Cells off the grid answer no. By index alone (32, 0) would be entry 32, which is cell (0, 1),
  // so each axis has to be checked before the lookup.
  EXPECT_FALSE(a.w.an_victim_naval_cell(-1, 3));
  EXPECT_FALSE(a.w.an_victim_naval_cell(32, 0));
}

}  // namespace
}  // namespace qv7engine
