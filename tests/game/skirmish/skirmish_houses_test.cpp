/*
 * Checks the skirmish set-up record and what configure_skirmish_houses makes of it in a World. The
 * record cases look at default values, copying and the set-up built from rules text. The world
 * cases fill a record, apply it to a small flat world and read back houses, credits, computer
 * players, shroud and alliances. Some switches are first set to the opposite of the expected
 * value, so that a result cannot come from what was already there.
 */
#include "game/skirmish/skirmish.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "assets/ini.h"
#include "assets/rules.h"
#include "engine/world/world.h"
#include "tests/engine/world_fixture.h"

namespace {

using qv7engine::configure_skirmish_houses;
using qv7engine::HouseRec;
using qv7engine::SkirmishConfig;
using qv7engine::SkirmishSlot;
using qv7engine::World;

// With the empty default text the rules hold no section, so the record shows the values used when
// nothing is set.
SkirmishConfig default_config(const std::string& rules_text = "") {
  const qv7assets::Ini ini = qv7assets::Ini::parse(rules_text);
  const qv7assets::Rules rules = qv7assets::Rules::load(ini);
  return qv7engine::default_skirmish_config(rules);
}

// The map is 6 by 5, so a per-cell layer has 30 entries. map_ must stay declared before world_,
// because members are built in declaration order and the world is built from the map.
class SkirmishHouses : public ::testing::Test {
 protected:
  qv7assets::MapFile map_ = qv7engine::testing::flat_map(6, 5);
  World world_{map_};
};

TEST(SkirmishConfigRecord, DefaultsOfARecordAndASlot) {
  const SkirmishConfig c;
  EXPECT_EQ(c.map_name, "mapsmd03");
  EXPECT_EQ(c.map_file, "");
  EXPECT_FALSE(c.use_map_file);
  EXPECT_TRUE(c.slots.empty());
  EXPECT_EQ(c.credits, 10000.0);
  EXPECT_EQ(c.unit_count, 10);
  EXPECT_EQ(c.tech_level, 10);
  EXPECT_TRUE(c.shroud);
  EXPECT_FALSE(c.crates);
  EXPECT_TRUE(c.superweapons);
  EXPECT_TRUE(c.short_game);
  EXPECT_EQ(c.game_speed, -1);
  EXPECT_EQ(c.session_seed, 0u);
  EXPECT_EQ(c.mcv_repacks, -1);
  EXPECT_EQ(c.mode_rules_file, "");
  EXPECT_FALSE(c.build_off_ally);
  EXPECT_EQ(c.game_mode, 0);
  EXPECT_EQ(c.campaign_map, "");
  EXPECT_EQ(c.campaign_side, "");
  EXPECT_EQ(c.campaign_difficulty, 1);
  EXPECT_EQ(SkirmishSlot{}, (SkirmishSlot{0, 0, "", -1, true, false, 1}));
}

TEST(SkirmishConfigRecord, CopiesAreIndependent) {
  SkirmishConfig a = default_config();
  SkirmishConfig b = a;
  // A string inside a slot and the slot count both change in b, so a record that shared its slots
  // with a copy would show up in a.
  b.slots[0].country = "Changed";
  b.slots.pop_back();
  b.map_name = "other";
  EXPECT_EQ(a.slots.size(), 3u);
  EXPECT_EQ(a.slots[0].country, "Americans");
  EXPECT_EQ(a.map_name, "mapsmd03");
  SkirmishConfig moved = std::move(b);
  EXPECT_EQ(moved.slots.size(), 2u);
  EXPECT_EQ(a, default_config());
}

TEST(SkirmishConfigRecord, DefaultRecordIsTwoPlayersAndTheNeutralHouse) {
  const SkirmishConfig c = default_config("[MultiplayerDialogSettings]\nMoney=7500\n");
  EXPECT_EQ(c.credits, 7500.0);
  const std::vector<SkirmishSlot> want = {
      {0, 0, "Americans", 0, true, false, 1},
      {1, 1, "Russians", 1, true, true, 1},
      {3, 2, "Civilian", 2, false, false, 1},
  };
  EXPECT_EQ(c.slots, want);
  // With the slots emptied and the money put back to 10000 nothing may differ from a bare record,
  // so the default set-up fills in slots and credits and leaves the rest alone.
  SkirmishConfig rest = c;
  rest.slots.clear();
  rest.credits = 10000.0;
  EXPECT_EQ(rest, SkirmishConfig{});
}

TEST(SkirmishConfigRecord, RulesWithoutMoneyGiveTenThousand) {
  EXPECT_EQ(default_config().credits, 10000.0);
  EXPECT_EQ(default_config("[MultiplayerDialogSettings]\nOther=1\n").credits, 10000.0);
}

TEST_F(SkirmishHouses, DefaultSetUpGivesThreeHousesAndOneComputerPlayer) {
  SkirmishConfig c = default_config();
  // This value and the short game switch below differ from the record's defaults (10000 and true),
  // so finding them in the world proves they were carried over.
  c.credits = 4321.0;
  c.short_game = false;
  world_.ally_reveal_ = false;
  configure_skirmish_houses(world_, c);

  ASSERT_EQ(world_.houses_.size(), 3u);
  EXPECT_EQ(world_.houses_[0], (HouseRec{0, 0, "Americans", 0, true, false}));
  // The slot's computer flag does not show in the house record, whose last flag is false here too.
  // The computer player shows in ai_enabled(1).
  EXPECT_EQ(world_.houses_[1], (HouseRec{1, 1, "Russians", 1, true, false}));
  EXPECT_EQ(world_.houses_[2], (HouseRec{3, 2, "Civilian", 2, false, false}));
  ASSERT_GE(world_.house_credits_.size(), 3u);
  EXPECT_EQ(world_.house_credits_[0], 4321.0);
  EXPECT_EQ(world_.house_credits_[1], 4321.0);
  // The credits go to the houses whose slot is a combatant; the neutral house stays at 0.
  EXPECT_EQ(world_.house_credits_[2], 0.0);
  EXPECT_FALSE(world_.ai_enabled(0));
  EXPECT_TRUE(world_.ai_enabled(1));
  EXPECT_FALSE(world_.ai_enabled(2));
  EXPECT_FALSE(world_.are_allied(0, 1));
  EXPECT_TRUE(world_.is_enemy(0, 1));
  // A single computer player has no partner, so no pair is made.
  EXPECT_TRUE(world_.ally_pairs_.empty());

  EXPECT_TRUE(world_.shroud_any_);
  ASSERT_EQ(world_.explored_.size(), 3u);
  EXPECT_EQ(world_.explored_[1].size(), 30u);
  EXPECT_TRUE(world_.ally_reveal_);
  EXPECT_TRUE(world_.victory_enabled_);
  EXPECT_FALSE(world_.short_game_);
  EXPECT_EQ(world_.house_defeated_.size(), 3u);
}

TEST_F(SkirmishHouses, ShroudOffIsApplied) {
  SkirmishConfig c = default_config();
  c.shroud = false;
  configure_skirmish_houses(world_, c);
  EXPECT_FALSE(world_.shroud_any_);
  // Without shroud the entry of a house still exists but holds no cells, so it cannot be indexed
  // by cell.
  EXPECT_TRUE(world_.explored_[0].empty());
}

// Without slots the houses stay as they are and houses_configured_ stays false, yet the shroud,
// ally reveal, victory and short game switches are applied all the same.
TEST_F(SkirmishHouses, EmptySlotListSetsNoHouseButStillSwitches) {
  SkirmishConfig c;
  c.short_game = false;
  world_.ally_reveal_ = false;
  const std::vector<HouseRec> houses_before = world_.houses_;
  configure_skirmish_houses(world_, c);
  EXPECT_EQ(world_.houses_, houses_before);
  EXPECT_FALSE(world_.houses_configured_);
  EXPECT_TRUE(world_.shroud_any_);
  EXPECT_TRUE(world_.ally_reveal_);
  EXPECT_TRUE(world_.victory_enabled_);
  EXPECT_FALSE(world_.short_game_);
  for (double credits : world_.house_credits_) EXPECT_EQ(credits, 0.0);
  for (int h = 0; h < 3; ++h) EXPECT_FALSE(world_.ai_enabled(h));
}

// House 2 is flagged as a computer but is no combatant, and that decides: no computer player, no
// credits and no alliance with house 1.
TEST_F(SkirmishHouses, InactiveComputerSlotIsNoComputerPlayer) {
  SkirmishConfig c;
  c.slots = {{0, 0, "", -1, true, false, 1},
             {1, 1, "", -1, true, true, 1},
             {1, 3, "", -1, false, true, 1}};
  configure_skirmish_houses(world_, c);
  EXPECT_TRUE(world_.ai_enabled(1));
  EXPECT_FALSE(world_.ai_enabled(2));
  EXPECT_EQ(world_.house_credits_[2], 0.0);
  EXPECT_FALSE(world_.are_allied(1, 2));
}

// allied lists a pair once, in one order; a pair that is not listed must not be allied.
struct AllianceCase {
  const char* what;
  std::vector<SkirmishSlot> slots;
  std::vector<std::pair<int, int>> allied;
};

// Active computers ally with one another when an active human plays and no active slot has a team.
// Team 0 counts as a team, so one slot on it is enough to prevent the pairs, while {cpu, human,
// cpu, cpu} gives 0-2, 0-3 and 2-3.
TEST_F(SkirmishHouses, ComputerPlayersAllyOnlyAgainstHumansWithoutTeams) {
  const SkirmishSlot human{0, 0, "", -1, true, false, 1};
  const SkirmishSlot cpu{1, 1, "", -1, true, true, 1};
  SkirmishSlot human_team0 = human;
  human_team0.team = 0;
  SkirmishSlot idle_cpu = cpu;
  idle_cpu.combatant = false;
  SkirmishSlot idle_human_team = human;
  idle_human_team.combatant = false;
  idle_human_team.team = 4;
  const AllianceCase cases[] = {
      {"two humans, two computers", {human, human, cpu, cpu}, {{2, 3}}},
      {"one slot on team 0", {human_team0, human, cpu, cpu}, {}},
      {"only computers", {cpu, cpu, cpu}, {}},
      {"inactive computer stays out", {human, cpu, idle_cpu, cpu}, {{1, 3}}},
      {"an inactive slot's team does not count", {human, cpu, cpu, idle_human_team}, {{1, 2}}},
      {"three computers", {cpu, human, cpu, cpu}, {{0, 2}, {0, 3}, {2, 3}}},
  };
  for (const AllianceCase& t : cases) {
    // A new world for each case keeps the pairs of one case out of the next.
    World w(map_);
    SkirmishConfig c;
    c.slots = t.slots;
    configure_skirmish_houses(w, c);
    const int n = static_cast<int>(t.slots.size());
    for (int a = 0; a < n; ++a) {
      for (int b = 0; b < n; ++b) {
        if (a == b) continue;
        bool want = false;
        // Either order matches, so {2, 3} expects both are_allied(2, 3) and are_allied(3, 2).
        for (const auto& [x, y] : t.allied) want = want || (x == a && y == b) || (x == b && y == a);
        EXPECT_EQ(w.are_allied(a, b), want) << t.what << ": " << a << "," << b;
      }
    }
  }
}

TEST_F(SkirmishHouses, AllianceAloneDoesNothingWithoutSlots) {
  const std::vector<std::uint8_t> before = world_.ally_pairs_;
  qv7engine::apply_computer_alliance(world_, SkirmishConfig{});
  EXPECT_EQ(world_.ally_pairs_, before);
}

}  // namespace
