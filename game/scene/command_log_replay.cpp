#include "game/scene/command_log_replay.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <utility>

#include "app/deferred_scene.h"
#include "game/scene/game_scene.h"
#include "engine/save/archive.h"
#include "engine/save/record_fields.h"
#include "engine/save/setup_agreement.h"
#include "game/rules/p5_features.h"

namespace qv7engine {

namespace {

// A canvas outside these bounds is not one a match was played on.
constexpr int kReplayCanvasMin = 320;
constexpr int kReplayCanvasMax = 8192;

// The crate seed a replay hands the constructor, put back however the construction ends.
struct ReplaySeedHandOver {
  ~ReplaySeedHandOver() { g_crate_seed_override = -1; }
};

// The last frame the log holds: its END line's, else (a log cut short) its last command's or
// checkpoint's.
std::uint32_t replay_last_frame(const CommandLog& log) {
  if (log.has_end) return log.end_frame;
  std::uint32_t last = 0;
  if (!log.commands.empty()) last = log.commands.back().frame;
  if (!log.checkpoints.empty()) last = std::max(last, log.checkpoints.back().frame);
  return last;
}

}  // namespace

std::unique_ptr<GameScene> build_replay_scene(const CommandLog& log, bool no_audio) {
  SkirmishConfig cfg;
  if (!save::from_bytes(log.config, cfg)) throw std::runtime_error("the log's set-up (CFG) does not decode");
  if (!setup_names_are_entries(cfg)) throw std::runtime_error("the log's set-up names a path, not a game file");
  // A log comes from elsewhere like a save: a set-up no page of this program makes (a start force
  // of a million units, credits that are no number) is refused as a loaded save's is.
  if (const std::string fault = save::setup_range_fault(cfg); !fault.empty())
    throw std::runtime_error("the log's set-up is out of range: " + fault);
  ReplaySeedHandOver hand_over;
  if (log.canvas_w >= kReplayCanvasMin && log.canvas_w <= kReplayCanvasMax && log.canvas_h >= kReplayCanvasMin &&
      log.canvas_h <= kReplayCanvasMax) {
    GameScene::kWinW = log.canvas_w;
    GameScene::kWinH = log.canvas_h;
  }
  if (log.has_seed) g_crate_seed_override = log.seed;
  auto scene = std::make_unique<GameScene>(no_audio, std::move(cfg));
  std::vector<GameScene::ReplayCheckpoint> checkpoints;
  checkpoints.reserve(log.checkpoints.size());
  for (const CommandLogCheckpoint& cp : log.checkpoints) checkpoints.push_back({cp.frame, cp.hash});
  scene->set_replay_checkpoints(std::move(checkpoints));
  scene->begin_replay(log.commands, log.command_lines);
  scene->set_replay_end(replay_last_frame(log));
  return scene;
}

int run_hidden_replay(const std::string& path) {
  try {
    const CommandLog log = load_command_log(path);
    // Only the hashes of a hidden replay are looked at: nothing is drawn or heard.
    const HeadlessMatchScope headless;
    std::unique_ptr<GameScene> scene = build_replay_scene(log, true);
    // Without an end line the log was cut: play what it holds.
    const std::uint32_t last = replay_last_frame(log);
    while (scene->logic_frame() < last) scene->update(1.0 / 15);
    char hash[24];
    std::snprintf(hash, sizeof(hash), "%016" PRIx64, scene->state_hash());
    std::printf("[replay] end tick=%u commands=%u state_hash=%s\n", scene->logic_frame(), scene->recorded_commands(),
                hash);
    std::fflush(stdout);
    // The checker's verdict is its printed result, wherever the log goes.
    if (scene->replay_diverged()) std::fprintf(stderr, "%s\n", scene->replay_divergence().c_str());
    bool ok = !scene->replay_diverged();
    if (scene->replay_refused() > 0) {
      // The log holds commands this match cannot carry out: it was not played as written.
      std::fprintf(stderr, "[replay] %s\n", scene->replay_refusal().c_str());
      if (scene->replay_refused() > 1)
        std::fprintf(stderr, "[replay] %u commands refused in all\n", scene->replay_refused());
      ok = false;
    }
    if (!log.has_end) {
      std::fprintf(stderr, "[replay] the log has no END line: its final state cannot be checked\n");
      ok = false;
    } else if (log.end_hash != hash) {
      std::fprintf(stderr, "[replay] END hash differs at tick %u: %s recorded %s\n", log.end_frame, hash,
                   log.end_hash.c_str());
      ok = false;
    }
    return ok ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "[replay] %s\n", e.what());
    return 1;
  }
}

std::unique_ptr<Scene> make_replay_scene(const std::string& path, bool no_audio) {
  return std::make_unique<DeferredScene>("LOADING REPLAY", [path, no_audio]() -> std::unique_ptr<Scene> {
    return build_replay_scene(load_command_log(path), no_audio);
  });
}

}  // namespace qv7engine
