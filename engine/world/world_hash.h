// A 64-bit FNV-1a fold of World state, the hash by which two runs of one scenario are compared.
#pragma once

#include <cstdint>

namespace qv7engine {

class World;

inline constexpr std::uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ull;
inline constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

// Folds the eight bytes of v, least significant first, into h. Signed 32-bit values are
// sign-extended by the conversion, so -1 folds eight 0xff bytes; flags fold as 0 or 1.
constexpr std::uint64_t fnv_mix(std::uint64_t h, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) {
    h ^= (v >> (8 * i)) & 0xffu;
    h *= kFnvPrime;
  }
  return h;
}
constexpr std::uint64_t fnv_mix(std::uint64_t h, std::int64_t v) { return fnv_mix(h, static_cast<std::uint64_t>(v)); }
constexpr std::uint64_t fnv_mix(std::uint64_t h, std::int32_t v) { return fnv_mix(h, static_cast<std::int64_t>(v)); }
constexpr std::uint64_t fnv_mix(std::uint64_t h, bool v) { return fnv_mix(h, std::uint64_t{v ? 1u : 0u}); }

// Every unit (dead ones too: cell, hit points, alive) then every building (type, cell, hit
// points, state), in table order, from the offset basis.
std::uint64_t world_hash(const World& world);

}  // namespace qv7engine
