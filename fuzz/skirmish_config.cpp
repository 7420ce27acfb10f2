// A match set-up read from bytes that a save, a command log or a peer supplied: the reader
// must stay within its bounds, never hand on a path-like name, and what it accepts must
// write and read back to the same bytes; the houses of a small World are then set from it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "assets/map.h"
#include "engine/world/world.h"
#include "game/skirmish/skirmish.h"
#include "game/skirmish/skirmish_bytes.h"
#include "game/skirmish/skirmish_names.h"

namespace {

qv7assets::MapFile tiny_map() {
  qv7assets::MapFile map;
  map.width = 4;
  map.height = 3;
  for (int y = 0; y < map.height; ++y)
    for (int x = 0; x < map.width; ++x) map.cells.push_back({x, y, 0u, 0, 0});
  map.build_index();
  return map;
}

bool names_bare(const qv7engine::SkirmishConfig& c) {
  return qv7engine::is_bare_entry_name(c.map_name) && qv7engine::is_bare_entry_name(c.map_file) &&
         qv7engine::is_bare_entry_name(c.mode_rules_file) &&
         qv7engine::is_bare_entry_name(c.campaign_map);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const qv7assets::MapFile map = tiny_map();
  using qv7engine::kMaxSkirmishSlots;
  using qv7engine::kMaxSkirmishString;
  const std::span<const std::uint8_t> bytes(data, size);
  std::size_t pos = 0;
  qv7engine::SkirmishConfig cfg;
  const bool ok = qv7engine::read_skirmish_config(bytes, pos, cfg);
  if (pos > size) __builtin_trap();
  if (cfg.slots.size() > kMaxSkirmishSlots) __builtin_trap();
  if (!names_bare(cfg)) __builtin_trap();
  for (const qv7engine::SkirmishSlot& s : cfg.slots)
    if (s.country.size() > kMaxSkirmishString) __builtin_trap();
  if (!ok) return 0;

  const std::vector<std::uint8_t> once = qv7engine::skirmish_config_bytes(cfg);
  qv7engine::SkirmishConfig again;
  if (!qv7engine::read_skirmish_config(once, again)) __builtin_trap();
  if (qv7engine::skirmish_config_bytes(again) != once) __builtin_trap();

  qv7engine::World world(map);
  qv7engine::configure_skirmish_houses(world, cfg);
  const std::size_t houses = std::max<std::size_t>(cfg.slots.size(), qv7engine::World::kDefaultHouseCount);
  if (!cfg.slots.empty() && world.houses_.size() != houses) __builtin_trap();
  return 0;
}
