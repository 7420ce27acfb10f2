// A saved game's WRLD section loaded into a World of a small match: whatever loads and passes
// the check must save to bytes that load again and save to the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/save/save_access.h"
#include "engine/world/world.h"
#include "fuzz/support/flat_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  qv7engine::World world(qv7fuzz::flat_fuzz_map());
  if (!qv7engine::save::load_world(world, bytes)) return 0;
  const std::vector<uint8_t> saved = qv7engine::save::save_world(world);
  qv7engine::World again(qv7fuzz::flat_fuzz_map());
  if (!qv7engine::save::load_world(again, saved)) __builtin_trap();
  if (qv7engine::save::save_world(again) != saved) __builtin_trap();
  return 0;
}
