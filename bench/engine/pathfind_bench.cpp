// Path search on a 256 by 256 grid with 30% of the cells blocked: 10,000 random queries per
// iteration (nodes expanded per second), and the price of a memo hit. And the searches of a
// big attack-move's first frame: out of a packed army, through the dear cells of its own units.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/world/pathfind.h"
#include "engine/world/random.h"

namespace pathfind_bench {

constexpr int kSide = 256;
constexpr int kQueries = 10000;

struct Field {
  qv7engine::PathGrid grid;
  std::vector<std::pair<qv7engine::Cellxy, qv7engine::Cellxy>> queries;
};

const Field& field() {
  static const Field f = [] {
    Field out;
    qv7engine::GameRandom rng(2024u);
    out.grid.resize(kSide * kSide);
    for (auto& c : out.grid) c = rng.ranged(0, 99) < 30 ? 0 : 1;
    auto open_cell = [&] {
      while (true) {
        const qv7engine::Cellxy c{rng.ranged(0, kSide - 1), rng.ranged(0, kSide - 1)};
        if (out.grid[static_cast<std::size_t>(c.y * kSide + c.x)] != 0) return c;
      }
    };
    for (int i = 0; i < kQueries; ++i) out.queries.emplace_back(open_cell(), open_cell());
    return out;
  }();
  return f;
}

// A cost grid of plain steps gives the same paths as none and keeps the memo out of the way.
void BM_PathSearch(benchmark::State& state) {
  const Field& f = field();
  const qv7engine::CostGrid plain(f.grid.size(), 1);
  const auto before = qv7engine::path_stats().expanded;
  std::int64_t found = 0;
  for (auto _ : state) {
    for (const auto& [s, g] : f.queries) {
      const auto p = qv7engine::find_path_bounded_t(f.grid, kSide, kSide, s, g, 0, nullptr,
                                                    nullptr, &plain);
      found += p.empty() ? 0 : 1;
      benchmark::DoNotOptimize(p.data());
    }
  }
  const auto expanded = qv7engine::path_stats().expanded - before;
  state.counters["expansions"] =
      benchmark::Counter(static_cast<double>(expanded), benchmark::Counter::kIsRate);
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_PathSearch)->Unit(benchmark::kMillisecond);

// An army of one unit a cell on a 42 by 42 tile of a flat 128 by 128 map, standing (cost 8)
// but for one unit in four already moving on (1) or waiting (4), with a line of foes (20)
// past it; each unit searches out of it towards the middle, nearest and exact.
void BM_PathSearchCrowd(benchmark::State& state) {
  constexpr int kMap = 128;
  constexpr int kTile = 42;
  const qv7engine::PathGrid grid(static_cast<std::size_t>(kMap * kMap), 1);
  qv7engine::CostGrid cost(grid.size(), 1);
  qv7engine::GameRandom rng(77u);
  std::vector<qv7engine::Cellxy> starts;
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      const int k = rng.ranged(0, 7);
      cost[static_cast<std::size_t>(y * kMap + x)] = k == 0 ? 1 : k == 1 ? 4 : 8;
      if ((x + y) % 5 == 0) starts.push_back({x, y});
    }
  for (int y = 0; y < kTile + 4; ++y) cost[static_cast<std::size_t>(y * kMap + kTile + 3)] = 20;
  const qv7engine::Cellxy goal{kMap / 2, kMap / 2};
  const auto before = qv7engine::path_stats().expanded;
  for (auto _ : state) {
    for (const qv7engine::Cellxy s : starts) {
      const auto near = qv7engine::find_path_nearest_t(grid, kMap, kMap, s, goal, 20000, nullptr,
                                                       nullptr, &cost);
      const auto exact = qv7engine::find_path_bounded_t(grid, kMap, kMap, s, goal, 4000, nullptr,
                                                        nullptr, &cost);
      benchmark::DoNotOptimize(near.data());
      benchmark::DoNotOptimize(exact.data());
    }
  }
  const auto expanded = qv7engine::path_stats().expanded - before;
  state.counters["expansions"] =
      benchmark::Counter(static_cast<double>(expanded), benchmark::Counter::kIsRate);
  state.counters["per_search"] = static_cast<double>(expanded) /
                                 static_cast<double>(2 * starts.size() * state.iterations());
}
BENCHMARK(BM_PathSearchCrowd)->Unit(benchmark::kMillisecond);

// The same query again: fingerprint of the grid, key lookup, copy of the stored path.
void BM_PathMemoHit(benchmark::State& state) {
  const Field& f = field();
  const auto& [s, g] = f.queries[0];
  const auto warm = qv7engine::find_path(f.grid, kSide, kSide, s, g);
  state.counters["path_cells"] = static_cast<double>(warm.size());
  for (auto _ : state) {
    const auto p = qv7engine::find_path(f.grid, kSide, kSide, s, g);
    benchmark::DoNotOptimize(p.data());
  }
}
BENCHMARK(BM_PathMemoHit)->Unit(benchmark::kMicrosecond);

}  // namespace pathfind_bench
