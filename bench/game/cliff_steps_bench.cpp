// The cliff-step watch of the in-game scene, which runs after every logic frame of every match:
// one pass over 3,000 ground units that stand still (the usual frame) and that all step to a
// neighbouring cell of the same height (the worst frame), with the allocations a pass makes once
// the watch's table has grown (there should be none).

#include <benchmark/benchmark.h>

#ifdef QV7_BENCH_SHOWCASE

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/game/bench_game_folder.h"
#include "engine/world/skirmish_config.h"
#include "game/scene/game_scene.h"
#include "tests/gamedata/gorge_map.h"
#include "tests/gamedata/probe_map.h"

namespace cliff_steps_bench {

std::atomic<long> g_cliff_allocations{0};

}  // namespace cliff_steps_bench

// Counts allocations so the benchmark can show that a pass makes none.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  cliff_steps_bench::g_cliff_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace cliff_steps_bench {

using qv7engine::GameScene;

constexpr int kUnits = 3000;

std::unique_ptr<GameScene> crowded_scene() {
  qv7bench::bench_game_folder();
  qv7engine::SkirmishConfig cfg;
  cfg.slots = {qv7engine::SkirmishSlot{0, 0, "Americans", -1, true, false, 1},
               qv7engine::SkirmishSlot{1, 1, "Russians", -1, true, false, 1}};
  cfg.unit_count = 4;
  cfg.use_map_file = true;
  cfg.map_file = qv7gamedata::kProbeFieldMapName;
  auto scene = std::make_unique<GameScene>(true, cfg);
  // Ground vehicles on the flat west upland, every one with room for a step east on the same
  // level, so that no cliff line is written.
  qv7engine::World& w = scene->world();
  const qv7engine::UnitCombat profile = scene->player_roster().types.front().combat;
  const int top = qv7gamedata::kGorgeUplandLevel;
  for (int y = 0; y < 80 && static_cast<int>(w.units().size()) < kUnits; ++y)
    for (int x = 0; x + 1 <= qv7gamedata::kGorgeWestTop && static_cast<int>(w.units().size()) < kUnits; ++x)
      if (w.on_map(x, y) && w.on_map(x + 1, y) && w.cell_level(x, y) == top && w.cell_level(x + 1, y) == top)
        for (int k = 0; k < 4 && static_cast<int>(w.units().size()) < kUnits; ++k) w.add_combat_unit(x, y, k % 2, profile);
  return scene;
}

// Argument 0: nobody moves; 1: every unit steps one cell east or back west before each pass
// (outside the timing).
void BM_CliffStepWatch(benchmark::State& state) {
  const bool stepping = state.range(0) != 0;
  const std::unique_ptr<GameScene> scene = crowded_scene();
  qv7engine::World& w = scene->world();
  if (static_cast<int>(w.units().size()) < kUnits) state.SkipWithError("the upland holds too few units");
  scene->r210_track_steps();  // grows the table
  int dx = 1;
  const long before = g_cliff_allocations.load();
  for (auto _ : state) {
    if (stepping) {
      state.PauseTiming();
      for (qv7engine::Unit& u : w.units_) u.cell_x += dx;
      dx = -dx;
      state.ResumeTiming();
    }
    scene->r210_track_steps();
  }
  const long made = g_cliff_allocations.load() - before;
  state.counters["allocs/pass"] = benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
  state.counters["units"] = static_cast<double>(w.units().size());
  if (scene->cliff_steps() != 0) state.SkipWithError("a step of the crowd was counted as a cliff step");
}
BENCHMARK(BM_CliffStepWatch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace cliff_steps_bench

#endif  // QV7_BENCH_SHOWCASE
