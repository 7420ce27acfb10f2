// Area hits: 200 splash shots per frame among 3,000 units and 150 buildings on a 128 by 128
// map, two houses. The victims are given hit points enough to survive every frame measured.
#include <benchmark/benchmark.h>

#include <vector>

#include "assets/map.h"
#include "engine/world/combat_damage.h"
#include "engine/world/random.h"
#include "engine/world/world.h"
#include "tests/engine/world_fixture.h"

namespace damage_bench {

// Times damage_area alone: the world, the shooters and the aim points are drawn from a fixed seed
// before the loop, and each iteration then fires the same 200 shots in the same order. The world
// is not rebuilt between iterations, so whatever damage the shots do adds up over the run.
constexpr int kSide = 128;
constexpr int kUnits = 3000;
constexpr int kShots = 200;

void BM_DamageAreaSplash(benchmark::State& state) {
  static const qv7assets::MapFile map = qv7engine::testing::flat_map(kSide, kSide);
  qv7engine::World w(map);
  qv7engine::ProjRng r{4321};
  for (int i = 0; i < kUnits; ++i) {
    qv7engine::Unit& u = w.add_unit(r.random(0, kSide - 1), r.random(0, kSide - 1), "U", 0);
    u.house = i % 2;
    u.strength = u.max_strength = 1 << 30;
    u.damage = 25;
    u.cell_spread = 2.5;
    u.percent_at_max = 0.25;
    u.verses = {100, 80, 60};
    // House and armour cycle with periods 2 and 3, so each of the six pairs falls to 500 of the
    // 3,000 units.
    u.armor = i % 3;
  }
  // The limit of 124 keeps a 3 by 3 footprint on the map, whose last cell is 127: it then ends at
  // 126.
  for (int i = 0; i < 150; ++i)
    w.add_building(-1, r.random(0, kSide - 4), r.random(0, kSide - 4), 3, 3, i % 2, 1 << 30, 0,
                   0, true, 0, false);
  std::vector<int> shooters(kShots);
  std::vector<int> aims(kShots);
  for (int k = 0; k < kShots; ++k) {
    shooters[static_cast<std::size_t>(k)] = r.random(0, kUnits - 1);
    aims[static_cast<std::size_t>(k)] = r.random(0, kUnits - 1);
  }
  for (auto _ : state) {
    std::int64_t total = 0;
    for (int k = 0; k < kShots; ++k) {
      const int s = shooters[static_cast<std::size_t>(k)];
      const qv7engine::Unit& aim =
          w.units_[static_cast<std::size_t>(aims[static_cast<std::size_t>(k)])];
      // The aim point counts 256 to a cell, so cell 10 becomes 2560.
      total += qv7engine::damage_area(w, w.units_, w.buildings_, w.occ_,
                                      w.units_[static_cast<std::size_t>(s)], s, -1,
                                      aim.cell_x * 256, aim.cell_y * 256, 0);
    }
    benchmark::DoNotOptimize(total);
  }
  // Items are shots, 200 an iteration, while frames_per_s counts iterations.
  state.SetItemsProcessed(state.iterations() * kShots);
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DamageAreaSplash)->Unit(benchmark::kMillisecond);

}  // namespace damage_bench
