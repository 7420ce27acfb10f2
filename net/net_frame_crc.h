// The frame checksum: every logic frame each player reduces its World to one 32-bit word,
// which the lockstep session sends in its frame packets and every peer compares with its own.
// One pass over the state that parts first when two simulations diverge; no allocation.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scenario/map_trigger_system.h"
#include "engine/world/world.h"

namespace qv7engine {

// The checksum's mixing step: rotate left by one, then add.
inline std::uint32_t net_crc_mix(std::uint32_t h, std::uint32_t v) { return ((h << 1) | (h >> 31)) + v; }

class NetCrcAccess {
 public:
  static std::uint32_t crc(const World& w, const std::vector<std::int32_t>* ids, const MapTriggerSystem* triggers);
};

// The World's frame checksum; the optional ids are folded in unchanged, then the state of the
// map's triggers when a campaign match has them.
inline std::uint32_t net_frame_crc(const World& w, const std::vector<std::int32_t>* ids = nullptr,
                                   const MapTriggerSystem* triggers = nullptr) {
  return NetCrcAccess::crc(w, ids, triggers);
}

}  // namespace qv7engine
