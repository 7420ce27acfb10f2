// A map's scripts, task forces and team types read from any text, and every script walked by
// the team interpreter until it ends: steps stay inside their script.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scenario/map_teams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const qv7engine::MapTeamData d = qv7engine::parse_map_teams(qv7assets::Ini::parse(std::string_view(text)));
  for (const qv7engine::MapScript& script : d.scripts) {
    if (script.steps.size() > 50) __builtin_trap();
    qv7engine::MapTeamState state;
    qv7engine::MapTeamView view;
    view.members = 1;
    view.arrived = view.unloaded = view.loaded = view.fully_loaded = true;
    for (std::int32_t frame = 0; frame < 200 && !state.done; ++frame) {
      qv7engine::step_map_team(state, script, view, frame * 1000);
    }
  }
  return 0;
}
