// The target scans skip what lies out of reach before the costlier checks, and find the
// structures near a unit through the combat squares. Both shortcuts must leave the choice
// exactly as a plain walk over every candidate makes it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "engine/world/combat_acquire.h"
#include "engine/world/defense_step.h"
#include "engine/world/random.h"
#include "tests/engine/combat_fixture.h"
#include "tests/engine/world_fixture.h"

namespace qv7engine {
namespace {

constexpr int kSide = 48;
constexpr double kRanges[] = {0.5, 1.75, 4.0, 6.5, 9.0, -2.0};  // -2: unlimited reach

BuildingTypeDef defence(double range, double guard) {
  BuildingTypeDef t;
  t.armed = true;
  t.weapons[0].present = true;
  t.weapons[0].damage = 10;
  t.weapons[0].range = range;
  t.guard_range = guard;
  return t;
}

// House 0 units scattered over the map with assorted reaches, some flying or deployed (they
// check each slot's own range); house 1 structures of sizes 1 to 4, most of them armed.
World scattered(const qv7assets::MapFile& map, bool threat, std::uint32_t seed) {
  World w(map);
  w.w7_rules_.enabled = threat;
  w.refresh_building_types({defence(5, 0), defence(3.5, 7), defence(-2, 0), BuildingTypeDef{}});
  ProjRng r{seed};
  for (int k = 0; k < 90; ++k) {
    const int size = r.random(1, 4);
    w.add_building(r.random(0, 3) == 3 ? 3 : r.random(0, 1), r.random(0, kSide - size),
                   r.random(0, kSide - size), size, size, 1, 100, 0, 0, true, 0, false);
  }
  for (int k = 0; k < 160; ++k) {
    const double range = kRanges[r.random(0, 5)];
    const int i = testing::add_shooter(w, r.random(0, kSide - 1), r.random(0, kSide - 1), 0, range);
    Unit& u = testing::unit(w, i);
    u.pos_x += r.random(0, 255) / 256.0;
    u.pos_y += r.random(0, 255) / 256.0;
    u.flier = k % 7 == 0;
    if (k % 5 == 0) {
      u.secondary.present = true;
      u.secondary.damage = 5;
      u.secondary.range = kRanges[r.random(0, 5)];
    }
    if (k % 3 == 0) u.tgt.tgt_type.guard_range = r.random(0, 12);
  }
  // A few house 1 units, so that some scans end on a unit.
  for (int k = 0; k < 12; ++k)
    testing::add_shooter(w, r.random(0, kSide - 1), r.random(0, kSide - 1), 1, 3.0);
  return w;
}

// Every unit of w scans once through each of two listings from the same records and the same
// random stream: the outcomes, the scanning unit's record and the moves asked must agree. The
// scans that ended on a unit and those that picked a structure are counted.
struct Picks {
  int units = 0;
  int structures = 0;
};
Picks expect_same_picks(const World& w, const CombatBuckets& one, const CombatBuckets& other,
                        std::uint32_t seed, bool threat) {
  Picks picks;
  for (std::size_t i = 0; i < w.units_.size(); ++i) {
    std::vector<Unit> a = w.units_, b = w.units_;
    std::vector<MoveRequest> moves_a, moves_b;
    ProjRng rng_a{seed}, rng_b{seed};
    const int k = static_cast<int>(i);
    const AcquireOutcome oa = acquire_target(w, a, w.buildings_, k, one, &rng_a, moves_a);
    const AcquireOutcome ob = acquire_target(w, b, w.buildings_, k, other, &rng_b, moves_b);
    EXPECT_EQ(oa, ob) << i;
    EXPECT_EQ(a[i], b[i]) << "unit " << i << (threat ? " threat" : " nearest");
    EXPECT_EQ(moves_a, moves_b) << i;
    picks.units += oa == AcquireOutcome::AttackUnit ? 1 : 0;
    picks.structures += a[i].target_building >= 0 ? 1 : 0;
  }
  return picks;
}

TEST(ScanIndex, StructureSquaresPickWhatAWalkOverEveryStructurePicks) {
  const auto map = testing::flat_map(kSide, kSide);
  int picked = 0;
  for (const bool threat : {false, true}) {
    for (const std::uint32_t seed : {3u, 77u, 901u}) {
      World w = scattered(map, threat, seed);
      const CombatBuckets plain = build_combat_buckets(w.grid_w_, w.grid_h_, w.units_);
      CombatBuckets indexed = plain;
      add_building_buckets(indexed, w.buildings_);
      picked += expect_same_picks(w, plain, indexed, seed, threat).structures;
    }
  }
  EXPECT_GT(picked, 100);  // the comparison covers many structure picks, not only misses
}

// Units of six houses in two teams, a house beyond the table and one of no house: passing
// over the squares without a foe leaves every pick and every move as visiting them makes it.
TEST(ScanIndex, SquaresWithoutAFoeAreSkippedWithoutChangingAPick) {
  const auto map = testing::flat_map(kSide, kSide);
  constexpr int kOwners[] = {0, 1, 2, 3, 4, 5, 70, -1};
  int attacks = 0;
  for (const bool threat : {false, true}) {
    for (const std::uint32_t seed : {5u, 61u}) {
      World w = scattered(map, threat, seed);
      for (int h = 0; h < 6; ++h) w.set_house(h, HouseRec{0, h, "", h % 3 == 0 ? 0 : 1, true, false});
      ProjRng owners{seed + 1};
      for (Unit& u : w.units_) u.house = kOwners[owners.random(0, 7)];
      CombatBuckets plain = build_combat_buckets(w.grid_w_, w.grid_h_, w.units_);
      const CombatBuckets skipping = plain;
      plain.houses.clear();
      attacks += expect_same_picks(w, plain, skipping, seed, threat).units;
    }
  }
  EXPECT_GT(attacks, 100);  // many scans end on a unit, not only on nothing
}

// Squares of the scan window that lie wholly out of reach are passed over: every pick and
// every move stays as visiting each of their units makes it, with units off the map, far off
// it and at no number among them (their squares are always visited).
TEST(ScanIndex, SquaresOutOfReachArePassedOverWithoutChangingAPick) {
  const auto map = testing::flat_map(kSide, kSide);
  int attacks = 0;
  for (const bool threat : {false, true}) {
    for (const std::uint32_t seed : {8u, 402u}) {
      World w = scattered(map, threat, seed);
      for (std::size_t k = 0; k < w.units_.size(); ++k)
        if (k % 2 == 1) w.units_[k].house = 1;
      w.units_[4].pos_x = -3.5;
      w.units_[9].pos_y = kSide + 2.75;
      w.units_[15].pos_x = 3e12;
      w.units_[22].pos_y = std::numeric_limits<double>::quiet_NaN();
      w.units_[31].pos_x = -std::numeric_limits<double>::infinity();
      CombatBuckets walking = build_combat_buckets(w.grid_w_, w.grid_h_, w.units_);
      const CombatBuckets skipping = walking;
      walking.wild.clear();
      for (std::size_t i = 0; i < w.units_.size(); ++i) {
        std::vector<Unit> a = w.units_, b = w.units_;
        std::vector<MoveRequest> moves_a, moves_b;
        ProjRng rng_a{seed}, rng_b{seed};
        const int k = static_cast<int>(i);
        const AcquireOutcome oa = acquire_target(w, a, w.buildings_, k, walking, &rng_a, moves_a);
        const AcquireOutcome ob = acquire_target(w, b, w.buildings_, k, skipping, &rng_b, moves_b);
        EXPECT_EQ(oa, ob) << i;
        if (i == 22) a[i].pos_y = b[i].pos_y = 0;  // a spot of no number equals nothing
        EXPECT_EQ(a[i], b[i]) << "unit " << i << (threat ? " threat" : " nearest");
        EXPECT_EQ(moves_a, moves_b) << i;
        attacks += oa == AcquireOutcome::AttackUnit ? 1 : 0;
      }
    }
  }
  EXPECT_GT(attacks, 100);  // many scans end on a unit, not only on nothing
}

// A crowd of eight houses in two teams (with a one-sided and a cross-team alliance) and two
// owners beyond the table, packed two to a cell in a corner of the map and over its edge:
// passing over the units of the owners whose box lies out of reach, or that are no foes by
// the war table, leaves every pick and every move as weighing each unit and asking the World
// makes it, in both regimes.
TEST(ScanIndex, OwnersOutOfReachOrAtPeaceArePassedOverWithoutChangingAPick) {
  const auto map = testing::flat_map(kSide, kSide);
  constexpr int kOwners[] = {0, 1, 2, 3, 4, 5, 6, 7, 70, -1};
  int attacks = 0;
  for (const bool threat : {false, true}) {
    for (const std::uint32_t seed : {12u, 340u, 9001u}) {
      World w = scattered(map, threat, seed);
      for (int h = 0; h < 8; ++h) w.set_house(h, HouseRec{h % 2, h, "", h % 2, true, false});
      w.set_ally_view(2, 5, true);  // one-sided: 2 spares 5, 5 still fights 2
      w.set_pair_alliance(0, 7, true);
      ProjRng r{seed + 3};
      for (Unit& u : w.units_) {
        u.house = kOwners[r.random(0, 9)];
        u.pos_x = r.random(-40, 24 * 256) / 256.0;
        u.pos_y = r.random(-40, 24 * 256) / 256.0;
        u.cell_x = static_cast<int>(std::floor(u.pos_x));
        u.cell_y = static_cast<int>(std::floor(u.pos_y));
      }
      CombatBuckets weighing = build_combat_buckets(w.grid_w_, w.grid_h_, w.units_);
      CombatBuckets boxed = weighing;
      add_war_table(boxed, w);
      weighing.owner_boxes.clear();
      attacks += expect_same_picks(w, weighing, boxed, seed, threat).units;
    }
  }
  EXPECT_GT(attacks, 400);  // most scans end on a unit, so the nearest foes are compared
}

// Eight houses in two teams with a one-sided and a cross-team alliance, two owners beyond the
// table and units over the map's edge: visiting only the squares whose word
// says they may hold a foe of the scanning house leaves every pick and every move as looking
// at each square of the window makes it, in both regimes.
TEST(ScanIndex, SquaresFoundFromTheFoeWordsPickWhatLookingAtEverySquarePicks) {
  const auto map = testing::flat_map(kSide, kSide);
  constexpr int kOwners[] = {0, 1, 2, 3, 4, 5, 6, 7, 70, -1};
  int attacks = 0;
  for (const bool threat : {false, true}) {
    for (const std::uint32_t seed : {21u, 650u}) {
      World w = scattered(map, threat, seed);
      for (int h = 0; h < 8; ++h) w.set_house(h, HouseRec{h % 2, h, "", h % 2, true, false});
      w.set_ally_view(3, 4, true);
      w.set_pair_alliance(1, 6, true);
      ProjRng r{seed + 5};
      for (Unit& u : w.units_) u.house = kOwners[r.random(0, 9)];
      w.units_[6].pos_x = -5.25;
      w.units_[13].pos_y = kSide + 9.5;
      CombatBuckets by_words = build_combat_buckets(w.grid_w_, w.grid_h_, w.units_);
      add_war_table(by_words, w);
      EXPECT_FALSE(by_words.foe_columns.empty());
      CombatBuckets every_square = by_words;
      every_square.foe_columns.clear();
      attacks += expect_same_picks(w, every_square, by_words, seed, threat).units;
    }
  }
  EXPECT_GT(attacks, 100);  // many scans end on a unit, so the nearest foes are compared
}

TEST(ScanIndex, DefencePicksTheNearestFittingUnitOfAllUnits) {
  const auto map = testing::flat_map(kSide, kSide);
  World w = scattered(map, false, 55u);
  for (Unit& u : w.units_) u.house = 1 - u.house;  // the structures' enemies are now the many
  // Units off the map, and one whose spot is no number, are listed where the scan finds them.
  w.units_[3].pos_x = -40.5;
  w.units_[8].pos_y = kSide + 30.25;
  w.units_[13].pos_x = std::numeric_limits<double>::quiet_NaN();
  w.units_[21].alive = false;
  const DefenseUnitSpots spots = defense_unit_spots(w);
  // The frame's spots are made again in place, over those of another match.
  DefenseUnitSpots reused;
  fill_defense_unit_spots(scattered(map, true, 9u), reused);
  fill_defense_unit_spots(w, reused);
  int found = 0;
  for (std::size_t k = 0; k < w.buildings_.size(); ++k) {
    const Building& b = w.buildings_[k];
    if (!w.building_types()[static_cast<std::size_t>(b.type)].armed) continue;
    const DefenseView d = defense_view(w, static_cast<int>(k));
    int best = -1;
    double best_distance = 0;
    for (std::size_t i = 0; i < w.units_.size(); ++i) {
      if (!defense_unit_fits(w, d, static_cast<int>(i))) continue;
      const Unit& u = w.units_[i];
      const double dist = cell_distance(u.pos_x, u.pos_y, d.cx, d.cy);
      if (best < 0 || dist < best_distance) {
        best = static_cast<int>(i);
        best_distance = dist;
      }
    }
    EXPECT_EQ(defense_acquire_unit(w, d, -1), best) << "structure " << k;
    EXPECT_EQ(defense_acquire_unit(w, d, -1, &spots), best) << "structure " << k;
    EXPECT_EQ(defense_acquire_unit(w, d, -1, &reused), best) << "structure " << k;
    found += best >= 0 ? 1 : 0;
  }
  EXPECT_GT(found, 20);
}

// Structures far beyond a defence's reach are passed over before the full test: the pick of
// every armed structure stays the nearest fitting one of a walk over all structures, with
// structures of both houses, sizes 1 to 4 and reaches with and without a guard range.
TEST(ScanIndex, DefencePicksTheNearestFittingStructureOfAllStructures) {
  const auto map = testing::flat_map(kSide, kSide);
  int found = 0;
  for (const std::uint32_t seed : {9u, 404u, 7171u}) {
    World w = scattered(map, seed % 2 == 0, seed);
    for (std::size_t k = 0; k < w.buildings_.size(); k += 2) w.buildings_[k].house = 0;
    w.reveal_all_house(0);
    w.reveal_all_house(1);
    // The squares are made for all but the last structure, which is then walked on its own.
    DefenseBuildingSpots spots;
    fill_defense_building_spots(w, spots);
    DefenseBuildingSpots fewer = spots;
    fewer.count = w.buildings_.size() - 1;
    for (auto& list : fewer.squares)
      std::erase(list, static_cast<std::int32_t>(w.buildings_.size() - 1));
    for (std::size_t k = 0; k < w.buildings_.size(); ++k) {
      if (!w.building_types()[static_cast<std::size_t>(w.buildings_[k].type)].armed) continue;
      const DefenseView d = defense_view(w, static_cast<int>(k));
      int best = -1;
      double best_distance = 0;
      for (std::size_t i = 0; i < w.buildings_.size(); ++i) {
        if (!defense_building_fits(w, d, static_cast<int>(i))) continue;
        const Building& t = w.buildings_[i];
        const double dist = cell_distance(t.cell_x + (t.width - 1) * 0.5,
                                          t.cell_y + (t.height - 1) * 0.5, d.cx, d.cy);
        if (best < 0 || dist < best_distance) {
          best = static_cast<int>(i);
          best_distance = dist;
        }
      }
      EXPECT_EQ(defense_acquire_building(w, d, -1), best) << "seed " << seed << " structure " << k;
      EXPECT_EQ(defense_acquire_building(w, d, -1, &spots), best)
          << "seed " << seed << " structure " << k;
      EXPECT_EQ(defense_acquire_building(w, d, -1, &fewer), best)
          << "seed " << seed << " structure " << k;
      found += best >= 0 ? 1 : 0;
    }
  }
  EXPECT_GT(found, 60);  // most defences find a structure, so the picks are compared, not misses
}

}  // namespace
}  // namespace qv7engine
