// The in-game scene's probe as the play-script driver takes it on every step: the probe record,
// then the numeric probe map merged under the keys the record left free. Measured on a two-house
// opening (goal: under 1 ms) and on a big match of eight houses, 3,000 units and 1,000
// buildings on a 256 by 256 map (goal: under 25 ms).
#include <benchmark/benchmark.h>

#ifdef QV7_BENCH_SHOWCASE

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/map.h"
#include "bench/game/bench_crowd.h"
#include "bench/game/bench_game_folder.h"
#include "game/scene/game_scene.h"
#include "play/probe.h"
#include "tests/fixtures/map_writer.h"
#include "tests/gamedata/archive_edit.h"
#include "tests/gamedata/terrain.h"

namespace play_probe_bench {

using qv7engine::GameScene;

constexpr const char* kBigMapName = "probebig.map";
constexpr int kBigMapSize = 128;  // a diamond of this size spans 256 by 256 cells
constexpr qv7gamedata::StartCell kBigStarts[8] = {{88, 88},  {168, 168}, {86, 170},  {170, 86},
                                                  {78, 128}, {178, 128}, {128, 78}, {128, 178}};

// The driver's probe of one step.
std::size_t probe_once(GameScene& scene) {
  qv7play::Probe p;
  scene.play_probe(p);
  std::map<std::string, std::int64_t> values;
  scene.probe(values);
  for (const auto& [key, value] : values)
    if (!p.nums.count(key) && !p.texts.count(key)) p.nums[key] = static_cast<double>(value);
  return p.nums.size() + p.texts.size();
}

void probe_loop(benchmark::State& state, GameScene& scene) {
  std::size_t keys = 0;
  for (auto _ : state) {
    keys = probe_once(scene);
    benchmark::DoNotOptimize(keys);
  }
  state.counters["keys"] = static_cast<double>(keys);
  state.counters["units"] = static_cast<double>(scene.world().units().size());
  state.counters["buildings"] = static_cast<double>(scene.world().buildings().size());
  state.counters["grid_w"] = scene.world().grid_w_;
  state.counters["grid_h"] = scene.world().grid_h_;
}

// The player against one computer house, five start units each, a few seconds in.
void BM_ProbeOpening(benchmark::State& state) {
  qv7bench::bench_game_folder();
  GameScene scene(true, qv7bench::bench_opening_config());
  while (scene.logic_frame() < 60) scene.update(1.0 / 15);
  probe_loop(state, scene);
}
BENCHMARK(BM_ProbeOpening)->Unit(benchmark::kMicrosecond);

// Open level ground with eight starts, added to the folder's multiplayer archive once.
void add_big_map() {
  static const bool added = [] {
    qv7fixtures::MapContent m = qv7gamedata::temperate_map(kBigMapSize);
    qv7assets::for_each_diamond_cell(kBigMapSize, kBigMapSize, [&](int32_t x, int32_t y) {
      m.cells.push_back({x, y, qv7gamedata::kTileClear, 0, 0});
    });
    m.extra = "\n[Header]\nNumberStartingPoints=8\n";
    for (int s = 0; s < 8; ++s) {
      m.waypoints.emplace_back(std::to_string(s), std::to_string(kBigStarts[s].y * 1000 + kBigStarts[s].x));
      m.extra += "Waypoint" + std::to_string(s + 1) + "=" + std::to_string(kBigStarts[s].x) + "," +
                 std::to_string(kBigStarts[s].y) + "\n";
    }
    m.extra += "\n[Description]\nTitle=Probe Field\n";
    const std::string text = qv7fixtures::write_map(m);
    qv7gamedata::ArchiveEdit edit;
    edit.file = qv7bench::bench_game_folder() + "multimd.mix";
    edit.put.emplace_back(kBigMapName, std::vector<std::uint8_t>(text.begin(), text.end()));
    qv7gamedata::edit_archive(edit);
    return true;
  }();
  (void)added;
}

std::unique_ptr<GameScene> big_match() {
  add_big_map();
  auto scene = std::make_unique<GameScene>(true, qv7bench::bench_eight_config(kBigMapName, false, 4));
  qv7engine::World& w = scene->world();
  qv7bench::bench_crowd_buildings(w, static_cast<int>(w.buildings().size()), 4, 4, true);
  qv7bench::bench_crowd_units(w, 7);
  // A selection of fifty of the player's units, as a script that drives an army holds.
  int selected = 0;
  for (std::size_t i = 0; i < w.units().size() && selected < 50; ++i)
    if (w.units()[i].alive && w.units()[i].house == scene->local_house()) {
      scene->input().selection_.set(static_cast<int>(i), true);
      ++selected;
    }
  return scene;
}

void BM_ProbeBigMatch(benchmark::State& state) {
  qv7bench::bench_game_folder();
  std::unique_ptr<GameScene> scene = big_match();
  probe_loop(state, *scene);
}
BENCHMARK(BM_ProbeBigMatch)->Unit(benchmark::kMillisecond);

}  // namespace play_probe_bench

#endif  // QV7_BENCH_SHOWCASE
