// The frame checksum of a large match: 5,000 units and 1,000 buildings. Each word waits for
// the one before (rotate, then add: two cycles), and a live unit gives 26 words, so the units
// alone take some 260,000 cycles.
#include <benchmark/benchmark.h>

#include "assets/map.h"
#include "engine/world/world.h"
#include "net/net_frame_crc.h"

namespace frame_crc_bench {

void BM_NetFrameCrc(benchmark::State& state) {
  static qv7assets::MapFile map;
  map.width = 128;
  map.height = 128;
  map.cells.clear();
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) map.cells.push_back({x, y, 0u, 0, 0});
  map.build_index();
  qv7engine::World w(map);
  for (int i = 0; i < 5000; ++i) {
    qv7engine::UnitCombat p;
    p.strength = 100;
    w.add_combat_unit(i % 128, (i / 128) % 128, i % 4, p);
  }
  for (int i = 0; i < 1000; ++i) w.add_building(0, (i * 3) % 128, 64 + i / 43, 1, 1, i % 4, 500, 0, 1.0, true, 2, false);
  for (auto _ : state) benchmark::DoNotOptimize(qv7engine::net_frame_crc(w));
  state.SetItemsProcessed(state.iterations() * 6000);
}
BENCHMARK(BM_NetFrameCrc)->Unit(benchmark::kMicrosecond);

}  // namespace frame_crc_bench
