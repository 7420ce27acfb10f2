// One campaign frame at a large mission's size: 1,500 units, 400 buildings and 20 map teams of
// 12 members, on an ordinary frame and on a frame of standing orders (multiples of 15). Orders
// stand once given, so the standing-orders frame is timed twice: with the hunters still on their
// prey, and with all 300 of them looking for new prey, as after a fire sale or a lost battle.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "assets/map.h"
#include "bench/game/campaign_bench_runtime.h"
#include "engine/world/world.h"
#include "game/campaign/campaign_host.h"
#include "game/campaign/campaign_runtime.h"
#include "tests/engine/world_fixture.h"

namespace campaign_frame_bench {

constexpr int kFrameSide = 128;
constexpr int kFrameUnits = 1500;
constexpr int kFrameBuildings = 400;
constexpr int kFrameTeams = 20;

struct FrameMission {
  qv7assets::MapFile map = qv7engine::testing::flat_map(kFrameSide, kFrameSide);
  qv7engine::World world{map};
  qv7engine::CampaignRuntime runtime;

  FrameMission() {
    qv7engine::BuildingTypeDef plant;
    plant.name = "GAPOWR";
    plant.strength = 750;
    world.lookup_types_ = {plant};
    qv7engine::UnitCombat soldier;
    soldier.image = "E1";
    soldier.strength = 100;
    for (int i = 0; i < kFrameUnits; ++i)
      world.add_combat_unit(i % 100, i / 100, i % 3, soldier);
    for (int b = 0; b < kFrameBuildings; ++b)
      world.add_building(0, 2 * (b % 20) + 60, 2 * (b / 20) + 60, 1, 1, 1 + b % 2, 750, 0, 0.0, true, 5, false);
    world.ai_houses_.resize(3);
    world.ai_houses_[1].enabled = true;
    world.ai_houses_[2].enabled = true;

    auto& r = runtime;
    qv7bench::campaign_bench_three_houses(r, world);
    for (int t = 0; t < 8; ++t) {
      qv7engine::MapTeamType type;
      type.id = "T" + std::to_string(t);
      type.task_force = "F" + std::to_string(t);
      type.aggressive = t % 2 == 0;
      r.teams_data_.teams.push_back(type);
      r.teams_data_.task_forces.push_back({type.task_force, {{8, "E1"}, {6, "MTNK"}}});
    }
    r.sync_tracks();
    for (int k = 0; k < kFrameTeams; ++k) {
      qv7engine::CampaignRuntime::Team team;
      team.type = k % 8;
      team.house = 1 + k % 2;
      team.recruiting = true;
      for (int m = 0; m < 12; ++m) team.members.push_back(k * 12 + m);
      r.teams_.push_back(team);
    }
    for (int i = 0; i < kFrameUnits; i += 5) r.unit_tracks_[static_cast<std::size_t>(i)].hunting = true;
    r.host_ = std::make_unique<qv7engine::CampaignRuntime::Host>(r);
    r.triggers_ = std::make_unique<qv7engine::MapTriggerSystem>(r.trigger_data_, 1, 24301);
  }
};

void campaign_frame_run(benchmark::State& state, int frame) {
  FrameMission m;
  for (auto _ : state) {
    m.runtime.frame_ = frame;
    m.runtime.frame();
  }
}

void BM_CampaignFrame(benchmark::State& state) { campaign_frame_run(state, 1); }
BENCHMARK(BM_CampaignFrame)->Unit(benchmark::kMillisecond);

void BM_CampaignFrameStandingOrders(benchmark::State& state) { campaign_frame_run(state, 15); }
BENCHMARK(BM_CampaignFrameStandingOrders)->Unit(benchmark::kMillisecond);

void BM_CampaignFrameFreshHunters(benchmark::State& state) {
  FrameMission m;
  for (auto _ : state) {
    state.PauseTiming();
    for (std::size_t i = 0; i < m.runtime.unit_tracks_.size(); ++i) {
      if (!m.runtime.unit_tracks_[i].hunting) continue;
      qv7engine::Unit& u = m.world.units_[i];
      u.target_unit = -1;
      u.target_building = -1;
    }
    state.ResumeTiming();
    m.runtime.frame_ = 15;
    m.runtime.frame();
  }
}
BENCHMARK(BM_CampaignFrameFreshHunters)->Unit(benchmark::kMillisecond);

}  // namespace campaign_frame_bench
