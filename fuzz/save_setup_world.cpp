// A saved game's set-up (CONF) against its World (WRLD), as a load checks them: the input is a
// 64-bit little-endian length, that many CONF bytes, and the WRLD bytes after them (none: a
// World of the default houses). Whatever the check lets through has a house for every slot and
// every field in range, and the houses of the World can be set from it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/save/record_fields.h"
#include "engine/save/save_access.h"
#include "engine/save/setup_agreement.h"
#include "engine/world/world.h"
#include "fuzz/support/flat_map.h"
#include "game/skirmish/skirmish.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  std::uint64_t conf_size = 0;
  for (int i = 0; i < 8; ++i) conf_size |= std::uint64_t{data[i]} << (8 * i);
  if (conf_size > size - 8) return 0;
  const std::vector<std::uint8_t> conf(data + 8, data + 8 + conf_size);
  const std::vector<std::uint8_t> wrld(data + 8 + conf_size, data + size);
  qv7engine::SkirmishConfig cfg;
  if (!qv7engine::save::from_bytes(conf, cfg)) return 0;
  qv7engine::World world(qv7fuzz::flat_fuzz_map());
  if (!wrld.empty() && !qv7engine::save::load_world(world, wrld)) return 0;

  const std::string range = qv7engine::save::setup_range_fault(cfg);
  const std::string fault = qv7engine::save::setup_world_fault(cfg, world);
  // A set-up out of range is refused whatever the World holds, and for that reason.
  if (!range.empty() && fault != range) __builtin_trap();
  if (!fault.empty()) return 0;
  if (cfg.slots.size() > static_cast<std::size_t>(world.house_count())) __builtin_trap();
  for (const qv7engine::SkirmishSlot& s : cfg.slots)
    if (s.difficulty < 0 || s.difficulty > 2 || s.team < -1) __builtin_trap();
  if (!std::isfinite(cfg.credits) || cfg.credits < 0) __builtin_trap();
  if (cfg.game_speed < -1 || cfg.game_speed > 6 || cfg.unit_count < 0) __builtin_trap();
  qv7engine::configure_skirmish_houses(world, cfg);
  return 0;
}
