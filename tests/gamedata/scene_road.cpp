#include "tests/gamedata/scene_road.h"

#include <cstring>
#include <utility>

#include "app/platform.h"
#include "app/scene.h"
#include "app/scene_factories.h"
#include "game/scene/scene_registry.h"
#include "play/probe.h"

namespace qv7gamedata {

using qv7engine::InputEvent;
using qv7engine::Scene;

namespace {

constexpr double kFrameStep = 1.0 / 60.0;

// The middle of a target, from the scene's own locate or its probe's rectangles.
bool find_target(Scene& scene, const std::string& target, int& x, int& y) {
  if (scene.locate(target, x, y)) return true;
  qv7play::Probe probe;
  scene.play_probe(probe);
  const auto it = probe.targets.find(target);
  if (it == probe.targets.end()) return false;
  x = it->second.x + it->second.w / 2;
  y = it->second.y + it->second.h / 2;
  return true;
}

}  // namespace

std::string SceneRoad::page_of(Scene& scene) {
  // Building a match's whole probe was most of a frame's time, and a road that waits thousands
  // of frames asks for the page every frame: a scene whose probe always names one page says so.
  if (const char* page = scene.probe_page()) return page;
  qv7play::Probe probe;
  scene.play_probe(probe);
  return probe.scene == "unknown" ? std::string(scene.name()) : probe.scene;
}

SceneRoad& SceneRoad::add(std::string what, int within, std::function<bool(Scene&)> attempt) {
  steps_.push_back({std::move(what), within, std::move(attempt), render_every_});
  return *this;
}

SceneRoad& SceneRoad::render_every(int n) {
  render_every_ = n > 1 ? n : 1;
  return *this;
}

bool SceneRoad::want_render(int frame) {
  return step_ >= steps_.size() || frame % steps_[step_].render_every == 0;
}

SceneRoad& SceneRoad::click(const std::string& target, int within) {
  return click_on(target, [target](Scene&) { return target; }, within);
}

SceneRoad& SceneRoad::click_on(const std::string& what, TargetOf target, int within) {
  // The pointer comes to rest on the target one frame before the press, as a hand's would:
  // the in-game cursor picks its action from where the pointer rests.
  add("point at " + what, within, [this, target = std::move(target)](Scene& scene) {
    const std::string name = target(scene);
    if (name.empty() || !find_target(scene, name, point_x_, point_y_)) return false;
    queue_mouse(qv7engine::kEvMouseMove, point_x_, point_y_);
    return true;
  });
  return add("click " + what, 1, [this](Scene&) {
    queue_mouse(qv7engine::kEvMouseDown, point_x_, point_y_);
    queue_mouse(qv7engine::kEvMouseUp, point_x_, point_y_);
    return true;
  });
}

SceneRoad& SceneRoad::drag(const std::string& from, const std::string& to, int within) {
  return add("drag " + from + " to " + to, within, [this, from, to](Scene& scene) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!find_target(scene, from, x0, y0) || !find_target(scene, to, x1, y1)) return false;
    queue_mouse(qv7engine::kEvMouseMove, x0, y0);
    queue_mouse(qv7engine::kEvMouseDown, x0, y0);
    // Through the middle, so that the pointer travels as a hand would move it.
    queue_mouse(qv7engine::kEvMouseMove, (x0 + x1) / 2, (y0 + y1) / 2);
    queue_mouse(qv7engine::kEvMouseMove, x1, y1);
    queue_mouse(qv7engine::kEvMouseUp, x1, y1);
    return true;
  });
}

void SceneRoad::queue_mouse(int kind, int x, int y) {
  InputEvent ev;
  ev.time = now_ms_;
  ev.kind = kind;
  ev.x = x;
  ev.y = y;
  queued_.push_back(ev);
}

SceneRoad& SceneRoad::key(int key, int vk) {
  return add("key " + std::to_string(key), 1, [this, key, vk](Scene&) {
    InputEvent ev;
    ev.time = now_ms_;
    ev.kind = qv7engine::kEvKey;
    ev.key = key;
    ev.vk = vk;
    queued_.push_back(ev);
    return true;
  });
}

SceneRoad& SceneRoad::type(const std::string& text) {
  return add("type " + text, 1, [this, text](Scene&) {
    InputEvent ev;
    ev.time = now_ms_;
    ev.kind = qv7engine::kEvText;
    std::strncpy(ev.text, text.c_str(), sizeof ev.text - 1);
    queued_.push_back(ev);
    return true;
  });
}

SceneRoad& SceneRoad::until_scene(const std::string& name, int within) {
  return add("page " + name, within, [this, name](Scene& scene) { return page_now(scene).rfind(name, 0) == 0; });
}

const std::string& SceneRoad::page_now(Scene& scene) {
  if (!page_fresh_) page_ = page_of(scene);
  return page_;
}

SceneRoad& SceneRoad::until(const std::string& what, ScenePredicate holds, int within) {
  return add(what, within, std::move(holds));
}

SceneRoad& SceneRoad::frames(int n) {
  return add("frames " + std::to_string(n), n + 1, [this, n](Scene&) { return step_frames_ >= n; });
}

SceneRoad& SceneRoad::check(SceneCheck look) {
  return add("check", 1, [look = std::move(look)](Scene& scene) {
    look(scene);
    return true;
  });
}

bool SceneRoad::begin(int frame, Scene& scene) {
  // Events carry the time of the frame they come in, as the platform's do.
  now_ms_ = static_cast<std::uint32_t>(frame * 1000 / 60);
  // The page is the scene's whole play probe, a good part of a frame's time: the first step
  // that asks for it this frame takes this one, which nothing has changed since.
  page_ = page_of(scene);
  page_fresh_ = true;
  const std::string page = page_;
  if (pages_.empty() || pages_.back() != page) {
    pages_.push_back(page);
    page_frames_.push_back(frame);
  }
  queued_.erase(queued_.begin(), queued_.begin() + static_cast<std::ptrdiff_t>(next_event_));
  next_event_ = 0;
  // Steps that need no frame of their own (a check, a page already there) run back to back;
  // one that queued input waits for the next frame to see its effect.
  while (step_ < steps_.size()) {
    Step& s = steps_[step_];
    const size_t queued_before = queued_.size();
    const bool done = s.attempt(scene);
    page_fresh_ = false;  // a step may have acted on the scene
    if (done) {
      ++step_;
      step_frames_ = 0;
      if (queued_.size() != queued_before) return true;
      continue;
    }
    if (++step_frames_ > s.within) {
      failure_ = "step " + std::to_string(step_ + 1) + " (" + s.what + ") not done within " +
                 std::to_string(s.within) + " frames, on page " + page + " at frame " + std::to_string(frame);
      return false;
    }
    return true;
  }
  return !queued_.empty();
}

bool SceneRoad::poll(InputEvent& ev) {
  if (next_event_ >= queued_.size()) return false;
  ev = queued_[next_event_++];
  return true;
}

void SceneRoad::quit(int frame, Scene* scene, const char* reason) {
  ended_by_ = reason;
  if (step_ < steps_.size() && failure_.empty())
    failure_ = std::string("the program ended (") + reason + ") at frame " + std::to_string(frame) + " on page " +
               (scene ? page_of(*scene) : std::string("none")) + ", before step " + std::to_string(step_ + 1) +
               " (" + steps_[step_].what + ")";
}

int SceneRoad::run(qv7engine::Platform& platform, qv7engine::TextureCache& cache, std::unique_ptr<Scene> first) {
  return qv7engine::run_scene_driver(platform, cache, std::move(first), this, kFrameStep, this);
}

int SceneRoad::run_program(qv7engine::Platform& platform, qv7engine::TextureCache& cache, bool no_audio) {
  qv7engine::register_game_scenes();
  qv7engine::g_session_no_audio = no_audio;
  return run(platform, cache, qv7engine::g_scene_factories.startup(no_audio));
}

}  // namespace qv7gamedata
