#pragma once
// The public-key step of header-encrypted archives: the 80-byte key block that follows the
// archive flags is two 40-byte numbers, each raised to the public exponent modulo the public
// modulus; the low 39 bytes of each result, concatenated, begin with the 56-byte Blowfish
// key of the archive header.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace qv7assets {

struct MixPublicKey {
  std::array<uint8_t, 40> modulus{};  // little-endian
  uint32_t exponent = 0;
};

// The archive format's published public key: the modulus as the base64 text of a DER
// integer (tag 02, length 40, then 40 big-endian bytes), and the exponent.
inline constexpr std::string_view kMixPublicModulusDer =
    "AihRvNoIbTn85FZRYNZRcT+i6KpU+maCsEqr3Q5q+LDB5tH7Tz2qQ38V";
inline constexpr uint32_t kMixPublicExponent = 65537;

// The published key decoded: the default of every header decryption, so that the player's
// own header-encrypted archives open. Archives written with another key pair (the tests'
// own) need that pair's public half, installed with set_mix_public_key.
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
