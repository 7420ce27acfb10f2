// Switching crates on and laying crates at random free cells.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "engine/world/crate.h"
#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine::testing {
namespace {

// A world with crates still switched off, so that each test can call enable_crates with its own
// config and look at the state before and after.
struct CrateWorld {
  qv7assets::MapFile map;
  World w;

  explicit CrateWorld(int size = 20, bool veterancy = true) : map(flat_map(size, size)), w(map) {
    if (veterancy) w.enable_veterancy(VeterancyRules{}, {});
  }
  static World::CrateConfig config(std::uint32_t seed, int players, bool initial) {
    World::CrateConfig c;
    c.seed = seed;
    c.players = players;
    c.initial_crates = initial;
    return c;
  }
  // Copies of the crates in use, in slot order.
  std::vector<Crate> laid() const {
    std::vector<Crate> out;
    for (const Crate& c : w.crates_)
      if (c.cell_x != -1) out.push_back(c);
    return out;
  }
};

TEST(CratesEnable, VeterancyOffLeavesCratesOff) {
  CrateWorld c(20, false);
  const GameRandom before = c.w.crate_rng_;
  EXPECT_FALSE(c.w.enable_crates(CrateWorld::config(5, 4, true)));
  EXPECT_FALSE(c.w.crates_any_);
  EXPECT_TRUE(c.w.crates_.empty());
  // A refused call must not reseed the generator either.
  EXPECT_EQ(c.w.crate_rng_, before);
  EXPECT_FALSE(c.w.place_random_crate());
}

TEST(CratesEnable, SwitchingOnCopiesTheConfigAndMakes256EmptySlots) {
  CrateWorld c;
  World::CrateConfig cfg = CrateWorld::config(1234, 3, false);
  // These values differ from an untouched config, so the comparisons below would notice rules or
  // units that were not taken over.
  cfg.rules.radius = 640;
  cfg.rules.regen = 2.0;
  cfg.rules.powerups[4].share = 9;
  cfg.units.resize(2);
  cfg.units[1].image = "MTNK";
  ASSERT_TRUE(c.w.enable_crates(cfg));
  EXPECT_TRUE(c.w.crates_any_);
  EXPECT_EQ(c.w.crate_rules_, cfg.rules);
  EXPECT_EQ(c.w.crate_rng_, GameRandom(1234));
  EXPECT_EQ(c.w.crate_pool_, cfg.units);
  ASSERT_EQ(c.w.crates_.size(), 256u);
  for (const Crate& k : c.w.crates_) EXPECT_EQ(k, (Crate{-1, -1, -1, 0, 0}));
}

// The player count is raised to the minimum first and then cut to the maximum. With 0 players and
// bounds 5 and 2 that gives 5 and then 2, so the maximum wins when the bounds contradict each
// other.
TEST(CratesEnable, TheStartCountIsThePlayerCountKeptToTheRulesBounds) {
  struct Case {
    int players, min, max, count;
  } const cases[] = {
      {0, 1, 255, 1}, {3, 1, 255, 3}, {300, 1, 255, 255}, {5, 2, 8, 5},
      {-4, 2, 8, 2},  {9, 2, 8, 8},   {0, 5, 2, 2},       {0, 0, 255, 0},
  };
  for (const Case& k : cases) {
    CrateRules r;
    r.min_crates = k.min;
    r.max_crates = k.max;
    EXPECT_EQ(initial_crate_count(k.players, r), k.count)
        << k.players << " in " << k.min << ".." << k.max;
  }
}

TEST(CratesEnable, InitialCratesLieOnFreeDistinctCellsWithTheirTimes) {
  CrateWorld c;
  c.w.vet_frame_ = 77;
  World::CrateConfig cfg = CrateWorld::config(99, 4, true);
  cfg.rules.min_crates = 6;
  ASSERT_TRUE(c.w.enable_crates(cfg));
  const std::vector<Crate> laid = c.laid();
  ASSERT_EQ(laid.size(), 6u);  // four players, at least six crates
  // The index runs over the slots themselves, so a gap among the first six would show here.
  for (std::size_t i = 0; i < laid.size(); ++i)
    EXPECT_NE(c.w.crates_[i].cell_x, -1) << "crates fill the first slots";
  std::set<std::pair<int, int>> cells;
  for (const Crate& k : laid) {
    EXPECT_TRUE(c.w.on_map(k.cell_x, k.cell_y));
    EXPECT_TRUE(c.w.walkable(k.cell_x, k.cell_y));
    EXPECT_EQ(k.powerup, -1);
    EXPECT_EQ(k.placed_frame, 77u);
    EXPECT_GE(k.lifetime_frames, 1350);  // regen 3 minutes: 450 x 3 to 1800 x 3 frames
    EXPECT_LE(k.lifetime_frames, 5400);
    cells.insert({k.cell_x, k.cell_y});
  }
  // The set drops duplicates, so equal sizes mean that no two crates share a cell.
  EXPECT_EQ(cells.size(), laid.size());
}

TEST(CratesEnable, PlacementIsTheSameForTheSameSeed) {
  CrateWorld a;
  CrateWorld b;
  CrateWorld other;
  ASSERT_TRUE(a.w.enable_crates(CrateWorld::config(4242, 8, true)));
  ASSERT_TRUE(b.w.enable_crates(CrateWorld::config(4242, 8, true)));
  ASSERT_TRUE(other.w.enable_crates(CrateWorld::config(4243, 8, true)));
  EXPECT_EQ(a.w.crates_, b.w.crates_);
  // Equal generators as well as equal crates: both worlds used the same number of draws, and later
  // draws stay in step.
  EXPECT_EQ(a.w.crate_rng_, b.w.crate_rng_);
  EXPECT_NE(a.w.crates_, other.w.crates_);
}

TEST(CratesEnable, CratesAvoidOreAndStructures) {
  CrateWorld c(4);
  // Ore on fifteen of the sixteen cells leaves (2, 2) as the only place for a crate.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      if (x != 2 || y != 2) c.w.ore_.set(x, y, kOreOre, 5, 0);
  ASSERT_TRUE(c.w.enable_crates(CrateWorld::config(7, 0, false)));
  ASSERT_TRUE(c.w.place_random_crate());
  EXPECT_EQ(c.w.crates_[0].cell_x, 2);
  EXPECT_EQ(c.w.crates_[0].cell_y, 2);
  // The only free cell now holds a crate; a structure would block it as well.
  EXPECT_FALSE(c.w.place_random_crate());
  EXPECT_EQ(c.laid().size(), 1u);
  // The slot is emptied by hand so that the structure alone can block the cell in the checks that
  // follow.
  c.w.crates_[0] = Crate{};
  c.w.add_building(0, 2, 2, 1, 1, 0, 100, 0, 0, true, 0, false);
  EXPECT_FALSE(c.w.crate_cell_valid(2, 2));
  EXPECT_FALSE(c.w.place_random_crate());
  EXPECT_TRUE(c.laid().empty());
}

TEST(CratesEnable, NoFreeSlotMeansNoCrate) {
  CrateWorld c;
  ASSERT_TRUE(c.w.enable_crates(CrateWorld::config(3, 0, false)));
  // Written straight into the slots: 256 crates fill twelve rows of 20 and 16 cells of the next,
  // so free cells remain and only the slots have run out.
  for (std::size_t i = 0; i < c.w.crates_.size(); ++i)
    c.w.crates_[i] = Crate{static_cast<int>(i % 20), static_cast<int>(i / 20), 0, 0, 10};
  const GameRandom before = c.w.crate_rng_;
  EXPECT_FALSE(c.w.place_random_crate());
  // The search for a slot comes before any draw, so a full table leaves the stream alone.
  EXPECT_EQ(c.w.crate_rng_, before);
}

TEST(CratesEnable, TheNearbyCellWalksRingsRowByRowSkippingHeldCells) {
  CrateWorld c(10);
  const std::pair<int, int> ring1[] = {{4, 4}, {5, 4}, {6, 4}, {4, 5},
                                       {6, 5}, {4, 6}, {5, 6}, {6, 6}};
  c.w.add_unit(5, 5, "U", 0);  // the centre is held
  int x = 0;
  int y = 0;
  for (const auto& [ex, ey] : ring1) {
    ASSERT_TRUE(c.w.crate_nearby_cell(5, 5, false, x, y));
    EXPECT_EQ(x, ex);
    EXPECT_EQ(y, ey);
    // The cell just found is now held, which pushes the next search one entry further along the
    // ring.
    c.w.add_unit(ex, ey, "U", 0);
  }
  ASSERT_TRUE(c.w.crate_nearby_cell(5, 5, false, x, y));
  EXPECT_EQ(x, 3);  // ring 2 starts at its top-left corner
  EXPECT_EQ(y, 3);
  // Blocked ground is skipped in the same way as a cell held by a unit.
  c.w.passable_[static_cast<std::size_t>(3 * 10 + 3)] = 0;
  ASSERT_TRUE(c.w.crate_nearby_cell(5, 5, false, x, y));
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, 3);
}

TEST(CratesEnable, TheNearbyCellNeedsItsGrid) {
  CrateWorld c(6);
  int x = -7;
  int y = -7;
  EXPECT_FALSE(c.w.crate_nearby_cell(2, 2, true, x, y));  // no water grid on this map
  EXPECT_FALSE(c.w.cell_is_water(2, 2));
  c.w.water_passable_.assign(36, 0);
  c.w.water_passable_[5 * 6 + 5] = 1;
  EXPECT_TRUE(c.w.cell_is_water(5, 5));
  // Column 6 is off this map of six columns; its index would be 36, one past the end of the grid,
  // and the answer is a plain false.
  EXPECT_FALSE(c.w.cell_is_water(6, 5));
  // The only water cell is in the opposite corner, so the search has to go out as far as ring 5.
  ASSERT_TRUE(c.w.crate_nearby_cell(0, 0, true, x, y));
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 5);
}

TEST(CratesEnable, LifetimesSpanHalfToTwiceTheRegenerationTime) {
  GameRandom rng(11);
  for (int i = 0; i < 200; ++i) {
    const std::int64_t f = crate_lifetime_frames(rng, 3.0);
    EXPECT_GE(f, 1350);
    EXPECT_LE(f, 5400);
  }
  GameRandom zero(11);
  // A regeneration time of 0 gives a lifetime of 0 but still uses its draw, so the stream does not
  // depend on that rule.
  EXPECT_EQ(crate_lifetime_frames(zero, 0.0), 0);
  GameRandom copy(11);
  copy.next();
  EXPECT_EQ(zero, copy);  // one draw per lifetime
}

}  // namespace
}  // namespace qv7engine::testing
