// The world painter drawing the showcase frame of the synthetic game folder at the match's
// 1280 by 720 on the software renderer, on one core: frames per second.
#include <benchmark/benchmark.h>

#ifdef QV7_BENCH_SHOWCASE

#include <SDL.h>

#include <stdexcept>

#include "app/texture_cache.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/showcase_dressed.h"
#include "tests/gamedata/showcase_frame.h"
#include "tests/gamedata/showcase_live.h"

namespace {

// The software renderer over a surface in the format of a desktop window's (32-bit, no alpha):
// a target with an alpha channel takes SDL's generic blending path, several times slower.
class WindowCanvas {
 public:
  WindowCanvas(int w, int h) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (!renderer_) throw std::runtime_error(SDL_GetError());
  }
  ~WindowCanvas() {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  WindowCanvas(const WindowCanvas&) = delete;
  WindowCanvas& operator=(const WindowCanvas&) = delete;
  SDL_Renderer* renderer() const { return renderer_; }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

// Draws the frame over and over into a window-format canvas. A match has drawn frames before
// the timed ones: art is uploaded and the facings are made.
void time_showcase_frames(benchmark::State& state, qv7gamedata::ShowcaseFrame& frame) {
  using qv7gamedata::kShowcaseH;
  using qv7gamedata::kShowcaseW;
  WindowCanvas canvas(kShowcaseW, kShowcaseH);
  qv7engine::TextureCache cache(canvas.renderer());
  SDL_Renderer* r = canvas.renderer();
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

void BM_WorldPainterShowcaseFrame(benchmark::State& state) {
  qv7fixtures::ScratchDir folder;
  qv7gamedata::write_game_folder(folder.path());
  qv7gamedata::ShowcaseFrame frame(folder.path());
  time_showcase_frames(state, frame);
}
BENCHMARK(BM_WorldPainterShowcaseFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame with every layer of the presentation live over it.
void BM_WorldPainterShowcaseLive(benchmark::State& state) {
  qv7fixtures::ScratchDir folder;
  qv7gamedata::write_game_folder(folder.path());
  qv7gamedata::ShowcaseFrame frame(folder.path());
  qv7gamedata::ShowcaseLive live(frame, folder.path());
  live.stage();
  time_showcase_frames(state, frame);
}
BENCHMARK(BM_WorldPainterShowcaseLive)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame on the dressed map, coloured lighting with a light source in the middle of the
// view, and the defences' turrets.
void BM_WorldPainterShowcaseDressedAndLit(benchmark::State& state) {
  qv7fixtures::ScratchDir folder;
  qv7gamedata::write_game_folder(folder.path());
  qv7gamedata::ShowcaseFrame frame(folder.path());
  qv7gamedata::ShowcaseDressed dressed(frame, folder.path());
  dressed.light_middle(true);
  time_showcase_frames(state, frame);
}
BENCHMARK(BM_WorldPainterShowcaseDressedAndLit)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both at once: every layer of the presentation live over the dressed and lit map.
void BM_WorldPainterShowcaseEveryLayer(benchmark::State& state) {
  qv7fixtures::ScratchDir folder;
  qv7gamedata::write_game_folder(folder.path());
  qv7gamedata::ShowcaseFrame frame(folder.path());
  qv7gamedata::ShowcaseLive live(frame, folder.path());
  live.stage();
  qv7gamedata::ShowcaseDressed dressed(frame, folder.path());
  dressed.light_middle(true);
  time_showcase_frames(state, frame);
}
BENCHMARK(BM_WorldPainterShowcaseEveryLayer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

#endif  // QV7_BENCH_SHOWCASE
