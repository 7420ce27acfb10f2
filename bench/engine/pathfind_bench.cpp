// Path search on a 256 by 256 grid with 30% of the cells blocked: 10,000 random queries per
// iteration (nodes expanded per second), and the price of a memo hit. And the searches of a
// big attack-move's first frame: out of a packed army, through the dear cells of its own units,
// with a whole cost grid and priced while the search reads it.
#include <benchmark/benchmark.h>

#include <cstdint>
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
constexpr int kCrowdMap = 128;
constexpr int kCrowdTile = 42;

struct Crowd {
  qv7engine::PathGrid grid;
  qv7engine::CostGrid cost;
  std::vector<std::uint8_t> vacant;  // 1 on the cells no unit stands in
  std::vector<qv7engine::Cellxy> starts;
  qv7engine::Cellxy goal{kCrowdMap / 2, kCrowdMap / 2};
};

Crowd make_crowd() {
  Crowd c;
  c.grid.assign(static_cast<std::size_t>(kCrowdMap * kCrowdMap), 1);
  c.cost.assign(c.grid.size(), 1);
  c.vacant.assign(c.grid.size(), 1);
  qv7engine::GameRandom rng(77u);
  for (int y = 0; y < kCrowdTile; ++y)
    for (int x = 0; x < kCrowdTile; ++x) {
      const int k = rng.ranged(0, 7);
      const auto i = static_cast<std::size_t>(y * kCrowdMap + x);
      c.cost[i] = k == 0 ? 1 : k == 1 ? 4 : 8;
      c.vacant[i] = 0;
      if ((x + y) % 5 == 0) c.starts.push_back({x, y});
    }
  for (int y = 0; y < kCrowdTile + 4; ++y) {
    const auto i = static_cast<std::size_t>(y * kCrowdMap + kCrowdTile + 3);
    c.cost[i] = 20;
    c.vacant[i] = 0;
  }
  return c;
}

void crowd_counters(benchmark::State& state, std::uint64_t before, std::size_t starts) {
  const auto expanded = qv7engine::path_stats().expanded - before;
  state.counters["expansions"] =
      benchmark::Counter(static_cast<double>(expanded), benchmark::Counter::kIsRate);
  state.counters["per_search"] = static_cast<double>(expanded) /
                                 static_cast<double>(2 * starts * state.iterations());
}

void BM_PathSearchCrowd(benchmark::State& state) {
  const Crowd c = make_crowd();
  const auto before = qv7engine::path_stats().expanded;
  for (auto _ : state) {
    for (const qv7engine::Cellxy s : c.starts) {
      const auto near = qv7engine::find_path_nearest_t(c.grid, kCrowdMap, kCrowdMap, s, c.goal,
                                                       20000, nullptr, nullptr, &c.cost);
      const auto exact = qv7engine::find_path_bounded_t(c.grid, kCrowdMap, kCrowdMap, s, c.goal,
                                                        4000, nullptr, nullptr, &c.cost);
      benchmark::DoNotOptimize(near.data());
      benchmark::DoNotOptimize(exact.data());
    }
  }
  crowd_counters(state, before, c.starts.size());
}
BENCHMARK(BM_PathSearchCrowd)->Unit(benchmark::kMillisecond);

// The same searches priced as the routes of a match read other units' cells: a held cell's
// price is asked when a search first reads it and kept to the search's end, an empty cell
// costs 1 without asking.
struct CrowdPrices {
  const qv7engine::CostGrid* prices = nullptr;
  qv7engine::CostGrid values;
  std::vector<std::int32_t> asked;

  static std::uint16_t price(void* self, std::int32_t cell) {
    CrowdPrices& p = *static_cast<CrowdPrices*>(self);
    const auto i = static_cast<std::size_t>(cell);
    p.values[i] = (*p.prices)[i];
    p.asked.push_back(cell);
    return p.values[i];
  }
  void forget() {
    for (const std::int32_t cell : asked) values[static_cast<std::size_t>(cell)] = 0;
    asked.clear();
  }
};

void BM_PathSearchCrowdPriced(benchmark::State& state) {
  const Crowd c = make_crowd();
  CrowdPrices p{&c.cost, qv7engine::CostGrid(c.cost.size(), 0), {}};
  const qv7engine::LazyCostGrid lazy{&p.values, &CrowdPrices::price, &p, c.vacant.data()};
  const auto before = qv7engine::path_stats().expanded;
  for (auto _ : state) {
    for (const qv7engine::Cellxy s : c.starts) {
      const auto near = qv7engine::find_path_nearest_t(c.grid, kCrowdMap, kCrowdMap, s, c.goal,
                                                       20000, nullptr, nullptr, lazy);
      p.forget();
      const auto exact = qv7engine::find_path_bounded_t(c.grid, kCrowdMap, kCrowdMap, s, c.goal,
                                                        4000, nullptr, nullptr, lazy);
      p.forget();
      benchmark::DoNotOptimize(near.data());
      benchmark::DoNotOptimize(exact.data());
    }
  }
  crowd_counters(state, before, c.starts.size());
}
BENCHMARK(BM_PathSearchCrowdPriced)->Unit(benchmark::kMillisecond);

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
