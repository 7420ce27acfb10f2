/*
 * Checks modular powers against fixed reference results, and division, byte export and bit length
 * on one large number, with operands written as hex text.
 */
#include "assets/bigint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using qv7assets::BigUint;

BigUint from_hex(const std::string& hex) {
  std::vector<uint8_t> le;
  // Takes digits in pairs from the right, so the lowest byte comes first; an odd count leaves one
  // digit for the top byte. "10001" gives 01, 00, 01.
  for (size_t i = hex.size(); i > 0; i -= std::min<size_t>(2, i))
    le.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i >= 2 ? i - 2 : 0, i >= 2 ? 2 : 1), nullptr, 16)));
  return BigUint::from_le(le);
}

// Reference results from an independent arbitrary-precision implementation.
TEST(BigUint, PowModMatchesReference) {
  struct Case {
    const char *base, *exp, *mod, *result;
  } cases[] = {
      {"1234567890abcdef1234567890abcdef", "10001", "7fffffffffffffffffffffffffffffff",
       "764238a3820867ffc293674e99088dad"},
      {"3", "100000000000000000000000000000000000000000000003039",
       "7fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffed",
       "70d465c2c870c490cb23b52372bfef94103ce6038f84afd33096ca42cefb334c"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BigUint::pow_mod(from_hex(c.base), from_hex(c.exp), from_hex(c.mod)), from_hex(c.result));
}

TEST(BigUint, DivModAndLittleEndianBytes) {
  BigUint a = from_hex("123456789abcdef0fedcba9876543210");
  BigUint m = from_hex("fedcba987");
  BigUint q, r;
  BigUint::divmod(a, m, &q, &r);
  // A remainder below m together with q * m + r == a admits one pair only, so no reference
  // quotient is needed.
  EXPECT_TRUE(r < m);
  EXPECT_EQ(q * m + r, a);
  EXPECT_EQ(a.to_le(3), (std::vector<uint8_t>{0x10, 0x32, 0x54}));
  // The leading digit 1 takes one bit and the other 31 digits four each: 1 + 124 = 125.
  EXPECT_EQ(a.bit_length(), 125u);
}

}  // namespace
