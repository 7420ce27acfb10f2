// Decodes arbitrary bytes as a saved game, header only and whole, as the save and load dialog
// does for every file of the saved-games folder.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/save_games_standin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  qv7engine::save::SaveFile head, whole;
  const bool head_ok = qv7engine::save::decode_save(bytes, head, true);
  const bool whole_ok = qv7engine::save::decode_save(bytes, whole, false);
  if (whole_ok && !head_ok) __builtin_trap();
  if (head_ok && head.header.description.size() > qv7engine::save::kMaxDescriptionBytes) __builtin_trap();
  if (whole_ok && whole.sections.size() > qv7engine::save::kMaxSaveSections) __builtin_trap();
  return 0;
}
