// The light-map pass over a 1280 by 720 view on the software renderer, beside a plain copy of
// the 3.7 MB such a view holds: a lit map redrawn every frame (the camera moves) and reused.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstring>
#include <vector>

#include "assets/ini.h"
#include "assets/map.h"
#include "render/pres_light.h"

namespace {

// LightBench prepares a lit map and a software renderer, and each light benchmark builds its own.
// The two then differ only in the camera they give to the pass: one changes it every iteration,
// the other holds it still. The copy benchmark uses neither map nor renderer and gives the memory
// cost to compare them with.
constexpr int kLightW = 1280, kLightH = 720;

struct LightBench {
  LightBench() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    surface = SDL_CreateRGBSurfaceWithFormat(0, kLightW, kLightH, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    map.width = map.height = 100;
    qv7assets::for_each_diamond_cell(100, 100, [&](int x, int y) {
      map.cells.push_back({x, y, 0, 0, std::uint8_t((x + y) % 3)});
    });
    map.build_index();
    // rebuild is handed only the map, so the lighting values and the sources must be in the light
    // object before it runs.
    light.load(qv7assets::Ini::parse("[Lighting]\nAmbient=0.8\nRed=1.1\n"), palette);
    std::vector<qv7engine::PresLight::Src> srcs;
    for (int i = 0; i < 40; ++i)
      srcs.push_back({double(20 + i * 3) * 256, double(60 + (i % 7) * 4) * 256, 1500, 600, 1000, 800, 600});
    light.set_sources(std::move(srcs));
    light.rebuild(map);
    light.build_order(map);
  }
  ~LightBench() {
    // The renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  qv7assets::MapFile map;
  qv7assets::Palette palette{};
  qv7engine::PresLight light;
};

void BM_LightPassRedrawn(benchmark::State& state) {
  LightBench b;
  int x = 0;
  for (auto _ : state) {
    // The low bit of x moves the camera between -1500 and -1499, so no frame has the view of the
    // one before and the last result cannot simply be reused.
    b.light.pass(b.renderer, kLightW, kLightH, qv7engine::Camera{-1500 + (x++ & 1), -900});
    SDL_RenderFlush(b.renderer);
  }
}
BENCHMARK(BM_LightPassRedrawn)->Unit(benchmark::kMillisecond);

void BM_LightPassReused(benchmark::State& state) {
  LightBench b;
  for (auto _ : state) {
    b.light.pass(b.renderer, kLightW, kLightH, qv7engine::Camera{-1500, -900});
    SDL_RenderFlush(b.renderer);
  }
}
BENCHMARK(BM_LightPassReused)->Unit(benchmark::kMillisecond);

void BM_LightViewCopy(benchmark::State& state) {
  std::vector<std::uint8_t> from(std::size_t(kLightW) * kLightH * 4, 7), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
  }
}
BENCHMARK(BM_LightViewCopy)->Unit(benchmark::kMillisecond);

}  // namespace
