#pragma once
// The public-key step of header-encrypted archives: the 80-byte key block that follows the
// archive flags is two 40-byte numbers, each raised to the public exponent modulo the public
// modulus; the low 39 bytes of each result, concatenated, begin with the 56-byte Blowfish
// key of the archive header.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qv7assets {

struct MixPublicKey {
  std::array<uint8_t, 40> modulus{};  // little-endian
  uint32_t exponent = 0;
};

// Stand-in key material: a modulus made for this engine, whose private half was thrown
// away. Archives written with another key need that key's public half, installed with
// set_mix_public_key (for example from the player's settings).
extern const MixPublicKey kMixPublicKey;

inline constexpr size_t kMixKeyBlockBytes = 80;
inline constexpr size_t kMixBlowfishKeyBytes = 56;

// The key used by every header decryption from now on (process-wide, thread-safe).
void set_mix_public_key(const MixPublicKey& key);
MixPublicKey mix_public_key();

// Throws std::runtime_error "mix: unusable public key" when the modulus is not of the size
// that maps 40-byte blocks to 39-byte ones, or the exponent is zero.
std::array<uint8_t, kMixBlowfishKeyBytes> mix_derive_blowfish_key(
    std::span<const uint8_t, kMixKeyBlockBytes> key_block, const MixPublicKey& key);
std::array<uint8_t, kMixBlowfishKeyBytes> mix_derive_blowfish_key(
    std::span<const uint8_t, kMixKeyBlockBytes> key_block);

}  // namespace qv7assets
