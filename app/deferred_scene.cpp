/*
 * Runs a slow scene build on the calling thread and keeps a progress picture moving meanwhile.
 * build puts a LoadingScreen on its stack and publishes it through g_loading_screen;
 * load_progress, called from within the build function, finds it there, counts the step and
 * redraws from time to time. Afterwards the step count becomes the estimate for the next build,
 * and the caller gets the scene or a failure page.
 */
#include "app/deferred_scene.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <exception>

#include "app/capture.h"
#include "app/error_scene.h"
#include "app/game_file_error.h"
#include "app/loading_frame.h"
#include "app/paths.h"
#include "app/platform.h"
#include "app/texture_cache.h"

namespace qv7engine {

LoadingScreen* g_loading_screen = nullptr;
int g_load_expected_steps = 48;

namespace {

// Clears g_loading_screen however the build ends.
struct LoadingScope {
  explicit LoadingScope(LoadingScreen& ls) { g_loading_screen = &ls; }
  // Sets null rather than an earlier screen, so builds are not meant to nest.
  ~LoadingScope() { g_loading_screen = nullptr; }
  LoadingScope(const LoadingScope&) = delete;
  LoadingScope& operator=(const LoadingScope&) = delete;
};

}  // namespace

float loading_fraction(const LoadingScreen& ls) {
  if (g_load_expected_steps <= 0) return kLoadingMaxFraction;
  // With 48 expected steps, step 24 gives 0.5; step 48 or later is held at 0.97.
  float f = static_cast<float>(ls.steps) / static_cast<float>(g_load_expected_steps);
  return std::clamp(f, 0.0f, kLoadingMaxFraction);
}

void draw_loading_frame(LoadingScreen& ls) {
  if (!ls.platform || !ls.platform->renderer()) return;
  ls.platform->begin_frame();
  float fraction = loading_fraction(ls);
  // Only chooses the picture's tag: later frames of the same half overwrite the same file.
  bool past_half = fraction >= 0.5f;
  if (ls.painter && ls.cache) {
    ls.painter(ls.platform->renderer(), *ls.cache, fraction);
    dev_autoshot(*ls.platform, past_half ? "loading_campaign_mid" : "loading_campaign_start");
  } else {
    draw_loading_body(ls.platform->renderer(), ls.platform->width(), ls.platform->height(), ls.title,
                      ls.last_step, fraction);
    dev_autoshot(*ls.platform, past_half ? "loading_mid" : "loading_start");
  }
  ls.platform->present();
  ls.last_draw_ms = SDL_GetTicks();
}

void finish_load_steps(LoadingScreen& ls) {
  // Nothing to log before the first step, and step_logged keeps one step from being logged twice.
  if (ls.steps == 0 || ls.step_logged) return;
  uint32_t now = SDL_GetTicks();
  SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "[load] %3d %-28s +%5u ms (total %6u ms)", ls.steps,
               ls.last_step.c_str(), static_cast<unsigned>(now - ls.last_step_ms),
               static_cast<unsigned>(now - ls.build_start_ms));
  ls.step_logged = true;
}

void load_progress(const char* label) {
  LoadingScreen* ls = g_loading_screen;
  if (!ls) return;
  // Must come before the counter and last_step change, because it logs the previous step from
  // them.
  finish_load_steps(*ls);
  ++ls->steps;
  ls->step_logged = false;
  const uint32_t now = SDL_GetTicks();
  ls->last_step_ms = now;
  ls->last_step = label ? label : "";
  // Unsigned subtraction stays right when the tick counter wraps. Steps that come quicker than
  // this are counted but not drawn.
  if (now - ls->last_draw_ms > kLoadingRedrawMs) {
    // The build blocks the scene loop, so the system's window events are collected here.
    SDL_PumpEvents();
    draw_loading_frame(*ls);
  }
}

DeferredScene::DeferredScene(std::string title, SceneBuild build, LoadingPainter painter, std::string failure_title)
    : title_(std::move(title)),
      build_(std::move(build)),
      painter_(std::move(painter)),
      failure_title_(std::move(failure_title)) {}

std::unique_ptr<Scene> DeferredScene::build(Platform& platform, TextureCache& cache) {
  LoadingScreen ls;
  ls.platform = &platform;
  ls.cache = &cache;
  ls.title = title_;
  ls.painter = painter_;
  ls.build_start_ms = ls.last_step_ms = SDL_GetTicks();
  SDL_Log("[load] %s", title_.c_str());
  BuildFailure failure;
  std::unique_ptr<Scene> built;
  {
    LoadingScope scope(ls);
    draw_loading_frame(ls);
    try {
      if (build_) built = build_();
      if (!built) failure.message = "the scene was not built";
    } catch (const GameFileError& e) {
      failure = {e.what(), e.file(), e.reason()};
    } catch (const std::exception& e) {
      failure.message = e.what();
    } catch (...) {
      failure.message = "unknown error";
    }
    finish_load_steps(ls);
  }
  // A failed build updates the estimate too; one without steps leaves the old value.
  if (ls.steps > 0) g_load_expected_steps = ls.steps;
  if (built) return built;
  SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "[load] scene build failed: %s", failure.message.c_str());
  SDL_Log("[load] scene build failed: %s", failure.message.c_str());
  // A custom page may decline by returning null; the standard error page then follows.
  if (failure_page_)
    if (auto page = failure_page_(failure)) return page;
  return make_error_scene(failure_title_, describe_game_file_failure(failure.message, failure.file, failure.reason,
                                                                     env_install_dir()));
}

std::unique_ptr<DeferredScene> defer_scene(std::string title, SceneBuild build, LoadingPainter painter) {
  return std::make_unique<DeferredScene>(std::move(title), std::move(build), std::move(painter));
}

}  // namespace qv7engine
