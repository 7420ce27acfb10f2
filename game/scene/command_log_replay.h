// Playing a recorded command log back: the match is rebuilt from the log's header, the logged
// commands are applied at their frames, the state hashes of the "H" lines are checked as the
// frames pass and the final state is compared with the "END" line.
#pragma once

#include <memory>
#include <string>

#include "app/scene.h"
#include "engine/commands/command_log.h"

namespace qv7engine {

class GameScene;

// Builds the log's match (set-up, crate seed, canvas) and hands it the log's commands and
// checkpoints. Throws std::runtime_error for a set-up that does not decode or names a path.
std::unique_ptr<GameScene> build_replay_scene(const CommandLog& log, bool no_audio);

// Runs the whole log without a window, one logic frame per update, and prints the end hash.
// 0 when every checkpoint and the END hash match, 1 when one differs or the log cannot be
// played (the reason on the standard error stream).
int run_hidden_replay(const std::string& path);

// The loading scene that builds the log's match and then shows it replaying.
std::unique_ptr<Scene> make_replay_scene(const std::string& path, bool no_audio);

}  // namespace qv7engine
