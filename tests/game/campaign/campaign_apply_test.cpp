/*
 * Feeds hand-made trigger effects to the campaign runtime and checks what each kind does to units,
 * buildings, houses, teams and shroud. The fixture extends a ready team world with more rules, one
 * building type and two triggers that each have their own tag. A test places objects, ties some to
 * a trigger by writing the tag into their track, and calls apply(). It then reads the returned
 * flag together with the world's state, the runtime's tracks, its note and its list of visuals,
 * since a refused effect should leave these unchanged.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/world/mission.h"
#include "game/assets/building_assets.h"
#include "game/campaign/campaign_host.h"
#include "tests/game/campaign/campaign_team_fixture.h"

namespace campaign_apply_test {

using qv7assets::Ini;
using qv7engine::CampaignRuntime;
using qv7engine::TriggerEffect;

// Two triggers, each on its own tag: tag 0 holds trigger 0, tag 1 holds trigger 1.
const char* kApplyTriggers =
    "[Triggers]\nA=Americans,<none>,a,0,1,1,1,0\nB=Americans,<none>,b,0,1,1,1,0\n"
    "[Events]\nA=1,13,0,0\nB=1,13,0,0\n[Actions]\nA=1,0,0,0,0,0,0,0,A\nB=1,0,0,0,0,0,0,0,A\n"
    "[Tags]\nG=2,g,A\nH=2,h,B\n";

// Trigger house types: 0 the player, 1 the enemy, 2 civilians; 5 is played by no engine house.
class CampaignApply : public campaign_team_fixture::TeamWorld {
 protected:
  void SetUp() override {
    // The added sections serve single tests: GAPILE is the structure that effect 125 builds, and
    // the two flags are looked at after units are woken. They are put in place before the base
    // SetUp runs.
    ini_ = Ini::parse(std::string(campaign_team_fixture::kTeamRules) +
                      "[GAPILE]\nStrength=500\n[MTNK]\nCanRetaliate=no\n[E1]\nCanPassiveAquire=no\n");
    rules_ = qv7assets::Rules::load(ini_);
    TeamWorld::SetUp();
    // Engine houses and house types share the same numbers here, so a test can use one number for
    // both.
    r_.house_type_of_ = {0, 1, 2};
    r_.building_assets_ = &building_assets_;
    r_.trigger_data_ = qv7engine::parse_map_triggers(Ini::parse(kApplyTriggers), {"Americans", "Russians"}, {});
    r_.triggers_ = std::make_unique<qv7engine::MapTriggerSystem>(r_.trigger_data_, 1, 0);
    // The runtime's assets and the world get the same single type, because buildings refer to it
    // by index and both sides must agree on what index 0 is.
    std::vector<qv7engine::BuildingTypeDef> types(1);
    types[0].name = "GAPOWR";
    types[0].strength = 200;
    building_assets_.types = types;
    world_.refresh_building_types(types);
  }

  // A house or waypoint of -1 means that the effect names none. The firing trigger is A unless a
  // test changes trigger_index, so tag 0 marks the objects it reaches.
  static TriggerEffect effect(int kind, int house = -1, int waypoint = -1) {
    TriggerEffect e;
    e.kind = kind;
    e.house = house;
    e.waypoint = waypoint;
    e.trigger_index = 0;
    return e;
  }

  int building_at(int owner, int x, int y, int tag = -1) {
    const int b = world_.add_building(0, x, y, 1, 1, owner, 200, 0, 0.0, true, 0, false);
    // The tracks are matched to the world's buildings first, so that the new building has an entry
    // to write the tag into.
    r_.sync_tracks();
    r_.building_tracks_[static_cast<std::size_t>(b)].tag = tag;
    return b;
  }

  // The unit's number indexes both the world's units and the runtime's tracks.
  int tagged_unit(const char* type, int owner, int x, int y, int tag) {
    const int k = unit_at(type, owner, x, y);
    r_.unit_tracks_[static_cast<std::size_t>(k)].tag = tag;
    return k;
  }

  const qv7engine::Building& building(int b) const { return world_.buildings_[static_cast<std::size_t>(b)]; }
  CampaignRuntime::Track& track(int k) { return r_.unit_tracks_[static_cast<std::size_t>(k)]; }

  // The runtime holds a pointer to these tables, so a type it appends for effect 125 can be read
  // here.
  qv7engine::BuildingAssets building_assets_;
};

TEST_F(CampaignApply, EffectsWithoutTheirHouseOrWaypointDoNothing) {
  const int before = static_cast<int>(world_.buildings_.size());
  EXPECT_FALSE(r_.apply(effect(1, 1, 0))) << "not a world effect";
  EXPECT_FALSE(r_.apply(effect(999, 1, 0)));
  for (const int kind : {6, 9, 14, 35, 36, 37, 38}) EXPECT_FALSE(r_.apply(effect(kind, 5, 0))) << kind;
  // House and type are both usable here, so the missing waypoint 99 alone has to stop the effect.
  TriggerEffect building = effect(125, 1, 99);
  building.text = "GAPILE";
  EXPECT_FALSE(r_.apply(building));
  for (const int kind : {17, 18, 42, 63, 90, 101, 102, 108}) EXPECT_FALSE(r_.apply(effect(kind, 1, 99))) << kind;
  // The refused effects must leave no trace, not even a list grown for the house.
  EXPECT_TRUE(r_.fire_sale_.empty());
  EXPECT_TRUE(r_.preferred_target_.empty());
  EXPECT_EQ(static_cast<int>(world_.buildings_.size()), before);
  EXPECT_TRUE(r_.visuals_.empty());
}

TEST_F(CampaignApply, AllToHuntSetsTheHousesUnitsHunting) {
  const int enemy = unit_at("E1", 1, 10, 10);
  const int mine = unit_at("E1", 0, 12, 12);
  EXPECT_TRUE(r_.apply(effect(6, 1)));
  EXPECT_TRUE(track(enemy).hunting);
  EXPECT_FALSE(track(mine).hunting);
}

TEST_F(CampaignApply, FireSaleSellsEveryStandingBuildingAndSendsUnitsHunting) {
  const int sold = building_at(1, 5, 5);
  const int kept = building_at(0, 7, 7);
  const int enemy = unit_at("E1", 1, 10, 10);
  ASSERT_TRUE(r_.apply(effect(9, 1)));
  // The flags are indexed by house; the list has grown just far enough to hold house 1.
  EXPECT_EQ(r_.fire_sale_, (std::vector<std::uint8_t>{0, 1}));
  EXPECT_TRUE(building(sold).selling);
  EXPECT_FALSE(building(kept).selling);
  EXPECT_TRUE(track(enemy).hunting);
}

TEST_F(CampaignApply, OnlyObjectsTaggedByTheFiringTriggerChangeOwner) {
  const int tagged = tagged_unit("E1", 1, 10, 10, 0);
  const int other = tagged_unit("E1", 1, 12, 12, 1);
  const int untagged = unit_at("E1", 1, 14, 14);
  const int b = building_at(1, 5, 5, 0);
  ASSERT_TRUE(r_.apply(effect(14, 0)));
  // The count covers units and buildings together: one tagged unit and one tagged building.
  EXPECT_EQ(r_.team_note_, "[changed=2 to=0]");
  EXPECT_EQ(unit(tagged).house, 0);
  EXPECT_EQ(unit(other).house, 1);
  EXPECT_EQ(unit(untagged).house, 1);
  EXPECT_EQ(building(b).house, 0);

  TriggerEffect none = effect(14, 1);
  // Trigger 1 is on tag 1, which only "other" carries, and that unit is marked as gone.
  none.trigger_index = 1;
  r_.unit_tracks_[static_cast<std::size_t>(other)].gone = true;
  EXPECT_FALSE(r_.apply(none)) << "the only object on that trigger's tag is gone";
  // The note is written even when nothing changed hands.
  EXPECT_EQ(r_.team_note_, "[changed=0 to=1]");
}

TEST_F(CampaignApply, HandingOverGivesEveryLivingObjectOfTheTriggersHouse) {
  const int owned = unit_at("E1", 1, 10, 10);
  const int b = building_at(1, 5, 5);
  // Effect 36 goes by owner and not by tag: everything of the trigger's house passes to the
  // effect's house. Neither object here carries a tag.
  TriggerEffect e = effect(36, 2);
  EXPECT_FALSE(r_.apply(e)) << "no trigger house";
  e.trigger_house = 1;
  ASSERT_TRUE(r_.apply(e));
  EXPECT_EQ(unit(owned).house, 2);
  EXPECT_EQ(building(b).house, 2);
}

TEST_F(CampaignApply, AnAllianceMakesBothHousesCombatantsAndAllies) {
  qv7engine::HouseRec bystander;
  bystander.combatant = false;
  // House 2 starts as a bystander, so the alliance has to turn it into a combatant as well.
  for (int h = 0; h < 3; ++h) world_.set_house(h, h == 2 ? bystander : qv7engine::HouseRec{});
  TriggerEffect e = effect(37, 2);
  e.trigger_house = 1;
  ASSERT_TRUE(r_.apply(e));
  EXPECT_TRUE(world_.house_combatant(2));
  EXPECT_EQ(world_.house_team(2), 202);
  EXPECT_TRUE(world_.are_allied(1, 2));
  // Kind 38 undoes the alliance between the same two houses.
  e.kind = 38;
  ASSERT_TRUE(r_.apply(e));
  EXPECT_FALSE(world_.are_allied(1, 2));
  e.house = 1;
  EXPECT_FALSE(r_.apply(e)) << "a house with itself";
}

TEST_F(CampaignApply, PreferredTargetGrowsBothListsWithOnes) {
  TriggerEffect e = effect(35, 2);
  e.value = 4;
  ASSERT_TRUE(r_.apply(e));
  // Houses 0 and 1 were never set and are filled with 1, so that the 4 lands at index 2. The
  // world's own list has to receive the value too.
  EXPECT_EQ(r_.preferred_target_, (std::vector<std::int32_t>{1, 1, 4}));
  ASSERT_GE(world_.sw_quarry_.size(), 3u);
  EXPECT_EQ(world_.sw_quarry_[2], 4);
}

TEST_F(CampaignApply, TaggedObjectsAreDestroyed) {
  const int tagged = tagged_unit("E1", 1, 10, 10, 0);
  const int spared = tagged_unit("E1", 1, 12, 12, 1);
  const int b = building_at(1, 5, 5, 0);
  ASSERT_TRUE(r_.apply(effect(32)));
  EXPECT_FALSE(unit(tagged).alive_not_dying());
  EXPECT_TRUE(unit(spared).alive_not_dying());
  // A destroyed building keeps its place in the list, so its strength is checked and not its
  // absence.
  EXPECT_LE(building(b).strength, 0);
  TriggerEffect other = effect(32);
  // No trigger has the number 5, so no tag matches and nothing is destroyed.
  other.trigger_index = 5;
  EXPECT_FALSE(r_.apply(other));
}

TEST_F(CampaignApply, TaggedBuildingsTurnOffAndOnWithANote) {
  const int b = building_at(1, 5, 5, 0);
  building_at(1, 7, 7, 1);
  ASSERT_TRUE(r_.apply(effect(61)));
  EXPECT_EQ(r_.team_note_, "[buildings=1]");
  EXPECT_TRUE(r_.building_tracks_[static_cast<std::size_t>(b)].powered_off);
  // Index 1 is the second building, whose tag belongs to the other trigger.
  EXPECT_FALSE(r_.building_tracks_[1].powered_off);
  ASSERT_TRUE(r_.apply(effect(62)));
  EXPECT_FALSE(r_.building_tracks_[static_cast<std::size_t>(b)].powered_off);
}

TEST_F(CampaignApply, TaggedBuildingsAreSold) {
  const int b = building_at(1, 5, 5, 0);
  // Goes by tag, where the fire sale above takes all buildings of a house.
  ASSERT_TRUE(r_.apply(effect(60)));
  EXPECT_TRUE(building(b).selling);
}

TEST_F(CampaignApply, WakingPicksHeldUnitsByKind) {
  const struct {
    int kind;
    // Kind 81 needs both sleep and the tag, 82 wakes sleepers with or without a tag, and 83 wakes
    // only the harmless.
    std::vector<bool> woken;  // asleep and tagged, asleep, harmless
  } cases[] = {{81, {true, false, false}}, {82, {true, true, false}}, {83, {false, false, true}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Units and tracks share their numbering, so both lists are emptied together before the next
    // case places its units as 0, 1 and 2.
    world_.units_.clear();
    r_.unit_tracks_.clear();
    const int tagged = tagged_unit("E1", 1, 10, 10, 0);
    const int asleep = unit_at("E1", 1, 12, 12);
    const int harmless = unit_at("MTNK", 1, 14, 14);
    for (const int k : {tagged, asleep, harmless}) {
      // A held unit is described twice, by the hold number in its track and by its mission, and
      // the two have to agree: 1 with sleep, 2 with harmless.
      track(k).hold = k == harmless ? 2 : 1;
      world_.units_[static_cast<std::size_t>(k)].tgt.mission =
          k == harmless ? qv7engine::kMissionHarmless : qv7engine::kMissionSleep;
    }
    EXPECT_TRUE(r_.apply(effect(c.kind)));
    const int units[] = {tagged, asleep, harmless};
    for (std::size_t i = 0; i < 3; ++i) {
      // Waking has to clear both halves; a unit left with either one would still count as held.
      EXPECT_EQ(track(units[i]).hold == 0, c.woken[i]) << i;
      EXPECT_EQ(unit(units[i]).tgt.mission != qv7engine::kMissionSleep &&
                    unit(units[i]).tgt.mission != qv7engine::kMissionHarmless,
                c.woken[i])
          << i;
    }
  }
  // The rules' own flags stay in force once awake.
  EXPECT_TRUE(world_.units_[2].ability.no_retaliate);
  // The last case woke the tank, unit 2. CanPassiveAquire=no stands in the section of E1, so it
  // must not show up on the tank.
  EXPECT_FALSE(world_.units_[2].ability.no_passive_acquire);
}

TEST_F(CampaignApply, WeaponsAreNumberedByFirstMentionInTheRules) {
  // E1 names the same weapon twice in different case, so M60 takes number 0 once and 120MM gets 1.
  // BLAST counts as number 2 although it has no section of its own. Notes after a semicolon are
  // cut off before names and numbers are used.
  r_.base_rules_ = Ini::parse(
      "[E1]\nPrimary=m60 ; gun\nSecondary=M60\n[MTNK]\nPrimary=120MM\nDeathWeapon=BLAST\n"
      "[M60]\nDamage=25 ; light\nWarhead=SA ; small arms\n[120MM]\nDamage=0\nWarhead=AP\n");
  const struct {
    int index;
    const char* id;
  } cases[] = {{0, "M60"}, {1, "120MM"}, {2, "BLAST"}, {3, ""}, {-1, ""}};
  for (const auto& c : cases) EXPECT_EQ(r_.qv7_weapon_by_index(c.index), c.id) << c.index;

  const int target = unit_at("E1", 1, 10, 10);
  // The value is left alone and selects weapon 0, the M60. Waypoint 0 is the cell (10,10), where
  // the target stands.
  TriggerEffect strike = effect(42, -1, 0);
  ASSERT_TRUE(r_.apply(strike));
  EXPECT_LT(unit(target).strength, 100);
  ASSERT_EQ(r_.visuals_.size(), 1u);
  EXPECT_EQ(r_.visuals_[0].action, 42);
  // The visual carries the weapon's damage, not the weapon number that came in with the effect.
  EXPECT_EQ(r_.visuals_[0].value, 25);
  EXPECT_EQ(r_.visuals_[0].waypoint, 0);
  EXPECT_EQ(r_.visuals_[0].house, -1);
  EXPECT_EQ(r_.visuals_[0].text, "SA");

  const int health = unit(target).strength;
  strike.value = 1;  // no damage: only the picture
  ASSERT_TRUE(r_.apply(strike));
  EXPECT_EQ(unit(target).strength, health);
  EXPECT_EQ(r_.visuals_.back().text, "AP");
  // Number 3 is past the last weapon, so the strike is refused and adds no visual.
  strike.value = 3;
  EXPECT_FALSE(r_.apply(strike));
  EXPECT_EQ(r_.visuals_.size(), 2u);
}

TEST_F(CampaignApply, ResizingNeedsTheMapsLocalSize) {
  TriggerEffect e = effect(40);
  // The four numbers are left, top, width and height of the new local area, in the order LocalSize
  // uses.
  e.params = {3, 5, 20, 15};
  EXPECT_FALSE(r_.apply(e));
  r_.map_ini_ = Ini::parse("[Map]\nSize=0,0,40,40\nLocalSize=2,4,36,30\n");
  ASSERT_TRUE(r_.apply(e));
  EXPECT_EQ(r_.team_note_, "[local 3,5,20,15]");
  EXPECT_TRUE(r_.local_size_set_);
  EXPECT_EQ(r_.playfield_changes_, 1);
  // The full size still comes from Size in the map; only the local area is replaced.
  EXPECT_EQ(r_.local_size_.width, 40);
  EXPECT_EQ(r_.local_size_.local_x, 3);
  EXPECT_EQ(r_.local_size_.local_y, 5);
  EXPECT_EQ(r_.local_size_.local_width, 20);
  EXPECT_EQ(r_.local_size_.local_height, 15);
}

TEST_F(CampaignApply, FloodRevealSpreadsOverLikeCellsForThePlayer) {
  world_.enable_shroud(true);
  EXPECT_FALSE(world_.explored_at(0, 39, 39));
  // The flat map is alike everywhere, so the flood from (10,10) gets to the far corner. The effect
  // names house 1, yet it is the player, house 0, who sees the cells.
  ASSERT_TRUE(r_.apply(effect(18, 1, 0)));
  EXPECT_TRUE(world_.explored_at(0, 10, 10));
  EXPECT_TRUE(world_.explored_at(0, 39, 39));
  EXPECT_FALSE(world_.explored_at(1, 39, 39));
}

TEST_F(CampaignApply, ABridgeEffectWithoutABridgeReportsWhatStoodThere) {
  const int victim = unit_at("E1", 1, 20, 35);
  // Waypoint 2 is the victim's cell (20,35). There is no bridge, but destroying the unit is enough
  // to return true; at waypoint 1 nobody stands, so the result is false.
  EXPECT_TRUE(r_.apply(effect(63, -1, 2)));
  EXPECT_FALSE(unit(victim).alive_not_dying());
  EXPECT_FALSE(r_.apply(effect(63, -1, 1)));
  EXPECT_TRUE(r_.team_note_.empty());
}

TEST_F(CampaignApply, AStructureRisesAtTheWaypointWhenPlacementAllows) {
  TriggerEffect e = effect(125, 1, 1);
  // GAPILE is not among the building types yet. The runtime appends it from the rules, which is
  // where the strength of 500 checked below comes from.
  e.text = "gapile";
  ASSERT_TRUE(r_.apply(e));
  const int b = world_.building_at_cell(30, 30);
  ASSERT_GE(b, 0);
  EXPECT_EQ(building(b).house, 1);
  EXPECT_EQ(building(b).strength, 500);
  EXPECT_EQ(building_assets_.types[static_cast<std::size_t>(building(b).type)].name, "GAPILE");
  const std::size_t count = world_.buildings_.size();
  EXPECT_FALSE(r_.apply(e)) << "the cell is taken";
  e.text = "NOSUCH";
  // Moved to a free cell, so only the unknown type can be the reason for the refusal.
  e.waypoint = 0;
  EXPECT_FALSE(r_.apply(e));
  EXPECT_EQ(world_.buildings_.size(), count);
}

TEST_F(CampaignApply, DestroyingATeamReleasesItsMembers) {
  team_type("Pair", {{2, "E1"}});
  const int a = unit_at("E1", 1, 10, 10);
  const int b = unit_at("E1", 1, 11, 11);
  ASSERT_TRUE(r_.create_team("Pair", false, -1));
  // A track's team is an index into teams_, with -1 for a unit in no team.
  ASSERT_EQ(track(a).team, 0);
  TriggerEffect e = effect(5);
  e.team = "pair";
  ASSERT_TRUE(r_.apply(e));
  EXPECT_TRUE(r_.teams_[0].state.done);
  EXPECT_EQ(track(a).team, -1);
  EXPECT_EQ(track(b).team, -1);
  EXPECT_FALSE(r_.apply(e)) << "already ended";

  CampaignRuntime::Team typeless;
  // An unknown team name has no type either, so a comparison by type number alone could match this
  // team of type -1 and end it.
  typeless.type = -1;
  r_.teams_.push_back(typeless);
  e.team = "Missing";
  EXPECT_FALSE(r_.apply(e));
  EXPECT_FALSE(r_.teams_.back().state.done) << "an unknown team type ends no team";
}

TEST_F(CampaignApply, TheHostHandsEffectsToTheRuntime) {
  CampaignRuntime::Host host(r_);
  world_.enable_shroud(true);
  ASSERT_FALSE(world_.explored_at(0, 39, 39));
  TriggerEffect e = effect(77);
  // Passing through the host must keep both the flag and the note, which the caller fetches with
  // take_note().
  EXPECT_TRUE(host.apply(e));
  EXPECT_EQ(host.take_note(), "[ratio recorded; AI-2 has no ratio input]");
  // Kind 16 uncovers the map for the player without naming a house or a waypoint.
  e.kind = 16;
  EXPECT_TRUE(host.apply(e));
  EXPECT_TRUE(world_.explored_at(0, 39, 39));
}

TEST_F(CampaignApply, FloodRevealStopsAtUnlikeCellsAndAtItsReach) {
  qv7assets::MapFile wide = qv7engine::testing::flat_map(150, 12);
  // The map is long enough for the flood to run out of reach before it meets an edge: it starts at
  // x = 10, and the second start lies on the wall built below.
  wide.waypoints = {{0, 10, 5}, {1, 100, 5}};
  qv7engine::World world(wide);
  world.enable_shroud(true);
  r_.world_ = &world;
  // Cells are stored row by row, so this blocks column 100 in each row and makes a wall across the
  // map.
  for (int y = 0; y < world.grid_h_; ++y) world.passable_[static_cast<std::size_t>(y * world.grid_w_ + 100)] = 0;
  ASSERT_TRUE(r_.apply(effect(18, -1, 0)));
  // The reach of 64 cells ends at 10 + 64 = 74; the cell at 80 would be 70 away.
  EXPECT_TRUE(world.explored_at(0, 74, 5)) << "64 cells out";
  EXPECT_FALSE(world.explored_at(0, 80, 5)) << "beyond the reach";

  // From a blocked cell only blocked cells are reached: the wall's own column.
  ASSERT_TRUE(r_.apply(effect(18, -1, 1)));
  EXPECT_TRUE(world.explored_at(0, 100, 11));
  // This cell is close by but passable, so it is unlike the blocked starting cell and stays
  // hidden.
  EXPECT_FALSE(world.explored_at(0, 104, 5));
}

TEST_F(CampaignApply, TheStormStrikesTheMiddleOfThePlayfield) {
  // Without a map section the middle of the 40 by 40 grid is used. With LocalSize it is 2 + 36 / 2
  // = 20 and 4 + 30 / 2 = 19. After the resize it is 3 + 20 / 2 = 13 and 5 + 15 / 2 = 12, the half
  // being rounded down.
  const struct {
    const char* map;
    bool resized;
    int x, y;
  } cases[] = {{"", false, 20, 20},
               {"[Map]\nSize=0,0,40,40\nLocalSize=2,4,36,30\n", false, 20, 19},
               {"[Map]\nSize=0,0,40,40\nLocalSize=2,4,36,30\n", true, 13, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    // A strike left from the previous case would make the next storm be refused.
    world_.an_.strikes.clear();
    r_.map_ini_ = Ini::parse(c.map);
    r_.local_size_set_ = false;
    if (c.resized) {
      TriggerEffect resize = effect(40);
      resize.params = {3, 5, 20, 15};
      ASSERT_TRUE(r_.apply(resize));
    }
    ASSERT_TRUE(r_.apply(effect(44, 1)));
    ASSERT_EQ(world_.an_.strikes.size(), 1u);
    EXPECT_EQ(world_.an_.strikes[0].target_x, c.x);
    EXPECT_EQ(world_.an_.strikes[0].target_y, c.y);
    // The strike belongs to the player's house, although the effect names house 1.
    EXPECT_EQ(world_.an_.strikes[0].house, 0);
    EXPECT_FALSE(r_.apply(effect(44, 1))) << "a storm is already raging";
  }
}

TEST_F(CampaignApply, LightningStrikesForTheEffectsHouseOrThePlayer) {
  // Without a house, or with a house type nobody plays, the strike goes to the player, house 0.
  // Type 5 is therefore not refused here, unlike for the effects that act on a house.
  const struct {
    int kind;
    int house;
    int striker;
  } cases[] = {{102, 1, 1}, {102, -1, 0}, {102, 5, 0}};
  for (const auto& c : cases) {
    world_.an_.strikes.clear();
    ASSERT_TRUE(r_.apply(effect(c.kind, c.house, 1))) << c.house;
    ASSERT_EQ(world_.an_.strikes.size(), 1u);
    EXPECT_EQ(world_.an_.strikes[0].house, c.striker) << c.house;
    EXPECT_EQ(world_.an_.strikes[0].target_x, 30);
  }
  EXPECT_TRUE(r_.apply(effect(90, 1, 1)));
}

TEST_F(CampaignApply, ReinforcementsArriveAtTheTeamsOrTheEffectsWaypoint) {
  team_type("Tanks", {{1, "MTNK"}});
  // Kind 7 ignores the effect's waypoint 2 and arrives at the team's own waypoint 0, while 80 and
  // 107 use the one the effect brings.
  const struct {
    int kind;
    int waypoint;
    const char* at;
  } cases[] = {{7, 2, "wp=0(10,10)"}, {80, 1, "wp=1(30,30)"}, {107, 2, "wp=2(20,35)"}};
  for (const auto& c : cases) {
    TriggerEffect e = effect(c.kind, -1, c.waypoint);
    e.team = "Tanks";
    ASSERT_TRUE(r_.apply(e)) << c.kind;
    EXPECT_NE(r_.team_note_.find(c.at), std::string::npos) << c.kind << " " << r_.team_note_;
  }
  // Counted after the reinforcements, which may add units; the team created next must not.
  const std::size_t units = world_.units_.size();
  TriggerEffect gather = effect(4);
  gather.team = "Tanks";
  EXPECT_TRUE(r_.apply(gather));
  EXPECT_EQ(world_.units_.size(), units) << "a created team only gathers units on the map";
  gather.team = "Missing";
  EXPECT_FALSE(r_.apply(gather));
}

TEST_F(CampaignApply, TaggedOccupiedBuildingsAreEmptied) {
  const int empty = building_at(1, 5, 5, 0);
  EXPECT_FALSE(r_.apply(effect(111))) << "nobody inside";
  const int held = building_at(1, 8, 8, 0);
  const int inside = unit_at("E1", 1, 20, 20);
  // Occupants are unit numbers. Writing the list directly spares the test from walking the unit
  // into the building.
  world_.buildings_[static_cast<std::size_t>(held)].occupants = {inside};
  ASSERT_TRUE(r_.apply(effect(111)));
  EXPECT_TRUE(building(held).occupants.empty());
  EXPECT_TRUE(building(empty).occupants.empty());
}

TEST_F(CampaignApply, ACrateAtTheWaypointHoldsTheValuesPowerUpOrAChanceOne) {
  EXPECT_FALSE(r_.apply(effect(108, -1, 0))) << "the match has no crates";
  world_.crates_any_ = true;
  // Two free slots, one for each case; the crates are expected to fill them in order, so slot i
  // belongs to case i.
  world_.crates_.assign(2, qv7engine::Crate{});
  const struct {
    int value;
    // A value of 3 is kept as the power-up, while 20 is stored as -1, which leaves the content to
    // chance.
    int powerup;
  } cases[] = {{20, -1}, {3, 3}};
  for (std::size_t i = 0; i < 2; ++i) {
    // Each crate goes to its own waypoint, 0 or 1, so the second does not land on the cell of the
    // first.
    TriggerEffect e = effect(108, -1, static_cast<int>(i));
    e.value = cases[i].value;
    ASSERT_TRUE(r_.apply(e)) << cases[i].value;
    EXPECT_EQ(world_.crates_[i].powerup, cases[i].powerup) << cases[i].value;
  }
}

}  // namespace campaign_apply_test
