// Fuzz target: the command-log reader must reject or accept any text without crashing.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "engine/commands/command_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const qv7engine::CommandLog log = qv7engine::parse_command_log(text);
    // What a replay relies on: houses as written and not negative, known kinds, frames and
    // checkpoints that never go backwards.
    for (std::size_t i = 0; i < log.commands.size(); ++i) {
      const qv7engine::Command& c = log.commands[i];
      if (c.house < 0 || std::string_view(qv7engine::event_name(c.type)) == "?") __builtin_trap();
      if (i > 0 && c.frame < log.commands[i - 1].frame) __builtin_trap();
    }
    for (std::size_t i = 1; i < log.checkpoints.size(); ++i)
      if (log.checkpoints[i].frame < log.checkpoints[i - 1].frame) __builtin_trap();
    // A replay runs to the last frame the log names: none lies past the bound.
    if (log.end_frame > qv7engine::kCommandLogMaxFrame) __builtin_trap();
    for (const qv7engine::CommandLogCheckpoint& cp : log.checkpoints)
      if (cp.frame > qv7engine::kCommandLogMaxFrame) __builtin_trap();
    for (const qv7engine::Command& c : log.commands)
      if (c.frame > qv7engine::kCommandLogMaxFrame) __builtin_trap();
    for (const qv7engine::Command& c : log.commands) {
      qv7engine::Command back;
      if (!qv7engine::command_from_line(qv7engine::command_to_line(c), back) || !(back == c))
        __builtin_trap();
    }
  } catch (const std::runtime_error&) {
  }
  qv7engine::Command c;
  (void)qv7engine::command_from_line(text, c);
  return 0;
}
