// The house economy: one frame of 8 human houses with 2,000 structures between them on a 128
// by 128 map. Every house runs all six queues with a full backlog behind each unit queue,
// pays from a wallet that never runs dry, and holds a yard, a factory of every unit kind
// and a base of plants, radars and walls. Items take the longest time a queue allows, so the
// frames stay alike.
#include <benchmark/benchmark.h>

#include "assets/map.h"
#include "engine/world/world.h"
#include "tests/engine/econ_world.h"

namespace econ_bench {

constexpr int kSide = 128;
constexpr int kHouses = 8;
constexpr int kStructures = 2000;

void BM_StepPlayerEconomies(benchmark::State& state) {
  using namespace qv7engine;
  using namespace qv7engine::testing;
  static const qv7assets::MapFile map = flat_map(kSide, kSide);
  World w(map);
  std::vector<BuildingTypeDef> types = econ_types();
  for (BuildingTypeDef& t : types) t.cost = 2000000000;  // the longest build time
  w.refresh_building_types(types);
  PlayerEconRules rules = econ_rules();
  for (UnitTypeDef& u : rules.units) u.cost = 2000000000;
  rules.factory_types[5] = {kWarFactory};
  rules.groups = {{"POWER", {"PLANT"}}, {"RADAR", {"DOME"}}};
  for (UnitTypeDef& u : rules.units) u.prerequisites = {"POWER", "RADAR"};
  for (int h = 0; h < kHouses; ++h) {
    w.enable_player_economy(h, 1e15);
    w.set_player_econ_rules(h, rules);
  }
  // Structures dealt out to the houses in turn, in rows of 2 by 4 slots: each house's first
  // four are its yard and factories, the rest its base.
  const int factories[] = {kYard, kBarracks, kWarFactory, kShipyard};
  const int base[] = {kPlant, kRadar, kWall, kRadar};
  for (int i = 0; i < kStructures; ++i) {
    const int k = i / kHouses;
    const int type = k < 4 ? factories[k] : base[k % 4];
    const int x = (i % 64) * 2;
    const int y = (i / 64) * 4;
    w.add_building(type, x, y, 1, 1, i % kHouses, 100, 0, 0, true, 0, false);
  }
  for (int h = 0; h < kHouses; ++h) {
    w.econ_produce(h, QueueCat::Structure, kRadar);
    w.econ_produce(h, QueueCat::Defense, kWall);
    for (int c = 2; c < kQueueCount; ++c)
      for (int k = 0; k < 30; ++k)
        w.econ_produce(h, static_cast<QueueCat>(c), c == 4 ? kShip : kTank);
  }
  for (auto _ : state) {
    w.step_player_economies(1.0 / 15);
    benchmark::DoNotOptimize(w.econ_.data());
  }
  state.counters["busy_queues"] = [&] {
    int n = 0;
    for (const HouseEcon& e : w.econ_)
      for (const ProductionState& q : e.queues.q) n += q.busy() ? 1 : 0;
    return n;
  }();
}
BENCHMARK(BM_StepPlayerEconomies)->Unit(benchmark::kMicrosecond);

}  // namespace econ_bench
