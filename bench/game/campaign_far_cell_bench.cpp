// The campaign's last-resort placement search on a 256 by 256 map: a flood from the hint over
// the whole mainland, and a search of every ring for a small island far from the centre.
#include <benchmark/benchmark.h>

#include <cstddef>

#include "assets/map.h"
#include "engine/world/world.h"
#include "game/campaign/campaign_runtime.h"
#include "tests/engine/world_fixture.h"

namespace campaign_far_cell_bench {

constexpr int kFarCellSide = 256;

// Land everywhere but a moat around a 4 by 4 island in the far corner.
struct FarCellMap {
  qv7assets::MapFile map = qv7engine::testing::flat_map(kFarCellSide, kFarCellSide);
  qv7engine::World world{map};
  qv7engine::CampaignRuntime runtime;

  FarCellMap() {
    const std::size_t cells = static_cast<std::size_t>(kFarCellSide) * kFarCellSide;
    world.passable_.assign(cells, 1);
    world.water_passable_.assign(cells, 0);
    for (int y = kFarCellSide - 6; y < kFarCellSide; ++y)
      for (int x = kFarCellSide - 6; x < kFarCellSide; ++x) {
        const bool moat = x == kFarCellSide - 6 || y == kFarCellSide - 6;
        const std::size_t c = static_cast<std::size_t>(y) * kFarCellSide + static_cast<std::size_t>(x);
        world.passable_[c] = moat ? 0 : 1;
        world.water_passable_[c] = moat ? 1 : 0;
      }
    runtime.world_ = &world;
  }
};

void BM_CampaignFarCellMainlandHint(benchmark::State& state) {
  static FarCellMap m;
  int x = 0, y = 0;
  for (auto _ : state) benchmark::DoNotOptimize(m.runtime.far_cell(0, 0, false, 128, 128, x, y));
}
BENCHMARK(BM_CampaignFarCellMainlandHint)->Unit(benchmark::kMillisecond);

void BM_CampaignFarCellIslandHint(benchmark::State& state) {
  static FarCellMap m;
  int x = 0, y = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(m.runtime.far_cell(0, 0, false, kFarCellSide - 1, kFarCellSide - 1, x, y));
}
BENCHMARK(BM_CampaignFarCellIslandHint)->Unit(benchmark::kMillisecond);

}  // namespace campaign_far_cell_bench
