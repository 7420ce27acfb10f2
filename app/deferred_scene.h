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

// A failed build: what went wrong, and the game file that could not be read when it is known
// (a GameFileError), with the reason apart from the file's name.
struct BuildFailure {
  std::string message;
  std::string file;
  std::string reason;
};
// The page shown after a failed build.
using FailurePage = std::function<std::unique_ptr<Scene>(const BuildFailure&)>;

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
  bool step_logged = false;  // the line of step `steps` is written
};

// The loading screen while a deferred scene is built, else null.
extern LoadingScreen* g_loading_screen;
// How many steps a build is expected to report: 48 at first, then what the last build reported.
extern int g_load_expected_steps;

// Starts a loading step of the build under way, logs the step before it with the time it took
// (so each step's line carries its own time) and redraws the loading frame when more than 32 ms
// have passed since the last draw. Does nothing without a loading screen.
void load_progress(const char* label);
// Logs the last step of the build under way with its time; the build has ended.
void finish_load_steps(LoadingScreen& ls);
void draw_loading_frame(LoadingScreen& ls);
float loading_fraction(const LoadingScreen& ls);

class DeferredScene : public Scene {
 public:
  DeferredScene(std::string title, SceneBuild build, LoadingPainter painter = {},
                std::string failure_title = kBuildFailedTitle);

  const char* name() const override { return "loading"; }
  const std::string& title() const { return title_; }

  // Runs the build behind the loading frame. Returns the built scene, or the failure page when
  // the build throws or builds nothing.
  std::unique_ptr<Scene> build(Platform& platform, TextureCache& cache);
  // The page a failed build shows instead of the error page that leads back to the menu.
  void on_failure(FailurePage page) { failure_page_ = std::move(page); }

 private:
  std::string title_;
  SceneBuild build_;
  LoadingPainter painter_;
  std::string failure_title_;
  FailurePage failure_page_;
};

std::unique_ptr<DeferredScene> defer_scene(std::string title, SceneBuild build, LoadingPainter painter = {});

}  // namespace qv7engine
