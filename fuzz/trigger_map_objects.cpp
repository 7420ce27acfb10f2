// A crafted map's [Structures], [Units] and [Infantry] placed on a bare World: short lines are
// passed over, numbers of any size are held, every other line is placed or counted as skipped.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support/trigger_rig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  qv7fuzz::TriggerFuzzRig rig(text);
  qv7engine::configure_map_houses(rig.world, rig.tables);
  int structures = 0, units = 0, skipped = 0;
  qv7engine::place_map_objects(rig.world, rig.host, rig.tables, structures, units, skipped);
  if (structures < 0 || units < 0 || skipped < 0) __builtin_trap();
  if (rig.world.buildings().size() != static_cast<std::size_t>(structures)) __builtin_trap();
  if (rig.world.units().size() != static_cast<std::size_t>(units)) __builtin_trap();
  if (rig.host.unit_types_.size() != rig.world.units().size()) __builtin_trap();
  for (const qv7engine::Building& b : rig.world.buildings())
    if (b.strength < 1 || b.strength > 200 || !rig.world.on_map(b.cell_x, b.cell_y)) __builtin_trap();
  for (const qv7engine::Unit& u : rig.world.units())
    if (!rig.world.on_map(u.cell_x, u.cell_y)) __builtin_trap();
  rig.host.techno_count("E1");
  rig.host.techno_count("");
  return 0;
}
