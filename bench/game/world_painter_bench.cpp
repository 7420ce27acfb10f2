// The world painter drawing the showcase frame of the synthetic game folder at the match's
// 1280 by 720 on the software renderer, on one core: frames per second.
#include <benchmark/benchmark.h>

#ifdef QV7_BENCH_SHOWCASE

#include "app/texture_cache.h"
#include "tests/app/soft_canvas.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/showcase_frame.h"

namespace {

void BM_WorldPainterShowcaseFrame(benchmark::State& state) {
  using qv7gamedata::kShowcaseH;
  using qv7gamedata::kShowcaseW;
  qv7fixtures::ScratchDir folder;
  qv7gamedata::write_game_folder(folder.path());
  qv7gamedata::ShowcaseFrame frame(folder.path());
  qv7test::SoftCanvas canvas(kShowcaseW, kShowcaseH);
  qv7engine::TextureCache cache(canvas.renderer());
  SDL_Renderer* r = canvas.renderer();
  // A match has drawn frames before this one: art is uploaded and the facings are made.
  frame.render(r, cache, kShowcaseW, kShowcaseH);
  SDL_RenderFlush(r);
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    frame.render(r, cache, kShowcaseW, kShowcaseH);
    // The software renderer queues its commands; the frame is drawn once they run.
    SDL_RenderFlush(r);
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WorldPainterShowcaseFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

#endif  // QV7_BENCH_SHOWCASE
