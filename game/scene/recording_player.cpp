#include "game/scene/recording_player.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>

#include "app/options.h"
#include "app/platform.h"
#include "game/scene/game_scene.h"

namespace qv7engine {

namespace {

std::string recording_player_read_log(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

RecordingPlayResult play_recording_in_skirmish(const InputRecording& recording, const SkirmishConfig& config,
                                               const std::string& log_path, const RecordingSetup& setup,
                                               Platform* platform, TextureCache* cache, const RecordingFrameHook& hook) {
  RecordingPlayResult result;
  result.error = recording.error;
  const bool draw = platform != nullptr && cache != nullptr;
  g_cmd_record_path = log_path;
  std::optional<HeadlessMatchScope> headless;
  if (!draw) headless.emplace();  // a run without a window is played for its log and hashes
  auto scene = std::make_unique<GameScene>(true, config);
  headless.reset();
  g_cmd_record_path.clear();  // a scene that could not open the log leaves the path behind
  if (setup) setup(*scene);
  // The scene's clock follows the frames played, so that every run draws the same frames.
  std::uint32_t frame_ms = 0;
  scene->set_tick_clock([&frame_ms] { return frame_ms; });
  // The events come as the program's own loop takes them from a recording, so both end it at
  // the same frame.
  InputReplay replay(recording);
  for (std::uint32_t frame = 0;; ++frame) {
    InputEvent ev;
    bool quit = false;
    while (!quit && replay.poll(ev)) {
      if (ev.kind == kEvQuit)
        quit = true;
      else
        scene->handle(ev);
    }
    if (quit) break;
    frame_ms = static_cast<std::uint32_t>(std::lround(frame * kRecordingFrameStep * 1000.0));
    scene->update(kRecordingFrameStep);
    if (draw) {
      platform->begin_frame();
      scene->render(*platform, *cache);
    }
    if (hook) hook(frame, *scene, draw ? platform : nullptr);
    if (draw) platform->present();
    result.frames = frame + 1;
    if (scene->wants_quit()) break;
  }
  result.end_tick = scene->logic_frame();
  result.commands = scene->recorded_commands();
  result.end_hash = scene->state_hash();
  scene.reset();  // writes the log's END line
  result.command_log = recording_player_read_log(log_path);
  return result;
}

}  // namespace qv7engine
