/*
 * Puts questions to the Host that answers map triggers: which houses exist, what they own, their
 * power, credits and losses, and where waypoints lie. Houses are asked for by trigger house type,
 * which house_type_of_ ties to the engine houses; a type that no engine house plays gets false, 0
 * or -1, depending on the question. The Host works on the runtime it was built with and reads it
 * at each call, so the tests change the World or the runtime and simply ask again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/ini.h"
#include "assets/map.h"
#include "engine/world/world.h"
#include "game/campaign/campaign_host.h"

namespace campaign_host_test {

using qv7assets::Ini;
using qv7engine::Building;
using qv7engine::CampaignRuntime;
using qv7engine::Unit;

// Trigger house types: 0 Americans (the player), 1 Russians (the enemy), 2 Confederation (no
// engine house plays it).
class CampaignHost : public ::testing::Test {
 protected:
  void SetUp() override {
    // Waypoint 7 is listed twice on purpose; the first entry, (3, 4), is the one that answers.
    map_.waypoints = {{7, 3, 4}, {2, 5, 6}, {7, 9, 9}};
    world_ = std::make_unique<qv7engine::World>(map_);
    r_.world_ = world_.get();
    r_.rules_ini_ = &rules_;
    r_.base_rules_ = Ini::parse("[InfantryTypes]\n0=e1\n1=jumpjet ; flies\n");
    // Indexed by engine house, with the trigger house type as the value. Type 2 does not appear,
    // so no engine house plays it.
    r_.house_type_of_ = {0, 1};
    r_.listed_house_type_ = {1, 2, 0};
    r_.vehicle_types_ = {"MTNK", "ORCA"};
    r_.infantry_types_ = {"E1", "JUMPJET"};
    // Triggers name a building by its index in this list, which is not the World's type index. The
    // lower-case entry checks that names match in any case, and the last one has no building type
    // behind it.
    r_.trigger_data_.building_types = {"GAPOWR", "gaweap", "NOSUCH"};
    r_.destroyed_units_ = {3, 4};
    r_.destroyed_buildings_ = {5, 6};
    r_.last_built_ = {{1, 2, 3, 4}, {-1, -1, -1, -1}};
    // The order here gives the type numbers that add_building takes: 0 GAPOWR, 1 GAWEAP, 2 LAMP, 3
    // GACNST. The drain of GAWEAP is set only here, while its Factory key and the Insignificant
    // key of LAMP are only in rules_, so the answers draw on both.
    std::vector<qv7engine::BuildingTypeDef> types(4);
    types[0].name = "GAPOWR";
    types[0].power = 100;
    types[1].name = "GAWEAP";
    types[1].power = -150;
    types[2].name = "LAMP";  // insignificant
    types[3].name = "GACNST";
    types[3].power = 0;
    world_->refresh_building_types(types);
  }

  // Adds to the World's list directly and makes no track; tests that need tracks size them by
  // hand.
  int add_building(int type, int owner, bool in_use = true, int state = 0) {
    Building b;
    b.type = type;
    b.house = owner;
    b.alive = in_use;
    b.state = state;
    world_->buildings_.push_back(b);
    return static_cast<int>(world_->buildings_.size()) - 1;
  }

  int add_unit(const char* type, int owner, bool vehicle, bool naval = false, bool flies = false) {
    Unit u;
    u.type_name = type;
    u.house = owner;
    u.vehicle = vehicle;
    u.naval = naval;
    u.flier = flies;
    world_->units_.push_back(u);
    return static_cast<int>(world_->units_.size()) - 1;
  }

  Ini rules_ = Ini::parse(
      "[GAPOWR]\nPower=100\n[GAWEAP]\nFactory=UnitType\n[LAMP]\nInsignificant=yes\n[GACNST]\n"
      "[MTNK]\n[E1]\n[DOG]\nDontScore=yes\n");
  qv7assets::MapFile map_;
  std::unique_ptr<qv7engine::World> world_;
  CampaignRuntime r_;
  // Declared last because it is built from r_, which must exist by then.
  CampaignRuntime::Host host_{r_};
};

TEST_F(CampaignHost, HousesAreTheTriggerHouseTypesThatEngineHousesPlay) {
  EXPECT_TRUE(host_.house_exists(0));
  EXPECT_TRUE(host_.house_exists(1));
  EXPECT_FALSE(host_.house_exists(2));
  EXPECT_FALSE(host_.house_exists(-1));
  EXPECT_EQ(host_.house_instances(), (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(host_.player_house_type(), 0);
  // The player's type is the entry of engine house 0, so an empty table leaves only -1 to return.
  r_.house_type_of_.clear();
  EXPECT_EQ(host_.player_house_type(), -1);
}

TEST_F(CampaignHost, OnlyInsignificantBuildingsLeftCountAsNone) {
  add_building(2, 1);
  add_building(0, 1, false);                         // dead
  add_building(0, 1, true, qv7engine::kBuildingDestroyed);  // being removed
  EXPECT_EQ(host_.house_buildings(1), 0);
  // Type -1 has no name to look up in the rules, so it cannot be found insignificant and is
  // counted. With the GAWEAP added next the total is 2.
  add_building(-1, 1);  // an unknown type counts
  add_building(1, 1);
  EXPECT_EQ(host_.house_buildings(1), 2);
  EXPECT_EQ(host_.house_buildings(2), 0);
}

TEST_F(CampaignHost, FlyingUnitsAreClassifiedByTheirListedName) {
  add_unit("MTNK", 0, true);
  add_unit("SHIP", 0, true, true);
  add_unit("E1", 0, false);
  add_unit("jumpjet", 0, false, false, true);  // infantry that flies
  add_unit("ORCA", 0, true, false, true);      // a listed vehicle that flies
  // Flying units are sorted by name, not by the vehicle flag: ZEP has the flag set but is in
  // neither list, so it is counted nowhere.
  add_unit("ZEP", 0, true, false, true);       // in neither list
  add_unit("DOG", 0, false);                   // does not score by its rules
  const int scored_off = add_unit("E1", 0, false);
  // The unit's own flag takes it out of the count, though its type E1 does score.
  world_->units_[static_cast<std::size_t>(scored_off)].vet.no_kill_credit = true;
  const int dying = add_unit("E1", 0, false);
  // Still marked alive, but a running death clock is enough to leave it out.
  world_->units_[static_cast<std::size_t>(dying)].death_clock = 2.0;
  add_unit("E1", 1, false);
  EXPECT_EQ(host_.house_vehicles(0), 3);  // tank, ship, flying vehicle
  EXPECT_EQ(host_.house_infantry(0), 2);  // soldier, jumpjet
  // The ship is counted here and among the three vehicles above as well.
  EXPECT_EQ(host_.house_naval_units(0), 1);
  EXPECT_EQ(host_.house_infantry(1), 1);
  EXPECT_EQ(host_.house_vehicles(2), 0);
}

TEST_F(CampaignHost, PowerRatioFactoryAndTypeCounts) {
  EXPECT_DOUBLE_EQ(host_.house_power_ratio(0), 1.0);  // no buildings at all
  add_building(0, 0);
  // 100 produced and 0 used: the ratio is 1 whenever nothing is used, which also avoids dividing
  // by zero.
  EXPECT_DOUBLE_EQ(host_.house_power_ratio(0), 1.0);  // nothing used
  EXPECT_DOUBLE_EQ(host_.house_power_ratio(1), 1.0);  // no buildings of its own
  add_building(1, 0);
  // GAPOWR gives 100 and GAWEAP uses 150, so the ratio is about 0.667.
  EXPECT_NEAR(host_.house_power_ratio(0), 100.0 / 150.0, 1e-12);
  EXPECT_TRUE(host_.house_has_factory(0));
  EXPECT_FALSE(host_.house_has_factory(1));
  add_building(3, 0);  // zero power counts as used nothing
  EXPECT_NEAR(host_.house_power_ratio(0), 100.0 / 150.0, 1e-12);
  EXPECT_EQ(host_.house_building_type_count(0, 1), 1);  // names compare in any case
  EXPECT_EQ(host_.house_building_type_count(0, 0), 1);
  // Index 2 names a type that no building has; 3 is past the end of the list and -1 before it. All
  // three give 0.
  EXPECT_EQ(host_.house_building_type_count(0, 2), 0);
  EXPECT_EQ(host_.house_building_type_count(0, 3), 0);
  EXPECT_EQ(host_.house_building_type_count(0, -1), 0);
}

TEST_F(CampaignHost, TechnoCountMatchesTracksAndKnowsTheRules) {
  add_building(0, 0);
  add_building(0, 1, false);
  add_unit("MTNK", 1, true);
  const int dead = add_unit("MTNK", 0, true);
  world_->units_[static_cast<std::size_t>(dead)].alive = false;
  r_.building_tracks_.resize(2);
  r_.building_tracks_[0].type = "GAPOWR";
  r_.building_tracks_[1].type = "GAPOWR";
  // One track for two units: the tank at index 1 is dead and has no track, so the count must not
  // reach for one.
  r_.unit_tracks_.resize(1);  // the dead tank has no track yet
  r_.unit_tracks_[0].type = "MTNK";
  // An empty name counts live objects of every type, here one building and one tank.
  EXPECT_EQ(host_.techno_count(""), 2);
  EXPECT_EQ(host_.techno_count("gapowr"), 1);
  EXPECT_EQ(host_.techno_count("MTNK"), 1);
  // -1 tells a name without a section in the rules apart from a real count.
  EXPECT_EQ(host_.techno_count("NOSECTION"), -1);
}

TEST_F(CampaignHost, RecordsOfTheRuntimeAnswerTheCounters) {
  EXPECT_EQ(host_.house_destroyed_units(1), 4);
  EXPECT_EQ(host_.house_destroyed_buildings(0), 5);
  EXPECT_EQ(host_.house_destroyed_units(2), 0);
  EXPECT_EQ(host_.house_last_built(0, 0), 1);
  EXPECT_EQ(host_.house_last_built(0, 3), 4);
  // The row holds four kinds, 0 to 3, so 4 is out of range and gives -1, as does a house without
  // an engine house.
  EXPECT_EQ(host_.house_last_built(0, 4), -1);
  EXPECT_EQ(host_.house_last_built(2, 0), -1);
  r_.lost_team_types_ = {"Convoy"};
  EXPECT_TRUE(host_.team_left_map("CONVOY"));
  EXPECT_FALSE(host_.team_left_map("Other"));
  world_->house_credits_ = {1234.5, 10.4};
  world_->set_house(0, qv7engine::HouseRec{});
  world_->set_house(1, qv7engine::HouseRec{});
  // Credits are rounded to the nearest whole number, not cut off: 1234.5 gives 1235 and 10.4 gives
  // 10.
  EXPECT_EQ(host_.house_credits(0), 1235);
  EXPECT_EQ(host_.house_credits(1), 10);
  EXPECT_EQ(host_.house_credits(2), 0);
}

TEST_F(CampaignHost, DiscoveryFollowsTheObjectsCurrentOwner) {
  add_unit("E1", 1, false);
  add_building(0, 0);
  r_.unit_tracks_.resize(1);
  r_.building_tracks_.resize(1);
  EXPECT_FALSE(host_.house_discovered(1));
  // The track carries the flag and the World's unit at the same index carries the owner, so the
  // answer has to join the two lists by index.
  r_.unit_tracks_[0].discovered = true;
  EXPECT_TRUE(host_.house_discovered(1));
  EXPECT_FALSE(host_.house_discovered(0));
  r_.building_tracks_[0].discovered = true;
  EXPECT_TRUE(host_.house_discovered(0));
}

TEST_F(CampaignHost, WaypointsInfantryIdsNotesAndRequests) {
  int x = -1, y = -1;
  EXPECT_TRUE(host_.waypoint_cell(7, x, y));
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
  EXPECT_FALSE(host_.waypoint_cell(8, x, y));
  EXPECT_EQ(host_.infantry_type_id(1), "JUMPJET");
  EXPECT_EQ(host_.infantry_type_id(2), "");
  EXPECT_EQ(host_.infantry_type_id(-1), "");
  r_.team_note_ = "[buildings=2]";
  EXPECT_EQ(host_.take_note(), "[buildings=2]");
  // Taking the note also empties it, so each note is handed out once.
  EXPECT_EQ(host_.take_note(), "");
  qv7engine::VisualRequest request;
  request.action = 41;
  request.waypoint = 7;
  // The Host draws nothing itself; the request is added to the runtime's visuals_ list.
  host_.present(request);
  ASSERT_EQ(r_.visuals_.size(), 1u);
  EXPECT_EQ(r_.visuals_[0].waypoint, 7);
}

}  // namespace campaign_host_test
