#include "assets/mix_keyderiv.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "assets/bigint.h"

namespace qv7assets {

const MixPublicKey kMixPublicKey = {
    {0xa5, 0x4e, 0x24, 0x53, 0x00, 0x23, 0x9e, 0x90, 0xe6, 0x9c, 0xe2, 0x7a, 0x97, 0xe5,
     0x50, 0xb1, 0x0a, 0x94, 0x75, 0x59, 0xa2, 0x27, 0xc7, 0x8c, 0x82, 0xfe, 0x7a, 0x17,
     0x22, 0x70, 0x8d, 0xfc, 0xd7, 0x54, 0xfd, 0x87, 0xe1, 0x7e, 0xe5, 0xa7},
    0x10001,
};

namespace {

std::mutex g_key_mu;
MixPublicKey g_key = kMixPublicKey;

}  // namespace

void set_mix_public_key(const MixPublicKey& key) {
  std::lock_guard lock(g_key_mu);
  g_key = key;
}

MixPublicKey mix_public_key() {
  std::lock_guard lock(g_key_mu);
  return g_key;
}

std::array<uint8_t, kMixBlowfishKeyBytes> mix_derive_blowfish_key(
    std::span<const uint8_t, kMixKeyBlockBytes> key_block, const MixPublicKey& key) {
  const BigUint modulus = BigUint::from_le(key.modulus);
  // Each block carries one byte fewer out than in, so that every plain block is below the
  // modulus: a block is (bit length - 1) / 8 bytes of key, 39 for the archives' key size.
  const size_t out_bytes = modulus.bit_length() == 0 ? 0 : (modulus.bit_length() - 1) / 8;
  const size_t in_bytes = out_bytes + 1;
  if (out_bytes == 0 || key.exponent == 0 ||
      (kMixBlowfishKeyBytes - 1) / out_bytes * in_bytes + in_bytes != kMixKeyBlockBytes)
    throw std::runtime_error("mix: unusable public key");

  const BigUint exponent(key.exponent);
  std::vector<uint8_t> plain;
  plain.reserve(kMixKeyBlockBytes);
  for (size_t at = 0; at + in_bytes <= key_block.size(); at += in_bytes) {
    BigUint block = BigUint::from_le(key_block.subspan(at, in_bytes));
    std::vector<uint8_t> bytes = BigUint::pow_mod(block, exponent, modulus).to_le(out_bytes);
    plain.insert(plain.end(), bytes.begin(), bytes.end());
  }
  std::array<uint8_t, kMixBlowfishKeyBytes> out{};
  std::copy_n(plain.begin(), out.size(), out.begin());
  return out;
}

std::array<uint8_t, kMixBlowfishKeyBytes> mix_derive_blowfish_key(
    std::span<const uint8_t, kMixKeyBlockBytes> key_block) {
  return mix_derive_blowfish_key(key_block, mix_public_key());
}

}  // namespace qv7assets
