// Fuzz target: a command log's header as a replay reads it: the set-up bytes of its CFG line,
// the screens of the names and ranges in it, and the checkpoint lines the replay compares.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "engine/commands/command_log.h"
#include "engine/save/archive.h"
#include "engine/save/record_fields.h"
#include "engine/save/setup_agreement.h"
#include "game/scene/game_scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const qv7engine::CommandLog log = qv7engine::parse_command_log(text);
    qv7engine::SkirmishConfig cfg;
    if (qv7engine::save::from_bytes(log.config, cfg)) {
      (void)qv7engine::setup_names_are_entries(cfg);
      // A set-up the replay takes writes the same bytes back, but for a bool byte above 1, which
      // reads as true and is written as 1: no word is cut to its low bits on the way in.
      if (qv7engine::save::setup_range_fault(cfg).empty()) {
        const qv7engine::save::Bytes written = qv7engine::save::to_bytes(cfg);
        if (written.size() != log.config.size()) __builtin_trap();
        for (std::size_t i = 0; i < written.size(); ++i)
          if (written[i] != log.config[i] && !(written[i] == 1 && log.config[i] > 1)) __builtin_trap();
      }
    }
    for (const qv7engine::CommandLogCheckpoint& cp : log.checkpoints)
      if (cp.hash.empty() || cp.hash.size() > qv7engine::kCommandLogHashMaxChars) __builtin_trap();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
