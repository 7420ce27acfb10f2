// The computer players: their share of a frame with 8 houses of 375 units, 100 buildings and
// 20 teams each on a 256 by 256 map (3,000 units and 800 buildings in all); the search for the
// water cell nearest a point over a 512 by 512 sea; and the search for a building cell around a
// base where every cell is refused.
#include <benchmark/benchmark.h>

#include <vector>

#include "assets/map.h"
#include "engine/ai/ai_base.h"
#include "engine/world/world.h"
#include "tests/engine/world_fixture.h"

namespace {

constexpr int kAiBenchSide = 256;
constexpr int kAiBenchHouses = 8;
constexpr int kAiBenchUnitsPerHouse = 375;
constexpr int kAiBenchBuildingsPerHouse = 100;
constexpr int kAiBenchTeams = 20;

qv7engine::AiHouseConfig ai_bench_config() {
  qv7engine::AiHouseConfig cfg;
  qv7engine::BuildingTypeDef yard;
  yard.name = "YARD";
  yard.construction_yard = true;
  yard.strength = 1000;
  cfg.building_types = {yard};
  cfg.catalog.const_yard = 0;
  qv7engine::UnitTypeDef tank;
  tank.name = "TANK";
  tank.cost = 500;
  tank.tech_level = 1;
  tank.kind = qv7engine::kUnitKindVehicle;
  cfg.team.unit_types = {tank};
  cfg.team.enabled = true;
  cfg.team.aimd.task_forces.push_back({"TF", "", -1, {{20, 0}}});
  cfg.team.aimd.script_types.push_back({"SC", "", {{0, 1}, {5, 100}}});
  qv7engine::TeamType t;
  t.id = "TT";
  cfg.team.aimd.team_types.push_back(t);
  cfg.fire_superweapons = false;
  return cfg;
}

void BM_AiHouseAndTeamSteps(benchmark::State& state) {
  static const qv7assets::MapFile map = qv7engine::testing::flat_map(kAiBenchSide, kAiBenchSide);
  qv7engine::World w(map);
  for (int h = 0; h < kAiBenchHouses; ++h)
    w.set_house(h, qv7engine::HouseRec{h % 2, h, "", h, true, false});
  const qv7engine::AiHouseConfig cfg = ai_bench_config();
  w.lookup_types_ = cfg.building_types;
  qv7engine::UnitCombat tank;
  tank.image = "TANK";
  tank.strength = 100000;
  tank.damage = 10;
  tank.range = 4;
  for (int h = 0; h < kAiBenchHouses; ++h) {
    const int ox = (h % 4) * 64;
    const int oy = (h / 4) * 128;
    for (int b = 0; b < kAiBenchBuildingsPerHouse; ++b)
      w.add_building(0, ox + (b % 10) * 3, oy + (b / 10) * 3, 1, 1, h, 1000, 0, 0, true, 0, false);
    for (int u = 0; u < kAiBenchUnitsPerHouse; ++u) w.add_combat_unit(ox + 32 + u % 30, oy + 32 + u / 30, h, tank);
  }
  for (int h = 0; h < kAiBenchHouses; ++h) {
    w.enable_ai_house(h, cfg);
    qv7engine::HouseAiRec& rec = w.ai_houses_[static_cast<std::size_t>(h)];
    for (int t = 0; t < kAiBenchTeams; ++t) {
      qv7engine::TeamInstance team;
      team.type = 0;
      team.state = qv7engine::kTeamRunning;
      for (int m = 0; m < 10; ++m) {
        team.members.push_back(h * kAiBenchUnitsPerHouse + t * 10 + m);
        team.member_types.push_back(0);
      }
      rec.teams.push_back(team);
    }
  }
  for (auto _ : state) {
    w.step_ai_houses(1.0 / 15);
    w.step_ai_teams(1.0 / 15);
    w.step_ai_unit_rules();
    ++w.repair_frame_;
  }
}
// The same frames every run: the teams move on through their scripts, and later frames ask less.
BENCHMARK(BM_AiHouseAndTeamSteps)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_AiNearestReachableWater(benchmark::State& state) {
  static const qv7assets::MapFile map = qv7engine::testing::flat_map(512, 512);
  qv7engine::World w(map);
  w.water_passable_.assign(512 * 512, 1);
  for (auto _ : state) benchmark::DoNotOptimize(w.ai_nearest_reachable_water(256, 256, 511, 511));
}
BENCHMARK(BM_AiNearestReachableWater)->Unit(benchmark::kMillisecond);

void BM_AiFindBuildLocationBlocked(benchmark::State& state) {
  qv7engine::BaseView view;
  view.base_x = 100;
  view.base_y = 100;
  view.enemy_x = 200;
  view.enemy_y = 40;
  const bool defense = state.range(0) != 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(qv7engine::find_build_location(view, defense, [](int, int) { return false; }));
}
BENCHMARK(BM_AiFindBuildLocationBlocked)->Arg(0)->Arg(1);

}  // namespace
