// Movies on the main thread: taking a finished 640 by 480 frame from the decode-ahead worker and
// uploading it to the movie texture (software renderer), and the movies page's list, which
// tests every movie name of both campaigns on the synthetic game folder.
#include <benchmark/benchmark.h>

#ifdef QV7_BENCH_SHOWCASE

#include <SDL.h>

#include <mutex>
#include <vector>

#include "assets/bink.h"
#include "assets/bink_video.h"
#include "assets/rules.h"
#include "bench/game/bench_game_folder.h"
#include "game/frontend/menu_art.h"
#include "game/movies/bink_async.h"
#include "game/movies/movies_page.h"
#include "tests/fixtures/bink_test_movie.h"

namespace {

void BM_MovieFrameTakeAndUpload(benchmark::State& state) {
  const qv7assets::BinkFile file =
      qv7assets::BinkFile::parse(qv7fixtures::bink_test_movie({.width = 640, .height = 480, .frames = 1}));
  qv7assets::BinkVideoDecoder decoder(file);
  qv7engine::BinkAsync worker(&decoder, 1);
  worker.blocking = true;
  worker.want(0);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ABGR8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, 640, 480);
  std::vector<uint8_t> rgba;
  for (auto _ : state) {
    {
      std::lock_guard<std::mutex> lock(worker.mu);
      rgba = worker.back;
    }
    SDL_UpdateTexture(tex, nullptr, rgba.data(), 640 * 4);
    benchmark::DoNotOptimize(rgba.data());
  }
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
}
BENCHMARK(BM_MovieFrameTakeAndUpload)->Unit(benchmark::kMicrosecond);

void BM_MoviesPageBuild(benchmark::State& state) {
  qv7bench::bench_game_folder();
  qv7assets::Rules rules;
  qv7engine::MenuArt art;
  for (auto _ : state) {
    qv7engine::MoviesPageScene page(rules, true, art);
    page.build();
    benchmark::DoNotOptimize(page.entries().size());
  }
}
BENCHMARK(BM_MoviesPageBuild)->Unit(benchmark::kMillisecond);

}  // namespace

#endif  // QV7_BENCH_SHOWCASE
