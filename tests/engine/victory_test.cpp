/*
 * Checks when a house counts as defeated and when that ends the match. Each test gives houses
 * units or buildings, turns the rule on with enable_victory, and lets step_victory judge them. The
 * second argument of enable_victory picks the short rule, under which ordinary units no longer
 * keep a house alive.
 */
#include <gtest/gtest.h>

#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

class Victory : public ::testing::Test {
 protected:
  qv7assets::MapFile map = testing::flat_map(8, 8);
  World w{map};
  void SetUp() override {
    BuildingTypeDef plain, wall, yard;
    wall.wall = true;
    yard.construction_yard = true;
    // The position in this list is the building type: 0 plain, 1 wall, 2 construction yard.
    w.lookup_types_ = {plain, wall, yard};
    for (int h = 0; h < 3; ++h) w.set_house(h, HouseRec{0, h, "", h, true, false});
  }
  int unit(int owner) {
    w.add_combat_unit(0, 0, owner, UnitCombat{});
    return static_cast<int>(w.units_.size()) - 1;
  }
};

TEST_F(Victory, NormalRuleCountsUnitsAndIgnoresWalls) {
  // Bit 1 stands for house 1. The fall of the last human ends a match, which would spoil the final
  // check.
  w.human_mask_ = 2;  // the falling house is not the only human
  w.enable_victory(true, false);
  w.add_building(1, 1, 1, 1, 1, 0, 10, 0, 0, true, 0, false);  // a wall
  const int u = unit(0);
  unit(1);
  unit(2);
  w.step_victory();
  EXPECT_FALSE(w.house_defeated(0));
  w.units_[static_cast<std::size_t>(u)].alive = false;
  w.step_victory();
  EXPECT_TRUE(w.house_defeated(0));
  EXPECT_FALSE(w.game_over_);
}

TEST_F(Victory, ShortRuleNeedsAStructureOrAYardDeployer) {
  w.enable_victory(true, true);
  unit(0);  // a tank only
  const int mcv = unit(1);
  // Deploying into type 2, the yard, is what lets this unit keep house 1 alive; house 2 lives by
  // its plain building.
  w.units_[static_cast<std::size_t>(mcv)].deploys_into = 2;
  w.add_building(0, 3, 3, 1, 1, 2, 10, 0, 0, true, 0, false);
  w.step_victory();
  EXPECT_TRUE(w.house_defeated(0));
  EXPECT_FALSE(w.house_defeated(1));
  EXPECT_FALSE(w.house_defeated(2));
}

TEST_F(Victory, AllAlliedMatchWaitsForADefeat) {
  w.set_pair_alliance(0, 1, true);
  w.set_pair_alliance(0, 2, true);
  w.set_pair_alliance(1, 2, true);
  w.enable_victory(true, false);
  unit(0);
  unit(1);
  unit(2);
  // No enemies are left from the start, but nobody has fallen yet, so the match must not end at
  // once.
  w.step_victory();
  EXPECT_FALSE(w.game_over_);
}

TEST_F(Victory, OneSidedAllianceKeepsTheMatchGoing) {
  w.enable_victory(true, false);
  // An alliance has to hold in both directions before the two survivors count as one side.
  w.set_ally_view(0, 1, true);
  unit(0);
  unit(1);
  w.step_victory();  // house 2 falls: two left, 0 counts 1 as ally but not the reverse
  EXPECT_TRUE(w.house_defeated(2));
  EXPECT_FALSE(w.game_over_);
}

TEST_F(Victory, LastHumanFallsAndTheLowerComputerWins) {
  w.set_house(3, HouseRec{0, 3, "", 9, true, false});
  w.enable_victory(true, false);
  w.ai_houses_.resize(4);
  w.ai_houses_[2].enabled = w.ai_houses_[3].enabled = true;
  w.human_mask_ = 1 | 2;
  w.ai_houses_[1].enabled = true;  // house 1 has a human bit but is played by the computer
  unit(1);
  unit(2);
  unit(3);
  // House 0 owns nothing and falls as the last real human. That ends the match although three
  // unallied houses still stand, and the lowest of them, house 1, wins.
  w.step_victory();
  EXPECT_TRUE(w.game_over_);
  EXPECT_EQ(w.winning_team(), 1);
}

TEST_F(Victory, PassiveHouseNeverKeepsTheMatchGoing) {
  // House 2 is marked passive, so its living unit does not stop house 0 from winning once house 1
  // falls.
  w.passive_houses_ = {0, 0, 1};
  w.enable_victory(true, false);
  unit(0);
  unit(2);
  w.step_victory();
  EXPECT_TRUE(w.house_defeated(1));
  EXPECT_TRUE(w.game_over_);
  EXPECT_EQ(w.winning_team(), 0);
}

TEST_F(Victory, OffDoesNothingAndOnResets) {
  w.step_victory();
  EXPECT_TRUE(w.house_defeated_.empty());
  w.game_over_ = true;
  w.winning_team_ = 4;
  w.enable_victory(true, true);
  EXPECT_FALSE(w.game_over_);
  EXPECT_EQ(w.winning_team_, -1);
  EXPECT_EQ(w.house_defeated_.size(), 3u);
  Building b;
  b.type = 1;
  EXPECT_TRUE(w.building_is_wall(b));
  EXPECT_TRUE(w.building_insignificant(b));
  // Type 9 lies past the end of the three types; such a building is not treated as insignificant.
  b.type = 9;
  EXPECT_FALSE(w.building_insignificant(b));
}

}  // namespace
}  // namespace qv7engine
