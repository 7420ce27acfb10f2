// A 64-bit FNV-1a fold of World state, the hash by which two runs of one scenario are compared.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace qv7engine {

class World;

inline constexpr std::uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ull;
inline constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

// kFnvPrime to the powers 0 to 8 (mod 2^64).
inline constexpr std::array<std::uint64_t, 9> kFnvPrimePowers = [] {
  std::array<std::uint64_t, 9> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * kFnvPrime;
  return p;
}();

// Folds the eight bytes of v, least significant first, into h. Signed 32-bit values are
// sign-extended by the conversion, so -1 folds eight 0xff bytes; flags fold as 0 or 1.
// A zero byte only multiplies by the prime, so the zero bytes above the highest set one fold
// as one multiplication by the prime's power: small values cost one step, not eight.
constexpr std::uint64_t fnv_mix(std::uint64_t h, std::uint64_t v) {
  const int bytes = (std::bit_width(v) + 7) / 8;
  for (int i = 0; i < bytes; ++i) {
    h ^= (v >> (8 * i)) & 0xffu;
    h *= kFnvPrime;
  }
  return h * kFnvPrimePowers[static_cast<std::size_t>(8 - bytes)];
}
constexpr std::uint64_t fnv_mix(std::uint64_t h, std::int64_t v) { return fnv_mix(h, static_cast<std::uint64_t>(v)); }
constexpr std::uint64_t fnv_mix(std::uint64_t h, std::int32_t v) { return fnv_mix(h, static_cast<std::int64_t>(v)); }
constexpr std::uint64_t fnv_mix(std::uint64_t h, bool v) { return fnv_mix(h, std::uint64_t{v ? 1u : 0u}); }

// Every unit (dead ones too: cell, hit points, alive) then every building (type, cell, hit
// points, state), in table order, from the offset basis.
std::uint64_t world_hash(const World& world);
// The same fold continuing from h, for a hash built over several checkpoints.
std::uint64_t world_hash(std::uint64_t h, const World& world);

}  // namespace qv7engine
