/*
 * Checks the world's building power switch, low power answer, construction yard test, match
 * outcomes and resignation. The tests change the buildings, units and house vectors of a small
 * economy world directly, call the world method under test and read the same state back. Outcomes
 * depend on order: victory must be enabled first, a defeat is recorded as soon as its flag is
 * seen, and a win is recorded once the game is over.
 */
#include <gtest/gtest.h>

#include "econ_world.h"

namespace qv7engine {
namespace {

using testing::EconWorld;
using testing::kRadar;

class PowerOutcomes : public ::testing::Test, public EconWorld {};

// Mode -1 toggles, 1 switches on and 0 switches off, and the result tells whether anything
// changed. The plant is refused because it supplies power instead of drawing it.
TEST_F(PowerOutcomes, OnlyConsumersSwitchAndEachChangeCounts) {
  const int radar = add(kRadar, 6, 2);
  EXPECT_FALSE(w.set_building_power(plant, -1));
  EXPECT_TRUE(w.set_building_power(radar, -1));
  EXPECT_TRUE(w.buildings_[static_cast<std::size_t>(radar)].powered_down);
  EXPECT_TRUE(w.set_building_power(radar, -1));
  EXPECT_FALSE(w.buildings_[static_cast<std::size_t>(radar)].powered_down);
  EXPECT_FALSE(w.set_building_power(radar, 1));  // already on
  EXPECT_TRUE(w.set_building_power(radar, 0));
  EXPECT_FALSE(w.set_building_power(radar, 0));
  EXPECT_FALSE(w.set_building_power(-1, 0));
  // A killed building keeps its index but can no longer be switched.
  kill_building(w.buildings_[static_cast<std::size_t>(radar)]);
  EXPECT_FALSE(w.set_building_power(radar, 1));
}

TEST_F(PowerOutcomes, LowPowerCountsABlackoutAsNoOutput) {
  const int radar = add(kRadar, 6, 2);
  w.buildings_[static_cast<std::size_t>(radar)].strength = 50;  // drain is not scaled
  EXPECT_FALSE(w.house_low_power(0));
  // With the plant's output taken as zero, nothing covers the radar's drain. Switching the radar
  // off below leaves 0 against 0, which is not low power.
  w.blackout_frames_[0] = 10;
  EXPECT_TRUE(w.house_low_power(0));
  EXPECT_FALSE(w.house_low_power(1));
  w.set_building_power(radar, 0);
  EXPECT_FALSE(w.house_low_power(0));
}

TEST_F(PowerOutcomes, ConstructionYardAlive) {
  EXPECT_FALSE(w.econ_conyard_alive(0));
  const int y = add(testing::kYard, 2, 2);
  EXPECT_TRUE(w.econ_conyard_alive(0));
  EXPECT_FALSE(w.econ_conyard_alive(1));
  // A yard still building up does not count as alive, so the house is without one again.
  w.buildings_[static_cast<std::size_t>(y)].state = kBuildingUp;
  EXPECT_FALSE(w.econ_conyard_alive(0));
}

TEST_F(PowerOutcomes, OutcomesAreDecidedOnceAndWinnersCheer) {
  w.ensure_houses_default();
  w.step_house_outcomes();
  EXPECT_TRUE(w.house_outcome_.empty());  // victory off: nothing recorded
  w.enable_victory(true, false);
  // Taken before the units are added: the rifle gets this index and the tank the next one.
  const int rifle = static_cast<int>(w.units_.size());
  w.add_combat_unit(5, 5, 0, w.econ_rules_[0].units[testing::kRifle].combat);
  w.add_combat_unit(6, 5, 0, w.econ_rules_[0].units[testing::kTank].combat);
  w.house_defeated_[1] = 1;
  w.step_house_outcomes();
  // Outcomes are -1 for lost, 0 for undecided and 1 for won. House 0 stays undecided although
  // house 1 has lost, because the game is not over yet.
  EXPECT_EQ(w.house_outcome_, (std::vector<std::int32_t>{0, -1, 0}));
  EXPECT_EQ(w.victory_cheered_, (std::vector<std::uint8_t>{0, 0, 0}));
  w.game_over_ = true;
  w.step_house_outcomes();
  // House 2 of the default houses takes no part in the match.
  EXPECT_EQ(w.house_outcome_, (std::vector<std::int32_t>{1, -1, 0}));
  EXPECT_EQ(w.victory_cheered_, (std::vector<std::uint8_t>{1, 0, 0}));
  EXPECT_TRUE(w.units_[static_cast<std::size_t>(rifle)].anim.cheer_request);
  EXPECT_FALSE(w.units_[static_cast<std::size_t>(rifle + 1)].anim.cheer_request);
  // A late defeat and a cleared cheer request would show up if the step decided or cheered a
  // second time.
  w.house_defeated_[0] = 1;
  w.units_[static_cast<std::size_t>(rifle)].anim.cheer_request = false;
  w.step_house_outcomes();
  EXPECT_EQ(w.house_outcome_[0], 1);  // once decided, never changed
  EXPECT_FALSE(w.units_[static_cast<std::size_t>(rifle)].anim.cheer_request);
}

TEST_F(PowerOutcomes, ResignationKillsEverythingButLeavesTheDyingAlone) {
  const int a = add(testing::kPlant, 2, 2, 1);
  const int b = add(kRadar, 6, 2, 1);
  const int mine = add(kRadar, 10, 2, 0);
  kill_building(w.buildings_[static_cast<std::size_t>(b)]);
  // A marker value: killing this dying building again would be expected to disturb its timer.
  w.buildings_[static_cast<std::size_t>(b)].death_timer = 0.5;
  w.add_combat_unit(5, 5, 1, w.econ_rules_[0].units[testing::kRifle].combat);
  w.resign_house(1);
  EXPECT_TRUE(w.house_defeated(1));
  EXPECT_EQ(w.buildings_[static_cast<std::size_t>(a)].state, kBuildingDestroyed);
  EXPECT_EQ(w.buildings_[static_cast<std::size_t>(a)].strength, 0);
  EXPECT_EQ(w.buildings_[static_cast<std::size_t>(b)].death_timer, 0.5);
  EXPECT_EQ(w.buildings_[static_cast<std::size_t>(mine)].state, kBuildingComplete);
  EXPECT_FALSE(w.units_.back().alive_not_dying());
  w.resign_house(3);  // beyond the three houses: nothing
  w.resign_house(-1);
  EXPECT_EQ(w.house_defeated_.size(), 3u);
}

}  // namespace
}  // namespace qv7engine
