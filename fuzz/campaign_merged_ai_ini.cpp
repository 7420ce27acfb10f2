// A mission's AI sections laid over the global AI data, from any bytes: the text before the first
// NUL is the global document and the rest the map. The merge must give the same text twice, grow
// no faster than its input, and read back as AI data whose team types and triggers refer to
// records that exist.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "assets/ini.h"
#include "engine/ai/ai_trigger.h"
#include "engine/ai/aimd_parse.h"
#include "game/campaign/campaign_runtime.h"

namespace {

std::int32_t fuzz_merged_unit(const std::string& name) {
  if (name == "E1") return 0;
  if (name == "MTNK") return 1;
  return -1;
}

std::int32_t fuzz_merged_building(const std::string& name) { return name == "GAPOWR" ? 0 : -1; }

void fuzz_merged_check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = text.find('\0');
  const qv7assets::Ini global = qv7assets::Ini::parse(text.substr(0, cut));
  const qv7assets::Ini map =
      qv7assets::Ini::parse(cut == std::string_view::npos ? std::string_view{} : text.substr(cut + 1));
  const std::string merged = qv7engine::CampaignRuntime::merged_ai_ini(global, map);
  fuzz_merged_check(merged == qv7engine::CampaignRuntime::merged_ai_ini(global, map));
  // Each id is written as a list line and a header, and a section's lines at most once per list.
  fuzz_merged_check(merged.size() <= 16 * size + 128);

  const qv7assets::Ini ini = qv7assets::Ini::parse(merged);
  qv7engine::AimdData d = qv7engine::parse_aimd(ini, fuzz_merged_unit);
  qv7engine::parse_ai_triggers(ini, d, fuzz_merged_unit, fuzz_merged_building);
  for (const auto& t : d.team_types) {
    fuzz_merged_check(t.task_force >= 0 && static_cast<std::size_t>(t.task_force) < d.task_forces.size());
    fuzz_merged_check(t.script >= 0 && static_cast<std::size_t>(t.script) < d.script_types.size());
  }
  for (const auto& t : d.ai_trigger_types) {
    fuzz_merged_check(t.team1 >= 0 && static_cast<std::size_t>(t.team1) < d.team_types.size());
    fuzz_merged_check(t.team2 >= -1 && t.team2 < static_cast<std::int32_t>(d.team_types.size()));
  }
  fuzz_merged_check(qv7engine::make_trigger_state(d).weights.size() == d.ai_trigger_types.size());
  return 0;
}
