// A saved game's HOST section read into the campaign runtime's record: whatever reads must write
// back to bytes that read to the same record.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/save/host_section.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  qv7engine::CampaignHostSave host;
  if (!qv7engine::save::from_bytes(bytes, host)) return 0;
  qv7engine::CampaignHostSave again;
  if (!qv7engine::save::from_bytes(qv7engine::save::to_bytes(host), again)) __builtin_trap();
  if (qv7engine::save::to_bytes(again) != qv7engine::save::to_bytes(host)) __builtin_trap();
  return 0;
}
