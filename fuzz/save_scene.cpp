// A saved game's SCNE section read into the scene's record: whatever reads must write back to
// bytes that read to the same record.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/save/save_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  qv7engine::save::SceneSave scene;
  if (!qv7engine::save::from_bytes(bytes, scene)) return 0;
  qv7engine::save::SceneSave again;
  if (!qv7engine::save::from_bytes(qv7engine::save::to_bytes(scene), again)) __builtin_trap();
  if (qv7engine::save::to_bytes(again) != qv7engine::save::to_bytes(scene)) __builtin_trap();
  return 0;
}
