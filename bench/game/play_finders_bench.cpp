// What a play script's object and point requests cost in a match: each map-wide named point
// over 256 by 256 cells, the radar target's pass over the radar panel, and the building
// finder's clickable point on a 4 by 4 foundation among 3,000 units.

#include <benchmark/benchmark.h>

#ifdef QV7_BENCH_SHOWCASE

#include <cstddef>
#include <memory>
#include <string>

#include "app/paths.h"
#include "bench/game/bench_game_folder.h"
#include "engine/world/bridges.h"
#include "engine/world/skirmish_config.h"
#include "game/scene/game_scene.h"

namespace play_finders_bench {

using qv7engine::GameScene;
using qv7engine::World;

constexpr int kSide = 256;

std::unique_ptr<GameScene> duel() {
  qv7bench::bench_game_folder();
  qv7engine::SkirmishConfig cfg;
  cfg.slots = {qv7engine::SkirmishSlot{0, 0, "Americans", -1, true, false, 1},
               qv7engine::SkirmishSlot{1, 1, "Russians", -1, true, true, 1}};
  cfg.unit_count = 5;
  return std::make_unique<GameScene>(true, cfg);
}

// The match's World widened to 256 by 256 open cells with a river down the middle, a bridge
// over it, ore in a far corner and 3,000 units spread over the land; one own unit selected.
std::unique_ptr<GameScene> wide_match() {
  std::unique_ptr<GameScene> scene = duel();
  World& w = scene->world();
  for (qv7engine::Unit& u : w.units_) u.alive = false;
  for (qv7engine::Building& b : w.buildings_) b.alive = false;
  w.grid_w_ = w.grid_h_ = kSide;
  const std::size_t cells = static_cast<std::size_t>(kSide) * kSide;
  w.passable_.assign(cells, 1);
  w.water_passable_.assign(cells, 0);
  w.bridge_ovl_.assign(cells, -1);
  w.speed_land_.assign(cells, 0);
  w.occ_.reset(kSide, kSide);
  w.ore_ = qv7engine::OreField(kSide, kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 120; x < 126; ++x) {
      w.water_passable_[static_cast<std::size_t>(y) * kSide + x] = 1;
      w.passable_[static_cast<std::size_t>(y) * kSide + x] = 0;
    }
  int piece = -1;
  for (int id = qv7engine::kLowBridgeFamily1; id < qv7engine::kLowBridgeFamily1 + qv7engine::kLowBridgePieces && piece < 0; ++id)
    if (!qv7engine::low_bridge_destroyed(id) && qv7engine::low_bridge_axis(id) == qv7engine::LowAxis::One) piece = id;
  for (int x = 120; x < 126; ++x)
    for (int y = 199; y <= 201; ++y) w.bridge_ovl_[static_cast<std::size_t>(y) * kSide + x] = static_cast<std::int16_t>(piece);
  for (int y = 240; y < 250; ++y)
    for (int x = 240; x < 250; ++x) w.ore_.set(x, y, qv7engine::kOreOre, 5, 0);
  w.add_unit(20, 20, "E1", 0).house = scene->local_house();
  scene->input().selection_.set(static_cast<int>(w.units().size()) - 1, true);
  for (int i = 0; static_cast<int>(w.units().size()) < 3001; i += 7) {
    const int x = (i * 13) % kSide, y = (i / kSide * 5 + i) % kSide;
    if (!w.walkable(x, y) || w.occ_.at(x, y) >= 0) continue;
    w.add_unit(x, y, "HTNK", 0).house = 1 + i % 2;
  }
  return scene;
}

const char* const kMapWidePoints[] = {"shore_near_sel", "shore_far_sel", "beach_near_sel", "ore_near",
                                      "clear_near",     "bridge",        "bridge_far"};

void BM_MapWidePoint(benchmark::State& state) {
  std::unique_ptr<GameScene> scene = wide_match();
  const std::string name = kMapWidePoints[state.range(0)];
  double x = 0, y = 0;
  if (!scene->play_find_point(name, x, y)) state.SkipWithError("no point");
  for (auto _ : state) benchmark::DoNotOptimize(scene->play_find_point(name, x, y));
  state.SetLabel(name);
}
BENCHMARK(BM_MapWidePoint)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

// A cell no pixel shows, so the pass visits the whole panel.
void BM_RadarTarget(benchmark::State& state) {
  std::unique_ptr<GameScene> scene = duel();
  const qv7engine::SbRect& panel = scene->sidebar_layout().radar;
  int x = 0, y = 0;
  for (auto _ : state) benchmark::DoNotOptimize(scene->locate("radar:-500,-500", x, y));
  state.counters["panel_w"] = panel.w;
  state.counters["panel_h"] = panel.h;
}
BENCHMARK(BM_RadarTarget)->Unit(benchmark::kMicrosecond);

// The works' near corner under units, so the search walks into the foundation.
void BM_NearBuildingPoint(benchmark::State& state) {
  std::unique_ptr<GameScene> scene = wide_match();
  World& w = scene->world();
  int type = 0;
  for (std::size_t i = 0; i < w.building_types().size(); ++i)
    if (w.building_types()[i].name == "GAWEAP") type = static_cast<int>(i);
  w.add_building(type, 30, 30, 4, 4, scene->local_house(), 100, 0, 0.0, true, 2, false);
  for (int y = 30; y < 32; ++y)
    for (int x = 30; x < 32; ++x) w.add_unit(x, y, "HTNK", 0).house = 1;
  scene->gf_center_cell(32, 32);
  double x = 0, y = 0;
  for (auto _ : state) benchmark::DoNotOptimize(scene->play_find_building_at("0:GAWEAP:near", x, y));
  state.counters["units"] = static_cast<double>(w.units().size());
}
BENCHMARK(BM_NearBuildingPoint)->Unit(benchmark::kMicrosecond);

}  // namespace play_finders_bench

#endif  // QV7_BENCH_SHOWCASE
