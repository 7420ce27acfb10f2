// A saved game's WRLD section loaded into a World of a small match: whatever loads and passes
// the check must save to bytes that load again and save to the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "assets/map.h"
#include "engine/save/save_access.h"
#include "engine/world/world.h"

namespace {

const qv7assets::MapFile& save_world_fuzz_map() {
  static const qv7assets::MapFile map = [] {
    qv7assets::MapFile m;
    m.width = 16;
    m.height = 16;
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x) m.cells.push_back({x, y, 0u, 0, 0});
    m.build_index();
    return m;
  }();
  return map;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  qv7engine::World world(save_world_fuzz_map());
  if (!qv7engine::save::load_world(world, bytes)) return 0;
  const std::vector<uint8_t> saved = qv7engine::save::save_world(world);
  qv7engine::World again(save_world_fuzz_map());
  if (!qv7engine::save::load_world(again, saved)) __builtin_trap();
  if (qv7engine::save::save_world(again) != saved) __builtin_trap();
  return 0;
}
