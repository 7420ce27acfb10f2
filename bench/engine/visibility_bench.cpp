// One visibility step on a 256 by 256 map with 8 houses and 2,000 units.
#include <benchmark/benchmark.h>

#include "assets/map.h"
#include "engine/world/random.h"
#include "engine/world/world.h"

namespace {

// Builds a flat square map, fills a World with houses, units and buildings at pseudo-random cells,
// and times the visibility step alone. Shroud and fog are both switched on before the loop.
qv7assets::MapFile big_map() {
  qv7assets::MapFile map;
  map.width = map.height = 256;
  map.cells.reserve(256 * 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) map.cells.push_back({x, y, 0u, 0, 0});
  map.build_index();
  return map;
}

void BM_StepVisibility(benchmark::State& state) {
  static const qv7assets::MapFile map = big_map();
  qv7engine::World w(map);
  for (int h = 0; h < 8; ++h) w.set_house(h, qv7engine::HouseRec{0, h, "", h % 4, true, false});
  w.enable_shroud(true);
  w.fog_of_war_ = true;
  // The fixed seed makes the layout the same in each run, so timings stay comparable.
  qv7engine::ProjRng r{1234};
  for (int i = 0; i < 2000; ++i) {
    qv7engine::UnitCombat p;
    p.sight = r.random(3, 8);
    w.add_combat_unit(r.random(0, 255), r.random(0, 255), i % 8, p);
  }
  // Origins stop at 250, so a building 3 cells wide reaches at most cell 252 of 255.
  for (int i = 0; i < 40; ++i)
    w.add_building(0, r.random(0, 250), r.random(0, 250), 3, 3, i % 8, 1000, 0, 0, true, 6, false);
  for (auto _ : state) {
    w.step_visibility();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 2000);
  state.SetBytesProcessed(state.iterations() * 8 * 2 * 256 * 256);
}
BENCHMARK(BM_StepVisibility)->Unit(benchmark::kMicrosecond);

}  // namespace
