// Playing an input recording into a skirmish: the recorded events reach the in-game scene at
// their frames and every frame advances by one fixed step, so a recording replays the same
// match wherever it runs, with or without a window.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/input_recording.h"
#include "engine/world/skirmish_config.h"

namespace qv7engine {

class GameScene;
class Platform;
class TextureCache;

// The step every recorded frame gets: one logic frame at game speed 4.
inline constexpr double kRecordingFrameStep = 1.0 / 15.0;

struct RecordingPlayResult {
  std::uint32_t frames = 0;      // recorded frames played
  std::uint32_t end_tick = 0;    // logic frame the match reached
  std::uint32_t commands = 0;    // commands the match recorded
  std::uint64_t end_hash = 0;    // state hash at the end, as the log's END line has it
  std::string command_log;       // the command log the match wrote
  std::string error;             // why the run stopped early; empty when it ran whole
};

// Called after each frame's update (and its drawing, when there is a window), before it is
// presented: a test keeps a frame, a benchmark takes the scene.
using RecordingFrameHook = std::function<void(std::uint32_t frame, GameScene& scene, Platform* platform)>;
// Called once on the new match before the first recorded frame: a test lays out a base.
using RecordingSetup = std::function<void(GameScene& scene)>;

// Builds the skirmish `config` on the installed game folder, records its command log at
// `log_path`, lets `setup` prepare the match and plays `recording` into it. `platform` null:
// headless, nothing is drawn; else every frame is drawn and presented through it with `cache`.
// A quit event or the end of a damaged recording's good part ends the run.
RecordingPlayResult play_recording_in_skirmish(const InputRecording& recording, const SkirmishConfig& config,
                                               const std::string& log_path, const RecordingSetup& setup = {},
                                               Platform* platform = nullptr, TextureCache* cache = nullptr,
                                               const RecordingFrameHook& hook = {});

}  // namespace qv7engine
