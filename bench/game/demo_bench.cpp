// The demo modes on the synthetic game folder: one drawn frame of the demo map at 1280 by 720
// on the software renderer, and each unit-mechanics mode's two runs (drawn offscreen, then
// headless), one at a time.
#include <benchmark/benchmark.h>

#ifdef QV7_BENCH_SHOWCASE

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <tuple>

#include "app/texture_cache.h"
#include "bench/game/bench_game_folder.h"
#include "engine/world/world.h"
#include "game/assets/building_roster.h"
#include "play/demo/demo_build.h"
#include "engine/world/world_map.h"
#include "game/skirmish/skirmish_launch.h"
#include "game/skirmish/start_base.h"
#include "play/demo/demo_capture.h"
#include "play/demo/demo_econ_modes.h"
#include "play/demo/demo_harness.h"
#include "play/demo/demo_projectile.h"
#include "play/demo/demo_superweapon.h"
#include "play/demo/demo_triggers.h"
#include "play/demo/demo_veterancy.h"
#include "tests/fixtures/scratch_dir.h"

namespace {

// The demo map with a squad of each side near its start cell, drawn the way a demo's first run
// draws every frame.
void BM_DemoFrameDraw(benchmark::State& state) {
  qv7bench::bench_game_folder();
  qv7engine::DemoData data = qv7engine::load_demo_data();
  qv7engine::World w = qv7engine::build_world(data.assets, data.units, 0);
  const qv7assets::MapCell* start = qv7engine::pick_start_cell(data.assets.map);
  const int sx = start ? start->x : 20, sy = start ? start->y : 20;
  qv7engine::spawn_squad(w, sx, sy, 5, 0, data.units.e1.combat);
  qv7engine::spawn_squad(w, sx + 6, sy + 3, 5, 1, data.units.e2.combat);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, qv7engine::kDemoViewW, qv7engine::kDemoViewH, 32,
                                                        SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) throw std::runtime_error(SDL_GetError());
  {
    qv7engine::TextureCache cache(renderer);
    const qv7engine::Camera camera = qv7engine::demo_start_camera(data.assets.map, 3, 0);
    qv7engine::DemoFrame frame;
    frame.render = true;
    frame.renderer = renderer;
    frame.cache = &cache;
    frame.camera = &camera;
    qv7engine::draw_demo_frame(frame, data, w, nullptr);  // art uploaded before the timed frames
    SDL_RenderFlush(renderer);
    for (auto _ : state) {
      qv7engine::draw_demo_frame(frame, data, w, nullptr);
      SDL_RenderFlush(renderer);
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_DemoFrameDraw)->Unit(benchmark::kMillisecond);

// A whole mode, its report kept off the benchmark's own output.
void demo_bench_mode(benchmark::State& state, int (*mode)()) {
  qv7bench::bench_game_folder();
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // Without a GPU a GL renderer draws ten times slower than SDL's software one; a run with
  // SDL_RENDER_DRIVER already set measures that renderer.
  setenv("SDL_RENDER_DRIVER", "software", 0);
  static qv7fixtures::ScratchDir images;
  setenv("QV7_DEMO_IMAGE_DIR", images.path().c_str(), 1);
  for (auto _ : state) {
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    const int code = mode();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(quiet);
    close(saved);
    if (code != 0) state.SkipWithError("the mode failed");
  }
}
BENCHMARK_CAPTURE(demo_bench_mode, projectile, &qv7engine::run_demo_projectile)
    ->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(demo_bench_mode, capture, &qv7engine::run_demo_capture)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(demo_bench_mode, veterancy, &qv7engine::run_demo_veterancy)
    ->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(demo_bench_mode, superweapon, &qv7engine::run_demo_superweapon)
    ->Unit(benchmark::kSecond)->Iterations(1);
// Goals: the computer-player base and team demos under 30 s, the trigger demo under 60 s, the
// other four under 20 s.
BENCHMARK_CAPTURE(demo_bench_mode, techtree, &qv7engine::run_demo_techtree)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(demo_bench_mode, prod, &qv7engine::run_demo_prod)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(demo_bench_mode, econ, &qv7engine::run_demo_econ)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(demo_bench_mode, base, &qv7engine::run_demo_base)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(demo_bench_mode, ai_base, &qv7engine::run_demo_ai_base)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(demo_bench_mode, ai_team, &qv7engine::run_demo_ai_team)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(demo_bench_mode, ai_trigger, &qv7engine::run_demo_ai_trigger)
    ->Unit(benchmark::kSecond)->Iterations(1);
// The map-trigger demo's two runs of 2,700 frames each: goal under 10 s.
BENCHMARK_CAPTURE(demo_bench_mode, triggers, &qv7engine::run_demo_triggers)->Unit(benchmark::kSecond)->Iterations(1);

// The production step's own work beside World::step (goal: under 50 microseconds): house 0's
// demo base with a tank and an infantryman in production, the World stepped outside the timing.
void BM_ProdStepWork(benchmark::State& state) {
  qv7bench::bench_game_folder();
  const std::unique_ptr<qv7engine::EconDemoData> d = qv7engine::load_econ_demo_data();
  const qv7engine::UnitRoster roster =
      qv7engine::load_unit_roster(d->data.data_dir, *d->data.main, d->data.units, *d->rules, *d->art);
  qv7engine::World w = qv7engine::build_world(d->data.assets, d->data.units, 0);
  w.refresh_building_types(d->buildings.types);
  const qv7assets::MapCell* start = qv7engine::pick_start_cell(d->data.assets.map);
  const int sx = start ? start->x : 20, sy = start ? start->y : 20;
  qv7engine::spawn_base(w, d->buildings, 0, sx, sy + 6, false, nullptr, 0, false);
  const qv7engine::DemoRect yard = qv7engine::demo_yard_rect(w, qv7engine::roster_index(d->buildings, "GACNST"));
  int px = 0, py = 0;
  for (const auto& [id, dx, dy] : {std::tuple{"GAPOWR", yard.w, 0}, std::tuple{"GAPILE", 0, yard.h},
                                   std::tuple{"GAWEAP", yard.w, yard.h}})
    qv7engine::place_player_building(w, d->buildings, qv7engine::roster_index(d->buildings, id), yard.x + dx,
                                     yard.y + dy, px, py);
  qv7engine::ProdStep step(w, d->buildings, roster.types);
  step.yard_types = qv7engine::factory_types_for(d->buildings, "GACNST");
  step.barracks_types = qv7engine::factory_types_for(d->buildings, "GAPILE");
  step.factory_types = qv7engine::factory_types_for(d->buildings, "GAWEAP");
  for (std::size_t i = 0; i < roster.types.size(); ++i) {
    const std::string& n = roster.types[i].name;
    if (n == "MTNK") step.queues.start_unit(qv7engine::QueueCat{3}, static_cast<int>(i), roster.types, 0.7);
    if (n == "E1") step.queues.start_unit(qv7engine::QueueCat{2}, static_cast<int>(i), roster.types, 0.7);
  }
  step.wallet = 1e9;
  for (auto _ : state) {
    state.PauseTiming();
    w.step(qv7engine::kDemoFrameDt);
    state.ResumeTiming();
    step.work();
  }
}
BENCHMARK(BM_ProdStepWork)->Unit(benchmark::kMicrosecond);

}  // namespace

#endif  // QV7_BENCH_SHOWCASE
