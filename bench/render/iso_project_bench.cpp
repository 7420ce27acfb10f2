// The projection runs per cell and per object every frame: the whole of a large map's cells
// projected and picked back, and the map's screen box.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "assets/map.h"
#include "engine/world/iso_project.h"

namespace {

constexpr int32_t kSide = 128;

qv7assets::MapFile large_map() {
  qv7assets::MapFile m;
  m.width = kSide;
  m.height = kSide;
  qv7assets::for_each_diamond_cell(kSide, kSide, [&](int32_t x, int32_t y) {
    m.cells.push_back({x, y, 0, 0, static_cast<uint8_t>((x * 7 + y) % 5)});
  });
  return m;
}

void BM_CellToScreenAndBack(benchmark::State& state) {
  const qv7assets::MapFile map = large_map();
  int64_t sum = 0;
  for (auto _ : state) {
    for (const qv7assets::MapCell& c : map.cells) {
      const auto [x, y] = qv7engine::cell_to_screen(c.x, c.y, c.level, 60, 30, 15);
      int32_t cx = 0, cy = 0;
      qv7engine::screen_to_cell(x, y, 60, 30, cx, cy);
      sum += cx + cy;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(map.cells.size()));
}
BENCHMARK(BM_CellToScreenAndBack);

void BM_CenteredCamera(benchmark::State& state) {
  const qv7assets::MapFile map = large_map();
  for (auto _ : state) benchmark::DoNotOptimize(qv7engine::centered_camera(map, 1280, 720));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(map.cells.size()));
}
BENCHMARK(BM_CenteredCamera);

}  // namespace
