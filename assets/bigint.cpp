#include "assets/bigint.h"

#include <algorithm>
#include <stdexcept>

namespace qv7assets {

BigUint::BigUint(uint64_t value) {
  while (value) {
    limbs_.push_back(static_cast<uint32_t>(value));
    value >>= 32;
  }
}

void BigUint::trim() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

BigUint BigUint::from_le(std::span<const uint8_t> bytes) {
  BigUint r;
  r.limbs_.assign((bytes.size() + 3) / 4, 0);
  for (size_t i = 0; i < bytes.size(); ++i) r.limbs_[i / 4] |= uint32_t{bytes[i]} << (8 * (i % 4));
  r.trim();
  return r;
}

std::vector<uint8_t> BigUint::to_le(size_t size) const {
  std::vector<uint8_t> out(size, 0);
  for (size_t i = 0; i < size && i / 4 < limbs_.size(); ++i)
    out[i] = static_cast<uint8_t>(limbs_[i / 4] >> (8 * (i % 4)));
  return out;
}

size_t BigUint::bit_length() const {
  if (limbs_.empty()) return 0;
  uint32_t top = limbs_.back();
  size_t bits = 0;
  while (top) { ++bits; top >>= 1; }
  return (limbs_.size() - 1) * 32 + bits;
}

bool BigUint::bit(size_t index) const {
  size_t limb = index / 32;
  return limb < limbs_.size() && ((limbs_[limb] >> (index % 32)) & 1u);
}

int compare(const BigUint& a, const BigUint& b) {
  if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
  for (size_t i = a.limbs_.size(); i-- > 0;)
    if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
  return 0;
}

BigUint operator+(const BigUint& a, const BigUint& b) {
  BigUint r;
  size_t n = std::max(a.limbs_.size(), b.limbs_.size());
  r.limbs_.resize(n + 1, 0);
  uint64_t carry = 0;
  for (size_t i = 0; i < n; ++i) {
    uint64_t s = carry;
    if (i < a.limbs_.size()) s += a.limbs_[i];
    if (i < b.limbs_.size()) s += b.limbs_[i];
    r.limbs_[i] = static_cast<uint32_t>(s);
    carry = s >> 32;
  }
  r.limbs_[n] = static_cast<uint32_t>(carry);
  r.trim();
  return r;
}

BigUint operator-(const BigUint& a, const BigUint& b) {
  if (compare(a, b) < 0) throw std::logic_error("bigint: negative difference");
  BigUint r = a;
  int64_t borrow = 0;
  for (size_t i = 0; i < r.limbs_.size(); ++i) {
    int64_t d = int64_t{r.limbs_[i]} - borrow - (i < b.limbs_.size() ? int64_t{b.limbs_[i]} : 0);
    borrow = d < 0 ? 1 : 0;
    r.limbs_[i] = static_cast<uint32_t>(d + (borrow << 32));
  }
  r.trim();
  return r;
}

BigUint operator*(const BigUint& a, const BigUint& b) {
  BigUint r;
  if (a.is_zero() || b.is_zero()) return r;
  r.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
  for (size_t i = 0; i < a.limbs_.size(); ++i) {
    uint64_t carry = 0;
    for (size_t j = 0; j < b.limbs_.size(); ++j) {
      uint64_t t = uint64_t{a.limbs_[i]} * b.limbs_[j] + r.limbs_[i + j] + carry;
      r.limbs_[i + j] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    r.limbs_[i + b.limbs_.size()] = static_cast<uint32_t>(carry);
  }
  r.trim();
  return r;
}

BigUint BigUint::shifted_right(size_t bits) const {
  BigUint r;
  size_t whole = bits / 32, part = bits % 32;
  if (whole >= limbs_.size()) return r;
  r.limbs_.assign(limbs_.begin() + static_cast<std::ptrdiff_t>(whole), limbs_.end());
  if (part) {
    for (size_t i = 0; i < r.limbs_.size(); ++i) {
      uint32_t hi = i + 1 < r.limbs_.size() ? r.limbs_[i + 1] : 0;
      r.limbs_[i] = (r.limbs_[i] >> part) | (hi << (32 - part));
    }
  }
  r.trim();
  return r;
}

// Schoolbook binary long division. The operands here are a few hundred bits, so the simple
// form is fast enough and easy to trust.
void BigUint::divmod(const BigUint& a, const BigUint& m, BigUint* quotient, BigUint* remainder) {
  if (m.is_zero()) throw std::domain_error("bigint: division by zero");
  BigUint q, r;
  if (quotient) q.limbs_.assign(a.limbs_.size(), 0);
  r.limbs_.reserve(m.limbs_.size() + 1);
  for (size_t i = a.bit_length(); i-- > 0;) {
    // r = r * 2 + bit
    uint32_t carry = a.bit(i) ? 1u : 0u;
    for (auto& limb : r.limbs_) {
      uint32_t next = limb >> 31;
      limb = (limb << 1) | carry;
      carry = next;
    }
    if (carry) r.limbs_.push_back(carry);
    if (compare(r, m) >= 0) {
      r = r - m;
      if (quotient) q.limbs_[i / 32] |= 1u << (i % 32);
    }
  }
  if (quotient) {
    q.trim();
    *quotient = std::move(q);
  }
  if (remainder) *remainder = std::move(r);
}

BigUint operator%(const BigUint& a, const BigUint& m) {
  BigUint r;
  BigUint::divmod(a, m, nullptr, &r);
  return r;
}

BigUint operator/(const BigUint& a, const BigUint& m) {
  BigUint q;
  BigUint::divmod(a, m, &q, nullptr);
  return q;
}

BigUint BigUint::pow_mod(const BigUint& base, const BigUint& exponent, const BigUint& m) {
  BigUint result = BigUint(1) % m;
  BigUint b = base % m;
  for (size_t i = exponent.bit_length(); i-- > 0;) {
    result = (result * result) % m;
    if (exponent.bit(i)) result = (result * b) % m;
  }
  return result;
}

}  // namespace qv7assets
