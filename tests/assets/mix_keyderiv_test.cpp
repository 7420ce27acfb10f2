/*
 * Wraps Blowfish keys with a test pair's private half and checks that mix_derive_blowfish_key gets
 * them back with the public half, passed in or installed. The installed key is shared state: the
 * test that replaces it puts kMixPublicKey back, and a later test expects to find that default.
 * The rest pins key bytes and checks which moduli and exponents are refused.
 */
#include "assets/mix_keyderiv.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/fixtures/mix_key.h"

namespace mix_keyderiv_test {

using namespace qv7assets;
using qv7fixtures::FixtureRng;

TEST(MixKeyDeriv, RecoversTheKeyThePrivateHalfWrapped) {
  for (uint64_t seed : {1u, 2u}) {
    const auto pair = qv7fixtures::make_mix_key_pair(seed);
    FixtureRng rng{seed * 31};
    auto key = rng.bytes(kMixBlowfishKeyBytes);
    // The fixed-size span needs a key of exactly kMixBlowfishKeyBytes.
    auto block = qv7fixtures::make_mix_key_block(pair, std::span<const uint8_t, kMixBlowfishKeyBytes>(key));
    auto derived = mix_derive_blowfish_key(block, pair.public_key);
    EXPECT_EQ(std::vector<uint8_t>(derived.begin(), derived.end()), key) << seed;
  }
}

TEST(MixKeyDeriv, UsesTheInstalledPublicKey) {
  const auto& pair = qv7fixtures::test_mix_key_pair();
  std::vector<uint8_t> key(kMixBlowfishKeyBytes, 0x5A);
  auto block = qv7fixtures::make_mix_key_block(pair, std::span<const uint8_t, kMixBlowfishKeyBytes>(key));
  set_mix_public_key(pair.public_key);
  auto derived = mix_derive_blowfish_key(block);
  // Restored before the checks, the last of which reads the installed key again.
  set_mix_public_key(kMixPublicKey);
  EXPECT_EQ(std::vector<uint8_t>(derived.begin(), derived.end()), key);
  EXPECT_EQ(mix_public_key().modulus, kMixPublicKey.modulus);
}

// The archive fuzz target's encrypted seeds rely on this pair staying the same.
TEST(MixKeyDeriv, TestKeyPairIsStable) {
  // Bytes are stored lowest first, so index 39 is the top byte of the 40-byte modulus.
  const auto& m = qv7fixtures::test_mix_key_pair().public_key.modulus;
  EXPECT_EQ(m[0], 0x49);
  EXPECT_EQ(m[39], 0xac);
}

TEST(MixKeyDeriv, DefaultKeyIsThePublishedModulus) {
  // The modulus big-endian, as the DER text spells it: 51 BC DA 08 ... 43 7F 15.
  const auto& m = kMixPublicKey.modulus;
  EXPECT_EQ(m[39], 0x51);
  EXPECT_EQ(m[38], 0xBC);
  EXPECT_EQ(m[37], 0xDA);
  EXPECT_EQ(m[36], 0x08);
  EXPECT_EQ(m[2], 0x43);
  EXPECT_EQ(m[1], 0x7F);
  EXPECT_EQ(m[0], 0x15);
  EXPECT_EQ(kMixPublicKey.exponent, 65537u);
  EXPECT_EQ(mix_public_key().modulus, kMixPublicKey.modulus);
}

TEST(MixKeyDeriv, DefaultKeyHasTheArchivesKeySize) {
  std::array<uint8_t, kMixKeyBlockBytes> block{};
  // The block is a little-endian number too, so this makes it 2, well below the modulus.
  block[0] = 2;
  EXPECT_NO_THROW(mix_derive_blowfish_key(block, kMixPublicKey));
}

TEST(MixKeyDeriv, RejectsKeysOfTheWrongSize) {
  std::array<uint8_t, kMixKeyBlockBytes> block{};
  MixPublicKey small = kMixPublicKey;
  small.modulus[39] = 0;  // a 312-bit modulus maps 39-byte blocks to 38
  small.modulus[38] = 0;
  EXPECT_THROW(mix_derive_blowfish_key(block, small), std::runtime_error);
  MixPublicKey zero;
  EXPECT_THROW(mix_derive_blowfish_key(block, zero), std::runtime_error);
  MixPublicKey no_exponent = kMixPublicKey;
  // Any number to the power zero is 1, so such a key could not recover anything from the block.
  no_exponent.exponent = 0;
  EXPECT_THROW(mix_derive_blowfish_key(block, no_exponent), std::runtime_error);
}

}  // namespace mix_keyderiv_test
