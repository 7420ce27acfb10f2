#pragma once
// The Blowfish block cipher (64-bit blocks, keys of 1 to 56 bytes).

#include <array>
#include <cstdint>
#include <span>

namespace qv7assets {

class Blowfish {
 public:
  static constexpr size_t kMaxKeyBytes = 56;

  // Throws std::invalid_argument unless the key holds 1 to 56 bytes.
  explicit Blowfish(std::span<const uint8_t> key);

  void encrypt(uint32_t& left, uint32_t& right) const;
  void decrypt(uint32_t& left, uint32_t& right) const;

  // Electronic-codebook mode over whole 8-byte blocks whose two halves are stored
  // little-endian, as the archive header keeps them. Bytes past the last whole block are
  // left alone.
  void encrypt_le(std::span<uint8_t> data) const;
  void decrypt_le(std::span<uint8_t> data) const;

 private:
  uint32_t f(uint32_t x) const {
    return ((s_[0][x >> 24] + s_[1][(x >> 16) & 0xff]) ^ s_[2][(x >> 8) & 0xff]) + s_[3][x & 0xff];
  }

  std::array<uint32_t, 18> p_;
  std::array<std::array<uint32_t, 256>, 4> s_;
};

}  // namespace qv7assets
