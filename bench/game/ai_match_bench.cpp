// The computer players' match of the synthetic game folder (four computer houses on its lake
// map, launched as a skirmish and stepped with real play's superweapon grants) played from the
// launch to its end on one core: frames per second.
#include <benchmark/benchmark.h>

#ifdef QV7_BENCH_SHOWCASE

#include <cstdint>
#include <memory>

#include "assets/ini.h"
#include "game/assets/game_data_access.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/ai_match.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/gorge_battle.h"

namespace {

// Past the frame the match ends at, so a match that stopped ending still finishes the run.
constexpr int kAiMatchBenchFrameCap = 36000;

void BM_AiMatchFrames(benchmark::State& state) {
  qv7fixtures::ScratchDir folder;
  qv7gamedata::write_game_folder(folder.path());
  const qv7assets::Ini rules_ini = qv7engine::load_ini_from_qv7md(folder.path(), "rulesmd.ini");
  const qv7gamedata::GorgeBattleRules battle = qv7gamedata::load_gorge_battle_rules();
  const std::unique_ptr<qv7gamedata::AiMatchTables> tables =
      qv7gamedata::load_ai_match_tables(folder.path(), rules_ini, battle);
  std::int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<qv7gamedata::AiMatchRun> run = qv7gamedata::launch_ai_match(*tables);
    qv7engine::World& w = *run->world;
    state.ResumeTiming();
    for (int f = 0; f < kAiMatchBenchFrameCap && !w.game_over_; ++f, ++frames)
      qv7gamedata::step_ai_match(w, *tables);
    state.PauseTiming();
    run.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = benchmark::Counter(double(frames) / double(state.iterations()));
  state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AiMatchFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

#endif  // QV7_BENCH_SHOWCASE
