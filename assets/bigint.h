#pragma once
// Small unsigned big integers: just enough for the archive key step (a few hundred bits).

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qv7assets {

class BigUint {
 public:
  BigUint() = default;
  explicit BigUint(uint64_t value);

  // Bytes in little-endian order (least significant first).
  static BigUint from_le(std::span<const uint8_t> bytes);
  // The lowest `size` bytes, little-endian, zero-padded.
  std::vector<uint8_t> to_le(size_t size) const;

  bool is_zero() const { return limbs_.empty(); }
  size_t bit_length() const;
  bool bit(size_t index) const;
  uint32_t low_word() const { return limbs_.empty() ? 0 : limbs_[0]; }

  friend int compare(const BigUint& a, const BigUint& b);
  friend bool operator==(const BigUint& a, const BigUint& b) { return a.limbs_ == b.limbs_; }
  friend bool operator<(const BigUint& a, const BigUint& b) { return compare(a, b) < 0; }

  friend BigUint operator+(const BigUint& a, const BigUint& b);
  // Requires a >= b.
  friend BigUint operator-(const BigUint& a, const BigUint& b);
  friend BigUint operator*(const BigUint& a, const BigUint& b);
  BigUint shifted_right(size_t bits) const;

  // Quotient and remainder; the divisor must not be zero.
  static void divmod(const BigUint& a, const BigUint& m, BigUint* quotient, BigUint* remainder);
  friend BigUint operator%(const BigUint& a, const BigUint& m);
  friend BigUint operator/(const BigUint& a, const BigUint& m);

  // base^exponent mod m; m must not be zero.
  static BigUint pow_mod(const BigUint& base, const BigUint& exponent, const BigUint& m);

 private:
  void trim();
  std::vector<uint32_t> limbs_;  // least significant first, no leading zero limbs
};

}  // namespace qv7assets
