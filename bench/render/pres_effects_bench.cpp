// The presentation's layers run every frame over everything alive in a match: the animation
// layer drawing 2,000 animations, the effects advance over 200 systems of 50 particles each,
// and the line trails drawn as batches of dots.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "app/texture_cache.h"
#include "assets/ini.h"
#include "assets/map.h"
#include "engine/world/world.h"
#include "render/pres_effects.h"
#include "render/pres_fx.h"
#include "tests/fixtures/shp_writer.h"

namespace {

using namespace qv7engine;

constexpr int kViewW = 1280, kViewH = 720;

std::shared_ptr<const qv7assets::ShpFile> bench_sprite(int frames) {
  std::vector<qv7fixtures::ShpFrameSpec> specs;
  for (int i = 0; i < frames; ++i)
    specs.push_back({0, 0, 16, 16, 1, std::vector<uint8_t>(16 * 16, static_cast<uint8_t>(1 + i))});
  return std::make_shared<const qv7assets::ShpFile>(qv7assets::ShpFile::load(qv7fixtures::write_shp(16, 16, specs)));
}

struct Canvas {
  Canvas() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kViewW, kViewH, 32, SDL_PIXELFORMAT_RGBA8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    cache = std::make_unique<TextureCache>(renderer);
  }
  ~Canvas() {
    cache.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<TextureCache> cache;
};

// 2,000 animations of 20 kinds spread over the view, drawn in the air pass; what is measured
// beyond the blits themselves is the per-animation lookup.
void BM_PresFxDraw2000(benchmark::State& state) {
  Canvas c;
  PresFx fx;
  qv7assets::Palette pal{};
  for (auto& col : pal.colors) col = {200, 100, 50, 255};
  fx.palette_ = &pal;
  for (int k = 0; k < 20; ++k) {
    FxAnimType t;
    t.name = "BENCH" + std::to_string(k);
    t.sprite = bench_sprite(8);
    t.frames = t.end = t.loop_end = 8;
    fx.types_[t.name] = t;
  }
  for (int i = 0; i < 2000; ++i) {
    PresFx::Anim a;
    a.type = &*fx.types_["BENCH" + std::to_string(i % 20)];
    a.x = 10 + (i % 40) * 0.7;
    a.y = 10 + (i / 40) * 0.7;
    a.tick = i % 8;
    fx.anims.push_back(a);
  }
  for (auto _ : state) fx.draw(c.renderer, *c.cache, Camera{-300, -200}, kViewW, kViewH, 1);
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_PresFxDraw2000)->Unit(benchmark::kMicrosecond);

// What the draw pays per animation besides the blit: the frame, and the texture looked up by
// the type's kept key (the textures are in the cache already).
void BM_PresFxFrameLookup2000(benchmark::State& state) {
  Canvas c;
  PresFx fx;
  qv7assets::Palette pal{};
  fx.palette_ = &pal;
  FxAnimType t;
  t.name = "BENCH";
  t.sprite = bench_sprite(8);
  t.frames = t.end = t.loop_end = 8;
  fx.draw_anim_frame(c.renderer, *c.cache, t, 0, 100, 100, kViewW, kViewH, nullptr, "");
  for (int f = 0; f < 8; ++f) fx.draw_anim_frame(c.renderer, *c.cache, t, f, 100, 100, kViewW, kViewH, nullptr, "");
  std::int64_t found = 0;
  for (auto _ : state) {
    for (int i = 0; i < 2000; ++i) {
      const int frame = t.frame_at(i % 8, 1);
      found += c.cache->peek(t.frame_keys[std::size_t(frame)]) != nullptr;
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_PresFxFrameLookup2000)->Unit(benchmark::kMicrosecond);

// One effects step of 200 smoke systems of 50 particles.
void BM_PresEffectsStep200x50(benchmark::State& state) {
  qv7assets::MapFile map;
  World world(map);
  qv7assets::Ini rules = qv7assets::Ini::parse(
      "[Smoke]\nHoldsWhat=Puff\nSpawns=yes\nParticleCap=50\nSpawnCutoff=100000\n[Puff]\nMaxEC=100000\n");
  PresFx fx;
  PresEffects e;
  e.fx = &fx;
  e.rules_ = &rules;
  for (int s = 0; s < 200; ++s) {
    e.spawn_system("Smoke", s * 64.0, s * 32.0, 0, {});
    PresEffects::Sys& sys = e.systems_.back();
    const FxPtType* puff = e.pt_type("Puff");
    for (int p = 0; p < 50; ++p) {
      PresEffects::Part part;
      part.type = puff;
      part.life = 1 << 30;
      sys.parts.push_back(part);
    }
  }
  for (auto _ : state) {
    ++e.tick_;
    for (PresEffects::Sys& s : e.systems_) e.step_system(world, s);
  }
  state.SetItemsProcessed(state.iterations() * 200 * 50);
}
BENCHMARK(BM_PresEffectsStep200x50)->Unit(benchmark::kMicrosecond);

// 50 trails of 32 points each: every segment is one batch of dots.
void BM_PresEffectsDrawTrails(benchmark::State& state) {
  Canvas c;
  PresFx fx;
  PresEffects e;
  e.fx = &fx;
  for (int t = 0; t < 50; ++t) {
    PresEffects::LineTrail trail;
    for (int p = 0; p < 32; ++p) trail.points.push_back({2560.0 + t * 40 + p * 30, 2560.0 + p * 20, 200, 255});
    e.line_trails_[t] = trail;
  }
  std::vector<SDL_Rect> dots;
  std::int64_t rects = 0;
  for (const auto& [key, trail] : e.line_trails_)
    for (std::size_t i = 1; i < trail.points.size(); ++i) {
      int x0, y0, x1, y1;
      PresEffects::to_screen(Camera{-300, -200}, trail.points[i - 1].x, trail.points[i - 1].y, trail.points[i - 1].z, x0, y0);
      PresEffects::to_screen(Camera{-300, -200}, trail.points[i].x, trail.points[i].y, trail.points[i].z, x1, y1);
      fx_dotted_rects(x0, y0, x1, y1, dots);
      rects += static_cast<std::int64_t>(dots.size());
    }
  for (auto _ : state) e.draw(c.renderer, *c.cache, Camera{-300, -200}, kViewW, kViewH);
  // One fill call per dot before batching, one per segment after.
  state.counters["fill_calls_unbatched"] = static_cast<double>(rects);
  state.counters["fill_calls_batched"] = 50.0 * 31;
}
BENCHMARK(BM_PresEffectsDrawTrails)->Unit(benchmark::kMicrosecond);

}  // namespace
