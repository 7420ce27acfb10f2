// The harvest block of a logic frame: ore growth and 100 harvesters among 3,000 units on a
// 128 by 128 map. Two houses of 50 harvesters share five refineries each and work eight ore
// fields; 2,900 idle units stand in rows between them, so that every dock-queue check scans a
// full unit table.
//
// The world is played 300 frames (movement and the harvest block) so that the harvesters are
// spread over every state: searching, driving, loading, queueing and unloading. Each measured
// iteration is one frame of the harvest block: ore growth, the harvester step and the move
// orders it asks for. The movement between frames runs with the timer paused.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "assets/map.h"
#include "engine/world/harvest.h"
#include "engine/world/unit_combat.h"
#include "engine/world/world.h"
#include "tests/engine/world_fixture.h"

namespace harvest_bench {

constexpr int kSide = 128;
constexpr int kHarvestersPerHouse = 50;
constexpr int kRefineriesPerHouse = 5;
constexpr int kUnits = 3000;
constexpr int kWarmupFrames = 300;
constexpr int kFramesPerRun = 600;
constexpr double kFrame = 1.0 / 15;

void harvest_block(qv7engine::World& w, std::vector<qv7engine::HarvestMove>& moves,
                   std::vector<qv7engine::HarvestEvent>& events) {
  w.ore_.step(kFrame, w.growth_interval_, w.growth_pct_, w.spread_pct_, w.passable_, w.ore_rng_,
              &w.occ_);
  moves.clear();
  events.clear();
  qv7engine::step_harvest(w.units_, w.buildings_, w.types_, w.refinery_types_, w.ore_, w.passable_,
                          w.grid_w_, w.grid_h_, w.occ_, kFrame,
                          qv7engine::OreValues{w.ore_value_ore_, w.ore_value_gems_},
                          w.house_credits_, moves, events, nullptr, w.purifier_bonus_,
                          w.harvest_scan_);
  for (const qv7engine::HarvestMove& m : moves) w.order_unit_move(m.unit, m.x, m.y);
}

qv7engine::World harvest_world() {
  static const qv7assets::MapFile map = qv7engine::testing::flat_map(kSide, kSide);
  qv7engine::World w(map);
  std::vector<qv7engine::BuildingTypeDef> types(1);
  types[0].name = "REFINERY";
  types[0].foundation_w = 4;
  types[0].foundation_h = 3;
  w.set_economy(types, {0}, qv7engine::OreValues{25, 50}, 60, 0.05, 0.05);
  // Ore fields 12 by 10 cells, four a side, at mid-height and near the edges.
  for (int f = 0; f < 8; ++f) {
    const int x0 = f < 4 ? 4 + 30 * f : 4 + 30 * (f - 4);
    const int y0 = f < 4 ? 20 : 98;
    for (int y = y0; y < y0 + 10; ++y)
      for (int x = x0; x < x0 + 12; ++x) w.ore_.set(x, y, qv7engine::kOreOre, 11, 0);
  }
  qv7engine::UnitCombat miner;
  miner.vehicle = true;
  miner.speed = 1.5;
  for (int house = 0; house < 2; ++house) {
    const int ry = house == 0 ? 4 : 118;
    for (int k = 0; k < kRefineriesPerHouse; ++k)
      w.add_building(0, 8 + 24 * k, ry, 4, 3, house, 900, 0, 0, true, 3, false);
    for (int k = 0; k < kHarvestersPerHouse; ++k) {
      const int x = 6 + 2 * (k % 25);
      const int y = house == 0 ? 10 + k / 25 : 114 - k / 25;
      w.add_harvester(x, y, house, miner, k % 10 == 9, 20);
    }
  }
  // Idle units in rows across the middle of the map, clear of the ore fields' lanes.
  int placed = static_cast<int>(w.units_.size());
  for (int y = 36; y < 92 && placed < kUnits; y += 1) {
    if (y % 4 == 0) continue;  // lanes to cross the crowd
    for (int x = 0; x < kSide && placed < kUnits; x += 1) {
      if (x % 6 == 0) continue;
      w.add_unit(x, y, "IDLE", 0);
      ++placed;
    }
  }
  std::vector<qv7engine::HarvestMove> moves;
  std::vector<qv7engine::HarvestEvent> events;
  for (int f = 0; f < kWarmupFrames; ++f) {
    w.step_movement(kFrame);
    harvest_block(w, moves, events);
  }
  return w;
}

void BM_HarvestFrame(benchmark::State& state) {
  const qv7engine::World start = harvest_world();
  qv7engine::World w = start;
  std::vector<qv7engine::HarvestMove> moves;
  std::vector<qv7engine::HarvestEvent> events;
  int frame = 0;
  std::size_t move_count = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (frame == kFramesPerRun) {
      w = start;
      frame = 0;
    }
    w.step_movement(kFrame);
    state.ResumeTiming();
    harvest_block(w, moves, events);
    move_count += moves.size();
    ++frame;
  }
  int loaded = 0;
  for (const qv7engine::Unit& u : w.units())
    if (u.harvester && u.ore_bales + u.gem_bales > 0) ++loaded;
  state.counters["units"] = static_cast<double>(w.units().size());
  state.counters["moves_per_frame"] =
      static_cast<double>(move_count) / static_cast<double>(state.iterations());
  state.counters["loaded_at_end"] = loaded;
  state.counters["credits_h0"] = w.house_credits_.empty() ? 0 : w.house_credits_[0];
}

BENCHMARK(BM_HarvestFrame)->MinTime(3.0)->Unit(benchmark::kMillisecond);

}  // namespace harvest_bench
