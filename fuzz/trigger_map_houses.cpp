// A crafted map's houses set up on a bare World: any number of houses, any names, countries,
// sides and allies; every house gets its record and nothing reads past a list.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support/trigger_rig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  qv7fuzz::TriggerFuzzRig rig(text);
  qv7engine::configure_map_houses(rig.world, rig.tables);
  if (rig.tables.house_names.size() != rig.tables.house_types.size()) __builtin_trap();
  for (std::size_t i = 0; i < rig.tables.house_names.size(); ++i) {
    const int h = static_cast<int>(i);
    const int side = rig.world.house_side(h);
    if (side != 0 && side != 1 && side != 3) __builtin_trap();
    if (rig.world.house_combatant(h) != (side != 3)) __builtin_trap();
    const int team = rig.world.house_team(h);
    if (team != 0 && team != 1) __builtin_trap();
  }
  const int player = rig.host.player_house_type();
  if (player < -1 || player >= static_cast<int>(rig.data.house_types.size())) __builtin_trap();
  for (int t = -1; t <= static_cast<int>(rig.data.house_types.size()); ++t) {
    if (rig.host.house_buildings(t) != 0 || rig.host.house_infantry(t) != 0) __builtin_trap();
    if (rig.host.house_power_ratio(t) != 1.0) __builtin_trap();
  }
  return 0;
}
