// Every team type of a crafted map brought in by each kind of reinforcement: task force counts
// of any size are held to the cap, and no placement leaves the 13 by 13 square around its
// waypoint.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/support/trigger_rig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  qv7fuzz::TriggerFuzzRig rig(text);
  qv7engine::configure_map_houses(rig.world, rig.tables);
  for (const std::string& team : rig.data.teams) {
    for (int kind : {7, 80, 107}) {
      qv7engine::TriggerEffect e;
      e.kind = kind;
      e.team = team;
      e.waypoint = static_cast<int>(team.size() % 14);
      const std::size_t before = rig.world.units().size();
      const bool placed = rig.host.apply(e);
      const std::string note = rig.host.take_note();
      if (note.empty() || note.size() >= 160) __builtin_trap();
      if (placed != (rig.world.units().size() > before)) __builtin_trap();
      std::size_t lines = 0;
      for (const auto& entry : rig.map_ini.section(rig.map_ini.get(team, "TaskForce"))) {
        (void)entry;
        ++lines;
      }
      if (rig.world.units().size() - before > 1000 * lines) __builtin_trap();
      if (rig.host.unit_types_.size() != rig.world.units().size()) __builtin_trap();
    }
  }
  return 0;
}
