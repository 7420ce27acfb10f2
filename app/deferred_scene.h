#pragma once
// Scenes that take long to build (a match, a loaded game, a campaign mission) are built inside a
// DeferredScene: the scene loop runs its build while a loading frame is shown, and the build
// reports its steps through load_progress so that the frame moves on.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/scene.h"

namespace qv7engine {

using SceneBuild = std::function<std::unique_ptr<Scene>()>;
// Draws a loading frame: renderer, cache, the share of the expected steps done (at most 0.97).
using LoadingPainter = std::function<void(SDL_Renderer*, TextureCache&, float)>;

inline constexpr const char* kBuildFailedTitle = "COULD NOT START THE GAME";
inline constexpr uint32_t kLoadingRedrawMs = 32;
inline constexpr float kLoadingMaxFraction = 0.97f;

// The loading frame of the build under way.
struct LoadingScreen {
  Platform* platform = nullptr;
  TextureCache* cache = nullptr;
  std::string title;
  LoadingPainter painter;  // empty: the plain progress bar
  int steps = 0;
  std::string last_step;
  uint32_t build_start_ms = 0;
  uint32_t last_draw_ms = 0;
  uint32_t last_step_ms = 0;
};

// The loading screen while a deferred scene is built, else null.
extern LoadingScreen* g_loading_screen;
// How many steps a build is expected to report: 48 at first, then what the last build reported.
extern int g_load_expected_steps;

// Counts a loading step of the build under way, logs its time and redraws the loading frame
// when more than 32 ms have passed since the last draw. Does nothing without a loading screen.
void load_progress(const char* label);
void draw_loading_frame(LoadingScreen& ls);
float loading_fraction(const LoadingScreen& ls);

class DeferredScene : public Scene {
 public:
  DeferredScene(std::string title, SceneBuild build, LoadingPainter painter = {},
                std::string failure_title = kBuildFailedTitle);

  const char* name() const override { return "loading"; }
  const std::string& title() const { return title_; }

  // Runs the build behind the loading frame. Returns the built scene, or the error page when the
  // build throws or builds nothing.
  std::unique_ptr<Scene> build(Platform& platform, TextureCache& cache);

 private:
  std::string title_;
  SceneBuild build_;
  LoadingPainter painter_;
  std::string failure_title_;
};

std::unique_ptr<DeferredScene> defer_scene(std::string title, SceneBuild build, LoadingPainter painter = {});

}  // namespace qv7engine
