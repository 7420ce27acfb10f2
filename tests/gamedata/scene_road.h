#pragma once
// A player's road through the program's own scene loop, for tests: a list of steps (click a
// target the scene reports, press a key, wait for a page, let frames pass, look at the scene)
// that run_scene_driver plays as its input and its hooks, on the scenes the entry point
// registers. A step that waits gives up after its frame budget and the road stops there with a
// failure that says which step and on which page.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/event_source.h"
#include "app/scene_driver.h"

namespace qv7engine {
class Platform;
class Scene;
class TextureCache;
}  // namespace qv7engine

namespace qv7gamedata {

class SceneRoad : public qv7engine::EventSource, public qv7engine::DriverHooks {
 public:
  using SceneCheck = std::function<void(qv7engine::Scene&)>;
  using ScenePredicate = std::function<bool(qv7engine::Scene&)>;

  // Clicks the target (a name the scene locates, or a target of its play probe) once it is
  // there, within `within` frames.
  SceneRoad& click(const std::string& target, int within = 600);
  // The same for a target the road learns only while it runs (a unit's index, say): `target`
  // names it from the scene, or gives "" while there is none yet.
  using TargetOf = std::function<std::string(qv7engine::Scene&)>;
  SceneRoad& click_on(const std::string& what, TargetOf target, int within = 600);
  // Presses the left button on `from`, moves to `to` and releases it there (a box drag), once
  // both targets are there.
  SceneRoad& drag(const std::string& from, const std::string& to, int within = 600);
  // Presses and releases a named key (kKey*); `text`, when given, follows as typed text.
  SceneRoad& key(int key, int vk = 0);
  SceneRoad& type(const std::string& text);
  // Waits until the scene's name or its probe's name is `name` (a probe name may be given by
  // its start: "shell:" matches every shell page).
  SceneRoad& until_scene(const std::string& name, int within = 1200);
  SceneRoad& until(const std::string& what, ScenePredicate holds, int within);
  SceneRoad& frames(int n);
  SceneRoad& check(SceneCheck look);
  // Steps added after this draw one frame in `n` while they wait (the scenes step every frame
  // all the same): for a long wait whose pictures nobody looks at. 1 draws every frame.
  SceneRoad& render_every(int n);

  // Runs the road from `first` with a fixed step of 1/60 s; the loop ends when the last step is
  // done (or one failed). Returns the frames run.
  int run(qv7engine::Platform& platform, qv7engine::TextureCache& cache, std::unique_ptr<qv7engine::Scene> first);
  // Runs it from the program's first scene (the entry point's scenes, registered here).
  int run_program(qv7engine::Platform& platform, qv7engine::TextureCache& cache, bool no_audio = true);

  bool done() const { return step_ >= steps_.size() && failure_.empty(); }
  const std::string& failure() const { return failure_; }
  // Why the program's loop ended before the road did ("scene wants_quit", "Quit event"), empty
  // when the road ended it.
  const std::string& ended_by() const { return ended_by_; }
  // The pages seen, in order, each once per visit ("lobby", "game", "shell:MAIN MENU", ...).
  const std::vector<std::string>& pages() const { return pages_; }
  // The frame on which each entry of pages() began.
  const std::vector<int>& page_frames() const { return page_frames_; }

  // The scene's name, or its probe's name when it publishes one.
  static std::string page_of(qv7engine::Scene& scene);

  // EventSource
  bool poll(qv7engine::InputEvent& ev) override;
  // DriverHooks
  bool begin(int frame, qv7engine::Scene& scene) override;
  void end(int, qv7engine::Scene&, qv7engine::Platform&) override {}
  void quit(int frame, qv7engine::Scene* scene, const char* reason) override;
  bool want_render(int frame) override;
  bool swallow_quit(int) override { return false; }
  void transition(int) override {}
  bool want_relaunch() override { return false; }
  std::unique_ptr<qv7engine::Scene> relaunch_scene() override { return nullptr; }

 private:
  struct Step {
    std::string what;
    int within = 0;
    // Called each frame until it returns true; may queue events.
    std::function<bool(qv7engine::Scene&)> attempt;
    int render_every = 1;
  };
  SceneRoad& add(std::string what, int within, std::function<bool(qv7engine::Scene&)> attempt);
  void queue_mouse(int kind, int x, int y);
  // page_of(scene), taken from this frame's begin() while no step has run since.
  const std::string& page_now(qv7engine::Scene& scene);

  std::vector<Step> steps_;
  size_t step_ = 0;
  int step_frames_ = 0;
  std::vector<qv7engine::InputEvent> queued_;
  size_t next_event_ = 0;
  std::string failure_;
  std::string ended_by_;
  int point_x_ = 0, point_y_ = 0;  // where the pointer rests for the next press
  std::uint32_t now_ms_ = 0;
  int render_every_ = 1;  // for the steps added next
  std::vector<std::string> pages_;
  std::vector<int> page_frames_;
  std::string page_;
  bool page_fresh_ = false;
};

}  // namespace qv7gamedata
