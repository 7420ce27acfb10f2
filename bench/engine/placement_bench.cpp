// The placement cursor asks for a check every rendered frame: a 4 by 4 footprint judged among
// 2,000 structures, beside an own structure so that adjacency ends early, and far from every
// own structure so that the whole table is walked twice.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/world/building.h"
#include "engine/world/building_placement.h"
#include "engine/world/occupancy.h"

namespace placement_bench {

using namespace qv7engine;

constexpr int kSide = 256;

struct Base {
  std::vector<std::uint8_t> grid = std::vector<std::uint8_t>(kSide * kSide, 1);
  Occupancy occ;
  std::vector<Building> buildings;

  Base() {
    occ.reset(kSide, kSide);
    // 2,000 structures of 2 by 2 on a 4-cell lattice, eight houses taking turns.
    for (int i = 0; i < 2000; ++i) {
      Building b;
      b.type = i % 40;
      b.cell_x = (i % 50) * 4;
      b.cell_y = (i / 50) * 4;
      b.width = b.height = 2;
      b.house = i % 8;
      b.state = kBuildingComplete;
      buildings.push_back(b);
    }
  }
};

void run(benchmark::State& state, int x, int y, int house) {
  const Base base;
  const PlacementArea area{&base.grid, kSide, kSide};
  for (auto _ : state) {
    PlacementCheck r = placement_check(x, y, 4, 4, house, 2, area, base.occ, base.buildings,
                                       false, nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(r);
  }
}

void BM_PlacementNearOwnBase(benchmark::State& state) { run(state, 202, 2, 1); }
void BM_PlacementFarFromOwnBase(benchmark::State& state) { run(state, 230, 230, 1); }

BENCHMARK(BM_PlacementNearOwnBase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlacementFarFromOwnBase)->Unit(benchmark::kMicrosecond);

}  // namespace placement_bench
