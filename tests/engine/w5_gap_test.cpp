// Gap generators: which houses a powered generator covers, and the re-shroud of covered cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/world/world.h"
#include "w5_fixture.h"

namespace qv7engine {
namespace {

using testing::bld;
using testing::flat_map;
using testing::w5_building;

constexpr int kSize = 16;

// House 0 owns the generator at (8, 8); 1 is an enemy person, 2 an ally of 0, 3 a computer
// player, 4 a non-combatant house. Every house starts with the whole map explored.
struct Gap {
  qv7assets::MapFile map = flat_map(kSize, kSize);
  World w{map};
  int gen = -1;
  int plant = -1;
  Gap() {
    World::HouseRec ally;
    ally.team = 7;
    World::HouseRec neutral;
    neutral.combatant = false;
    w.set_house(0, ally);
    w.set_house(1, World::HouseRec{});
    w.set_house(2, ally);
    w.set_house(3, World::HouseRec{});
    w.set_house(4, neutral);
    w.enable_ai_house(3, AiHouseConfig{});
    w.refresh_building_types(testing::w5_types());
    w.enable_shroud(true);
    for (auto& g : w.explored_) std::fill(g.begin(), g.end(), 1);
    gen = w5_building(w, testing::kW5Gap, 8, 8, 0);
    plant = w5_building(w, testing::kW5Plant, 0, 0, 0);
    w.arm_w5(RulesW5{}, {});
    w.w5_.w5_frame = 1;  // away from the periodic re-shroud
  }
  std::size_t cell(int x, int y) const { return static_cast<std::size_t>(y * kSize + x); }
  int covered(int house) const {
    return static_cast<int>(std::count_if(w.w5_hide_.begin(), w.w5_hide_.end(), [&](std::uint32_t m) {
      return (m >> house) & 1u;
    }));
  }
  int unexplored(int house) const {
    const auto& g = w.explored_[static_cast<std::size_t>(house)];
    return static_cast<int>(std::count(g.begin(), g.end(), 0));
  }
};

TEST(W5Gap, RadiusThreeCoversFortyFiveCellsFromEnemyPeopleOnly) {
  Gap g;
  g.w.w5_gap_pass(0);
  EXPECT_TRUE(bld(g.w, g.gen).gap_active);
  EXPECT_EQ(g.covered(1), 45);
  for (int h : {0, 2, 3, 4}) EXPECT_EQ(g.covered(h), 0) << h;
  // The disc: dx^2 + dy^2 < 16 around (8, 8).
  EXPECT_NE(g.w.w5_hide_[g.cell(11, 8)], 0u);
  EXPECT_NE(g.w.w5_hide_[g.cell(11, 10)], 0u);  // 9 + 4
  EXPECT_EQ(g.w.w5_hide_[g.cell(11, 11)], 0u);  // 9 + 9
  EXPECT_EQ(g.w.w5_hide_[g.cell(12, 8)], 0u);
  // Newly active: the enemy lost the covered cells it does not see right now.
  EXPECT_EQ(g.unexplored(1), 45);
  EXPECT_EQ(g.w.w5_gap_hidden(1), 45);
  EXPECT_EQ(g.unexplored(2), 0);
  EXPECT_EQ(g.w.w5_gap_hidden(2), 0);
}

TEST(W5Gap, TheCentreOfALargerFoundationIsItsIntegerHalf) {
  Gap g;
  bld(g.w, g.gen).width = 3;
  bld(g.w, g.gen).height = 2;  // centre (9, 9)
  g.w.w5_gap_pass(0);
  EXPECT_NE(g.w.w5_hide_[g.cell(12, 9)], 0u);
  EXPECT_EQ(g.w.w5_hide_[g.cell(12, 8)] & 2u, 2u);
  EXPECT_EQ(g.w.w5_hide_[g.cell(9, 13)], 0u);
  EXPECT_EQ(g.covered(1), 45);
}

TEST(W5Gap, LosingPowerEndsTheCover) {
  Gap g;
  g.w.w5_gap_pass(0);
  ASSERT_TRUE(bld(g.w, g.gen).gap_active);
  bld(g.w, g.plant).alive = false;
  bld(g.w, g.gen).chargers = {5};  // one overpowering unit does not keep it running
  g.w.w5_gap_pass(0);
  EXPECT_FALSE(bld(g.w, g.gen).gap_active);
  EXPECT_TRUE(g.w.w5_hide_.empty());
  EXPECT_FALSE(g.w.w5_.gap_dirty);
  EXPECT_EQ(g.w.w5_gap_hidden(1), 0);
  bld(g.w, g.gen).chargers = {5, 6};
  g.w.w5_gap_pass(0);
  EXPECT_TRUE(bld(g.w, g.gen).gap_active);
  EXPECT_EQ(g.covered(1), 45);
}

TEST(W5Gap, BuildingUpOrUnarmedCastsNothing) {
  {
    Gap g;
    bld(g.w, g.gen).state = kBuildingUp;
    g.w.w5_gap_pass(0);
    EXPECT_TRUE(g.w.w5_hide_.empty());
    EXPECT_EQ(g.unexplored(1), 0);
  }
  {
    Gap g;
    g.w.w5_.enabled = false;
    g.w.w5_gap_pass(0);
    EXPECT_TRUE(g.w.w5_hide_.empty());
    EXPECT_FALSE(bld(g.w, g.gen).gap_active);
  }
}

TEST(W5Gap, LaterPassesReshroudOnlyRevealedHousesOrEvery120thFrame) {
  Gap g;
  g.w.w5_gap_pass(0);  // newly active
  auto explore_all = [&] {
    for (auto& e : g.w.explored_) std::fill(e.begin(), e.end(), 1);
  };
  explore_all();
  g.w.w5_gap_pass(0);  // frame 1, no reveal
  EXPECT_EQ(g.unexplored(1), 0);
  g.w.map_reveal_[1] = 1;
  g.w.w5_gap_pass(0);
  EXPECT_EQ(g.unexplored(1), 45);
  explore_all();
  g.w.map_reveal_[1] = 0;
  g.w.w5_.w5_frame = 120;
  g.w.w5_gap_pass(0);
  EXPECT_EQ(g.unexplored(1), 45);
}

TEST(W5Gap, CellsTheHouseSeesStayExploredAndAreRemembered) {
  Gap g;
  g.w.visible_[1][g.cell(8, 8)] = 1;
  g.w.visible_[0][g.cell(9, 8)] = 1;
  g.w.w5_gap_pass(0);
  EXPECT_EQ(g.unexplored(1), 44);
  EXPECT_EQ(g.w.w5_own_[g.cell(8, 8)], 2u);
  EXPECT_EQ(g.w.w5_own_[g.cell(9, 8)], 1u);
  EXPECT_EQ(g.w.w5_own_[g.cell(0, 0)], 0u);  // not covered
}

TEST(W5Gap, RehidePassClearsRevealedHousesExceptWhatTheySaw) {
  Gap g;
  g.w.visible_[1][g.cell(8, 8)] = 1;
  g.w.w5_gap_pass(0);
  // A full reveal after the first pass.
  std::fill(g.w.explored_[1].begin(), g.w.explored_[1].end(), 1);
  std::fill(g.w.visible_[1].begin(), g.w.visible_[1].end(), 1);
  g.w.w5_gap_pass(1);  // not revealed by a radar: untouched
  EXPECT_EQ(g.unexplored(1), 0);
  g.w.map_reveal_[1] = 1;
  g.w.w5_gap_pass(1);
  EXPECT_EQ(g.unexplored(1), 44);
  EXPECT_EQ(g.w.visible_[1][g.cell(9, 8)], 0);
  EXPECT_EQ(g.w.visible_[1][g.cell(8, 8)], 1);
  EXPECT_EQ(g.w.visible_[1][g.cell(0, 0)], 1);
}

TEST(W5Gap, HiddenCountOfHousesOutsideTheMask) {
  Gap g;
  g.w.w5_gap_pass(0);
  EXPECT_EQ(g.w.w5_gap_hidden(32), 0);
  EXPECT_EQ(g.w.w5_gap_hidden(-1), 0);
  EXPECT_EQ(g.w.w5_gap_hidden(7), 0);  // no grid
}

}  // namespace
}  // namespace qv7engine
