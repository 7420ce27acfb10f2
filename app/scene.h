#pragma once
// The interface of every screen the scene loop runs.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_event.h"

namespace qv7play {
struct Probe;
}

namespace qv7engine {

class Platform;
class TextureCache;

inline constexpr int kSceneCanvasW = 1280;
inline constexpr int kSceneCanvasH = 720;

class Scene {
 public:
  virtual void handle(const InputEvent&) {}
  virtual void update(double /*seconds*/) {}
  virtual void render(Platform&, TextureCache&) {}
  // The successor, handed over once; the loop owns it and destroys this scene.
  virtual std::unique_ptr<Scene> next() { return nullptr; }
  virtual bool wants_quit() const { return false; }
  // The process exit code when the run ends on this scene (it quits, or the window is closed):
  // a page that reports a failure the player did not get past says so with a non-zero code.
  virtual int exit_code() const { return 0; }
  // What the scene publishes to a play script.
  virtual void play_probe(qv7play::Probe&) {}
  // The page its probe names when that is always the same, else nullptr: a caller that only
  // needs the page asks here instead of building the whole probe.
  virtual const char* probe_page() const { return nullptr; }
  virtual ~Scene() = default;
  virtual const char* name() const { return "scene"; }
  // The window point of a named target.
  virtual bool locate(const std::string& /*target*/, int& /*x*/, int& /*y*/) { return false; }
  virtual void probe(std::map<std::string, int64_t>& /*values*/) {}
  // A script's cheat command, verb first; false: no such cheat.
  virtual bool cheat(const std::vector<std::string>& /*words*/) { return false; }
  virtual int logical_width() const { return kSceneCanvasW; }
  virtual int logical_height() const { return kSceneCanvasH; }
};

}  // namespace qv7engine
