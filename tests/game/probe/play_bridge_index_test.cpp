// The bridge cells the bridge points measure from follow the piece grid, however it changed.
#include "game/probe/play_bridge_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/world/world.h"
#include "tests/engine/world_fixture.h"

namespace qv7engine {
namespace {

using Cells = std::vector<std::pair<int, int>>;

// A 16 by 16 map with a low bridge of the first axis on rows 4 to 6, columns 5 to 10, its ends
// on columns 5 and 10: each column is a section, so the middle row holds the bridge cells.
class PlayBridges : public ::testing::Test {
 protected:
  static constexpr int kW = 16;
  qv7assets::MapFile map = testing::flat_map(kW, kW);
  World w{map};
  PlayBridgeIndex index;
  const Cells middle_row{{5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}, {10, 5}};

  void SetUp() override {
    std::vector<int> ids(kW * kW, -1);
    for (int y = 4; y <= 6; ++y)
      for (int x = 5; x <= 10; ++x) ids[static_cast<std::size_t>(y * kW + x)] = x == 5 ? 92 : x == 10 ? 94 : 74 + (x % 6);
    w.set_bridges(ids, {});
  }
  Cells cells() {
    Cells out;
    for (const PlayBridgeIndex::Span& s : index.spans(w)) out.emplace_back(s.x, s.y);
    return out;
  }
};

TEST_F(PlayBridges, TheMiddleRowInRowOrderWithItsAxis) {
  EXPECT_EQ(cells(), middle_row);
  for (const PlayBridgeIndex::Span& s : index.spans(w)) EXPECT_EQ(s.axis, LowAxis::One);
}

TEST_F(PlayBridges, FollowsABrokenPieceItsRepairAndAGridWrittenWhole) {
  EXPECT_EQ(cells(), middle_row);
  w.set_bridge_cell(7, 5, 100);  // the destroyed span of the first axis
  EXPECT_EQ(cells(), (Cells{{5, 5}, {6, 5}, {8, 5}, {9, 5}, {10, 5}}));
  w.set_bridge_cell(7, 5, 75);
  EXPECT_EQ(cells(), middle_row);
  // As a loaded game writes it: the whole grid at once, the version left as it was.
  const std::uint32_t version = w.bridge_version_;
  std::vector<std::int16_t> grid(kW * kW, -1);
  for (int y = 0; y <= 2; ++y) grid[static_cast<std::size_t>(y * kW + 3)] = 74;
  w.bridge_ovl_ = grid;
  EXPECT_EQ(w.bridge_version_, version);
  EXPECT_EQ(cells(), (Cells{{3, 1}}));
  w.bridge_ovl_.clear();
  EXPECT_TRUE(cells().empty());
}

}  // namespace
}  // namespace qv7engine
