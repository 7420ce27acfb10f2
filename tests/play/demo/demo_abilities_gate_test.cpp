// The abilities demo's free area and its state fold, on small in-memory maps.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "engine/world/world_hash.h"
#include "play/demo/demo_abilities.h"
#include "tests/engine/world_fixture.h"

namespace demo_abilities_gate_test {

using qv7engine::World;
using qv7engine::testing::flat_map;

void demo_abilities_block(World& w, int x, int y) {
  w.passable_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w.grid_w_) + static_cast<std::size_t>(x)] = 0;
}

// On a 30 by 20 map without a start cell the search starts at (15, 10); the area keeps more
// than one cell from the top and left edges, and its far side stays below the width and height
// less 2: c + 16 < 28 and r + 6 < 18.
TEST(DemoAbilitiesGate, TheNearestRingToTheMiddleGivesTheOrigin) {
  const qv7assets::MapFile map = flat_map(30, 20);
  World w{map};
  int x = 0, y = 0;
  ASSERT_TRUE(qv7engine::abil_gate::open_rect(w, x, y));
  // Columns 2 to 11 and rows 2 to 11 qualify: ring 4 around (15, 10) is the first to reach
  // column 11, and its first qualifying cell in row-then-column order is (11, 6).
  EXPECT_EQ(x, 11);
  EXPECT_EQ(y, 6);
}

struct GateCase {
  const char* name;
  int width, height;
  bool found;
};

TEST(DemoAbilitiesGate, SmallMapsHaveNoArea) {
  const GateCase cases[] = {
      {"just too narrow", 20, 20, false},  // c > 1 and c + 16 < 17 cannot both hold
      {"just wide enough", 21, 20, true},  // c = 2: 18 < 19
      {"just too low", 30, 10, false},     // r > 1 and r + 6 < 7 cannot both hold
      {"just high enough", 30, 11, true},
  };
  for (const GateCase& c : cases) {
    SCOPED_TRACE(c.name);
    const qv7assets::MapFile map = flat_map(c.width, c.height);
    World w{map};
    int x = 0, y = 0;
    EXPECT_EQ(qv7engine::abil_gate::open_rect(w, x, y), c.found);
    if (!c.found) {
      EXPECT_EQ(x, 0);
      EXPECT_EQ(y, 0);
    }
  }
}

// One blocked or occupied cell inside every candidate leaves no area; the origin moves away
// from a blocked cell when another origin fits.
TEST(DemoAbilitiesGate, BlockedAndOccupiedCellsRuleOutAnArea) {
  {
    const qv7assets::MapFile map = flat_map(21, 20);  // a single column of origins, c = 2
    World w{map};
    for (int y = 2; y < 14; ++y) demo_abilities_block(w, 10, y);
    int x = 0, y = 0;
    EXPECT_FALSE(qv7engine::abil_gate::open_rect(w, x, y));
  }
  {
    const qv7assets::MapFile map = flat_map(21, 11);  // one origin only: (2, 2)
    World w{map};
    int x = 0, y = 0;
    ASSERT_TRUE(qv7engine::abil_gate::open_rect(w, x, y));
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 2);
    qv7engine::testing::add_test_tank(w, 17, 7, 0);
    x = y = 0;
    EXPECT_FALSE(qv7engine::abil_gate::open_rect(w, x, y));
  }
}

void demo_abilities_fold_setup(World& w) {
  qv7engine::testing::add_test_tank(w, 5, 5, 0);
  w.add_building(0, 10, 10, 1, 1, 1, 100, 0, 0.0, true, 0, false);
}

// Every field the fold reads changes the hash.
TEST(DemoAbilitiesGate, TheFoldSeesEachField) {
  const qv7assets::MapFile map = flat_map(24, 16);
  World w{map};
  demo_abilities_fold_setup(w);
  const std::uint64_t base = qv7engine::abil_gate::fold(qv7engine::kFnvOffsetBasis, w);
  EXPECT_NE(base, qv7engine::kFnvOffsetBasis);
  using Change = void (*)(World&);
  const Change changes[] = {
      [](World& v) { v.units_[0].cell_x += 1; },
      [](World& v) { v.units_[0].strength -= 1; },
      [](World& v) { v.units_[0].alive = false; },
      [](World& v) { v.units_[0].frozen = true; },
      [](World& v) { v.units_[0].carrier = 3; },
      [](World& v) { v.units_[0].parasite = 2; },
      [](World& v) { v.units_[0].ifv_weapon = 9; },
      [](World& v) { v.units_[0].warp_remaining = 125; },
      [](World& v) { v.ability_frame_ += 1; },
      [](World& v) { v.buildings_[0].strength -= 1; },
      [](World& v) { v.buildings_[0].state = qv7engine::kBuildingDestroyed; },
      [](World& v) { v.buildings_[0].delayed_kill = true; },
  };
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    World changed{map};
    demo_abilities_fold_setup(changed);
    EXPECT_EQ(qv7engine::abil_gate::fold(qv7engine::kFnvOffsetBasis, changed), base) << i;
    changes[i](changed);
    EXPECT_NE(qv7engine::abil_gate::fold(qv7engine::kFnvOffsetBasis, changed), base) << i;
  }
}

}  // namespace demo_abilities_gate_test
