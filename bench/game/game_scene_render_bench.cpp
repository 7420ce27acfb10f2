// The in-game frame of the recorded skirmish (the map, the sidebar, timers, messages, a tooltip,
// a placement footprint and the cursor) drawn by the scene at 1280 by 720 on the software
// renderer, in a window of that size and in a 1920 by 1080 one: frames per second of the whole
// render, the world painter's pass and the scaling to the window included.
#include <benchmark/benchmark.h>

#ifdef QV7_BENCH_SHOWCASE

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "app/input_recording.h"
#include "app/paths.h"
#include "app/platform.h"
#include "app/texture_cache.h"
#include "game/scene/game_scene.h"
#include "game/scene/recording_player.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/showcase_recording.h"

namespace game_scene_render_bench {

void BM_GameSceneRenderRecordedFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  const qv7fixtures::ScratchDir folder;
  qv7gamedata::write_game_folder(folder.path());
  qv7engine::set_install_dir(folder.path());
  const qv7engine::InputRecording rec = qv7engine::parse_input_recording(qv7gamedata::write_skirmish_recording());
  qv7engine::Platform platform;
  platform.create("recorded skirmish", qv7engine::GameScene::kWinW, qv7engine::GameScene::kWinH, true);
  qv7engine::TextureCache cache(platform.renderer());
  bool timed = false;
  // The match is played up to the kept frame, drawn all along, and that frame is timed.
  qv7engine::play_recording_in_skirmish(
      rec, qv7gamedata::recording_skirmish(), folder.path() + "bench.qv7cmd", qv7gamedata::recording_base,
      &platform, &cache, [&](std::uint32_t frame, qv7engine::GameScene& scene, qv7engine::Platform* p) {
        if (frame != qv7gamedata::kRecordingPlacingFrame || p == nullptr) return;
        timed = true;
        for (auto _ : state) {
          p->begin_frame();
          scene.render(*p, cache);
          SDL_RenderFlush(p->renderer());
        }
      });
  if (!timed) state.SkipWithError("the recording never reached its kept frame");
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameSceneRenderRecordedFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame in a 1920 by 1080 window: the 1280 by 720 canvas drawn into its texture and
// scaled to the window in one copy (argument 1), or every draw scaled to the window on its own
// (argument 0), as a renderer without target textures does.
void BM_GameSceneFrame1080p(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  const qv7fixtures::ScratchDir folder;
  qv7gamedata::write_game_folder(folder.path());
  qv7engine::set_install_dir(folder.path());
  const qv7engine::InputRecording rec = qv7engine::parse_input_recording(qv7gamedata::write_skirmish_recording());
  qv7engine::Platform platform;
  platform.create("recorded skirmish 1080p", 1920, 1080, true);
  platform.set_logical_size(qv7engine::GameScene::kWinW, qv7engine::GameScene::kWinH);
  platform.set_canvas_texture_enabled(state.range(0) != 0);
  qv7engine::TextureCache cache(platform.renderer());
  bool timed = false;
  qv7engine::play_recording_in_skirmish(
      rec, qv7gamedata::recording_skirmish(), folder.path() + "bench1080.qv7cmd", qv7gamedata::recording_base,
      &platform, &cache, [&](std::uint32_t frame, qv7engine::GameScene& scene, qv7engine::Platform* p) {
        if (frame != qv7gamedata::kRecordingPlacingFrame || p == nullptr) return;
        timed = true;
        for (auto _ : state) {
          p->begin_frame();
          scene.render(*p, cache);
          p->end_frame();
          SDL_RenderFlush(p->renderer());
        }
      });
  if (!timed) state.SkipWithError("the recording never reached its kept frame");
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameSceneFrame1080p)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace game_scene_render_bench

#endif  // QV7_BENCH_SHOWCASE
