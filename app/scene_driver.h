#pragma once
// The scene loop: the one place that polls input, steps, draws and presents, and hands over from
// one scene to the next.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/event_source.h"
#include "app/scene.h"

namespace qv7engine {

class Platform;
class TextureCache;

inline constexpr double kFrameCapSeconds = 1.0 / 60.0;  // 16.667 ms
inline constexpr double kFramePadBelowSeconds = 0.016;  // frames shorter than this are padded
inline constexpr double kMaxFrameSeconds = 0.25;        // a stall is not passed on as one huge step

// What a script driver watches and steers in the loop. Every call gets the frame number.
class DriverHooks {
 public:
  // False ends the loop (the scene is destroyed).
  virtual bool begin(int frame, Scene& scene) = 0;
  virtual void end(int frame, Scene& scene, Platform& platform) = 0;
  virtual void quit(int frame, Scene* scene, const char* reason) = 0;
  virtual bool want_render(int frame) = 0;
  // True drops a quit event and goes on.
  virtual bool swallow_quit(int frame) = 0;
  virtual void transition(int frame) = 0;
  virtual bool want_relaunch() = 0;
  virtual std::unique_ptr<Scene> relaunch_scene() = 0;
  virtual ~DriverHooks() = default;
};

// A network game that is saying goodbye after its scene ended: polled every frame until it is
// done or kLingerMs have passed since the loop first saw it.
struct LingeringNet {
  std::function<bool()> poll_exit;  // true: done
  bool seen = false;
  uint32_t first_seen_ms = 0;
};
inline constexpr uint32_t kLingerMs = 12000;
extern std::vector<LingeringNet> g_net_lingering;
// Polls the lingering network games until every one is done or out of time; for a run that
// ends without a scene loop to poll them.
void finish_lingering_nets();

// When set, the loop records the raw input it polls into this "QV7REC 1" file.
extern std::string g_input_record_path;

// Runs `first` and its successors until a scene wants to quit, a quit event is not swallowed or
// the hooks end the loop. `source` null: the platform. `fixed_step` > 0: every update gets that
// step and frames are not padded; else wall-clock steps and the 16.667 ms frame cap.
// Returns the number of frames run. `exit_code`, when given, receives the exit code of the scene
// the loop ended on (Scene::exit_code), or 0 when the hooks ended it.
int run_scene_driver(Platform& platform, TextureCache& cache, std::unique_ptr<Scene> first,
                     EventSource* source = nullptr, double fixed_step = 0.0, DriverHooks* hooks = nullptr,
                     int* exit_code = nullptr);

}  // namespace qv7engine
