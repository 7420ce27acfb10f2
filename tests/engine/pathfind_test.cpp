#include "engine/world/pathfind.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/world/random.h"

namespace qv7engine {
namespace {

using Path = std::vector<Cellxy>;

// A grid from rows of text: '#' blocked, anything else open.
struct TextGrid {
  int w = 0;
  int h = 0;
  PathGrid cells;
  explicit TextGrid(const std::vector<std::string>& rows) {
    h = static_cast<int>(rows.size());
    w = static_cast<int>(rows[0].size());
    for (const std::string& r : rows)
      for (char c : r) cells.push_back(c == '#' ? 0 : 1);
  }
};

PathGrid open_grid(int w, int h) { return PathGrid(static_cast<std::size_t>(w * h), 1); }

std::string show(const Path& p) {
  std::string s;
  for (const Cellxy& c : p) s += "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
  return s;
}

// Every step of the path moves to an open neighbour, and no diagonal step passes a blocked
// orthogonal cell.
void expect_legal(const PathGrid& g, int w, const Path& p) {
  for (std::size_t i = 1; i < p.size(); ++i) {
    const int dx = p[i].x - p[i - 1].x;
    const int dy = p[i].y - p[i - 1].y;
    ASSERT_LE(std::abs(dx), 1);
    ASSERT_LE(std::abs(dy), 1);
    ASSERT_FALSE(dx == 0 && dy == 0);
    ASSERT_NE(g[static_cast<std::size_t>(p[i].y * w + p[i].x)], 0);
    if (dx != 0 && dy != 0) {
      ASSERT_NE(g[static_cast<std::size_t>(p[i - 1].y * w + p[i].x)], 0) << show(p);
      ASSERT_NE(g[static_cast<std::size_t>(p[i].y * w + p[i - 1].x)], 0) << show(p);
    }
  }
}

TEST(Pathfind, StraightAndDiagonalLines) {
  const PathGrid g = open_grid(5, 5);
  EXPECT_EQ(find_path(g, 5, 5, {0, 0}, {2, 0}), (Path{{0, 0}, {1, 0}, {2, 0}}));
  EXPECT_EQ(find_path(g, 5, 5, {0, 0}, {2, 2}), (Path{{0, 0}, {1, 1}, {2, 2}}));
  EXPECT_EQ(find_path(g, 5, 5, {4, 4}, {0, 0}), (Path{{4, 4}, {3, 3}, {2, 2}, {1, 1}, {0, 0}}));
  EXPECT_EQ(find_path(g, 5, 5, {3, 1}, {3, 1}), (Path{{3, 1}}));
}

TEST(Pathfind, DiagonalsNeverCutCorners) {
  // The only way from the top-left to the bottom-right passes the gap; a diagonal through
  // the corner of the block would be shorter.
  const TextGrid t({"....#", "....#", "##..#", ".#...", "....."});
  const Path p = find_path(t.cells, t.w, t.h, {0, 0}, {0, 4});
  ASSERT_FALSE(p.empty());
  expect_legal(t.cells, t.w, p);

  // Random grids: every path is legal and starts and ends where asked.
  GameRandom rng(1234u);
  for (int round = 0; round < 40; ++round) {
    const int w = 24, h = 24;
    PathGrid g(static_cast<std::size_t>(w * h), 1);
    for (auto& c : g) c = rng.ranged(0, 99) < 30 ? 0 : 1;
    g[0] = 1;
    g[static_cast<std::size_t>(w * h - 1)] = 1;
    const Path p = find_path(g, w, h, {0, 0}, {w - 1, h - 1});
    if (p.empty()) continue;
    EXPECT_EQ(p.front(), (Cellxy{0, 0}));
    EXPECT_EQ(p.back(), (Cellxy{w - 1, h - 1}));
    expect_legal(g, w, p);
  }
}

TEST(Pathfind, CornerGridExcusesABlockedCorner) {
  // (1,0) and (0,1) are blocked: the diagonal (0,0)->(1,1) is refused.
  const TextGrid t({".#.", "#..", "..."});
  EXPECT_TRUE(find_path(t.cells, 3, 3, {0, 0}, {1, 1}).empty());
  PathGrid corner(9, 0);
  corner[1] = 1;  // one corner excused, the other still blocks
  EXPECT_TRUE(find_path(t.cells, 3, 3, {0, 0}, {1, 1}, &corner).empty());
  const TextGrid t2({".#.", "...", "..."});
  EXPECT_EQ(find_path(t2.cells, 3, 3, {0, 0}, {1, 1}).size(), 3u);  // around, no cutting
  EXPECT_EQ(find_path(t2.cells, 3, 3, {0, 0}, {1, 1}, &corner), (Path{{0, 0}, {1, 1}}));
  // A corner grid of the wrong length is ignored.
  const PathGrid short_corner(4, 1);
  EXPECT_EQ(find_path(t2.cells, 3, 3, {0, 0}, {1, 1}, &short_corner).size(), 3u);
}

TEST(Pathfind, InvalidQueriesGiveNothing) {
  const TextGrid t({"..#", "...", "..."});
  const PathGrid& g = t.cells;
  EXPECT_TRUE(find_path(g, 0, 3, {0, 0}, {1, 1}).empty());
  EXPECT_TRUE(find_path(g, 3, 2, {0, 0}, {1, 1}).empty());  // wrong length
  EXPECT_TRUE(find_path(g, 3, 3, {-1, 0}, {1, 1}).empty());
  EXPECT_TRUE(find_path(g, 3, 3, {0, 0}, {3, 1}).empty());
  EXPECT_TRUE(find_path(g, 3, 3, {2, 0}, {2, 0}).empty());  // blocked start, even to itself
  EXPECT_TRUE(find_path(g, 3, 3, {0, 0}, {2, 0}).empty());  // blocked goal in exact mode
  EXPECT_TRUE(find_path_nearest(g, 3, 3, {2, 0}, {0, 0}, 0).empty());
}

TEST(Pathfind, NodeLimits) {
  const PathGrid g = open_grid(8, 8);
  EXPECT_TRUE(find_path_bounded(g, 8, 8, {0, 0}, {7, 7}, 1).empty());
  EXPECT_EQ(find_path_nearest(g, 8, 8, {0, 0}, {7, 7}, 1), (Path{{0, 0}}));
  EXPECT_EQ(find_path_bounded(g, 8, 8, {0, 0}, {7, 7}, 0).size(), 8u);
  EXPECT_EQ(find_path_bounded(g, 8, 8, {0, 0}, {7, 7}, -5).size(), 8u);
  EXPECT_EQ(find_path_bounded(g, 8, 8, {0, 0}, {0, 0}, 1), (Path{{0, 0}}));
}

TEST(Pathfind, NearestModeEndsAtTheClosestReachedCell) {
  // The goal (4,2) is walled off; the closest reachable cells are (2,1..3), at equal cost
  // from the start the middle one wins on the heuristic.
  const TextGrid t({"...#.", "...#.", "...#.", "...#.", "...#."});
  const Path p = find_path_nearest(t.cells, t.w, t.h, {0, 2}, {4, 2}, 0);
  EXPECT_EQ(p, (Path{{0, 2}, {1, 2}, {2, 2}}));
  EXPECT_TRUE(find_path(t.cells, t.w, t.h, {0, 2}, {4, 2}).empty());
}

TEST(Pathfind, NearestGoalRings) {
  // A blocked goal moves to the nearest enterable cell of the first ring that has one.
  const TextGrid t({".....", ".###.", ".###.", ".###.", "....."});
  EXPECT_EQ(find_path_nearest(t.cells, 5, 5, {0, 0}, {2, 2}, 0).back(), (Cellxy{2, 0}));
  // No enterable cell within 16 rings: just the start.
  PathGrid g(40 * 40, 0);
  g[0] = 1;
  EXPECT_EQ(find_path_nearest(g, 40, 40, {0, 0}, {30, 30}, 0), (Path{{0, 0}}));
  // The nearest ring cell is the start itself.
  const TextGrid s({".#", "##"});
  EXPECT_EQ(find_path_nearest(s.cells, 2, 2, {0, 0}, {1, 1}, 0), (Path{{0, 0}}));
}

TEST(Pathfind, CostGridSteersAroundAndWrongSizeIsIgnored) {
  const PathGrid g = open_grid(5, 3);
  CostGrid cost(15, 1);
  cost[1 * 5 + 2] = 20;  // (2,1) is expensive
  const Path plain = find_path_bounded_t(g, 5, 3, {0, 1}, {4, 1}, 0, nullptr, nullptr, nullptr);
  EXPECT_EQ(plain[2], (Cellxy{2, 1}));
  const Path around = find_path_bounded_t(g, 5, 3, {0, 1}, {4, 1}, 0, nullptr, nullptr, &cost);
  ASSERT_EQ(around.size(), 5u);
  EXPECT_NE(around[2], (Cellxy{2, 1}));
  // A cost grid of the wrong size goes through the memo like a plain query.
  const CostGrid wrong(3, 50);
  const auto hits = path_stats().memo_hits;
  EXPECT_EQ(find_path_bounded_t(g, 5, 3, {0, 1}, {4, 1}, 0, nullptr, nullptr, &wrong), plain);
  EXPECT_EQ(path_stats().memo_hits, hits + 1);
}

TEST(PathfindMemo, RepeatedQueryHitsAndAGridChangeSearchesAgain) {
  PathGrid g = open_grid(6, 6);
  const Path first = find_path(g, 6, 6, {0, 0}, {5, 0});
  const auto before = path_stats();
  EXPECT_EQ(find_path(g, 6, 6, {0, 0}, {5, 0}), first);
  EXPECT_EQ(path_stats().memo_hits, before.memo_hits + 1);
  EXPECT_EQ(path_stats().searches, before.searches);
  g[2] = 0;  // one byte: the straight line is cut
  const Path second = find_path(g, 6, 6, {0, 0}, {5, 0});
  EXPECT_EQ(path_stats().searches, before.searches + 1);
  EXPECT_NE(second, first);
  expect_legal(g, 6, second);
  // Back to the old grid: the answer is the old one again, never a stale second.
  g[2] = 1;
  EXPECT_EQ(find_path(g, 6, 6, {0, 0}, {5, 0}), first);
}

TEST(PathfindMemo, AnswersMatchTheUnmemoisedSearch) {
  // A plain cost grid bypasses the memo and gives the same step costs, so both must agree on
  // every query, asked twice in a row and interleaved over two grids.
  GameRandom rng(99u);
  const int w = 32, h = 32;
  PathGrid a(static_cast<std::size_t>(w * h)), b(static_cast<std::size_t>(w * h));
  for (auto& c : a) c = rng.ranged(0, 99) < 30 ? 0 : 1;
  for (auto& c : b) c = rng.ranged(0, 99) < 20 ? 0 : 1;
  const CostGrid plain(a.size(), 1);
  for (int i = 0; i < 200; ++i) {
    const PathGrid& g = i % 2 == 0 ? a : b;
    const Cellxy s{rng.ranged(0, w - 1), rng.ranged(0, h - 1)};
    const Cellxy t{rng.ranged(0, w - 1), rng.ranged(0, h - 1)};
    const Path direct = find_path_bounded_t(g, w, h, s, t, 0, nullptr, nullptr, &plain);
    EXPECT_EQ(find_path(g, w, h, s, t), direct) << i;
    EXPECT_EQ(find_path(g, w, h, s, t), direct) << i;
    const Path near_direct = find_path_nearest_t(g, w, h, s, t, 50, nullptr, nullptr, &plain);
    EXPECT_EQ(find_path_nearest(g, w, h, s, t, 50), near_direct) << i;
  }
}

TEST(PathfindMemo, GridsChangedInPlaceNeverGiveAStaleAnswer) {
  // A few grids, then more than the memo keeps, each asked the same queries in turn; between
  // rounds each passability and corner grid changes in place (the same vector, one cell, the
  // last cell in every other round), so a stale memo would answer for the old contents.
  GameRandom rng(4242u);
  const int w = 16, h = 12;
  const std::size_t n = static_cast<std::size_t>(w * h);
  std::vector<PathGrid> grids(12, PathGrid(n)), corners(12, PathGrid(n));
  for (std::size_t k = 0; k < grids.size(); ++k)
    for (std::size_t i = 0; i < n; ++i) {
      grids[k][i] = rng.ranged(0, 99) < 25 ? 0 : 1;
      corners[k][i] = rng.ranged(0, 99) < 50 ? 1 : 0;
    }
  std::vector<std::pair<Cellxy, Cellxy>> queries;
  for (int q = 0; q < 6; ++q)
    queries.emplace_back(Cellxy{rng.ranged(0, w - 1), rng.ranged(0, h - 1)},
                         q < 2 ? Cellxy{w - 1, h - 1} : Cellxy{rng.ranged(0, w - 1), 0});
  const CostGrid plain(n, 1);
  for (int round = 0; round < 8; ++round) {
    const std::size_t asked = round < 4 ? 3 : grids.size();
    for (std::size_t k = 0; k < asked; ++k) {
      const PathGrid* corner = k % 2 == 0 ? &corners[k] : nullptr;
      for (const auto& [s, t] : queries) {
        const Path direct = find_path_bounded_t(grids[k], w, h, s, t, 0, corner, nullptr, &plain);
        EXPECT_EQ(find_path(grids[k], w, h, s, t, corner), direct) << round << " " << k;
      }
    }
    for (std::size_t k = 0; k < grids.size(); ++k) {
      const int at = round % 2 == 0 ? w * h - 1 : rng.ranged(0, w * h - 1);
      grids[k][static_cast<std::size_t>(at)] ^= 1;
      corners[k][static_cast<std::size_t>(rng.ranged(0, w * h - 1))] ^= 1;
    }
  }
}

TEST(PathfindMemo, TerrainAndTerrainlessQueriesNeverShareAResult) {
  // A cliff of two levels across column 2 with a one-level ramp step at row 0.
  const int w = 5, h = 3;
  const PathGrid g = open_grid(w, h);
  std::vector<std::uint8_t> levels = {0, 0, 1, 1, 1, 0, 0, 2, 2, 2, 0, 0, 2, 2, 2};
  std::vector<std::uint8_t> ramps(15, 0);
  PathTerrain no_ramps;
  no_ramps.levels = &levels;
  PathTerrain with_ramps = no_ramps;
  with_ramps.ramps = &ramps;
  ramps[1] = 1;  // (1,0), the lower side of the one-level step, is a ramp

  for (int order = 0; order < 2; ++order) {
    const Path flat = find_path_t(g, w, h, {0, 2}, {4, 0}, nullptr, nullptr);
    const Path cliff = find_path_t(g, w, h, {0, 2}, {4, 0}, nullptr, &no_ramps);
    const Path ramp = find_path_t(g, w, h, {0, 2}, {4, 0}, nullptr, &with_ramps);
    EXPECT_EQ(flat.size(), 5u) << order;
    EXPECT_TRUE(cliff.empty()) << order;
    ASSERT_FALSE(ramp.empty()) << order;
    EXPECT_EQ(ramp[2], (Cellxy{1, 0})) << order;
  }
  // A change in the ramp grid alone changes the answer.
  ramps[1] = 0;
  EXPECT_TRUE(find_path_t(g, w, h, {0, 2}, {4, 0}, nullptr, &with_ramps).empty());
}

TEST(PathfindLayers, StepBetweenLayers) {
  // Cells 0..5 in a row: levels 0 0 1 3 0 0; decks over cell 4 (kind 1) and cell 5 (kind 2).
  std::vector<std::uint8_t> levels = {0, 0, 1, 3, 0, 0};
  std::vector<std::uint8_t> ramps = {0, 1, 0, 0, 0, 0};
  std::vector<std::uint8_t> decks = {0, 0, 0, 0, 1, 2};
  PathTerrain t;
  EXPECT_EQ(path_step_layer(t, 6, 0, 0, 0, 3, 0), 0);  // no levels: no layer test
  t.levels = &levels;
  EXPECT_EQ(path_step_layer(t, 6, 0, 0, 0, 1, 0), 0);
  EXPECT_EQ(path_step_layer(t, 6, 1, 0, 0, 2, 0), -1);  // one level without a ramp
  t.ramps = &ramps;
  EXPECT_EQ(path_step_layer(t, 6, 1, 0, 0, 2, 0), 0);   // up from the ramp cell
  EXPECT_EQ(path_step_layer(t, 6, 2, 0, 0, 1, 0), 0);   // down onto it
  EXPECT_EQ(path_step_layer(t, 6, 2, 0, 1, 1, 0), -1);  // never from the deck layer
  EXPECT_EQ(path_step_layer(t, 6, 2, 0, 0, 3, 0), -1);  // two levels never
  EXPECT_EQ(path_step_layer(t, 6, 0, 0, 0, 9, 0), -1);  // outside the levels
  t.decks = &decks;
  EXPECT_EQ(path_step_layer(t, 6, 0, 0, 0, 4, 0), 0);   // ground under a usable deck
  EXPECT_EQ(path_step_layer(t, 6, 3, 0, 1, 4, 0), -1);  // deck height 7, the deck at 4
  EXPECT_EQ(path_step_layer(t, 6, 4, 0, 1, 5, 0), 1);   // deck to deck
  EXPECT_EQ(path_step_layer(t, 6, 4, 0, 0, 5, 0), -1);  // ground below an unusable deck
  levels[3] = 4;
  EXPECT_EQ(path_step_layer(t, 6, 3, 0, 0, 4, 0), 1);  // level with the deck: onto it
}

TEST(PathfindLayers, BridgeDeckOverWater) {
  // Row 1 is water (closed) except under the deck; the banks are at level 4, the water at 0,
  // and the deck of the bridge cells lies at 0 + 4 = the bank height.
  const int w = 3, h = 3;
  const TextGrid t({"...", "#.#", "..."});
  std::vector<std::uint8_t> levels = {4, 4, 4, 0, 0, 0, 4, 4, 4};
  std::vector<std::uint8_t> decks = {0, 0, 0, 0, 2, 0, 0, 0, 0};
  PathTerrain terrain;
  terrain.levels = &levels;
  terrain.decks = &decks;
  const Path p = find_path_t(t.cells, w, h, {1, 0}, {1, 2}, nullptr, &terrain);
  EXPECT_EQ(p, (Path{{1, 0}, {1, 1}, {1, 2}}));
  // Without the deck the water cell is a pit two levels deep.
  decks[4] = 0;
  EXPECT_TRUE(find_path_t(t.cells, w, h, {1, 0}, {1, 2}, nullptr, &terrain).empty());
  // Starting on a kind-2 deck puts the unit on the deck even with on_deck 0.
  decks[4] = 2;
  terrain.on_deck = 0;
  EXPECT_EQ(find_path_t(t.cells, w, h, {1, 1}, {1, 2}, nullptr, &terrain), (Path{{1, 1}, {1, 2}}));
}

TEST(PathfindLayers, OpenGatesLetTheUnitThrough) {
  const TextGrid t({".#.", ".#.", ".#."});
  EXPECT_TRUE(find_path_t(t.cells, 3, 3, {0, 1}, {2, 1}, nullptr, nullptr).empty());
  std::vector<std::int32_t> gates = {4};
  PathTerrain terrain;
  terrain.open_gates = &gates;
  EXPECT_EQ(find_path_t(t.cells, 3, 3, {0, 1}, {2, 1}, nullptr, &terrain),
            (Path{{0, 1}, {1, 1}, {2, 1}}));
  // A terrain with neither levels nor gates is dropped: the plain rules apply.
  const std::vector<std::int32_t> none;
  terrain.open_gates = &none;
  EXPECT_TRUE(find_path_t(t.cells, 3, 3, {0, 1}, {2, 1}, nullptr, &terrain).empty());
}

}  // namespace
}  // namespace qv7engine
