/*
 * Exercises the house table of a World: the defaults before any house is set, alliances, who may
 * command whom, and the effect of diplomacy on targets and on AI anger. Alliances come from team
 * numbers until the first change builds a matrix from them, which then holds a separate view for
 * each direction. That is why a one-sided offer, a mutual alliance and a break are told apart by
 * the returned AllyChange. Tests configure the houses first and then alter single fields to
 * isolate one condition.
 */
#include <gtest/gtest.h>

#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

using AC = AllyChange;

class Houses : public ::testing::Test {
 protected:
  qv7assets::MapFile map = testing::flat_map(4, 4);
  World w{map};
  // House h gets colour h and team h; the flag moves houses 0 and 1 to team 2. House 2, if
  // configured, has team 2 by its own number, so configure(3, true) puts all three on one team.
  void configure(int n, bool same_team_01 = false) {
    for (int h = 0; h < n; ++h)
      w.set_house(h, HouseRec{0, h, "", same_team_01 && h < 2 ? 2 : h, true, false});
  }
};

// An empty table still has to answer: each house is its own team and an enemy of the others, a
// negative number counts as a combatant, and the house count is 3.
TEST_F(Houses, BeforeConfiguration) {
  EXPECT_TRUE(w.is_enemy(0, 1));
  EXPECT_TRUE(w.are_allied(0, 0));
  EXPECT_FALSE(w.are_allied(0, 1));
  EXPECT_EQ(w.house_team(5), 5);
  EXPECT_EQ(w.house_side(1), 1);
  EXPECT_EQ(w.house_side(2), 0);
  EXPECT_EQ(w.house_color(1), 1);
  EXPECT_EQ(w.house_color(0), 2);
  EXPECT_TRUE(w.house_combatant(-3));
  EXPECT_EQ(w.house_count(), 3);
}

TEST_F(Houses, TeamsDecideUntilTheMatrixExistsAndSeedIt) {
  configure(3, true);
  EXPECT_TRUE(w.are_allied(0, 1));
  EXPECT_FALSE(w.is_enemy(0, 1));
  w.set_pair_alliance(0, 2, false);  // any write builds the matrix from the teams
  // One entry per ordered pair: 3 * 3 = 9. Only the pair 0 and 2 was changed, so 0 and 1 stay
  // allied through the team they were seeded from.
  EXPECT_EQ(w.ally_pairs_.size(), 9u);
  EXPECT_TRUE(w.are_allied(0, 1));
  EXPECT_TRUE(w.is_enemy(0, 2));
}

TEST_F(Houses, NonCombatantIsNeitherEnemyNorTeamAlly) {
  configure(2);
  w.set_house(2, HouseRec{3, 2, "", 0, false, false});
  EXPECT_FALSE(w.is_enemy(0, 2));
  EXPECT_FALSE(w.are_allied(0, 2));  // same team, but not a combatant
  EXPECT_FALSE(w.allied_with(0, 2));
}

// The first toggle sets only the caller's view, and the answering one makes it mutual. Toggling a
// mutual alliance clears both directions at once. Four houses are used so that an opponent remains
// after each alliance.
TEST_F(Houses, OfferMutualAndBreak) {
  configure(4);
  EXPECT_EQ(w.toggle_alliance(0, 1), AC::Allies);
  EXPECT_TRUE(w.allied_with(0, 1));
  EXPECT_FALSE(w.allied_with(1, 0));
  EXPECT_EQ(w.toggle_alliance(1, 0), AC::Mutual);
  EXPECT_EQ(w.toggle_alliance(0, 1), AC::MutualBroken);
  EXPECT_FALSE(w.allied_with(0, 1));
  EXPECT_FALSE(w.allied_with(1, 0));
  EXPECT_EQ(w.toggle_alliance(2, 3), AC::Allies);
  // Ending a one-sided alliance reports War, not MutualBroken, which is kept for the case where
  // both sides had agreed.
  EXPECT_EQ(w.make_enemy(2, 3), AC::War);
  EXPECT_EQ(w.toggle_alliance(1, 1), AC::Nothing);
}

TEST_F(Houses, ToggleAgainstOneSidedAllyMakesItMutual) {
  configure(4);
  w.set_ally_view(1, 0, true);
  EXPECT_EQ(w.toggle_alliance(0, 1), AC::Mutual);
}

TEST_F(Houses, AllianceMustLeaveSomeoneToFight) {
  configure(3);
  w.set_house(2, HouseRec{0, 2, "", 2, true, false});
  EXPECT_EQ(w.make_ally(0, 1), AC::Allies);
  // House 0 already has 1 as an ally, so taking 2 as well would leave it nobody to fight;
  // make_ally then changes nothing.
  EXPECT_FALSE(w.can_ally(0, 2));
  EXPECT_EQ(w.make_ally(0, 2), AC::Nothing);
  w.passive_houses_ = {0, 0, 1};
  EXPECT_FALSE(w.can_ally(1, 2));
}

// House 0's unit and building aim at house 1's. The one-sided result Allies is enough to reset
// those aims to -1, including the separate target of a building's garrison.
TEST_F(Houses, MakeAllyDropsTargets) {
  configure(3);
  w.add_combat_unit(0, 0, 0, UnitCombat{});
  w.add_combat_unit(1, 0, 1, UnitCombat{});
  w.add_building(0, 2, 2, 1, 1, 0, 10, 0, 0, true, 0, false);
  w.add_building(0, 3, 3, 1, 1, 1, 10, 0, 0, true, 0, false);
  w.units_[0].target_unit = 1;
  w.units_[0].target_building = 1;
  w.buildings_[0].target_unit = 1;
  w.buildings_[0].garrison_target_unit = 1;
  w.set_house(3, HouseRec{0, 0, "", 3, true, false});
  EXPECT_EQ(w.make_ally(0, 1), AC::Allies);
  EXPECT_EQ(w.units_[0].target_unit, -1);
  EXPECT_EQ(w.units_[0].target_building, -1);
  EXPECT_EQ(w.buildings_[0].target_unit, -1);
  EXPECT_EQ(w.buildings_[0].garrison_target_unit, -1);
}

// House 0 counts as human without a flag, house 2 through its flag and house 3 once it has a
// player economy. House 0 may command house 2 but not 3, while house 1 may not command 2;
// commander -1 is accepted for house 3.
TEST_F(Houses, CommandAndHumanQueries) {
  configure(4);
  w.houses_[2].human = true;
  EXPECT_TRUE(w.human_commanded(0));
  EXPECT_FALSE(w.human_commanded(1));
  EXPECT_TRUE(w.human_commanded(2));
  EXPECT_FALSE(w.human_commanded(70));
  EXPECT_TRUE(w.can_command(-1, 3));
  EXPECT_TRUE(w.can_command(3, 3));
  EXPECT_TRUE(w.can_command(0, 2));
  EXPECT_FALSE(w.can_command(1, 2));
  EXPECT_FALSE(w.can_command(0, 3));
  EXPECT_FALSE(w.can_command(0, 9));
  w.enable_player_economy(3, 1000);
  EXPECT_TRUE(w.human_commanded(3));
}

TEST_F(Houses, ToggleAllowedNeedsAHumanPeer) {
  configure(3);
  EXPECT_FALSE(w.alliance_toggle_allowed(0, 1));
  // Bit h of the mask stands for house h, so the value 2 marks house 1.
  w.human_mask_ |= 2;
  EXPECT_TRUE(w.alliance_toggle_allowed(0, 1));
  w.ai_houses_.resize(2);
  w.ai_houses_[1].enabled = true;
  EXPECT_FALSE(w.alliance_toggle_allowed(0, 1));
  // The AI is switched off again so that the next refusal can come only from the global setting.
  w.ai_houses_[1].enabled = false;
  w.ally_change_allowed_ = false;
  EXPECT_FALSE(w.alliance_toggle_allowed(0, 1));
}

TEST_F(Houses, SetHouseGrowsTheTables) {
  w.set_house(5, HouseRec{1, 4, "Land", 7, true, true});
  EXPECT_EQ(w.houses_.size(), 6u);
  // Setting house 5 creates the gap houses 0 to 4 too. Their team of -1 means unset and reads as
  // their own number, so house 3 is on team 3.
  EXPECT_EQ(w.houses_[3].team, -1);
  EXPECT_EQ(w.house_team(3), 3);
  EXPECT_EQ(w.house_team(5), 7);
  EXPECT_EQ(w.house_color(5), 4);
  EXPECT_EQ(w.house_color(9), 2);
  EXPECT_EQ(w.blackout_frames_.size(), 6u);
  EXPECT_EQ(w.house_credits_.size(), 6u);
  // A negative index is ignored and must not resize the tables.
  w.set_house(-1, HouseRec{});
  EXPECT_EQ(w.houses_.size(), 6u);
}

TEST_F(Houses, AiAngerFollowsDiplomacy) {
  configure(3);
  w.ai_houses_.resize(3);
  w.ai_houses_[0].enabled = true;
  w.add_unit(1, 1, "U", 0).house = 1;  // only a house still in the match becomes the enemy
  // Declaring war raises house 0's anger at house 1 from 0 to 1 and makes 1 its chosen enemy; the
  // alliance below sets the anger back to 0.
  w.make_enemy(0, 1);
  EXPECT_EQ(w.ai_houses_[0].anger[1], 1);
  EXPECT_EQ(w.ai_houses_[0].enemy_house, 1);
  w.set_pair_alliance(0, 1, true);
  EXPECT_EQ(w.ai_houses_[0].anger[1], 0);
}

}  // namespace
}  // namespace qv7engine
