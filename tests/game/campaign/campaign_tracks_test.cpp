/*
 * Checks what CampaignRuntime notices by polling: built objects, damage, losses, selection,
 * entered buildings, crossed rows and the iron curtain's state. sync_tracks gives the world's
 * objects tracks with the same indices, and poll_objects compares the world with those tracks and
 * raises events on the tag a track carries. The tests therefore let the runtime see a first state,
 * change the world by hand and poll again. raised_ adds up over a whole test, so the expected
 * numbers are running totals.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/ini.h"
#include "assets/map.h"
#include "engine/world/world.h"
#include "game/campaign/campaign_runtime.h"
#include "tests/engine/scenario/trigger_test_host.h"

namespace campaign_tracks_test {

using qv7engine::CampaignRuntime;
using qv7engine::Unit;
using qv7engine::World;

// One tag on a trigger that waits on an event nothing here raises: every raise on it counts and
// none uses it up (persistent), or the first firing one uses it up (volatile, on `event`).
std::string campaign_tracks_map(int persistence, int event) {
  // The event's number follows the count of 1 in the Events line: event 39 gives "A=1,39,0,0".
  return "[Triggers]\nA=Americans,<none>,a,0,1,1,1,0\n[Events]\nA=1," + std::to_string(event) +
         ",0,0\n[Actions]\nA=1,0,0,0,0,0,0,0,A\n[Tags]\nG=" + std::to_string(persistence) + ",g,A\n";
}

class CampaignTracks : public ::testing::Test {
 protected:
  void SetUp() override {
    // The runtime owns the host from the reset below on. host_ is a plain pointer for
    // with_triggers and must not be deleted.
    host_ = new qv7engine::testing::TableTriggerHost;
    host_->houses = {{0, {}}, {1, {}}};
    r_.host_.reset(host_);
    r_.world_ = &world_;
    r_.house_names_ = {"Player", "Enemy"};
    r_.house_type_of_ = {0, 1};
    r_.destroyed_units_ = {0, 0};
    r_.destroyed_buildings_ = {0, 0};
    r_.last_built_.resize(2);
    r_.vehicle_types_ = {"MTNK", "HARV"};
    r_.infantry_types_ = {"E1"};
    // Comes last because it starts the triggers on the host, which must have its houses by then.
    with_triggers(2, 13);
  }

  void with_triggers(int persistence, int event) {
    // The old system is destroyed before trigger_data_ is replaced, so it does not outlive the
    // data it was built from.
    r_.triggers_.reset();
    r_.trigger_data_ = qv7engine::parse_map_triggers(
        qv7assets::Ini::parse(campaign_tracks_map(persistence, event)), {"Americans", "Russians"}, {});
    r_.triggers_ = std::make_unique<qv7engine::MapTriggerSystem>(r_.trigger_data_, 1, 0);
    // Tag 0 is attached by hand because the tests write that index straight into a track.
    r_.triggers_->attach_tag(0);
    r_.triggers_->start(*host_);
  }

  // Returns the unit's index, which is its track's index too once the runtime has synced. The full
  // strength is 100, so health reads as a percentage.
  int add_unit(const char* type, int owner, int health = 100) {
    Unit u;
    u.type_name = type;
    u.house = owner;
    u.strength = health;
    u.max_strength = 100;
    u.cell_x = 10;
    u.cell_y = 10;
    world_.units_.push_back(u);
    return static_cast<int>(world_.units_.size()) - 1;
  }

  qv7assets::MapFile map_;
  // map_ must be declared before world_, which is built from it. r_ comes after both, so it is
  // destroyed while the world it points to still exists.
  World world_{map_};
  qv7engine::testing::TableTriggerHost* host_ = nullptr;
  CampaignRuntime r_;
};

TEST_F(CampaignTracks, OnlyObjectsTheRuntimeDidNotPlaceCountAsBuilt) {
  // While this flag is set, new units get tracks but leave last_built_ alone.
  r_.placing_ = true;
  add_unit("mtnk", 1);
  r_.sync_tracks();
  EXPECT_EQ(r_.last_built_[1].vehicle, -1);
  EXPECT_EQ(r_.unit_tracks_[0].type, "MTNK");
  r_.placing_ = false;
  add_unit("harv", 1);
  add_unit("e1", 0);
  r_.sync_tracks();
  // The value is a position in the type list, so 1 means HARV and -1 means nothing built yet.
  // Lower-case names match because tracks hold them in capitals.
  EXPECT_EQ(r_.last_built_[1].vehicle, 1);
  EXPECT_EQ(r_.last_built_[0].infantry, 0);
  EXPECT_EQ(r_.last_built_[0].vehicle, -1);
  EXPECT_EQ(r_.unit_tracks_.size(), 3u);
}

TEST_F(CampaignTracks, DamageThresholdsAreRaisedOnceEach) {
  const int k = add_unit("MTNK", 1);
  const int shooter = add_unit("E1", 0);
  r_.sync_tracks();
  r_.unit_tracks_[static_cast<std::size_t>(k)].tag = 0;
  r_.unit_tracks_[static_cast<std::size_t>(k)].discovered = true;
  // A unit aiming at k adds the "attacked by" event. The next test has no shooter and so counts
  // one attack event.
  world_.units_[static_cast<std::size_t>(shooter)].target_unit = k;
  world_.units_[static_cast<std::size_t>(k)].strength = 25;  // full to a quarter at once
  r_.poll_objects();
  // One bit for each threshold passed: 1 + 2 + 4 = 7.
  EXPECT_EQ(r_.unit_tracks_[static_cast<std::size_t>(k)].damage_bits, 7);
  EXPECT_EQ(r_.raised_, 2 + 6);  // attacked, attacked by, then 38, 41, 39, 42, 40, 43
  // The repair does not clear the bits. Falling to 10 passes the three thresholds again, but only
  // the two attack events are added, 10 in all.
  world_.units_[static_cast<std::size_t>(k)].strength = 100;
  r_.poll_objects();
  world_.units_[static_cast<std::size_t>(k)].strength = 10;
  r_.poll_objects();
  EXPECT_EQ(r_.raised_, 8 + 2);  // repaired and hit again: attacked only
}

TEST_F(CampaignTracks, AThresholdThatUsesUpTheTagStopsTheRest) {
  with_triggers(0, 39);  // fires on half strength
  const int k = add_unit("MTNK", 1);
  r_.sync_tracks();
  r_.unit_tracks_[0].tag = 0;
  world_.units_[static_cast<std::size_t>(k)].strength = 25;
  r_.poll_objects();
  // The volatile tag is used up by 39, so 42, 40 and 43 are no longer raised although the strength
  // of 25 passes all three thresholds.
  EXPECT_EQ(r_.raised_, 4);  // attacked, 38, 41, 39
  EXPECT_EQ(r_.unit_tracks_[0].tag, -1);
}

TEST_F(CampaignTracks, ADyingUnitIsALossAtOnceAndATakenInUnitIsNot) {
  const int dying = add_unit("MTNK", 1);
  const int taken = add_unit("E1", 1);
  // The first poll records both units as present; a loss shows only against such a record.
  r_.poll_objects();
  // alive stays true here: a started death clock is enough for the loss, without waiting for the
  // unit to disappear.
  world_.units_[static_cast<std::size_t>(dying)].death_clock = 0;
  world_.units_[static_cast<std::size_t>(taken)].alive = false;
  // The entry explains in the same poll why the second unit vanished. Its track is closed, but the
  // house loses only one unit, not two.
  world_.entered_events_.push_back({1, taken, -1, 1, true});
  r_.poll_objects();
  EXPECT_TRUE(r_.unit_tracks_[0].gone);
  EXPECT_TRUE(r_.unit_tracks_[1].gone);
  EXPECT_EQ(r_.destroyed_units_[1], 1);
  EXPECT_TRUE(world_.entered_events_.empty());
  EXPECT_TRUE(world_.track_entered_);
}

TEST_F(CampaignTracks, AWithdrawnUnitIsNoLoss) {
  const int k = add_unit("MTNK", 1);
  r_.poll_objects();
  world_.units_[static_cast<std::size_t>(k)].alive = false;
  // Without this mark a unit that is no longer alive would be counted as destroyed.
  world_.units_[static_cast<std::size_t>(k)].quiet_removed = true;
  r_.poll_objects();
  EXPECT_TRUE(r_.unit_tracks_[0].gone);
  EXPECT_EQ(r_.destroyed_units_[1], 0);
}

TEST_F(CampaignTracks, AMapTeamLosingItsLastMemberIsRecordedOnce) {
  r_.teams_data_.teams.resize(1);
  r_.teams_data_.teams[0].id = "Attackers";
  r_.lost_team_types_ = {"ATTACKERS"};
  const int a = add_unit("MTNK", 1);
  const int b = add_unit("MTNK", 1);
  r_.sync_tracks();
  r_.teams_.resize(1);
  r_.teams_[0].members = {a, b};
  r_.unit_tracks_[0].team = 0;
  r_.unit_tracks_[1].team = 0;
  // The first loss only shortens the member list. The team counts as lost when the second one
  // empties it.
  world_.units_[static_cast<std::size_t>(a)].alive = false;
  r_.poll_objects();
  EXPECT_EQ(r_.teams_[0].members, (std::vector<std::int32_t>{b}));
  world_.units_[static_cast<std::size_t>(b)].alive = false;
  r_.poll_objects();
  EXPECT_TRUE(r_.teams_[0].members.empty());
  EXPECT_EQ(r_.lost_team_types_.size(), 1u);  // already listed, in another case
  EXPECT_EQ(r_.unit_tracks_[1].team, -1);
  EXPECT_EQ(r_.destroyed_units_[1], 2);
}

TEST_F(CampaignTracks, SelectionIsRaisedOncePerSelection) {
  const int k = add_unit("MTNK", 0);
  std::vector<std::uint8_t> selected(1, 1);
  // The runtime keeps a pointer to this local vector, which must stay in place as long as polls
  // run.
  r_.selected_ = &selected;
  r_.sync_tracks();
  r_.unit_tracks_[static_cast<std::size_t>(k)].tag = 0;
  for (int i = 0; i < 3; ++i) r_.poll_objects();
  EXPECT_EQ(r_.raised_, 1);
  selected[0] = 0;
  // This poll has to see the cleared flag. A change to 0 and back between two polls would look
  // like one unbroken selection.
  r_.poll_objects();
  selected[0] = 1;
  r_.poll_objects();
  EXPECT_EQ(r_.raised_, 2);
}

TEST_F(CampaignTracks, EnteringABuildingIsLoggedAndRaisedOnItsTag) {
  world_.buildings_.push_back(qv7engine::Building{});
  world_.buildings_[0].strength = world_.buildings_[0].max_strength = 500;
  r_.sync_tracks();
  r_.building_tracks_[0].tag = 0;
  // The fields are kind 2, unit 4, building 0 and house 1, as the log line below shows. The world
  // holds no unit 4, and the entry is still logged.
  world_.entered_events_.push_back({2, 4, 0, 1, false});
  r_.poll_entered();
  EXPECT_EQ(r_.raised_, 2);  // entered, and the kind-2 event
  ASSERT_EQ(r_.log_.size(), 1u);
  EXPECT_EQ(r_.log_[0], "[camp] f0 entered kind=2 unit=4 building=0  house=1");
}

}  // namespace campaign_tracks_test

namespace campaign_tracks_test {

TEST(CampaignIronCurtain, ReadinessFollowsTheChargeMarkAndPower) {
  qv7assets::MapFile map;
  World world{map};
  CampaignRuntime r;
  r.world_ = &world;
  EXPECT_EQ(r.iron_curtain_state(0), 0);
  qv7engine::HouseSuperweapon sw;
  sw.granted = 1;
  sw.type = qv7engine::SuperweaponType::IronCurtain;
  sw.recharge = 100;
  world.sw_houses_ = {{sw}};
  // With a recharge of 100 the charge reads as a percentage. Without rules the mark is 70: at or
  // above it the state is 2, below it 0.
  const struct {
    double charge;
    int want;
  } cases[] = {{70, 2}, {69, 0}, {100, 2}};
  for (const auto& c : cases) {
    world.sw_houses_[0][0].charge = c.charge;
    EXPECT_EQ(r.iron_curtain_state(0), c.want) << c.charge;
  }
  // A full charge alone still gave 2; only the ready flag gives 1.
  world.sw_houses_[0][0].ready = true;
  EXPECT_EQ(r.iron_curtain_state(0), 1);
  // The setting is a fraction of the recharge: 0.5 x 100 lowers the mark to 50, so a charge that
  // was too low before now gives 2.
  const qv7assets::Ini rules = qv7assets::Ini::parse("[General]\nAIMinorSuperReadyPercent=0.5\n");
  r.rules_ini_ = &rules;
  world.sw_houses_[0][0].ready = false;
  world.sw_houses_[0][0].charge = 50;
  EXPECT_EQ(r.iron_curtain_state(0), 2);
}

}  // namespace campaign_tracks_test

namespace campaign_tracks_test {

TEST_F(CampaignTracks, MovingAlongARowRaisesTheRowEventOnItsCellTags) {
  with_triggers(2, 25);  // fires whenever a unit crosses the cell tag's row
  // The tag lies at (12, 10), a cell the unit is never put on. (11, 10) and (13, 10) count because
  // they share row 10, and (11, 11) leaves the total at 1.
  r_.trigger_data_.cell_tags = {{12, 10, 0}};
  const int k = add_unit("MTNK", 0);  // the trigger's own house enters
  r_.sync_tracks();
  const struct {
    int x, y, raised;
  } steps[] = {{11, 10, 1}, {11, 11, 1}, {13, 10, 2}};
  for (const auto& s : steps) {
    world_.units_[static_cast<std::size_t>(k)].cell_x = s.x;
    world_.units_[static_cast<std::size_t>(k)].cell_y = s.y;
    r_.poll_objects();
    EXPECT_EQ(r_.raised_, s.raised) << s.x << "," << s.y;
  }
  // The track keeps the last polled position, against which the next poll detects a move.
  EXPECT_EQ(r_.unit_tracks_[0].x, 13);
}

}  // namespace campaign_tracks_test
