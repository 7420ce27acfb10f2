// A saved game's TRIG section read into a trigger engine: whatever loads must save and load
// again to the same state.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/save/trigger_section.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  qv7engine::MapTriggerSystem triggers;
  if (!qv7engine::save::load_triggers(triggers, bytes)) return 0;
  qv7engine::MapTriggerSystem again;
  if (!qv7engine::save::load_triggers(again, qv7engine::save::save_triggers(triggers))) __builtin_trap();
  if (!(again == triggers)) __builtin_trap();
  return 0;
}
