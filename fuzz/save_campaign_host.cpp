// A saved game's HOST section read into the campaign runtime's record: whatever reads must write
// back to bytes that read to the same record, and the restore checks must answer without
// reading past a column.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/save/campaign_host_save.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  qv7engine::CampaignHostSave host;
  if (!qv7engine::save::from_bytes(bytes, host)) return 0;
  std::string reason;
  (void)qv7engine::host_save_consistent(host, host.unit_tags.size(), &reason);
  (void)qv7engine::host_playfield_set(host);
  qv7engine::CampaignHostSave again;
  if (!qv7engine::save::from_bytes(qv7engine::save::to_bytes(host), again)) __builtin_trap();
  if (qv7engine::save::to_bytes(again) != qv7engine::save::to_bytes(host)) __builtin_trap();
  return 0;
}
