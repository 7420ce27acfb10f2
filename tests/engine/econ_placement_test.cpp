// The player's placement test: the house's rules choose the grid, the base mask, allied bases
// and the wall flag; the playable area cuts the footprint.
#include <gtest/gtest.h>

#include <vector>

#include "econ_world.h"

namespace qv7engine {
namespace {

using testing::EconWorld;
using testing::kBarracks;
using testing::kPlant;
using testing::kShipyard;
using testing::kWall;
using testing::kYard;

// The fixture's yard covers columns and rows 10 to 12, so a building at x 14 leaves only column 13
// between them, inside the 2 cells that econ_types allows.
class EconPlacement : public ::testing::Test, public EconWorld {
 protected:
  void SetUp() override { add(kYard, 10, 10); }
  // Edits a copy and installs it again through set_player_econ_rules, so a change takes the same
  // path as the first install. Needs rules already installed for house 0, which the EconWorld
  // constructor sees to; edit is a plain function pointer, so the lambdas passed in can't capture.
  void change_rules(void (*edit)(PlayerEconRules&)) {
    PlayerEconRules r = *w.player_econ_rules(0);
    edit(r);
    w.set_player_econ_rules(0, r);
  }
};

TEST_F(EconPlacement, NextToTheYardIsLegalAndFarAwayIsNot) {
  EXPECT_TRUE(w.econ_placement(0, kBarracks, 14, 10).ok);  // gap 1, adjacent 2
  const PlacementCheck far = w.econ_placement(0, kBarracks, 20, 20);
  EXPECT_FALSE(far.ok);
  // All four cells of the 2 by 2 footprint are legal in themselves; the refusal comes from the
  // distance to the base alone.
  EXPECT_EQ(far.cells, std::vector<bool>(4, true));
  // Type 99 is past the end of the type table, so there is no footprint and the cell list stays
  // empty.
  const PlacementCheck none = w.econ_placement(0, 99, 14, 10);
  EXPECT_FALSE(none.ok);
  EXPECT_TRUE(none.cells.empty());
}

TEST_F(EconPlacement, AWaterBoundTypeNeedsTheWaterGrid) {
  change_rules([](PlayerEconRules& r) {
    r.water_bound.assign(testing::kTypeCount, 0);
    r.water_bound[kShipyard] = 1;
  });
  w.water_passable_.clear();
  EXPECT_FALSE(w.econ_placement(0, kShipyard, 14, 10).ok);
  EXPECT_TRUE(w.econ_placement(0, kBarracks, 14, 10).ok);
  w.water_passable_.assign(w.passable_.size(), 0);
  // Water only under columns 14 to 16 and rows 10 to 12, the exact 3 by 3 footprint of the
  // shipyard; 40 is the map width.
  for (int y = 10; y < 13; ++y)
    for (int x = 14; x < 17; ++x) w.water_passable_[static_cast<std::size_t>(y * 40 + x)] = 1;
  EXPECT_TRUE(w.econ_placement(0, kShipyard, 14, 10).ok);
  EXPECT_FALSE(w.econ_placement(0, kShipyard, 15, 10).ok);  // its last column is land
}

TEST_F(EconPlacement, TheBaseMaskLeavesOutTypesThatDoNotCount) {
  change_rules([](PlayerEconRules& r) { r.base_normal = {0}; });  // the yard does not count
  EXPECT_FALSE(w.econ_placement(0, kBarracks, 14, 10).near_base);
  add(kPlant, 20, 10);  // types beyond the mask count
  // The plant starts at column 20 and the barracks ends at 18, a gap of one. The yard ends at 12,
  // too far away to help.
  EXPECT_TRUE(w.econ_placement(0, kBarracks, 17, 10).ok);
}

TEST_F(EconPlacement, AnAlliedBaseCountsOnlyWhenTheRulesAllowIt) {
  for (int h = 0; h < 3; ++h) w.set_house(h, HouseRec{h, h, "", h, true, h == 0});
  w.set_pair_alliance(0, 1, true);
  add(kPlant, 30, 10, 1);
  // House 1's plant is one cell away, but an alliance alone does not lend its base.
  EXPECT_FALSE(w.econ_placement(0, kBarracks, 27, 10).ok);
  change_rules([](PlayerEconRules& r) {
    r.build_off_ally = true;
    r.ally_eligible.assign(testing::kTypeCount, 0);
    r.ally_eligible[kPlant] = 1;
  });
  EXPECT_TRUE(w.econ_placement(0, kBarracks, 27, 10).ok);
  // With the rules unchanged, ending the alliance is enough to withdraw the permission.
  w.set_pair_alliance(0, 1, false);
  EXPECT_FALSE(w.econ_placement(0, kBarracks, 27, 10).ok);
}

TEST_F(EconPlacement, OnlyTheWallMayStandOnOre) {
  w.build_static_.assign(w.passable_.size(), 1);
  w.ore_.set(14, 10, kOreOre, 5, 0);
  EXPECT_TRUE(w.econ_placement(0, kWall, 14, 10).ok);
  EXPECT_FALSE(w.econ_placement(0, kPlant, 14, 10).ok);
  w.build_static_.clear();  // without the static grid the ore does not matter
  EXPECT_TRUE(w.econ_placement(0, kPlant, 14, 10).ok);
}

TEST_F(EconPlacement, CellsOutsideThePlayableAreaAreIllegal) {
  ASSERT_TRUE(w.econ_placement(0, kBarracks, 14, 10).ok);
  w.set_playfield(true, true, 40, 0, 0, 0, 0);  // nothing is playable
  const PlacementCheck r = w.econ_placement(0, kBarracks, 14, 10);
  EXPECT_FALSE(r.ok);
  // The base test and the cell test report separately: the yard is still near while every cell is
  // refused.
  EXPECT_TRUE(r.near_base);
  EXPECT_EQ(r.cells, std::vector<bool>(4, false));
}

}  // namespace
}  // namespace qv7engine
