// The engine's search against the plain reference search: the same cells in the same order
// for random grids with and without corner, terrain, level, ramp, deck, gate and cost grids,
// in both modes, with and without node limits, asked twice so the memo answers too; and with
// cost grids priced while the search reads them, the same cells asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/pathfind.h"
#include "engine/world/random.h"
#include "pathfind_reference.h"

namespace qv7engine {
namespace {

struct Inputs {
  int w = 0;
  int h = 0;
  PathGrid grid;
  PathGrid corner;
  std::vector<std::uint8_t> levels, ramps, decks;
  std::vector<std::int32_t> gates;
  CostGrid cost;
};

Inputs random_inputs(GameRandom& rng, int w, int h, int blocked_percent) {
  Inputs in;
  in.w = w;
  in.h = h;
  const auto n = static_cast<std::size_t>(w * h);
  in.grid.resize(n);
  in.corner.resize(n);
  in.levels.resize(n);
  in.ramps.resize(n);
  in.decks.resize(n);
  in.cost.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    in.grid[i] = rng.ranged(0, 99) < blocked_percent ? 0 : 1;
    in.corner[i] = rng.ranged(0, 99) < 20 ? 1 : 0;
    // Levels in broad plateaus so that steps of one level and ramps matter.
    const int x = static_cast<int>(i) % w;
    const int y = static_cast<int>(i) / w;
    in.levels[i] = static_cast<std::uint8_t>((x / 5 + y / 7) % 4 + (rng.ranged(0, 9) == 0 ? 1 : 0));
    in.ramps[i] = rng.ranged(0, 99) < 30 ? 1 : 0;
    const int d = rng.ranged(0, 99);
    in.decks[i] = d < 6 ? 1 : d < 10 ? 2 : 0;
    in.cost[i] =
        static_cast<std::uint16_t>(rng.ranged(0, 9) == 0 ? rng.ranged(0, 60000) : rng.ranged(1, 4));
    if (in.grid[i] == 0 && rng.ranged(0, 9) == 0) in.gates.push_back(static_cast<std::int32_t>(i));
  }
  return in;
}

// A query on in's grid between random cells, some bounded, some nearest, some with corners.
ReferenceQuery random_query(GameRandom& rng, const Inputs& in) {
  ReferenceQuery q;
  q.grid = &in.grid;
  q.w = in.w;
  q.h = in.h;
  q.start = {rng.ranged(0, in.w - 1), rng.ranged(0, in.h - 1)};
  q.goal = {rng.ranged(0, in.w - 1), rng.ranged(0, in.h - 1)};
  q.limit = rng.ranged(0, 3) == 0 ? rng.ranged(-2, 200) : 0;
  q.nearest = rng.ranged(0, 2) == 0;
  q.corner = rng.ranged(0, 2) == 0 ? &in.corner : nullptr;
  return q;
}

std::string describe(int round, int i, const ReferenceQuery& q) {
  return "round " + std::to_string(round) + " query " + std::to_string(i) + " (" +
         std::to_string(q.start.x) + "," + std::to_string(q.start.y) + ")->(" +
         std::to_string(q.goal.x) + "," + std::to_string(q.goal.y) + ") limit " +
         std::to_string(q.limit) + (q.nearest ? " nearest" : " exact") +
         (q.corner ? " corner" : "") + (q.terrain ? " terrain" : "") + (q.cost ? " cost" : "");
}

TEST(PathfindReference, SameCellsAsThePlainSearch) {
  GameRandom rng(4711u);
  // The last two are wider or taller than the heuristic table holds.
  const int sizes[][2] = {{1, 1},   {1, 9},   {9, 1}, {7, 5}, {24, 24},
                          {40, 17}, {64, 64}, {530, 4}, {3, 600}};
  int round = 0;
  for (const auto& size : sizes) {
    for (int variant = 0; variant < 6; ++variant, ++round) {
      Inputs in = random_inputs(rng, size[0], size[1], 10 + 8 * variant);
      for (int i = 0; i < 60; ++i) {
        ReferenceQuery q = random_query(rng, in);
        q.cost = rng.ranged(0, 3) == 0 ? &in.cost : nullptr;
        PathTerrain t;
        const int kind = rng.ranged(0, 4);  // 0: none, 1: gates only, 2..4: more layers
        if (kind >= 1) t.open_gates = &in.gates;
        if (kind >= 2) t.levels = &in.levels;
        if (kind >= 3) t.ramps = &in.ramps;
        if (kind >= 4) t.decks = &in.decks;
        t.on_deck = static_cast<std::uint32_t>(rng.ranged(0, 1));
        q.terrain = kind > 0 ? &t : nullptr;
        const auto expected = reference_path(q);
        for (int again = 0; again < 2; ++again) {
          const auto got = q.nearest ? find_path_nearest_t(in.grid, q.w, q.h, q.start, q.goal,
                                                           q.limit, q.corner, q.terrain, q.cost)
                                     : find_path_bounded_t(in.grid, q.w, q.h, q.start, q.goal,
                                                           q.limit, q.corner, q.terrain, q.cost);
          ASSERT_EQ(got, expected) << describe(round, i, q) << " asked " << again + 1;
        }
        if (q.terrain == nullptr && q.cost == nullptr && q.limit == 0) {
          const auto plain =
              q.nearest ? find_path_nearest(in.grid, q.w, q.h, q.start, q.goal, 0, q.corner)
                        : find_path(in.grid, q.w, q.h, q.start, q.goal, q.corner);
          ASSERT_EQ(plain, expected) << describe(round, i, q);
        }
      }
    }
  }
}

// A cost grid priced while the search reads it, the way a route through other units' cells
// reads it: some cells priced before the search, some vacant (cost 1 without asking), the rest
// asked; open and corner cells hold any byte but 0. The same cells as the reference over the
// whole grid, and the cells asked exactly the first reads the reference makes of each cell
// neither priced nor vacant, in the same order.
struct LazyPrices {
  const CostGrid* hidden = nullptr;
  CostGrid* values = nullptr;
  std::vector<std::int32_t> asked;

  static std::uint16_t price(void* self, std::int32_t cell) {
    LazyPrices& p = *static_cast<LazyPrices*>(self);
    p.asked.push_back(cell);
    const auto c = static_cast<std::size_t>(cell);
    (*p.values)[c] = (*p.hidden)[c];
    return (*p.values)[c];
  }
};

TEST(PathfindReference, LazyPricesGiveTheSameCellsAndAskTheSameCells) {
  GameRandom rng(90210u);
  const int sizes[][2] = {{1, 9}, {9, 1}, {7, 5}, {24, 24}, {40, 17}, {64, 64}, {530, 4}};
  int round = 0;
  for (const auto& size : sizes) {
    for (int variant = 0; variant < 4; ++variant, ++round) {
      Inputs in = random_inputs(rng, size[0], size[1], 5 + 10 * variant);
      // Any byte but 0 is open, and any but 0 excuses a corner.
      for (auto* g : {&in.grid, &in.corner})
        for (auto& c : *g)
          if (c != 0) c = static_cast<std::uint8_t>(rng.ranged(1, 255));
      const std::size_t n = in.grid.size();
      CostGrid hidden(n);
      CostGrid priced(n, 0);
      std::vector<std::uint8_t> vacant(n, 0);
      for (std::size_t i = 0; i < n; ++i) {
        const int kind = rng.ranged(0, 3);  // 0 vacant, 1 priced before the search, else asked
        hidden[i] = kind == 0 ? 1 : std::max<std::uint16_t>(in.cost[i], 1);
        vacant[i] = kind == 0 ? 1 : 0;
        if (kind == 1) priced[i] = hidden[i];
      }
      for (int i = 0; i < 40; ++i) {
        ReferenceQuery q = random_query(rng, in);
        q.cost = &hidden;
        std::vector<std::int32_t> reads;
        q.cost_reads = &reads;
        const auto expected = reference_path(q);
        for (const bool with_vacant : {false, true}) {
          CostGrid values = priced;
          LazyPrices prices{&hidden, &values, {}};
          const LazyCostGrid lazy{&values, &LazyPrices::price, &prices,
                                  with_vacant ? vacant.data() : nullptr};
          const auto got = q.nearest ? find_path_nearest_t(in.grid, q.w, q.h, q.start, q.goal,
                                                           q.limit, q.corner, nullptr, lazy)
                                     : find_path_bounded_t(in.grid, q.w, q.h, q.start, q.goal,
                                                           q.limit, q.corner, nullptr, lazy);
          ASSERT_EQ(got, expected) << describe(round, i, q) << (with_vacant ? " vacant" : "");
          std::vector<std::int32_t> first_reads;
          std::vector<char> known(n);
          for (std::size_t c = 0; c < n; ++c)
            known[c] = priced[c] != 0 || (with_vacant && vacant[c] != 0) ? 1 : 0;
          for (const std::int32_t c : reads) {
            if (known[static_cast<std::size_t>(c)] != 0) continue;
            known[static_cast<std::size_t>(c)] = 1;
            first_reads.push_back(c);
          }
          ASSERT_EQ(prices.asked, first_reads)
              << describe(round, i, q) << (with_vacant ? " vacant" : "");
        }
      }
    }
  }
}

// The benchmark's own field: a large grid with many long searches.
TEST(PathfindReference, LongSearchesOnALargeGrid) {
  GameRandom rng(2024u);
  const int side = 200;
  PathGrid g(static_cast<std::size_t>(side * side));
  for (auto& c : g) c = rng.ranged(0, 99) < 30 ? 0 : 1;
  for (int i = 0; i < 40; ++i) {
    ReferenceQuery q;
    q.grid = &g;
    q.w = side;
    q.h = side;
    q.start = {rng.ranged(0, side - 1), rng.ranged(0, side - 1)};
    q.goal = {rng.ranged(0, side - 1), rng.ranged(0, side - 1)};
    q.nearest = i % 2 == 1;
    const auto expected = reference_path(q);
    const auto got = q.nearest ? find_path_nearest(g, side, side, q.start, q.goal, 0)
                               : find_path(g, side, side, q.start, q.goal);
    ASSERT_EQ(got, expected) << describe(0, i, q);
  }
}

// Dear cells along a long winding corridor: totals grow past what a compact open-list key
// holds, so the search must fall back to wide keys and still give the same cells, with the
// grid whole or priced while read.
TEST(PathfindReference, HugeTotalsOnALongCorridor) {
  const int side = 64;
  PathGrid g(static_cast<std::size_t>(side * side), 1);
  for (int y = 1; y < side; y += 2)
    for (int x = 0; x < side; ++x)
      if (x != (y % 4 == 1 ? side - 1 : 0)) g[static_cast<std::size_t>(y * side + x)] = 0;
  const CostGrid dear(g.size(), 65535);
  for (const bool nearest : {false, true}) {
    ReferenceQuery q;
    q.grid = &g;
    q.w = side;
    q.h = side;
    q.start = {0, 0};
    q.goal = {0, side - 2};
    q.nearest = nearest;
    q.cost = &dear;
    std::vector<std::int32_t> reads;
    q.cost_reads = &reads;
    const auto expected = reference_path(q);
    ASSERT_GT(expected.size(), 1000u);
    const auto got =
        nearest ? find_path_nearest_t(g, side, side, q.start, q.goal, 0, nullptr, nullptr, &dear)
                : find_path_bounded_t(g, side, side, q.start, q.goal, 0, nullptr, nullptr, &dear);
    EXPECT_EQ(got, expected);
    // Priced while read: the compact search that gives up asks a first share of the cells,
    // and the wide one asks the rest, each once, in the reference's order of first reads.
    CostGrid values(g.size(), 0);
    LazyPrices prices{&dear, &values, {}};
    const LazyCostGrid lazy{&values, &LazyPrices::price, &prices, nullptr};
    const auto lazily =
        nearest ? find_path_nearest_t(g, side, side, q.start, q.goal, 0, nullptr, nullptr, lazy)
                : find_path_bounded_t(g, side, side, q.start, q.goal, 0, nullptr, nullptr, lazy);
    EXPECT_EQ(lazily, expected);
    std::vector<std::int32_t> first_reads;
    std::vector<char> known(g.size(), 0);
    for (const std::int32_t c : reads)
      if (known[static_cast<std::size_t>(c)] == 0) {
        known[static_cast<std::size_t>(c)] = 1;
        first_reads.push_back(c);
      }
    EXPECT_EQ(prices.asked, first_reads);
  }
}

}  // namespace
}  // namespace qv7engine
