#include "assets/mix_keyderiv.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "assets/base64.h"
#include "assets/bigint.h"

namespace qv7assets {

namespace {

// Reads a base64 DER integer of exactly the modulus' size into the little-endian form.
MixPublicKey key_from_der(std::string_view der_base64, uint32_t exponent) {
  const std::vector<uint8_t> der = base64_decode(der_base64);
  MixPublicKey key;
  if (der.size() != 2 + key.modulus.size() || der[0] != 0x02 || der[1] != key.modulus.size())
    throw std::runtime_error("mix: malformed public key");
  std::reverse_copy(der.begin() + 2, der.end(), key.modulus.begin());
  key.exponent = exponent;
  return key;
}

}  // namespace

// Defined before g_key in this file, so it is ready when g_key copies it.
const MixPublicKey kMixPublicKey = key_from_der(kMixPublicModulusDer, kMixPublicExponent);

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
