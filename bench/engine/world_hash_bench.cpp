// The fold two demo runs are compared by: 3,000 units and 1,000 structures, every field the
// hash reads set to a different value.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

#include "assets/map.h"
#include "engine/world/world.h"
#include "engine/world/world_hash.h"
#include "tests/engine/world_fixture.h"

namespace world_hash_bench {

// Times world_hash over a World whose unit and building arrays are filled straight from index
// formulas, before the timed loop, so the hash is the only work measured.
constexpr int kHashSide = 128;
constexpr std::size_t kHashUnits = 3000;
constexpr std::size_t kHashBuildings = 1000;

void BM_WorldHash(benchmark::State& state) {
  static const qv7assets::MapFile map = qv7engine::testing::flat_map(kHashSide, kHashSide);
  qv7engine::World w(map);
  w.units_.resize(kHashUnits);
  // Units fill the map row by row: unit 300 gets x 300 % 128 = 44, y 300 / 128 = 2 and strength
  // 301, and the last one is still on row 23. Every seventh, from unit 0, is dead.
  for (std::size_t i = 0; i < kHashUnits; ++i) {
    qv7engine::Unit& u = w.units_[i];
    u.cell_x = static_cast<std::int32_t>(i % kHashSide);
    u.cell_y = static_cast<std::int32_t>(i / kHashSide);
    u.strength = static_cast<std::int32_t>(1 + i % 400);
    u.alive = i % 7 != 0;
  }
  w.buildings_.resize(kHashBuildings);
  for (std::size_t i = 0; i < kHashBuildings; ++i) {
    qv7engine::Building& b = w.buildings_[i];
    b.type = static_cast<std::int32_t>(i % 12);
    b.cell_x = static_cast<std::int32_t>((i * 3) % kHashSide);
    b.cell_y = static_cast<std::int32_t>((i * 3) / kHashSide);
    b.strength = static_cast<std::int32_t>(100 + i);
    b.state = static_cast<std::int32_t>(i % 3);
  }
  for (auto _ : state) benchmark::DoNotOptimize(qv7engine::world_hash(w));
  // One iteration counts as 4,000 items, so the reported rate is objects hashed per second.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kHashUnits + kHashBuildings));
}
BENCHMARK(BM_WorldHash);

}  // namespace world_hash_bench
