// The AI soak on the synthetic game folder: a whole 15-minute soak of two houses (the default
// run), and a shorter soak without and with the sim-diff dump, whose per-frame cost the two
// "time_per_frame" counters compare. The soak's own lines go to the standard output as in a run.
#include <benchmark/benchmark.h>

#ifdef QV7_BENCH_SHOWCASE

#include <cstdint>
#include <string>
#include <vector>

#include "bench/game/bench_game_folder.h"
#include "play/ai_soak.h"
#include "tests/fixtures/scratch_dir.h"

namespace {

void soak_bench_run(std::vector<std::string> options) {
  std::vector<std::string> words{"qv7engine", "--ai-soak"};
  words.insert(words.end(), options.begin(), options.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  qv7engine::run_ai_soak(static_cast<int>(argv.size()), argv.data());
}

// Target: under 30 s for the 13,500 frames.
void BM_AiSoakFifteenMinutes(benchmark::State& state) {
  qv7bench::bench_game_folder();
  for (auto _ : state) soak_bench_run({});
  state.counters["frames"] = benchmark::Counter(13500);
  state.counters["fps"] = benchmark::Counter(13500.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AiSoakFifteenMinutes)->Unit(benchmark::kMillisecond)->Iterations(1);

// Argument 1 writes the dump. Target: the dump adds under 15% per frame.
void BM_AiSoakDumpCost(benchmark::State& state) {
  qv7bench::bench_game_folder();
  constexpr std::int64_t kFrames = 2700;
  qv7fixtures::ScratchDir out;
  std::vector<std::string> options{"--frames", std::to_string(kFrames)};
  if (state.range(0) != 0) options.insert(options.end(), {"--diff-dump", out.path() + "dump.txt"});
  for (auto _ : state) soak_bench_run(options);
  state.counters["time_per_frame"] =
      benchmark::Counter(double(kFrames) * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AiSoakDumpCost)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

#endif  // QV7_BENCH_SHOWCASE
