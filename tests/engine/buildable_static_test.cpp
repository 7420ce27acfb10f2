#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/world/building.h"

namespace qv7engine {
namespace {

// Clear (0) and Road (1) allowed, everything else not.
constexpr std::array<bool, 12> kClearAndRoad = {true, true};

TEST(BuildableStatic, LandTypeAndEveryExclusionGridDecide) {
  const std::vector<std::uint8_t> land = {0, 1, 2, 0, 0, 0, 12, 0};
  const std::vector<std::uint8_t> blocked = {0, 0, 0, 1};
  const std::vector<std::uint8_t> ramps = {0, 0, 0, 0, 3};
  const std::vector<std::uint8_t> extra = {0, 0, 0, 0, 0, 1};
  // Cell 6 has a land type past the table; cell 7 lies past every exclusion grid.
  EXPECT_EQ(buildable_static(land, blocked, ramps, extra, kClearAndRoad.data()),
            (std::vector<std::uint8_t>{1, 1, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(buildable_static(land, {}, {}, {}, kClearAndRoad.data()),
            (std::vector<std::uint8_t>{1, 1, 0, 1, 1, 1, 0, 1}));
  EXPECT_EQ(buildable_static(land, {}, {}, {}, nullptr), std::vector<std::uint8_t>(8, 0));
  EXPECT_TRUE(buildable_static({}, blocked, ramps, extra, kClearAndRoad.data()).empty());
}

}  // namespace
}  // namespace qv7engine
