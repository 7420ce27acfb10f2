/*
 * Checks the life of an ore field: reading it from map overlays, taking bales out, and letting it
 * grow, spread and be reseeded by mines. Time enters through step() in two ways: with an interval
 * in seconds, or with frame counters set on the field, which then take the place of the seconds.
 * The two follow different rules for how many cells grow and which may spread. Random choices come
 * from a generator passed in by the caller, so a fixed seed repeats a run and an unchanged state
 * proves that nothing was drawn.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "assets/map.h"
#include "engine/world/occupancy.h"
#include "engine/world/ore_field.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

std::vector<std::uint8_t> all_allowed(int w, int h) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(w * h), 1);
}

// Growth adds 1 to a cell, so the change in this sum counts the growth steps made.
int total_density(const OreField& f) {
  int sum = 0;
  for (int y = 0; y < f.h(); ++y)
    for (int x = 0; x < f.w(); ++x) sum += f.density_at(x, y);
  return sum;
}

// Counts cells by kind, so one with density 0 still counts as ore.
int ore_cells(const OreField& f) {
  int n = 0;
  for (int y = 0; y < f.h(); ++y)
    for (int x = 0; x < f.w(); ++x) n += f.has_ore(x, y) ? 1 : 0;
  return n;
}

TEST(OreOverlay, KindAndVariantByGroup) {
  struct Case {
    int overlay, kind, variant;
  };
  // Variants count from the start of an overlay group and cover twelve numbers: 102 gives 0 and
  // 113 gives 11. The rest of the group, such as 114 or 121, falls back to 0, and overlays that
  // are no ore give -1.
  const Case cases[] = {
      {115, 1, 0}, {38, 2, 11}, {26, 0, -1},  {27, 2, 0},  {102, 1, 0},  {113, 1, 11},
      {114, 1, 0}, {121, 1, 0}, {122, 0, -1}, {127, 1, 0}, {138, 1, 11}, {147, 1, 0},
      {166, 1, 0}, {167, 0, -1}, {-1, 0, -1}, {255, 0, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(overlay_ore_kind(c.overlay), c.kind) << c.overlay;
    EXPECT_EQ(overlay_ore_variant(c.overlay), c.variant) << c.overlay;
  }
}

TEST(OreField, FromMapReadsOverlaysAndClampsDensity) {
  auto map = testing::flat_map(6, 4);
  const auto grid = static_cast<std::size_t>(qv7assets::MapFile::kGridSize);
  map.overlay.assign(grid * grid, qv7assets::MapFile::kNoOverlay);
  map.overlay_data.assign(grid * grid, 0);
  auto put = [&](int x, int y, int ov, int data) {
    // The overlay arrays use the fixed grid size as their row stride, not the width of the map.
    map.overlay[static_cast<std::size_t>(y) * grid + static_cast<std::size_t>(x)] =
        static_cast<std::uint8_t>(ov);
    map.overlay_data[static_cast<std::size_t>(y) * grid + static_cast<std::size_t>(x)] =
        static_cast<std::uint8_t>(data);
  };
  put(1, 1, 115, 20);
  put(2, 1, 38, 4);
  // Overlay 26 is no ore, so its data value of 7 must not become a density.
  put(3, 1, 26, 7);
  // Variant 105 - 102 = 3, and the cell is ore even with density 0.
  put(4, 2, 105, 0);
  put(5, 0, 115, 3);
  const OreField f = OreField::from_map(map, 5, 4);  // column 5 lies outside the field
  EXPECT_EQ(f.w(), 5);
  EXPECT_EQ(f.kind_at(1, 1), kOreOre);
  EXPECT_EQ(f.density_at(1, 1), 11);
  EXPECT_EQ(f.variant_at(1, 1), 0);
  EXPECT_EQ(f.kind_at(2, 1), kOreGems);
  EXPECT_EQ(f.density_at(2, 1), 4);
  EXPECT_EQ(f.variant_at(2, 1), 11);
  EXPECT_FALSE(f.has_ore(3, 1));
  EXPECT_EQ(f.kind_at(4, 2), kOreOre);
  EXPECT_EQ(f.variant_at(4, 2), 3);
  EXPECT_EQ(f.density_at(4, 2), 0);
  EXPECT_EQ(ore_cells(f), 3);

  // The World builds its field the same way.
  World w(map);
  EXPECT_EQ(w.ore_.density_at(1, 1), 11);
  EXPECT_EQ(w.ore_.kind_at(5, 0), kOreOre);
}

TEST(OreField, SetClampsAndIgnoresCellsOutside) {
  OreField f(3, 3);
  f.set(0, 0, kOreOre, -4, 2);
  EXPECT_EQ(f.density_at(0, 0), 0);
  EXPECT_TRUE(f.has_ore(0, 0));
  f.set(1, 0, kOreOre, 30, 2);
  EXPECT_EQ(f.density_at(1, 0), 11);
  // Without a bounds check these two would wrap into the middle row: (3, 0) is index 3 and (-1, 2)
  // is index 5. The cell count of 2 would show it.
  f.set(3, 0, kOreOre, 5, 0);
  f.set(-1, 2, kOreOre, 5, 0);
  EXPECT_EQ(ore_cells(f), 2);
  EXPECT_EQ(f.kind_at(3, 0), 0);
  EXPECT_EQ(f.density_at(-1, 2), 0);
  EXPECT_FALSE(f.has_ore(0, 3));
  // A cell emptied of its kind reports no density even when a number stays behind.
  f.kind_[2] = 0;
  f.density_[2] = 7;
  EXPECT_EQ(f.density_at(2, 0), 0);
}

TEST(OreField, TakeBaleCountsDownToEmpty) {
  OreField f(4, 1);
  f.set(0, 0, kOreGems, 2, 0);
  // A density of 0 still yields one bale before the cell empties, while a density of 2 yields two.
  f.set(1, 0, kOreOre, 0, 0);
  EXPECT_EQ(f.take_bale(0, 0), kOreGems);
  EXPECT_TRUE(f.has_ore(0, 0));
  EXPECT_EQ(f.take_bale(0, 0), kOreGems);
  EXPECT_FALSE(f.has_ore(0, 0));
  EXPECT_EQ(f.take_bale(0, 0), kOreNone);
  EXPECT_EQ(f.take_bale(1, 0), kOreOre);
  EXPECT_EQ(f.take_bale(1, 0), kOreNone);
  EXPECT_EQ(f.take_bale(2, 0), kOreNone);
  EXPECT_EQ(f.take_bale(9, 0), kOreNone);
}

TEST(OreRngTest, ZeroStateDrawsAsOne) {
  // A xorshift generator stays at zero forever once its state is zero, so zero is drawn as 1. With
  // shifts of 13, 17 and 5, 1 becomes 8193, stays 8193, and ends as 270369.
  OreRng r{0};
  EXPECT_EQ(r.next(), 270369u);
  EXPECT_EQ(r.state, 270369u);
  OreRng one{1};
  EXPECT_EQ(one.next(), 270369u);
  OreRng b{12345};
  OreRng copy = b;
  EXPECT_EQ(b.below(7), copy.next() % 7u);
}

// A field whose first `n` cells hold ore of density 5, the rest empty.
OreField field_with_ore(int w, int h, int n, int density = 5) {
  OreField f(w, h);
  for (int i = 0; i < n; ++i) f.set(i % w, i / w, kOreOre, density, 0);
  return f;
}

TEST(OreGrowthSeconds, OneIntervalRaisesTwoPercentOfTheCandidates) {
  struct Case {
    int cells, raised;
  };
  // Two percent of 1000 is 20 and of 150 is 3; 10 cells would give only 0.2, so at least one is
  // raised.
  for (const Case c : {Case{1000, 20}, Case{10, 1}, Case{49, 1}, Case{150, 3}}) {
    OreField f = field_with_ore(50, 40, c.cells);
    f.set(49, 39, kOreGems, 2, 0);  // gems never grow
    OreRng rng{99};
    // 299 seconds leave the interval of 300 unfinished; the next step of 1 second completes it and
    // runs a single pass.
    f.step(299.0, 300, 0.02, 0.5, all_allowed(50, 40), rng, nullptr);
    EXPECT_EQ(total_density(f), c.cells * 5 + 2) << "no interval yet";
    f.step(1.0, 300, 0.02, 0.5, all_allowed(50, 40), rng, nullptr);
    EXPECT_EQ(total_density(f), c.cells * 5 + 2 + c.raised) << c.cells;
    EXPECT_EQ(f.density_at(49, 39), 2);
    EXPECT_EQ(ore_cells(f), c.cells + 1) << "nothing at density 11 spreads";
    EXPECT_DOUBLE_EQ(f.timer(), 0.0);
    // Each cell grows at most once per interval.
    for (int i = 0; i < c.cells; ++i) EXPECT_LE(f.density_at(i % 50, i / 50), 6);
  }
}

TEST(OreGrowthSeconds, NoPositiveIntervalMeansNoGrowth) {
  for (const double interval : {0.0, -5.0}) {
    // With both rates at 1.0, the interval alone holds growth back; neither the generator nor the
    // timer may move.
    OreField f = field_with_ore(10, 10, 30);
    OreRng rng{7};
    f.step(1.0 / 15, interval, 1.0, 1.0, all_allowed(10, 10), rng, nullptr);
    EXPECT_EQ(total_density(f), 150) << interval;
    EXPECT_EQ(rng.state, 7u);
    EXPECT_DOUBLE_EQ(f.timer(), 0.0);
  }
}

TEST(OreGrowthSeconds, AnIntervalShorterThanAFrameGrowsOncePerFrame) {
  // Rules may give 0.00001 minutes: a frame still runs one growth pass, as with an interval
  // of exactly one frame, and the intervals it cannot hold lapse.
  for (const double interval : {1.0 / 15, 0.0006, 1e-12, 1e-300}) {
    OreField f = field_with_ore(40, 40, 1200);
    OreRng rng{3};
    for (int frame = 0; frame < 5; ++frame)
      f.step(1.0 / 15, interval, 0.02, 0.5, all_allowed(40, 40), rng, nullptr);
    OreField once = field_with_ore(40, 40, 1200);
    OreRng once_rng{3};
    for (int frame = 0; frame < 5; ++frame)
      once.step(1.0 / 15, 1.0 / 15, 0.02, 0.5, all_allowed(40, 40), once_rng, nullptr);
    EXPECT_EQ(total_density(f), total_density(once)) << interval;
    EXPECT_EQ(rng.state, once_rng.state) << interval;
    EXPECT_GE(f.timer(), 0.0);
    // What is left on the timer must be less than one interval, or unused time would pile up from
    // frame to frame.
    EXPECT_LT(f.timer(), interval);
  }
}

TEST(OreSpreadSeconds, FullCellsSeedTheirVariantIgnoringMinesAndUnits) {
  OreField f(5, 5);
  // In seconds mode a source needs density 11. The spread rate of 0.01 on this one source still
  // seeds one cell, with density 1 and the source's variant.
  f.set(2, 2, kOreOre, 11, 4);
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x <= 3; ++x)
      if (x != 2 || y != 2) f.add_mine(x, y, 1, 1, 0.0);
  Occupancy occ;
  occ.reset(5, 5);
  // The unit on the source and the mines on its eight neighbours would stop a frame-mode spread;
  // here neither counts.
  occ.set(2, 2, 0, -1);
  OreRng rng{5};
  f.step(10, 10, 0.0, 0.01, all_allowed(5, 5), rng, &occ);
  EXPECT_EQ(ore_cells(f), 2);
  int seeded = 0;
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x <= 3; ++x)
      if ((x != 2 || y != 2) && f.has_ore(x, y)) {
        ++seeded;
        EXPECT_EQ(f.density_at(x, y), 1);
        EXPECT_EQ(f.variant_at(x, y), 4);
      }
  EXPECT_EQ(seeded, 1);
}

// Sets the field half a frame short of its ten-frame interval. A step of 1/15 second is one frame,
// taking the timer to 10.5: one interval runs and 0.5 remains.
OreField frame_field(int w, int h, int n) {
  OreField f = field_with_ore(w, h, n);
  f.growth_frames_ = 10;
  f.timer_ = 9.5;
  return f;
}

TEST(OreGrowthFrames, PickCountIsDrawnBelowTheClampedBound) {
  struct Case {
    int w, h, cells;
    double rate;
    std::uint32_t bound;
  };
  // The bound is cells times rate, held between 5 and 50: 0.2 becomes 5, 10000 becomes 50, and
  // 1000 * 0.02 stays 20.
  const Case cases[] = {{10, 1, 10, 0.02, 5}, {100, 100, 10000, 1.0, 50}, {100, 10, 1000, 0.02, 20}};
  for (const Case& c : cases) {
    for (const std::uint32_t seed : {1u, 77u, 4242u, 0xDEADBEEFu}) {
      OreField f = frame_field(c.w, c.h, c.cells);
      OreRng rng{seed};
      OreRng copy{seed};
      // Predicts the pick count from a copy of the generator, so the count must be its first draw.
      const std::uint32_t picks = copy.next() % c.bound + 1;
      f.step(1.0 / 15, 0, c.rate, 0, all_allowed(c.w, c.h), rng, nullptr);
      EXPECT_EQ(total_density(f), c.cells * 5 + static_cast<int>(picks)) << c.cells << " " << seed;
      EXPECT_LE(picks, c.bound);
      EXPECT_NEAR(f.timer(), 0.5, 1e-9);
    }
  }
}

TEST(OreGrowthFrames, TinyRatesDrainIntervalsWithoutDrawing) {
  OreField f = frame_field(10, 1, 10);
  f.spread_frames_ = 4;
  f.spread_timer_ = 3.5;
  OreRng rng{31};
  // The timers still run down: 9.5 + 45 is 54.5, five intervals of 10 with 4.5 left; 3.5 + 45 is
  // 48.5, twelve intervals of 4 with 0.5 left.
  f.step(3.0, 300, 0.000009, 0.0, all_allowed(10, 1), rng, nullptr);  // 45 frames
  EXPECT_EQ(rng.state, 31u);
  EXPECT_EQ(total_density(f), 50);
  EXPECT_NEAR(f.timer(), 4.5, 1e-9);
  EXPECT_NEAR(f.spread_timer_, 0.5, 1e-9);
}

TEST(OreSpreadFrames, AvoidsMinesAndOccupiedSources) {
  OreField f(5, 5);
  f.spread_frames_ = 1;
  // Density 1 is enough for a source in frame mode, unlike the 11 needed with seconds. Only (1, 3)
  // is left without a mine.
  f.set(2, 2, kOreOre, 1, 0);
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x <= 3; ++x)
      if ((x != 2 || y != 2) && (x != 1 || y != 3)) f.add_mine(x, y, 1, 1, 0.0);
  Occupancy occ;
  occ.reset(5, 5);
  occ.set(2, 2, 0, -1);
  OreRng rng{5};
  f.step(1.0 / 15, 0, 0, 1.0, all_allowed(5, 5), rng, &occ);
  EXPECT_EQ(ore_cells(f), 1) << "the only source holds a unit";
  occ.release_all_of(0, -1, -1);
  f.step(1.0 / 15, 0, 0, 1.0, all_allowed(5, 5), rng, &occ);
  EXPECT_EQ(ore_cells(f), 2);
  EXPECT_EQ(f.kind_at(1, 3), kOreOre) << "the one neighbour without a mine";
  EXPECT_EQ(f.density_at(1, 3), 3);
  EXPECT_EQ(f.density_at(2, 2), 1) << "spreading takes nothing from the source";
}

TEST(OreSpreadFrames, RespectsTheAllowedGrid) {
  OreField f(3, 3);
  f.spread_frames_ = 1;
  f.set(1, 1, kOreOre, 5, 0);
  std::vector<std::uint8_t> allowed(9, 0);
  // The grid is stored row by row, so index 8 is 2 * 3 + 2.
  allowed[8] = 1;  // only (2, 2)
  OreRng rng{8};
  f.step(1.0 / 15, 0, 0, 1.0, allowed, rng, nullptr);
  EXPECT_EQ(ore_cells(f), 2);
  EXPECT_TRUE(f.has_ore(2, 2));
}

TEST(OreMines, BurstSeedsOnItsLastPulse) {
  OreField f(5, 5);
  f.set(2, 2, kOreGems, 4, 0);
  // Four pulses of three frames make a burst of 12 frames, so 11 single-frame steps give nothing
  // and the twelfth seeds one cell.
  f.add_mine(2, 2, 4, 3, 1.0);
  f.add_mine(2, 2, 9, 9, 1.0);  // a second mine on the cell is ignored
  f.add_mine(7, 7, 1, 1, 1.0);  // outside
  ASSERT_EQ(f.mines_.size(), 1u);
  OreRng rng{3};
  for (int frame = 0; frame < 11; ++frame) EXPECT_EQ(f.step_mines(1, all_allowed(5, 5), rng), 0);
  EXPECT_EQ(f.step_mines(1, all_allowed(5, 5), rng), 1);
  EXPECT_EQ(f.mines_[0].active_period, 0);
  EXPECT_EQ(f.mines_[0].spawned, 1);
  EXPECT_EQ(ore_cells(f), 2);
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x <= 3; ++x)
      if ((x != 2 || y != 2) && f.has_ore(x, y)) {
        EXPECT_EQ(f.kind_at(x, y), kOreGems);
        EXPECT_EQ(f.density_at(x, y), 3);
      }
  // Idle again: with no chance left it waits.
  f.mines_[0].activate_chance = 0;
  EXPECT_EQ(f.step_mines(30, all_allowed(5, 5), rng), 0);
}

TEST(OreMines, PulsesAndPeriodAtLeastOne) {
  OreField f(3, 3);
  // Zero pulses and a negative period are both raised to 1, so the burst ends within a single
  // frame. The seed goes to a neighbour; the mine's own cell stays empty.
  f.add_mine(1, 1, 0, -2, 1.0);
  EXPECT_EQ(f.mines_[0].pulses_per_spawn, 1);
  EXPECT_EQ(f.mines_[0].pulse_frames, 1);
  OreRng rng{3};
  EXPECT_EQ(f.step_mines(1, all_allowed(3, 3), rng), 1);
  EXPECT_EQ(f.kind_at(1, 1), kOreNone);
  EXPECT_EQ(ore_cells(f), 1);
}

}  // namespace
}  // namespace qv7engine
