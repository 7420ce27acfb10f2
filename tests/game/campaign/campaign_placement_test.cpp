/*
 * Places single units through place_unit on an empty 20 by 20 map and checks the two records this
 * leaves, the unit in world_.units_ and the track in r_.unit_tracks_, which share one index. The
 * runtime is default constructed and wired by hand, so SetUp has to fill in its pointers, type
 * tables and house lists before the first placement.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/art.h"
#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "engine/world/world.h"
#include "game/campaign/campaign_runtime.h"
#include "tests/engine/world_fixture.h"
#include "tests/fixtures/mix_writer.h"

namespace campaign_placement_test {

using qv7engine::CampaignRuntime;

const char* kPlacementRules =
    "[InfantryTypes]\n1=E1\n2=HARV\n[E1]\nImage=E1\nStrength=200\n[HARV]\nImage=HARV\nHarvester=yes\n";

class CampaignPlacement : public ::testing::Test {
 protected:
  void SetUp() override {
    unit_assets_.shps["E1"] = qv7assets::ShpFile{};
    unit_assets_.shps["HARV"] = qv7assets::ShpFile{};
    r_.world_ = &world_;
    r_.rules_ini_ = &ini_;
    r_.types_.emplace("/nowhere/", main_, unit_assets_, rules_, art_, ini_);
    r_.house_names_ = {"Player", "Enemy"};
    // One slot per house in house_names_; the tests place for house 1, so a single slot would be
    // too few.
    r_.last_built_.resize(2);
    r_.infantry_types_ = {"E1", "HARV"};
    r_.trigger_data_.tags.resize(1);
    r_.trigger_data_.tags[0].name = "tagged";
  }

  // Places for house 1 and returns the new unit's index, or -1 when nothing was placed. Strength
  // counts in 256ths of the type's full strength.
  int place(const char* type, int x, int y, int strength = 0, const char* mission = "", const char* tag = "") {
    return r_.place_unit(type, 1, x, y, strength, tag, mission, false, -1, -1, -1);
  }

  qv7assets::Ini ini_ = qv7assets::Ini::parse(kPlacementRules);
  qv7assets::Ini art_ini_;
  qv7assets::Rules rules_ = qv7assets::Rules::load(ini_);
  qv7assets::Art art_ = qv7assets::Art::load(art_ini_);
  qv7assets::MixFile main_ = qv7assets::MixFile::open_bytes(qv7fixtures::write_mix({}));
  qv7engine::UnitAssets unit_assets_;
  qv7assets::MapFile map_ = qv7engine::testing::flat_map(20, 20);
  qv7engine::World world_{map_};
  CampaignRuntime r_;
};

TEST_F(CampaignPlacement, AnOccupiedCellSendsTheUnitToTheFirstFreeCellOfTheNextRing) {
  const int first = place("E1", 5, 5);
  ASSERT_EQ(first, 0);
  const int second = place("E1", 5, 5);
  ASSERT_EQ(second, 1);
  EXPECT_EQ(world_.units_[1].cell_x, 4);  // the top row of ring 1, from the left
  EXPECT_EQ(world_.units_[1].cell_y, 4);
  // An unknown type is refused before anything is added, so the unit count below stays at 2.
  EXPECT_EQ(place("NOPE", 5, 5), -1);
  EXPECT_EQ(world_.units_.size(), 2u);
}

TEST_F(CampaignPlacement, PlacedUnitsAreScriptedTracksThatNoHouseBuilt) {
  // Type and tag are matched without regard to case: "e1" is stored as "E1", and "Tagged" finds
  // the tag "tagged" at index 0.
  const int k = place("e1", 3, 3, 128, "HUNT", "Tagged");
  ASSERT_GE(k, 0);
  const CampaignRuntime::Track& t = r_.unit_tracks_[static_cast<std::size_t>(k)];
  EXPECT_EQ(t.type, "E1");
  EXPECT_TRUE(t.scripted);
  EXPECT_TRUE(t.hunting);
  EXPECT_EQ(t.tag, 0);
  // E1 has Strength=200, so 200 * 128 / 256 = 100.
  EXPECT_EQ(world_.units_[0].strength, 100);  // 128 of 256
  EXPECT_EQ(t.strength, 100);
  // Placing is not production: the enemy's last built infantry stays at -1, and placing_ is down
  // again once the call returns.
  EXPECT_EQ(r_.last_built_[1].infantry, -1);
  EXPECT_FALSE(r_.placing_);
}

TEST_F(CampaignPlacement, MissionsSetGuardSleepAndHarvesting) {
  const int guard = place("E1", 1, 1, 0, "Area Guard");
  const int sleeper = place("E1", 3, 1, 0, "Sleep");
  const int plain = place("E1", 5, 1, 0, "");
  const int harvester = place("HARV", 7, 1, 0, "Harvest");
  EXPECT_TRUE(world_.units_[static_cast<std::size_t>(guard)].tgt.area_guard);
  EXPECT_EQ(r_.unit_tracks_[static_cast<std::size_t>(sleeper)].hold, 1);
  EXPECT_EQ(world_.units_[static_cast<std::size_t>(sleeper)].tgt.mission, 0);
  EXPECT_EQ(r_.unit_tracks_[static_cast<std::size_t>(plain)].hold, 0);
  EXPECT_FALSE(r_.unit_tracks_[static_cast<std::size_t>(plain)].hunting);
  EXPECT_EQ(world_.units_[static_cast<std::size_t>(plain)].max_strength, 200);
  EXPECT_TRUE(world_.units_[static_cast<std::size_t>(harvester)].harvester);
  // The rules text gives HARV no capacity, so 20 is what a harvester holds without one.
  EXPECT_EQ(world_.units_[static_cast<std::size_t>(harvester)].bale_capacity, 20);
}

}  // namespace campaign_placement_test
