// Area hits within a pass that lists the units by square hurt exactly whom a walk over every
// unit hurts, in the same order, off the map and at the squares' edges too.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/world/area_unit_squares.h"
#include "engine/world/combat_damage.h"
#include "engine/world/random.h"
#include "engine/world/world.h"
#include "tests/engine/combat_fixture.h"
#include "tests/engine/world_fixture.h"

namespace qv7engine {
namespace area_unit_squares_test {

constexpr int kSide = 40;

// Units of three houses one to a cell on average, at odd sub-cell offsets; a few off the map,
// flying, dying or dead, and one whose position is no number.
World crowded(const qv7assets::MapFile& map, std::uint32_t seed) {
  World w(map);
  ProjRng r{seed};
  for (int k = 0; k < 1600; ++k) {
    const int i = testing::add_shooter(w, r.random(0, kSide - 1), r.random(0, kSide - 1),
                                       r.random(0, 2), 3.0, 40);
    Unit& u = testing::unit(w, i);
    u.strength = u.max_strength = 60;
    u.offset_x = r.random(-200, 200);
    u.offset_y = r.random(-200, 200);
    u.cell_spread = r.random(0, 8) * 0.5;
    u.percent_at_max = 0.5;
    if (k % 97 == 0) u.pos_x = -3.5 - k / 97;
    if (k % 89 == 0) u.pos_y = kSide + 2.25;
    if (k % 53 == 0) u.flier = true;
    if (k % 61 == 0) u.death_clock = 0.2;
    if (k % 67 == 0) u.alive = false;
  }
  testing::unit(w, 7).pos_x = std::numeric_limits<double>::quiet_NaN();
  return w;
}

TEST(AreaUnitSquares, HitsListedBySquareMatchAWalkOverEveryUnit) {
  const auto map = testing::flat_map(kSide, kSide);
  for (const std::uint32_t seed : {4u, 1234u}) {
    World plain = crowded(map, seed);
    World listed = plain;
    AreaUnitSquares squares;
    squares.rebuild(listed.units_, listed.grid_w_, listed.grid_h_);
    const AreaUnitSquaresScope scope(squares);
    ProjRng r{seed + 9};
    int hurt = 0;
    for (int shot = 0; shot < 200; ++shot) {
      const int s = r.random(0, static_cast<int>(plain.units_.size()) - 1);
      // Impacts over the map and past its edges, on cell centres and between them.
      const int x = r.random(-3 * 256, (kSide + 3) * 256), y = r.random(-3 * 256, (kSide + 3) * 256);
      const int z = r.random(0, 1) * 300;
      const Unit a = plain.units_[static_cast<std::size_t>(s)];
      const std::int64_t ra =
          damage_area(plain, plain.units_, plain.buildings_, plain.occ_, a, s, -1, x, y, z);
      const std::int64_t rb =
          damage_area(listed, listed.units_, listed.buildings_, listed.occ_, a, s, -1, x, y, z);
      ASSERT_EQ(ra, rb) << "shot " << shot;
      hurt += damage_result_total(ra) > 0 ? 1 : 0;
    }
    for (std::size_t k = 0; k < plain.units_.size(); ++k) {
      EXPECT_EQ(plain.units_[k].strength, listed.units_[k].strength) << k;
      EXPECT_EQ(plain.units_[k].death_clock, listed.units_[k].death_clock) << k;
      EXPECT_EQ(plain.units_[k].target_unit, listed.units_[k].target_unit) << k;
    }
    EXPECT_GT(hurt, 100);  // most shots hurt someone: the comparison is not of empty hits
  }
}

// The frame's combat lists the units once, before the shots in flight land, and its pass
// reads the same listing: units that die or are killed after the listing was made are read
// and passed over, as the walk passes over them.
TEST(AreaUnitSquares, AListingMadeBeforeDeathsStillMatchesAWalk) {
  const auto map = testing::flat_map(kSide, kSide);
  World plain = crowded(map, 77u);
  World listed = plain;
  AreaUnitSquares squares;
  squares.rebuild(listed.units_, listed.grid_w_, listed.grid_h_);
  for (World* w : {&plain, &listed})
    for (std::size_t k = 0; k < w->units_.size(); k += 3) {
      if (k % 2 == 0)
        w->units_[k].alive = false;
      else
        w->units_[k].death_clock = 0.1;
    }
  const AreaUnitSquaresScope scope(squares);
  ProjRng r{31};
  int hurt = 0;
  for (int shot = 0; shot < 200; ++shot) {
    const int s = r.random(0, static_cast<int>(plain.units_.size()) - 1);
    const int x = r.random(0, kSide * 256), y = r.random(0, kSide * 256);
    const Unit a = plain.units_[static_cast<std::size_t>(s)];
    const std::int64_t ra =
        damage_area(plain, plain.units_, plain.buildings_, plain.occ_, a, s, -1, x, y, 0);
    const std::int64_t rb =
        damage_area(listed, listed.units_, listed.buildings_, listed.occ_, a, s, -1, x, y, 0);
    ASSERT_EQ(ra, rb) << "shot " << shot;
    hurt += damage_result_total(ra) > 0 ? 1 : 0;
  }
  for (std::size_t k = 0; k < plain.units_.size(); ++k)
    EXPECT_EQ(plain.units_[k].strength, listed.units_[k].strength) << k;
  EXPECT_GT(hurt, 50);
}

TEST(AreaUnitSquares, AListingAnswersOnlyForItsOwnTableUnchanged) {
  const auto map = testing::flat_map(kSide, kSide);
  World w = crowded(map, 5u);
  AreaUnitSquares squares;
  squares.rebuild(w.units_, w.grid_w_, w.grid_h_);
  EXPECT_TRUE(squares.covers(w.units_));
  const std::vector<Unit> other = w.units_;
  EXPECT_FALSE(squares.covers(other));
  testing::add_shooter(w, 3, 3, 0);
  EXPECT_FALSE(squares.covers(w.units_));
  std::vector<std::int32_t> near;
  EXPECT_FALSE(squares.near(100.0, 100.0, 2.0e9, near));  // no window that wide
}

}  // namespace area_unit_squares_test
}  // namespace qv7engine
