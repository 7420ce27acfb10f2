// The in-game scene: a headless replay of a long eight-house match with and without its hash
// lines, the state hash early and late in the match beside a plain copy of as many bytes, the
// scene's own work per logic frame in a crowded match, and the start-up of a two-house match.

#include <benchmark/benchmark.h>

#ifdef QV7_BENCH_SHOWCASE

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/paths.h"
#include "bench/game/bench_crowd.h"
#include "bench/game/bench_game_folder.h"
#include "engine/world/pathfind.h"
#include "engine/world/skirmish_config.h"
#include "game/scene/command_log_replay.h"
#include "game/scene/game_scene.h"
#include "tests/gamedata/eight_map.h"

namespace game_scene_bench {

using qv7engine::GameScene;
using qv7engine::SkirmishConfig;

// Eight computer houses on the eight-start map.
SkirmishConfig eight_houses() { return qv7bench::bench_eight_config(qv7gamedata::kEightMapName, true, 1); }

// A 30-minute match (27,000 frames) recorded once, then played back headless as `--replay
// --hidden` does: with hash lines every 30 frames (the argument) and, for their cost, without.
void BM_HeadlessReplayThirtyMinutes(benchmark::State& state) {
  const int check = static_cast<int>(state.range(0));
  const std::string log = qv7bench::bench_game_folder() + "thirty" + std::to_string(check) + ".qv7cmd";
  if (check > 0) setenv("QV7_REC_CHECK", std::to_string(check).c_str(), 1);
  qv7engine::g_cmd_record_path = log;
  {
    GameScene scene(true, eight_houses());
    while (scene.logic_frame() < 27000) scene.update(1.0 / 15);
  }
  unsetenv("QV7_REC_CHECK");
  for (auto _ : state) {
    // A replay starts in a process of its own, with none of the recording's routes remembered.
    qv7engine::forget_route_memo();
    if (qv7engine::run_hidden_replay(log) != 0) state.SkipWithError("the replay diverged");
  }
  state.counters["frames"] = 27000;
  state.counters["hash_lines"] = check > 0 ? 27000 / check : 0;
}
BENCHMARK(BM_HeadlessReplayThirtyMinutes)->Arg(30)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1);

// The state hash of a running match in bytes per second, and memcpy of the same bytes.
void BM_StateHash(benchmark::State& state) {
  qv7bench::bench_game_folder();
  GameScene scene(true, eight_houses());
  while (scene.logic_frame() < 900) scene.update(1.0 / 15);
  std::size_t bytes = 0;
  for (const auto& blob : scene.sim_state_blobs()) bytes += blob.second.size();
  for (auto _ : state) benchmark::DoNotOptimize(scene.state_hash());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["state_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_StateHash)->Unit(benchmark::kMillisecond);

// The hash lines of the replay late in the match, where the state is larger than at frame 900:
// the state hashed every 30 frames from the start, as the replay's lines do, then timed from the
// argument's frame on, each hash after 30 more frames of play that are not timed. Each hash
// meets the caches as a replay's line does, after a frame of play.
void BM_StateHashLate(benchmark::State& state) {
  qv7bench::bench_game_folder();
  GameScene scene(true, eight_houses());
  const auto play = [&scene](std::uint32_t frames) {
    const std::uint32_t to = scene.logic_frame() + frames;
    while (scene.logic_frame() < to) scene.update(1.0 / 15);
  };
  while (scene.logic_frame() < static_cast<std::uint32_t>(state.range(0))) {
    play(30);
    benchmark::DoNotOptimize(scene.state_hash());
  }
  std::size_t bytes = 0;
  for (const auto& blob : scene.sim_state_blobs()) bytes += blob.second.size();
  for (auto _ : state) {
    state.PauseTiming();
    play(30);
    state.ResumeTiming();
    benchmark::DoNotOptimize(scene.state_hash());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["state_bytes"] = static_cast<double>(bytes);
  state.counters["units"] = static_cast<double>(scene.world().units().size());
}
BENCHMARK(BM_StateHashLate)->Arg(9000)->Arg(24000)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_StateBytesMemcpy(benchmark::State& state) {
  qv7bench::bench_game_folder();
  GameScene scene(true, eight_houses());
  while (scene.logic_frame() < 900) scene.update(1.0 / 15);
  const std::vector<std::uint8_t> src = scene.state_bytes();
  std::vector<std::uint8_t> dst(src.size());
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), src.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * src.size()));
}
BENCHMARK(BM_StateBytesMemcpy);

// One logic frame of an eight-house match crowded to 1,000 buildings and 3,000 units: the whole
// update, and the World's step alone on a second scene built the same way; the scene's own work
// is the difference.
std::unique_ptr<GameScene> crowded_scene() {
  qv7bench::bench_game_folder();
  SkirmishConfig cfg = eight_houses();
  cfg.game_speed = 4;  // one logic frame per update of 1/15 s
  auto scene = std::make_unique<GameScene>(true, cfg);
  qv7engine::World& w = scene->world();
  qv7bench::bench_crowd_buildings(w, 0, 1, 2, false);
  qv7bench::bench_crowd_units(w, 1);
  return scene;
}

void crowded_counters(benchmark::State& state, GameScene& scene) {
  state.counters["units"] = static_cast<double>(scene.world().units().size());
  state.counters["buildings"] = static_cast<double>(scene.world().buildings().size());
}

void BM_SceneUpdateCrowded(benchmark::State& state) {
  std::unique_ptr<GameScene> scene = crowded_scene();
  for (auto _ : state) scene->update(1.0 / 15);
  crowded_counters(state, *scene);
}
BENCHMARK(BM_SceneUpdateCrowded)->Unit(benchmark::kMillisecond);

void BM_WorldStepCrowded(benchmark::State& state) {
  std::unique_ptr<GameScene> scene = crowded_scene();
  for (auto _ : state) scene->world().step(1.0 / 15);
  crowded_counters(state, *scene);
}
BENCHMARK(BM_WorldStepCrowded)->Unit(benchmark::kMillisecond);

// Building the scene of a duel on the default map, the player against one computer house with
// five start units each: what a player waits for after the lobby, and what most tests of the
// scene pay before their first check. The vehicle rings are kept by the process, so every
// iteration after the first measures the start-up of a later match.
void BM_DuelSceneStartUp(benchmark::State& state) {
  qv7bench::bench_game_folder();
  SkirmishConfig cfg;
  cfg.slots = {qv7engine::SkirmishSlot{0, 0, "Americans", -1, true, false, 1},
               qv7engine::SkirmishSlot{1, 1, "Russians", -1, true, true, 1}};
  cfg.unit_count = 5;
  cfg.game_speed = 4;
  std::size_t units = 0;
  for (auto _ : state) {
    auto scene = std::make_unique<GameScene>(true, cfg);
    units = scene->world().units().size();
    benchmark::DoNotOptimize(scene.get());
  }
  state.counters["units"] = static_cast<double>(units);
}
BENCHMARK(BM_DuelSceneStartUp)->Unit(benchmark::kMillisecond);

}  // namespace game_scene_bench

#endif  // QV7_BENCH_SHOWCASE
