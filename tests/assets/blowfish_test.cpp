/*
 * Checks Blowfish against known answers through its word API, then compares the byte-buffer API
 * with that word API, and last tries key lengths outside the accepted range. Vectors are kept as
 * hex text; hex() turns them into bytes and be32() into the two 32-bit halves that encrypt and
 * decrypt change in place.
 */
#include "assets/blowfish.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Takes two digits per step, so "F0E1" gives F0, E1; an odd last digit is dropped.
std::vector<uint8_t> hex(const std::string& s) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < s.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoul(s.substr(i, 2), nullptr, 16)));
  return out;
}

// Needs four bytes from at onward and checks no bounds. The shifted bytes are widened first, since
// a bare uint8_t promotes to signed int, which cannot hold 0xFF << 24.
uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

struct Vector {
  const char* key;
  const char* plain;
  const char* cipher;
};

// The algorithm's published test vectors (big-endian blocks).
const Vector kVectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    // Keys of other lengths.
    {"F0", "FEDCBA9876543210", "F9AD597C49DB005E"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677", "FEDCBA9876543210", "05044B62FA52D080"},
};

TEST(Blowfish, PublishedVectorsEncryptAndDecrypt) {
  for (const auto& v : kVectors) {
    auto key = hex(v.key), plain = hex(v.plain), cipher = hex(v.cipher);
    qv7assets::Blowfish bf(key);
    uint32_t l = be32(plain, 0), r = be32(plain, 4);
    bf.encrypt(l, r);
    EXPECT_EQ(l, be32(cipher, 0)) << v.key << " " << v.plain;
    EXPECT_EQ(r, be32(cipher, 4)) << v.key << " " << v.plain;
    // Starts from the ciphertext still held in l and r.
    bf.decrypt(l, r);
    EXPECT_EQ(l, be32(plain, 0));
    EXPECT_EQ(r, be32(plain, 4));
  }
}

TEST(Blowfish, LittleEndianBlocksRoundTripAndLeaveTailAlone) {
  std::vector<uint8_t> key(56);
  // The cast wraps modulo 256: the last byte is 55 * 7 + 1 = 386, stored as 130.
  for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(i * 7 + 1);
  qv7assets::Blowfish bf(key);
  // Two whole 8-byte blocks plus a 5-byte tail.
  std::vector<uint8_t> data(21);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i);
  auto original = data;
  bf.encrypt_le(data);
  EXPECT_NE(std::vector<uint8_t>(data.begin(), data.begin() + 16),
            std::vector<uint8_t>(original.begin(), original.begin() + 16));
  EXPECT_EQ(std::vector<uint8_t>(data.begin() + 16, data.end()),
            std::vector<uint8_t>(original.begin() + 16, original.end()));

  // The halves are little-endian words: the same as the word API on swapped bytes.
  uint32_t l = 0x03020100, r = 0x07060504;
  // Must run before decrypt_le below, while data still holds ciphertext to compare with.
  bf.encrypt(l, r);
  EXPECT_EQ(data[0], l & 0xff);
  EXPECT_EQ(data[7], r >> 24);

  bf.decrypt_le(data);
  EXPECT_EQ(data, original);
}

TEST(Blowfish, RejectsEmptyAndOverlongKeys) {
  std::vector<uint8_t> none, too_long(57, 1);
  // The braces matter: with parentheses this statement would declare a variable called none.
  EXPECT_THROW(qv7assets::Blowfish{none}, std::invalid_argument);
  EXPECT_THROW(qv7assets::Blowfish{too_long}, std::invalid_argument);
}

}  // namespace
