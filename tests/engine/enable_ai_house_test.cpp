/*
 * Checks that switching one house to computer control leaves neighbouring and negative house
 * numbers unmarked.
 */
#include <gtest/gtest.h>

#include "engine/world/world.h"
#include "tests/engine/world_fixture.h"

namespace {

using qv7engine::AiHouseConfig;
using qv7engine::World;

TEST(EnableAiHouse, MarksOnlyThatHouseComputerRun) {
  const qv7assets::MapFile map = qv7engine::testing::flat_map(4, 4);
  World w(map);
  AiHouseConfig hard;
  hard.difficulty = 3;
  w.enable_ai_house(5, hard);
  EXPECT_TRUE(w.ai_enabled(5));
  for (int h : {-1, 0, 1, 4, 6}) EXPECT_FALSE(w.ai_enabled(h)) << h;
  // House 5 needs 5 + 1 = 6 entries; a negative house adds none.
  ASSERT_EQ(w.ai_houses_.size(), 6u);

  w.enable_ai_house(-2, AiHouseConfig{});
  EXPECT_EQ(w.ai_houses_.size(), 6u);
}

}  // namespace
