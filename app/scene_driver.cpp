#include "app/scene_driver.h"

#include <SDL.h>

#include "app/deferred_scene.h"
#include "app/input_recording.h"
#include "app/perf_overlay.h"
#include "app/platform.h"
#include "app/platform_os.h"
#include "app/scene_factories.h"
#include "app/texture_cache.h"

namespace qv7engine {

std::vector<LingeringNet> g_net_lingering;
std::string g_input_record_path;

namespace {

double seconds_since(uint64_t start, uint64_t now) {
  return static_cast<double>(now - start) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Waits out the rest of a short frame: sleeps while more than a millisecond remains, then spins,
// so that the cap holds to well under a millisecond without burning a core. The frame is counted
// from its update's time stamp, the one its step was measured to, so that the next step is at
// least the cap however the time before an update varies from frame to frame.
void pad_frame(uint64_t update_stamp) {
  uint64_t now = SDL_GetPerformanceCounter();
  if (seconds_since(update_stamp, now) >= kFramePadBelowSeconds) return;
  for (;;) {
    double left = kFrameCapSeconds - seconds_since(update_stamp, SDL_GetPerformanceCounter());
    if (left <= 0) return;
    if (left > 0.002) SDL_Delay(static_cast<Uint32>(left * 1000.0) - 1);
  }
}

void poll_lingering_nets() {
  if (g_net_lingering.empty()) return;
  uint32_t now = SDL_GetTicks();
  for (size_t i = 0; i < g_net_lingering.size();) {
    LingeringNet& n = g_net_lingering[i];
    if (!n.seen) {
      n.seen = true;
      n.first_seen_ms = now;
    }
    bool done = !n.poll_exit || n.poll_exit() || now - n.first_seen_ms >= kLingerMs;
    if (done) g_net_lingering.erase(g_net_lingering.begin() + static_cast<std::ptrdiff_t>(i));
    else ++i;
  }
}

}  // namespace

void finish_lingering_nets() {
  while (!g_net_lingering.empty()) {
    poll_lingering_nets();
    if (!g_net_lingering.empty()) SDL_Delay(1);
  }
}

namespace {

// The cache holds textures of the old device after a reset, and gives memory back when asked.
void cache_event(const InputEvent& ev, TextureCache& cache) {
  if (ev.kind == kEvRenderReset) {
    SDL_Log("[texcache] render reset: clearing %zu textures", cache.size());
    cache.clear();
  } else if (ev.kind == kEvLowMemory) {
    SDL_Log("[texcache] low memory: trimming %zu textures", cache.size());
    cache.trim();
  }
}

// While an input recording is replayed, the real mouse and keyboard must not reach the scene;
// the window's own events are still serviced.
void drop_live_input() {
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_MULTIGESTURE);
}

}  // namespace

int run_scene_driver(Platform& platform, TextureCache& cache, std::unique_ptr<Scene> scene, EventSource* source,
                     double fixed_step, DriverHooks* hooks, int* exit_code) {
  EventSource& events = source ? *source : platform;
  InputRecorder recorder;
  if (!g_input_record_path.empty()) recorder.open(g_input_record_path);
  PerfOverlay perf;
  bool perf_on = g_perf_overlay;
  uint64_t last = SDL_GetPerformanceCounter();
  int frame = 0;
  while (scene) {
    uint64_t frame_start = SDL_GetPerformanceCounter();
    if (auto* deferred = dynamic_cast<DeferredScene*>(scene.get())) {
      scene = deferred->build(platform, cache);
      if (hooks) hooks->transition(frame);
      last = SDL_GetPerformanceCounter();
      continue;
    }
    if (scene->wants_quit()) {
      if (hooks) hooks->quit(frame, scene.get(), "scene wants_quit");
      break;
    }
    g_ui_w = scene->logical_width();
    g_ui_h = scene->logical_height();
    platform.set_logical_size(g_ui_w, g_ui_h);
    if (hooks && !hooks->begin(frame, *scene)) {
      scene.reset();
      break;
    }
    if (source && source != &platform) drop_live_input();
    InputEvent ev;
    bool quit = false;
    while (events.poll(ev)) {
      recorder.record(static_cast<uint32_t>(frame), ev);
      cache_event(ev, cache);
      if (ev.kind == kEvQuit) {
        if (hooks && hooks->swallow_quit(frame)) continue;
        if (hooks) hooks->quit(frame, scene.get(), "Quit event");
        quit = true;
        break;
      }
      scene->handle(ev);
    }
    if (quit) {
      ++frame;  // the quit event's frame counts as recorded
      break;
    }
    uint64_t now = SDL_GetPerformanceCounter();
    double dt = fixed_step > 0 ? fixed_step : std::min(seconds_since(last, now), kMaxFrameSeconds);
    last = now;
    scene->update(dt);
    bool render = !hooks || hooks->want_render(frame);
    if (render) {
      platform.begin_frame();
      scene->render(platform, cache);
      if (perf_on) perf.draw(platform.renderer());
    }
    if (hooks) hooks->end(frame, *scene, platform);
    if (render) platform.present();
    if (hooks && hooks->want_relaunch()) {
      // A simulated restart of the program: the autosave it leaves behind is what resumes.
      scene.reset();
      os_set_keep_autosave(false);
      scene = hooks->relaunch_scene();
      if (!scene && g_scene_factories.resume) scene = g_scene_factories.resume(true);
      hooks->transition(frame);
      ++frame;
      continue;
    }
    if (auto successor = scene->next()) {
      scene = std::move(successor);
      if (hooks) hooks->transition(frame);
    }
    poll_lingering_nets();
    if (fixed_step <= 0) pad_frame(last);
    if (perf_on) perf.record(seconds_since(frame_start, SDL_GetPerformanceCounter()) * 1000.0, SDL_GetTicks());
    ++frame;
  }
  recorder.finish(static_cast<uint32_t>(frame));
  if (exit_code) *exit_code = scene ? scene->exit_code() : 0;
  return frame;
}

}  // namespace qv7engine
