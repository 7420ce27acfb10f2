// One movement frame of 2,000 vehicles driving long routes across a 300 by 300 map.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/world/world.h"
#include "tests/engine/world_fixture.h"

namespace loco_bench {

constexpr int kSide = 300;
constexpr int kRows = 100;
constexpr int kPerRow = 20;

// Vehicles in rows two cells apart, each row driving east to the map's edge; the vehicle
// furthest ahead in a row has the lowest index, so it moves first and the others follow.
qv7engine::World make_world(const qv7assets::MapFile& map) {
  qv7engine::World w(map);
  qv7engine::UnitCombat p;
  p.image = "TANK";
  p.vehicle = true;
  p.speed = 6;
  p.rot = 8;
  p.strength = 100;
  for (int r = 0; r < kRows; ++r) {
    for (int k = kPerRow - 1; k >= 0; --k) {
      const int x = 2 + 3 * k, y = 2 + 2 * r;
      w.add_combat_unit(x, y, 0, p);
      qv7engine::Unit& u = w.units_.back();
      u.body_facing = 16384;
      for (int c = x; c < kSide; ++c) u.path.push_back({c, y});
      u.path_step = 1;
    }
  }
  return w;
}

void BM_StepUnits2000(benchmark::State& state) {
  const qv7assets::MapFile map = qv7engine::testing::flat_map(kSide, kSide);
  const qv7engine::World start = make_world(map);
  qv7engine::World w = start;
  int frame = 0;
  for (auto _ : state) {
    if (frame == 400) {  // the leaders near the edge: start again
      state.PauseTiming();
      w = start;
      frame = 0;
      state.ResumeTiming();
    }
    w.step_movement(1.0 / 15.0);
    ++frame;
  }
  state.counters["units"] = static_cast<double>(w.units_.size());
}
BENCHMARK(BM_StepUnits2000)->Unit(benchmark::kMicrosecond);

}  // namespace loco_bench
