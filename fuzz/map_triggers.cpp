// A map's trigger sections read leniently: any text gives data whose every index is -1 or a
// valid position of its list, and reading it again gives the same data.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scenario/map_trigger.h"

namespace {

// -1 stands for no reference and passes whatever the size; with 3 entries 0 to 2 pass as well,
// with none only -1 does.
bool map_triggers_fuzz_index_ok(std::int32_t index, std::size_t size) {
  return index == -1 || (index >= 0 && static_cast<std::size_t>(index) < size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const qv7assets::Ini ini = qv7assets::Ini::parse(std::string_view(text));
  // Both parses get these same lists, so the comparison at the end repeats one call with identical
  // arguments.
  const std::vector<std::string> houses = {"Americans", "Russians"};
  const std::vector<std::string> buildings = {"GAPOWR"};
  const qv7engine::MapTriggerData d = qv7engine::parse_map_triggers(ini, houses, buildings);
  for (const qv7engine::MapTriggerType& t : d.triggers) {
    // The house indexes the list inside the parsed data, not the houses passed in.
    if (!map_triggers_fuzz_index_ok(t.house, d.house_types.size())) __builtin_trap();
    if (!map_triggers_fuzz_index_ok(t.linked, d.triggers.size())) __builtin_trap();
    // Ties the lists to the input's length: a 40-byte text may give at most 40 events, however
    // large a count it states.
    if (t.events.size() > size || t.actions.size() > size) __builtin_trap();
    for (const qv7engine::MapAction& a : t.actions) {
      if (!map_triggers_fuzz_index_ok(a.team, d.teams.size())) __builtin_trap();
      if (!map_triggers_fuzz_index_ok(a.trigger, d.triggers.size())) __builtin_trap();
      if (!map_triggers_fuzz_index_ok(a.tag, d.tags.size())) __builtin_trap();
    }
  }
  for (const qv7engine::MapTagType& tag : d.tags) {
    if (!map_triggers_fuzz_index_ok(tag.trigger, d.triggers.size())) __builtin_trap();
  }
  for (const qv7engine::MapCellTag& c : d.cell_tags) {
    // Stricter than the helper: -1 traps here too, so with no tags there may be no cell tags.
    if (c.tag < 0 || static_cast<std::size_t>(c.tag) >= d.tags.size()) __builtin_trap();
  }
  // The count is fixed at 100 even for an empty text.
  if (d.variable_init.size() != 100) __builtin_trap();
  if (!(qv7engine::parse_map_triggers(ini, houses, buildings) == d)) __builtin_trap();
  return 0;
}
