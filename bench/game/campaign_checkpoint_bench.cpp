// The campaign runtime's save state at a large mission's size: 1,500 unit tracks, 400 building
// tracks and 20 map teams of 12 members, captured and restored.
#include <benchmark/benchmark.h>

#include <string>

#include "assets/map.h"
#include "bench/game/campaign_bench_runtime.h"
#include "engine/world/world.h"
#include "game/campaign/campaign_runtime.h"

namespace campaign_checkpoint_bench {

// Times capture() and restore() of a CampaignRuntime whose tracks, teams and objectives are filled
// in by hand, with no map loaded and no frame played. Each benchmark keeps its own static mission,
// and the restore one feeds the runtime a record it captured from itself.
constexpr int kCheckpointUnits = 1500;
constexpr int kCheckpointBuildings = 400;
constexpr int kCheckpointTeams = 20;

struct CheckpointMission {
  // The world is built from map and the runtime keeps a pointer to world, so this order must stand
  // and the mission must not be copied or moved.
  qv7assets::MapFile map;
  qv7engine::World world{map};
  qv7engine::CampaignRuntime runtime;

  CheckpointMission() {
    world.units_.resize(kCheckpointUnits);
    world.buildings_.resize(kCheckpointBuildings);
    auto& r = runtime;
    qv7bench::campaign_bench_three_houses(r, world);
    r.trigger_data_.tags.resize(64);
    r.teams_data_.teams.resize(8);
    r.teams_data_.scripts.resize(8);
    r.unit_tracks_.resize(kCheckpointUnits);
    for (int i = 0; i < kCheckpointUnits; ++i) {
      auto& t = r.unit_tracks_[static_cast<std::size_t>(i)];
      t.type = i % 3 == 0 ? "MTNK" : "E1";
      // Tags stay within the 64 made above: unit 70 gets tag 6, unit 71 none (-1).
      t.tag = i % 7 == 0 ? i % 64 : -1;
      t.x = i % 200;
      t.y = i / 200;
      t.strength = 100 + i % 300;
      // This must agree with the member lists below: the first 240 units are in teams, and unit 25
      // is in team 25 / 12 = 2, whose members are 24 to 35.
      t.team = i < kCheckpointTeams * 12 ? i / 12 : -1;
    }
    r.building_tracks_.resize(kCheckpointBuildings);
    for (int b = 0; b < kCheckpointBuildings; ++b) r.building_tracks_[static_cast<std::size_t>(b)].type = "GAPOWR";
    for (int k = 0; k < kCheckpointTeams; ++k) {
      qv7engine::CampaignRuntime::Team team;
      // Modulo 8 keeps both indices inside the eight team types and scripts; the houses alternate
      // between 1 and 2.
      team.type = k % 8;
      team.script = k % 8;
      team.house = 1 + k % 2;
      for (int m = 0; m < 12; ++m) team.members.push_back(k * 12 + m);
      r.teams_.push_back(team);
    }
    for (int o = 0; o < 10; ++o) r.objectives_.push_back({o * 100, "Objective " + std::to_string(o)});
  }
};

void BM_CampaignCapture(benchmark::State& state) {
  static CheckpointMission m;
  for (auto _ : state) benchmark::DoNotOptimize(m.runtime.capture());
}
BENCHMARK(BM_CampaignCapture)->Unit(benchmark::kMillisecond);

void BM_CampaignRestore(benchmark::State& state) {
  static CheckpointMission m;
  const qv7engine::CampaignHostSave saved = m.runtime.capture();
  // One untimed restore first, so that a refused record is reported as an error and not timed as a
  // quick restore.
  if (!m.runtime.restore(saved)) state.SkipWithError("the record was refused");
  for (auto _ : state) benchmark::DoNotOptimize(m.runtime.restore(saved));
}
BENCHMARK(BM_CampaignRestore)->Unit(benchmark::kMillisecond);

}  // namespace campaign_checkpoint_bench
