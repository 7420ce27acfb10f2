// Reads arbitrary bytes as an AI data file with resolvers that know a few names, then checks the
// readers' promises: every team type and trigger refers to records that exist, every task force
// and script has lines, and the comparator decoder takes each 64-character window of the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "assets/ini.h"
#include "engine/ai/ai_trigger.h"
#include "engine/ai/aimd_parse.h"

namespace {

std::int32_t fuzz_aimd_unit(const std::string& name) {
  if (name == "E1") return 0;
  if (name == "MTNK") return 1;
  return name.size() == 1 ? 2 : -1;
}

std::int32_t fuzz_aimd_building(const std::string& name) { return name == "GAPOWR" ? 0 : -1; }

void fuzz_aimd_check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const qv7assets::Ini ini = qv7assets::Ini::parse(text);
  qv7engine::AimdData d = qv7engine::parse_aimd(ini, fuzz_aimd_unit);
  qv7engine::parse_ai_triggers(ini, d, fuzz_aimd_unit, fuzz_aimd_building);
  for (const auto& tf : d.task_forces) {
    fuzz_aimd_check(!tf.members.empty());
    for (const auto& m : tf.members)
      fuzz_aimd_check(m.count >= 1 && m.count <= qv7engine::aimd_format::kMaxMemberCount && m.unit_type >= 0);
  }
  for (const auto& sc : d.script_types)
    fuzz_aimd_check(!sc.actions.empty() && sc.actions.size() <= qv7engine::aimd_format::kMaxScriptLines);
  for (const auto& t : d.team_types) {
    fuzz_aimd_check(t.task_force >= 0 && static_cast<std::size_t>(t.task_force) < d.task_forces.size());
    fuzz_aimd_check(t.script >= 0 && static_cast<std::size_t>(t.script) < d.script_types.size());
  }
  for (const auto& t : d.ai_trigger_types) {
    fuzz_aimd_check(t.team1 >= 0 && static_cast<std::size_t>(t.team1) < d.team_types.size());
    fuzz_aimd_check(t.team2 >= -1 && t.team2 < static_cast<std::int32_t>(d.team_types.size()));
  }
  const qv7engine::AiTriggerState state = qv7engine::make_trigger_state(d);
  fuzz_aimd_check(state.weights.size() == d.ai_trigger_types.size());
  qv7engine::TriggerComparator c;
  for (std::size_t i = 0; i + qv7engine::aimd_format::kComparatorChars <= text.size(); i += 61)
    (void)qv7engine::decode_comparator(text.substr(i, qv7engine::aimd_format::kComparatorChars), c);
  (void)qv7engine::decode_comparator(text, c);
  (void)qv7engine::waypoint_from_letter(text.substr(0, 16));
  return 0;
}
