// Decodes arbitrary bytes as a saved game, header only and whole, as the save and load dialog
// does for every file of the saved-games folder.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/save/save_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  qv7engine::save::SaveFile head, whole;
  const bool head_ok = qv7engine::save::decode_save(bytes, head, true);
  const bool whole_ok = qv7engine::save::decode_save(bytes, whole, false);
  if (whole_ok && !head_ok) __builtin_trap();
  // A decoded file encodes back to bytes that decode to the same file.
  if (whole_ok && whole.version == qv7engine::save::kSaveVersion) {
    qv7engine::save::SaveFile again;
    if (!qv7engine::save::decode_save(qv7engine::save::encode_save(whole), again, false)) __builtin_trap();
    if (!(again.sections == whole.sections)) __builtin_trap();
  }
  return 0;
}
