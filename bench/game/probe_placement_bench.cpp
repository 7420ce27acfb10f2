// The play-script placement search: one auto_place over all 24 rings (2,400 foundation corners)
// around the player's base, after every site it could offer has been offered, which is the
// longest search a script can cause: around a lone construction yard (0), and in a base whose
// power plants cover the whole square, so that every corner lies near a structure (1).

#include <benchmark/benchmark.h>

#ifdef QV7_BENCH_SHOWCASE

#include <memory>
#include <string>
#include <vector>

#include "bench/game/bench_crowd.h"
#include "bench/game/bench_game_folder.h"
#include "game/scene/game_scene.h"

namespace probe_placement_bench {

using qv7engine::GameScene;
using qv7engine::QueueCat;

int placement_bench_type(const GameScene& scene, const std::string& name) {
  const auto& types = scene.world().building_types();
  for (std::size_t i = 0; i < types.size(); ++i)
    if (types[i].name == name) return static_cast<int>(i);
  return -1;
}

// The player's construction yard beside his first unit and a power plant built and armed
// through the sidebar; false when the folder does not allow it.
bool placement_bench_arm(GameScene& scene, bool spread) {
  qv7engine::World& w = scene.world();
  const int house = scene.local_house();
  qv7engine::PlayerEconRules rules = *w.player_econ_rules(house);
  rules.build_speed = 0.005;
  w.set_player_econ_rules(house, rules);
  const int yard = placement_bench_type(scene, "GACNST"), power = placement_bench_type(scene, "GAPOWR");
  if (yard < 0 || power < 0) return false;
  for (const qv7engine::Unit& u : w.units()) {
    if (!u.alive || u.house != house) continue;
    const qv7engine::BuildingTypeDef& t = w.building_types()[static_cast<std::size_t>(yard)];
    const int x = u.cell_x + 4, y = u.cell_y;
    w.add_building(yard, x, y, t.foundation_w, t.foundation_h, house, t.strength, 0, 0.0, true, 4, false);
    if (!spread) break;
    const qv7engine::BuildingTypeDef& p = w.building_types()[static_cast<std::size_t>(power)];
    for (int dy = -24; dy <= 24; dy += 6)
      for (int dx = -24; dx <= 24; dx += 6)
        if ((dx != 0 || dy != 0) && w.on_map(x + dx, y + dy))
          w.add_building(power, x + dx, y + dy, p.foundation_w, p.foundation_h, house, p.strength, 0, 0.0, true, 4,
                         false);
    break;
  }
  scene.switch_tab(0);
  scene.cameo_click(power, false, false);
  for (int i = 0; i < 120 && !w.econ(house)->queues[QueueCat::Structure].ready; ++i) scene.update(1.0 / 15);
  scene.cameo_click(power, false, false);
  return scene.input().place_type_ == power;
}

void BM_AutoPlaceFullSweep(benchmark::State& state) {
  qv7bench::bench_game_folder();
  GameScene scene(true, qv7bench::bench_opening_config());
  if (!placement_bench_arm(scene, state.range(0) != 0)) {
    state.SkipWithError("no power plant to arm");
    return;
  }
  // Every site the rings hold is offered once; from then on a search visits every corner.
  int offered = 0, x = 0, y = 0;
  while (offered < 2400 && scene.auto_place(x, y)) ++offered;
  for (auto _ : state) {
    const bool found = scene.auto_place(x, y);
    benchmark::DoNotOptimize(found);
    if (found) state.SkipWithError("a site was left");
  }
  state.counters["sites_offered"] = offered;
  state.counters["buildings"] = static_cast<double>(scene.world().buildings().size());
}
BENCHMARK(BM_AutoPlaceFullSweep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace probe_placement_bench

#endif  // QV7_BENCH_SHOWCASE
