// The build routines of the economy-side demos: placing house 0's structures, the
// multiple-factory factor, and the cells a factory may send a unit to.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/world/factory.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "play/demo/demo_build.h"
#include "tests/engine/world_fixture.h"

namespace demo_build_test {

using qv7engine::Building;
using qv7engine::BuildingAssets;
using qv7engine::World;

// Type numbers in these tests are positions in the two tables filled by demo_build_types, so the
// constants and that function must keep the same order.
constexpr int kYard = 0;
constexpr int kFactory = 1;

BuildingAssets demo_build_types() {
  BuildingAssets a;
  a.types.resize(2);
  a.art.resize(2);
  for (auto& t : a.types) {
    t.foundation_w = 2;
    t.foundation_h = 2;
    t.strength = 500;
    t.adjacent = 3;
  }
  // Only the factory has a build-up time, so the kBuildingComplete check in the first placement
  // test can tell a building put down finished from one still building up.
  a.art[kFactory].buildup_seconds = 2.5;
  return a;
}

struct DemoBuildWorld : ::testing::Test {
  qv7assets::MapFile map = qv7engine::testing::flat_map(32, 32);
  World world{map};
  BuildingAssets types = demo_build_types();

  // The 0 and true before the last two arguments add the yard finished; the speedup test passes
  // 5.0 and false there to get one still building up.
  int yard(int x, int y, int owner = 0) {
    return world.add_building(kYard, x, y, 2, 2, owner, 500, 0, 0, true, 0, false);
  }
};

// The yard covers columns 4 and 5, so column 7 is free and within the reach of 3: the very first
// cell tried is legal and x comes back equal to the start column.
TEST_F(DemoBuildWorld, PlacesActiveOnTheFirstLegalCellOfTheRow) {
  yard(4, 4);
  int x = -1, y = -1;
  ASSERT_TRUE(qv7engine::place_player_building(world, types, kFactory, 7, 4, x, y));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 4);
  const Building& b = world.buildings_.back();
  EXPECT_EQ(b.type, kFactory);
  EXPECT_EQ(b.house, 0);
  EXPECT_EQ(b.state, qv7engine::kBuildingComplete);
  EXPECT_EQ(b.strength, 500);
}

TEST_F(DemoBuildWorld, TriesSevenCellsAndNeverTheEighth) {
  // The yard at column 16 is within reach (3 cells) from x = 11 on; a unit in column 12 blocks
  // the footprints at x = 11 and 12, so x0 + 6 = 13 is the first legal cell.
  yard(16, 10);
  qv7engine::testing::add_domain_unit(world, 12, 10);
  int x = -1, y = -1;
  ASSERT_TRUE(qv7engine::place_player_building(world, types, kFactory, 7, 10, x, y));
  EXPECT_EQ(x, 13);
  EXPECT_EQ(y, 10);

  // With column 13 blocked too, only x0 + 7 = 14 would do, and it is never tried.
  World other{map};
  other.add_building(kYard, 16, 10, 2, 2, 0, 500, 0, 0, true, 0, false);
  qv7engine::testing::add_domain_unit(other, 12, 10);
  qv7engine::testing::add_domain_unit(other, 13, 10);
  int ox = -1, oy = -1;
  EXPECT_FALSE(qv7engine::place_player_building(other, types, kFactory, 7, 10, ox, oy));
  EXPECT_EQ(ox, -1);
  EXPECT_EQ(oy, -1);
  // Starting at 14 succeeds, so the failure above came from the limit of seven tries (7 to 13) and
  // not from the cell itself.
  EXPECT_TRUE(qv7engine::place_player_building(other, types, kFactory, 14, 10, ox, oy));
}

TEST_F(DemoBuildWorld, RefusesUnknownTypesAndRowsAwayFromTheBase) {
  yard(4, 4);
  int x = -7, y = -7;
  // With two types, 2 is the first index past the table and -1 lies before it; both are refused,
  // and the out parameters keep their -7.
  EXPECT_FALSE(qv7engine::place_player_building(world, types, 2, 7, 4, x, y));
  EXPECT_FALSE(qv7engine::place_player_building(world, types, -1, 7, 4, x, y));
  EXPECT_FALSE(qv7engine::place_player_building(world, types, kFactory, 20, 20, x, y));
  EXPECT_EQ(x, -7);
  EXPECT_EQ(y, -7);
  EXPECT_EQ(world.buildings_.size(), 1u);
}

TEST_F(DemoBuildWorld, FactorySpeedupCountsHouseZerosActiveFactories) {
  const std::vector<std::int32_t> factories{kFactory};
  struct Case {
    int house0, house1;
    double factor, expected;
  };
  // The expected values divide 1 by the factor once for each factory after the first: two give 1 /
  // 0.8 = 1.25, three give 1 / 0.64 = 1.5625. A factor of zero or less gives 1.0 instead of a
  // division.
  const Case cases[] = {
      {0, 0, 0.8, 1.0}, {1, 3, 0.8, 1.0}, {2, 0, 0.8, 1.25}, {3, 0, 0.8, 1.5625},
      {2, 1, 0.8, 1.25}, {3, 0, 0.0, 1.0}, {3, 0, -0.5, 1.0},
  };
  for (const Case& c : cases) {
    World w{map};
    for (int i = 0; i < c.house0; ++i) w.add_building(kFactory, 2 + 3 * i, 2, 2, 2, 0, 500, 0, 0, true, 0, false);
    for (int i = 0; i < c.house1; ++i) w.add_building(kFactory, 2 + 3 * i, 8, 2, 2, 1, 500, 0, 0, true, 0, false);
    EXPECT_DOUBLE_EQ(qv7engine::factory_speedup(w, factories, c.factor), c.expected)
        << c.house0 << " " << c.house1 << " " << c.factor;
  }
  // Still building up: not counted.
  World w{map};
  w.add_building(kFactory, 2, 2, 2, 2, 0, 500, 0, 5.0, false, 0, false);
  // One finished factory is left to count, hence 1.0; counting both would give 1.25.
  w.add_building(kFactory, 5, 2, 2, 2, 0, 500, 0, 0, true, 0, false);
  EXPECT_DOUBLE_EQ(qv7engine::factory_speedup(w, factories, 0.8), 1.0);
  EXPECT_DOUBLE_EQ(qv7engine::factory_speedup(w, {}, 0.8), 1.0);
}

TEST_F(DemoBuildWorld, ExitCellRejectsOccupiedAndOffGridCells) {
  world.enable_subcells();
  qv7engine::UnitCombat inf;
  inf.infantry = true;
  world.add_combat_unit(3, 3, 0, inf);
  const qv7engine::DemoExitCellFree free{world};
  EXPECT_TRUE(free(4, 3));
  EXPECT_FALSE(free(3, 3));  // infantry in a sub-cell spot
  EXPECT_FALSE(free(-1, 3));
  // On the 32 by 32 map the last valid index is 31, so 32 is the first one off the grid in each
  // direction.
  EXPECT_FALSE(free(32, 3));
  EXPECT_FALSE(free(3, 32));
}

}  // namespace demo_build_test
