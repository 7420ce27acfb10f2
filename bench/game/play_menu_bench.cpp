// A 600-frame play run through the main menu's pages on the synthetic game folder, headless
// (dummy video, software renderer): the whole --play run from the script to the result files.
#include <benchmark/benchmark.h>

#ifdef QV7_BENCH_SHOWCASE

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/game/bench_game_folder.h"
#include "play/play_run.h"
#include "tests/fixtures/scratch_dir.h"

namespace {

// 20 rounds of 30 frames: a page, its wait, the way back and its wait.
constexpr const char* kMenuScript =
    "set states off\n"
    "repeat 20\n"
    "click button Single Player\n"
    "wait 14\n"
    "click button Back\n"
    "wait 14\n"
    "endrepeat\n"
    "assert f >= 600\n";

void BM_PlayMenuScript600Frames(benchmark::State& state) {
  qv7bench::bench_game_folder();
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  qv7fixtures::ScratchDir dir;
  const std::string script = dir.path() + "menu600.txt";
  std::ofstream(script) << kMenuScript;
  int code = 0;
  for (auto _ : state) {
    // The driver's lines go to the standard output; the benchmark's table should stay readable.
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    std::FILE* null_out = std::fopen("/dev/null", "w");
    dup2(fileno(null_out), STDOUT_FILENO);
    code = qv7play_drv::run_play(script, dir.path() + "out");
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::fclose(null_out);
  }
  if (code != 0) state.SkipWithError("the menu script did not pass");
}
BENCHMARK(BM_PlayMenuScript600Frames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

#endif
