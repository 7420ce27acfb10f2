// Whether two Worlds are in the same state, and where they part: the full-state hash that
// peers and replays compare, and one hash per World member for the desync report.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/save/archive.h"
#include "engine/scenario/map_trigger_system.h"
#include "engine/world/world.h"

namespace qv7engine::save {

inline constexpr std::uint32_t kFnv32OffsetBasis = 0x811C9DC5u;
inline constexpr std::uint32_t kFnv32Prime = 0x01000193u;

// 64-bit FNV-1a of the World's hash view, then of the trigger state when `triggers` is set:
// equal to fnv1a of the BasicWriter<true> bytes followed by the TRIG bytes. Builds no bytes.
std::uint64_t world_sync_hash(const World& w, const MapTriggerSystem* triggers);

// 64-bit FNV-1a of the World's save view continuing from `seed`: equal to fnv1a(save_world(w),
// seed). Builds no bytes.
std::uint64_t world_save_hash(const World& w, std::uint64_t seed);

// (member name, 32-bit FNV-1a of the member's hash-view bytes) for each World member, in save
// order; members outside the hash view give the empty hash.
std::vector<std::pair<std::string, std::uint32_t>> world_field_hashes(const World& w);

}  // namespace qv7engine::save
