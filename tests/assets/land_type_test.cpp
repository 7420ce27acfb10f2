/*
 * Pins the land type numbers and names, and the mapping from terrain bytes to land types.
 */
#include "assets/land_type.h"

#include <gtest/gtest.h>

namespace {

using qv7assets::LandType;

TEST(LandType, NumbersAndNamesMatchTheRulesSections) {
  const std::pair<LandType, std::string_view> cases[] = {
      {LandType::Clear, "Clear"}, {LandType::Road, "Road"},         {LandType::Water, "Water"},
      {LandType::Rock, "Rock"},   {LandType::Wall, "Wall"},         {LandType::Veviziri, "Veviziri"},
      {LandType::Beach, "Beach"}, {LandType::Rough, "Rough"},       {LandType::Ice, "Ice"},
      {LandType::Railroad, "Railroad"}, {LandType::Tunnel, "Tunnel"}, {LandType::Weeds, "Weeds"},
  };
  for (int i = 0; i < qv7assets::kLandTypeCount; ++i) {
    // The table is indexed by number, so its row order fixes the enumerators from Clear at 0 to
    // Weeds at 11.
    EXPECT_EQ(static_cast<int>(cases[i].first), i);
    EXPECT_EQ(qv7assets::land_type_name(cases[i].first), cases[i].second);
  }
  EXPECT_EQ(qv7assets::land_type_name(static_cast<LandType>(12)), "");
}

TEST(LandType, OfTerrainUsesTheLowFourBits) {
  const int expected[16] = {0, 8, 8, 8, 8, 10, 9, 3, 3, 2, 6, 1, 1, 0, 7, 3};
  // All 256 bytes are tried to show that the high bits are ignored: 0x25 has low bits 5 and gives
  // 10, Tunnel.
  for (int t = 0; t < 256; ++t)
    EXPECT_EQ(static_cast<int>(qv7assets::land_type_of_terrain(static_cast<uint8_t>(t))), expected[t & 15]) << t;
}

}  // namespace
