// The --play developer mode: one play script against the real scenes, in a window of its own,
// with a fresh preference folder inside the out folder, the verdict as the exit code.
#pragma once

#include <string>
#include <vector>

#include "play/script.h"

namespace qv7play_drv {

inline constexpr int kPlayPass = 0;
inline constexpr int kPlayFail = 1;
inline constexpr int kPlayUnreadable = 2;  // the script cannot be read or parsed
inline constexpr int kPlayException = 3;

// The out folder defaults to "play-out/<script stem>" when `out_dir` is empty.
int run_play(const std::string& script_path, const std::string& out_dir);

// The frame step of a run: 1/15 s, then the script's `set dt` and `set hz` lines in order (an
// hz of 0 or less is ignored), then QV7_PLAY_HZ when it is above 0.
double play_frame_step(const std::vector<qv7play::Cmd>& cmds);

}  // namespace qv7play_drv
