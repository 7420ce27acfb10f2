// Base defences: one frame of 200 defences of two houses among 2,000 units on a 128 by 128
// map. Half the defences turn a turret. Units and structures are given hit points enough to
// survive every frame measured, so the frames stay alike. Argument 0 mixes everything over the
// map (most defences hold a target); argument 1 keeps every enemy out of reach, so that every
// defence scans all units and structures every frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "assets/map.h"
#include "engine/world/building.h"
#include "engine/world/random.h"
#include "engine/world/world.h"
#include "tests/engine/world_fixture.h"

namespace {

constexpr int kSide = 128;
constexpr int kUnits = 2000;
constexpr int kDefences = 200;

qv7engine::BuildingTypeDef defence_type(bool turret) {
  qv7engine::BuildingTypeDef t;
  t.weapons[0].present = true;
  t.weapons[0].name = "Gun";
  t.weapons[0].damage = 30;
  t.weapons[0].rof = 20;
  t.weapons[0].range = 6;
  t.weapons[0].verses = {100, 80, 60};
  t.armed = true;
  t.turret = turret;
  t.rot = 4;
  return t;
}

void BM_StepBuildingCombat(benchmark::State& state) {
  static const qv7assets::MapFile map = qv7engine::testing::flat_map(kSide, kSide);
  qv7engine::World w(map);
  w.refresh_building_types({defence_type(false), defence_type(true)});
  qv7engine::ProjRng r{2468};
  const bool apart = state.range(0) != 0;
  // Apart: house 0 on the left third, house 1 on the right third.
  auto column = [&](int house, int margin) {
    if (!apart) return r.random(0, kSide - 1 - margin);
    return house == 0 ? r.random(0, kSide / 3 - margin) : r.random(2 * kSide / 3, kSide - 1 - margin);
  };
  for (int i = 0; i < kUnits; ++i) {
    const int house = i % 2;
    qv7engine::Unit& u = w.add_unit(column(house, 0), r.random(0, kSide - 1), "U", 0);
    u.house = house;
    u.strength = u.max_strength = 1 << 30;
    u.armor = i % 3;
  }
  for (int i = 0; i < kDefences; ++i)
    w.add_building(i % 4 < 2 ? 0 : 1, column(i % 2, 1), r.random(0, kSide - 2), 2, 2, i % 2,
                   1 << 30, 0, 0, true, 0, false);
  for (auto _ : state) {
    w.step_building_combat(1.0 / 15);
    benchmark::DoNotOptimize(w.fire_events_.data());
    w.fire_events_.clear();
  }
  state.SetItemsProcessed(state.iterations() * kDefences);
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StepBuildingCombat)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
