// The map and image tools on the synthetic game folder: the depth survey of every standard map
// and one screenshot, each a whole run as the command line starts it.
#include <benchmark/benchmark.h>

#ifdef QV7_BENCH_SHOWCASE

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "bench/game/bench_game_folder.h"
#include "game/tools/depth_tools.h"
#include "game/tools/screenshot_tool.h"
#include "tests/fixtures/scratch_dir.h"

namespace {

// Runs `tool` with the standard output sent to /dev/null, so that its lines do not mix with
// the benchmark's table.
void tools_bench_quiet(const std::function<void()>& tool) {
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  const int quiet = open("/dev/null", O_WRONLY);
  dup2(quiet, STDOUT_FILENO);
  tool();
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(quiet);
  close(saved);
}

void BM_DepthSurvey(benchmark::State& state) {
  qv7bench::bench_game_folder();
  for (auto _ : state) tools_bench_quiet([] { qv7engine::run_depth_survey(); });
}
BENCHMARK(BM_DepthSurvey)->Unit(benchmark::kMillisecond);

void BM_Screenshot(benchmark::State& state) {
  qv7bench::bench_game_folder();
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  static qv7fixtures::ScratchDir out;
  const std::string path = out.path() + "shot.png";
  for (auto _ : state) qv7engine::run_screenshot(path);
}
BENCHMARK(BM_Screenshot)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

#endif  // QV7_BENCH_SHOWCASE
