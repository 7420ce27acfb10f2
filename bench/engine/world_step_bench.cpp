// A whole logic frame of a battle: two houses of 800 armed units and 150 structures each on a
// 128 by 128 map. Each house holds one half: structures at the back (a tenth of them armed
// defences), the army in front, the two fronts 6 cells apart. Every unit guards 9 cells around
// it and chases what it sees; one unit in four attack-moves on the enemy base, so the armies
// keep moving as they thin out. Riflemen, rocket infantry with homing missiles, tanks with a
// secondary gun and artillery with arcing shells and splash.
//
// The battle is set up and played 90 frames, so that the armies are engaged when the measure
// starts, and set up again (timer paused) every 150 frames, so every measured frame is one of
// frames 90 to 240 of a real fight, deaths and all. It is set up anew rather than copied: a copy
// played through frames it played before would find their routes remembered, as no fight does.
// Argument 0 runs the nearest-target regime, argument 1 the threat regime.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "assets/map.h"
#include "bench/engine/battle_kinds.h"
#include "engine/world/building.h"
#include "engine/world/pathfind.h"
#include "engine/world/random.h"
#include "engine/world/unit_combat.h"
#include "engine/world/world.h"
#include "tests/engine/world_fixture.h"

namespace world_step_bench {

using namespace qv7bench;

constexpr int kSide = 128;
constexpr int kUnitsPerHouse = 800;
constexpr int kBuildingsPerHouse = 150;
constexpr int kWarmupFrames = 90;
constexpr int kFramesPerBattle = 150;
constexpr double kFrame = 1.0 / 15;

// House 0 holds x < 61, house 1 the mirror image; the fronts are at x 60 and x 67.
int mirrored(int house, int x) { return house == 0 ? x : kSide - 1 - x; }

qv7engine::World battle(bool threat) {
  static const qv7assets::MapFile map = qv7engine::testing::flat_map(kSide, kSide);
  qv7engine::forget_route_memo();
  qv7engine::World w(map);
  w.refresh_building_types({structure_type(false, 0), structure_type(true, 0),
                            structure_type(true, 3)});
  w.enable_projectiles(qv7engine::ProjectileRules{});
  w.w7_rules_.enabled = threat;
  const qv7engine::UnitCombat kinds[] = {rifleman(), rocketeer(), tank(), artillery()};
  qv7engine::ProjRng r{13579};
  for (int house = 0; house < 2; ++house) {
    // Structures 2 by 2 on a 3-cell lattice, x 1 to 28; every tenth one armed.
    for (int k = 0; k < kBuildingsPerHouse; ++k) {
      const int col = k / 42, row = k % 42;
      const int type = k % 10 == 0 ? 1 + (k / 10) % 2 : 0;
      const int x = mirrored(house, 1 + 3 * col) - (house == 1 ? 1 : 0);
      w.add_building(type, x, 1 + 3 * row, 2, 2, house, 1500, 0, 0, true, 0, false);
    }
    // The army in columns x 35 to 60, one unit a cell, the riflemen to the front.
    std::vector<std::int32_t> raiders;
    for (int k = 0; k < kUnitsPerHouse; ++k) {
      const int col = k / 32, row = k % 32;
      const int kind = col < 8 ? 0 : col < 14 ? 1 : col < 21 ? 2 : 3;
      const int x = mirrored(house, 60 - col);
      const int y = 4 * row + r.random(0, 3);
      qv7engine::Unit& u = w.add_combat_unit(x, y, house, kinds[kind]);
      u.tgt.tgt_type.guard_range = 9;
      if (k % 4 == 1) raiders.push_back(static_cast<std::int32_t>(w.units_.size() - 1));
    }
    w.group_attack_move(house, raiders, mirrored(house, 110), kSide / 2);
  }
  for (int f = 0; f < kWarmupFrames; ++f) w.step(kFrame);
  return w;
}

void BM_WorldStep(benchmark::State& state) {
  const bool threat = state.range(0) != 0;
  qv7engine::World w = battle(threat);
  int frame = 0;
  for (auto _ : state) {
    if (frame == kFramesPerBattle) {
      state.PauseTiming();
      w = battle(threat);
      frame = 0;
      state.ResumeTiming();
    }
    w.step(kFrame);
    w.fire_events_.clear();
    w.proj_events_.clear();
    w.frag_events_.clear();
    w.vet_events_.clear();
    ++frame;
  }
  int alive = 0;
  for (const qv7engine::Unit& u : w.units()) alive += u.alive_not_dying() ? 1 : 0;
  state.counters["steps_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["alive_at_end"] = alive;
}

BENCHMARK(BM_WorldStep)->Arg(0)->Arg(1)->MinTime(3.0)->Unit(benchmark::kMillisecond);

}  // namespace world_step_bench
