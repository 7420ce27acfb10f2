// The texture cache's hit path and the scene loop's own cost per frame, on SDL's dummy video
// driver with the software renderer.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "app/platform.h"
#include "app/scene.h"
#include "app/scene_driver.h"
#include "app/texture_cache.h"
#include "assets/pal.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// Counts allocations so the benchmarks can show that a hit allocates nothing.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace qv7engine;

Platform& bench_platform(int w, int h) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  static Platform platform;
  if (!platform.renderer()) platform.create("bench", w, h, true);
  return platform;
}

// A cache as a frame sees it: a few thousand sprite frames under keys of typical length.
struct FilledCache {
  TextureCache cache;
  qv7assets::Palette palette{};
  std::string key = "shp:infantry/e1.shp:frame:0042:house:3";
  TextureKey kept{key};  // as a sprite's owner keeps it
  explicit FilledCache(SDL_Renderer* r) : cache(r) {
    const uint8_t px[16] = {1, 2, 3};
    for (int i = 0; i < 4000; ++i) cache.get("shp:infantry/e1.shp:frame:" + std::to_string(i), px, 4, 4, palette);
    cache.get(key, px, 4, 4, palette);
  }
};

// Runs one cache lookup per iteration and reports the allocations it made (a hit should make none).
template <class Lookup>
void run_hits(benchmark::State& state, Lookup lookup) {
  FilledCache f(bench_platform(kCanvasW, kCanvasH).renderer());
  long before = g_allocations.load();
  for (auto _ : state) benchmark::DoNotOptimize(lookup(f));
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}

const uint8_t kNoPixels[16] = {};

void BM_TextureCachePeekHit(benchmark::State& state) {
  run_hits(state, [](FilledCache& f) { return f.cache.peek(f.key); });
}
BENCHMARK(BM_TextureCachePeekHit);

// A key given as text: hashed on every call.
void BM_TextureCacheGetHit(benchmark::State& state) {
  run_hits(state, [](FilledCache& f) { return f.cache.get(f.key, kNoPixels, 4, 4, f.palette); });
}
BENCHMARK(BM_TextureCacheGetHit);

// The key its owner made once: no text is hashed on the call.
void BM_TextureCacheGetHitKeptKey(benchmark::State& state) {
  run_hits(state, [](FilledCache& f) { return f.cache.get(f.kept, kNoPixels, 4, 4, f.palette); });
}
BENCHMARK(BM_TextureCacheGetHitKeptKey);

void BM_TextureCachePeekHitKeptKey(benchmark::State& state) {
  run_hits(state, [](FilledCache& f) { return f.cache.peek(f.kept); });
}
BENCHMARK(BM_TextureCachePeekHitKeptKey);

class EmptyScene : public Scene {
 public:
  explicit EmptyScene(int frames) : left_(frames) {}
  void update(double) override { --left_; }
  bool wants_quit() const override { return left_ <= 0; }

 private:
  int left_;
};

class NoInput : public EventSource {
 public:
  bool poll(InputEvent&) override { return false; }
};

// Time is per 100 frames. Clear, present, poll, update and hand-over checks of the loop itself with a fixed step (no
// frame cap). The window is small so that the software renderer's clear of the output does not
// stand in for the loop's cost; the logical canvas is the usual 1280 by 720.
void BM_SceneLoopEmptyScene(benchmark::State& state) {
  Platform& platform = bench_platform(kCanvasW, kCanvasH);
  SDL_SetWindowSize(platform.window(), static_cast<int>(state.range(0)), static_cast<int>(state.range(0)) * 9 / 16);
  TextureCache cache(platform.renderer());
  NoInput input;
  constexpr int kFrames = 100;
  for (auto _ : state) run_scene_driver(platform, cache, std::make_unique<EmptyScene>(kFrames), &input, 1.0 / 60);
  state.SetItemsProcessed(state.iterations() * kFrames);  // items: frames
  SDL_SetWindowSize(platform.window(), kCanvasW, kCanvasH);
}
BENCHMARK(BM_SceneLoopEmptyScene)->Arg(64)->Arg(1280)->Unit(benchmark::kMicrosecond);

}  // namespace
