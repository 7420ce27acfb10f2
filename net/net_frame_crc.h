// The frame checksum: every logic frame each player reduces its World to one 32-bit word,
// which the lockstep session sends in its frame packets and every peer compares with its own.
// One pass over the state that parts first when two simulations diverge; no allocation.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/world.h"

namespace qv7engine {

// The checksum's mixing step: rotate left by one, then add.
inline std::uint32_t net_crc_mix(std::uint32_t h, std::uint32_t v) { return ((h << 1) | (h >> 31)) + v; }

class NetCrcAccess {
 public:
  static std::uint32_t crc(const World& w, const std::vector<std::int32_t>* ids);
};

// The World's frame checksum; the optional ids are folded in unchanged.
inline std::uint32_t net_frame_crc(const World& w, const std::vector<std::int32_t>* ids = nullptr) {
  return NetCrcAccess::crc(w, ids);
}

}  // namespace qv7engine
