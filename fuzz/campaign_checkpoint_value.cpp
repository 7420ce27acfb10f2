// The campaign checkpoint of the settings file on arbitrary text, both as the raw value and as a
// whole settings file: a checkpoint is accepted only with a bare map name, a known side and a
// difficulty of 0 to 2, and what is accepted stores and reads back unchanged.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "app/ini_doc.h"
#include "game/campaign/campaign_checkpoint_value.h"

namespace {

void fuzz_checkpoint_value(const std::string& value) {
  const std::optional<qv7engine::CampaignCheckpoint> cp = qv7engine::parse_campaign_checkpoint(value);
  if (!cp) return;
  if (cp->map.empty() || cp->map.find_first_of("/\\:") != std::string::npos || cp->map == "." || cp->map == "..")
    std::abort();
  if (cp->side.size() != 3 || cp->difficulty < 0 || cp->difficulty > 2) std::abort();
  const std::optional<qv7engine::CampaignCheckpoint> again =
      qv7engine::parse_campaign_checkpoint(qv7engine::campaign_checkpoint_value(*cp));
  if (!again || !(*again == *cp)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  fuzz_checkpoint_value(text);
  const qv7engine::IniDoc doc = qv7engine::IniDoc::parse(text);
  if (const std::optional<std::string> value = doc.get("Engine", qv7engine::kCheckpointKey))
    fuzz_checkpoint_value(*value);
  return 0;
}
