#include "assets/mix_id.h"

#include <gtest/gtest.h>

namespace {

TEST(MixId, AnchorMapName) { EXPECT_EQ(qv7assets::mix_id("sov07tmd.map"), 0x133a0cb2u); }

// Reference values from an independent CRC-32 (zlib's) over the padded, upper-cased names:
// every remainder of the length modulo four.
TEST(MixId, PaddingOfEveryLength) {
  struct Case {
    const char* name;
    uint32_t id;
  } cases[] = {
      {"", 0x00000000},       {"a", 0xeb978531},         {"ab", 0x421faa6e},
      {"abc", 0x33aff496},    {"abcd", 0xdb1720a5},      {"abcde", 0x518e3366},
      {"rules.ini", 0xf025a96c}, {"qv7md.mix", 0x252b54c6}, {"local.mix", 0xa8548fd9},
  };
  for (const auto& c : cases) EXPECT_EQ(qv7assets::mix_id(c.name), c.id) << c.name;
}

TEST(MixId, IgnoresCase) {
  EXPECT_EQ(qv7assets::mix_id("SOV07TMD.MAP"), qv7assets::mix_id("sov07tmd.map"));
  EXPECT_EQ(qv7assets::mix_id("Rules.Ini"), qv7assets::mix_id("rules.ini"));
}

}  // namespace
