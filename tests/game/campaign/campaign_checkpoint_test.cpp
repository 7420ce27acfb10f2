/*
 * Checks that the state of a running mission can be captured into a flat record, turned into bytes
 * and restored, either as a whole or not at all. The fixture fills one runtime with known values;
 * capture copies them out, and restore checks the record against the World's object counts and the
 * loaded tags, teams, scripts and houses before it takes anything over. Those must therefore be in
 * place before restore is called. The last test joins the record with the separately saved trigger
 * log, because the record holds only a position in that log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/ini.h"
#include "assets/map.h"
#include "engine/save/host_section.h"
#include "engine/save/trigger_section.h"
#include "engine/world/world.h"
#include "game/campaign/campaign_runtime.h"

namespace campaign_checkpoint_test {

using qv7engine::CampaignHostSave;
using qv7engine::CampaignRuntime;

class CampaignCheckpoint : public ::testing::Test {
 protected:
  void SetUp() override {
    // These sizes are the ranges restore checks against: 3 units, 2 buildings, 4 tags, 2 team
    // types, 3 scripts and 2 houses. Several faults in the refusal test use the first index past
    // one of them, such as tag 4 or house 2, so changing a size here means changing the table
    // there.
    world_.units_.resize(3);
    world_.buildings_.resize(2);
    r_.world_ = &world_;
    r_.map_ini_ = qv7assets::Ini::parse("[Map]\nSize=0,0,64,48\nLocalSize=2,3,60,40\n");
    r_.house_names_ = {"Player", "Enemy"};
    r_.trigger_data_.tags.resize(4);
    r_.teams_data_.teams.resize(2);
    r_.teams_data_.scripts.resize(3);
    fill(r_);
  }

  // A runtime in the middle of a mission, with every saved member off its default.
  static void fill(CampaignRuntime& r) {
    r.unit_tracks_.assign(3, CampaignRuntime::Track{});
    // The braces fill Track by position, in the order same_track compares the fields, so a field
    // added in the middle shifts every value after it. Units 0 and 2 name team 0, which matches
    // the members of the one team below; -1 stands for no tag, team, controlled unit or prior
    // owner.
    r.unit_tracks_[0] = {2, "MTNK", 4, 5, 200, true, true, true, 0, true, true, 5, 2, 1, 2, false};
    r.unit_tracks_[1] = {-1, "E1", 7, 8, 100, false, false, false, -1, false, false, 0, -1, -1, 0, false};
    r.unit_tracks_[2] = {3, "HARV", 9, 1, 50, false, true, false, 0, false, false, 7, -1, -1, 1, false};
    r.building_tracks_.assign(2, CampaignRuntime::Track{});
    r.building_tracks_[0].tag = 1;
    r.building_tracks_[0].type = "GAPOWR";
    r.building_tracks_[0].strength = 750;
    r.building_tracks_[0].discovered = true;
    r.building_tracks_[0].damage_bits = 3;
    r.building_tracks_[0].powered_off = true;
    r.building_tracks_[1].type = "NAWALL";
    r.building_tracks_[1].gone = true;
    CampaignRuntime::Team team;
    team.type = 1;
    team.script = 2;
    team.house = 1;
    team.members = {0, 2};
    // In order: step 3, started, waiting until 1234, not done.
    team.state = {3, true, 1234, false};
    team.dest_x = 20;
    team.dest_y = 21;
    team.order_frame = 300;
    team.recruiting = true;
    team.recruit_frame = 290;
    team.dropping = true;
    r.teams_ = {team};
    r.destroyed_units_ = {1, 2};
    r.destroyed_buildings_ = {3, 4};
    // One row of four for each house. The record stores the rows end to end, so house 1 begins at
    // index 4.
    r.last_built_ = {{5, 6, 7, 8}, {-1, 1, -1, 2}};
    r.objectives_ = {{45, "Hold the bridge"}, {90, "Escape"}};
    r.end_.borrowed_frames = 90;
    r.end_.flag(2, 1100);
    r.frame_ = 1500;
    r.frame_clock_ = 0.25;
    r.log_read_ = 17;
    r.teams_created_ = 4;
    r.raised_ = 33;
    r.preferred_target_ = {1, 3};
    r.fire_sale_ = {0, 1};
    r.lost_team_types_ = {"Convoy"};
    // Marks the playfield as changed by the mission. It becomes the first number of the saved
    // local_size, ahead of the four local values.
    r.local_size_set_ = true;
    r.local_size_.local_x = 5;
    r.local_size_.local_y = 6;
    r.local_size_.local_width = 30;
    r.local_size_.local_height = 20;
  }

  qv7assets::MapFile map_;
  qv7engine::World world_{map_};
  CampaignRuntime r_;
};

// Compares field by field, so a field added to Track goes unchecked by these tests until it is
// listed here too.
bool same_track(const CampaignRuntime::Track& a, const CampaignRuntime::Track& b) {
  return a.tag == b.tag && a.type == b.type && a.x == b.x && a.y == b.y && a.strength == b.strength &&
         a.gone == b.gone && a.discovered == b.discovered && a.selected == b.selected && a.team == b.team &&
         a.hunting == b.hunting && a.scripted == b.scripted && a.damage_bits == b.damage_bits &&
         a.controlled == b.controlled && a.prior_owner == b.prior_owner && a.hold == b.hold &&
         a.powered_off == b.powered_off;
}

TEST_F(CampaignCheckpoint, CaptureThenRestoreGivesTheSameStateBack) {
  const CampaignHostSave saved = r_.capture();
  // The five booleans take the low five bits and damage_bits sits above them: 31 + (5 << 5) = 31 +
  // 160 = 191.
  EXPECT_EQ(saved.unit_flags[0], 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | (5 << 5));
  EXPECT_EQ(saved.last_built, (std::vector<std::int32_t>{5, 6, 7, 8, -1, 1, -1, 2}));
  EXPECT_EQ(saved.local_size, (std::vector<std::int32_t>{1, 5, 6, 30, 20}));

  // Gets only what restore needs around it: the World, the map settings, the house names, the tags
  // and the team data. The mission state itself has to come from the record.
  CampaignRuntime fresh;
  fresh.world_ = &world_;
  fresh.map_ini_ = r_.map_ini_;
  fresh.house_names_ = r_.house_names_;
  fresh.trigger_data_.tags.resize(4);
  fresh.teams_data_ = r_.teams_data_;
  fresh.last_built_.resize(2);
  // Filled beforehand so that the check further down can tell a restore that clears it from one
  // that leaves it alone.
  fresh.bridge_broken_ = {1, 0};
  ASSERT_TRUE(fresh.restore(saved));

  ASSERT_EQ(fresh.unit_tracks_.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(same_track(fresh.unit_tracks_[i], r_.unit_tracks_[i])) << i;
  ASSERT_EQ(fresh.building_tracks_.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i)
    EXPECT_TRUE(same_track(fresh.building_tracks_[i], r_.building_tracks_[i])) << i;
  ASSERT_EQ(fresh.teams_.size(), 1u);
  const CampaignRuntime::Team& t = fresh.teams_[0];
  EXPECT_EQ(t.members, (std::vector<std::int32_t>{0, 2}));
  EXPECT_EQ(t.state.step, 3);
  EXPECT_TRUE(t.state.started);
  EXPECT_FALSE(t.state.done);
  EXPECT_EQ(t.state.wait_until, 1234);
  EXPECT_EQ(t.order_frame, 300);
  EXPECT_EQ(t.recruit_frame, 290);
  EXPECT_TRUE(t.recruiting);
  EXPECT_TRUE(t.dropping);
  EXPECT_EQ(fresh.last_built_[0].aircraft, 8);
  EXPECT_EQ(fresh.last_built_[1].vehicle, 1);
  ASSERT_EQ(fresh.objectives_.size(), 2u);
  EXPECT_EQ(fresh.objectives_[1].frame, 90);
  EXPECT_EQ(fresh.objectives_[1].text, "Escape");
  EXPECT_EQ(fresh.end_.outcome, 2);
  EXPECT_EQ(fresh.end_.frame, 1100);
  EXPECT_EQ(fresh.frame_, 1500);
  EXPECT_EQ(fresh.log_read_, 17);
  EXPECT_EQ(fresh.teams_created_, 4);
  EXPECT_EQ(fresh.raised_, 33);
  EXPECT_EQ(fresh.lost_team_types_, r_.lost_team_types_);
  EXPECT_TRUE(fresh.local_size_set_);
  EXPECT_EQ(fresh.local_size_.width, 64);  // the map's own rectangle under the saved one
  EXPECT_EQ(fresh.local_size_.local_width, 30);
  // Taking over a saved playfield counts as one change.
  EXPECT_EQ(fresh.playfield_changes_, 1);
  EXPECT_TRUE(fresh.bridge_broken_.empty());
  // Capturing again compares the whole record, which also covers values not checked one by one
  // above, such as the destroyed counts, preferred targets and fire sales.
  EXPECT_EQ(fresh.capture(), saved);
}

TEST_F(CampaignCheckpoint, TheRecordSurvivesItsBytes) {
  const CampaignHostSave saved = r_.capture();
  const qv7engine::save::Bytes bytes = qv7engine::save::save_host(saved);
  CampaignHostSave loaded;
  ASSERT_TRUE(qv7engine::save::load_host(bytes, loaded));
  EXPECT_EQ(loaded, saved);
  // One missing byte at the end must make the load fail. The odd outcome of 9 shows that a failed
  // load leaves the caller's value as it was.
  qv7engine::save::Bytes cut(bytes.begin(), bytes.end() - 1);
  CampaignHostSave untouched;
  untouched.outcome = 9;
  EXPECT_FALSE(qv7engine::save::load_host(cut, untouched));
  EXPECT_EQ(untouched.outcome, 9);
}

TEST_F(CampaignCheckpoint, OutcomeAndPlayfieldRestoreOnlyWhatTheyMayLatch) {
  struct Case {
    std::int32_t outcome;
    std::vector<std::int32_t> playfield;
    std::int32_t want_outcome;
    bool want_playfield;
  };
  // Outcomes 1 and 2 are latched; 3 is out of range and becomes 0 with frame -1. A playfield
  // counts only with all five numbers and a nonzero first one, so the four-number list and the
  // list starting with 0 are both ignored. The second case follows a latched 1, so it also shows
  // that restore replaces the old latch instead of keeping the first outcome.
  for (const Case& c : {Case{1, {}, 1, false}, Case{3, {1, 2, 3, 4, 5}, 0, true}, Case{0, {1, 2, 3, 4}, 0, false},
                        Case{2, {0, 2, 3, 4, 5}, 2, false}}) {
    CampaignHostSave s = r_.capture();
    s.outcome = c.outcome;
    s.outcome_frame = 1200;
    s.local_size = c.playfield;
    ASSERT_TRUE(r_.restore(s));
    EXPECT_EQ(r_.end_.outcome, c.want_outcome) << c.outcome;
    EXPECT_EQ(r_.end_.frame, c.want_outcome != 0 ? 1200 : -1);
    EXPECT_EQ(r_.local_size_set_, c.want_playfield);
  }
}

TEST_F(CampaignCheckpoint, ShortOptionalColumnsTakeTheirDefaults) {
  CampaignHostSave s = r_.capture();
  // These columns may be short or missing, and each row without an entry gets its default: -1 for
  // controlled and prior owner, 0 for hold, false for powered off. The columns cut short in the
  // next test are required and make restore refuse.
  s.unit_controlled.clear();
  s.unit_prior_owner.resize(1);
  s.unit_hold.clear();
  s.building_power_off.clear();
  // Five numbers make one full row for house 0 and a single one left over, which is dropped. House
  // 1 keeps what the runtime already held.
  s.last_built.resize(5);
  // Two frames but one text: an objective is restored only where both exist.
  s.objective_texts.resize(1);
  ASSERT_TRUE(r_.restore(s));
  EXPECT_EQ(r_.unit_tracks_[0].controlled, -1);
  EXPECT_EQ(r_.unit_tracks_[0].prior_owner, 1);
  EXPECT_EQ(r_.unit_tracks_[2].prior_owner, -1);
  EXPECT_EQ(r_.unit_tracks_[2].hold, 0);
  EXPECT_FALSE(r_.building_tracks_[0].powered_off);
  EXPECT_EQ(r_.last_built_[0].aircraft, 8);
  EXPECT_EQ(r_.last_built_[1].vehicle, 1);  // the second house had no complete four
  EXPECT_EQ(r_.objectives_.size(), 1u);
}

TEST_F(CampaignCheckpoint, ARecordThatDoesNotFitIsRefusedAndChangesNothing) {
  // Each entry breaks one thing in an otherwise good record: a count that differs from the
  // World's, a required column that is too short, or an index outside its range. The one restored
  // team has index 0, so unit team 1 is already out of range.
  const std::vector<std::pair<const char*, std::function<void(CampaignHostSave&)>>> faults = {
      {"one unit more in the World", [](CampaignHostSave& s) { s.unit_tags.pop_back(); }},
      {"building count", [](CampaignHostSave& s) { s.building_tags.push_back(-1); }},
      {"short unit x", [](CampaignHostSave& s) { s.unit_cell_x.pop_back(); }},
      {"short unit types", [](CampaignHostSave& s) { s.unit_types.pop_back(); }},
      {"short unit flags", [](CampaignHostSave& s) { s.unit_flags.clear(); }},
      {"short building types", [](CampaignHostSave& s) { s.building_types.pop_back(); }},
      {"short team members", [](CampaignHostSave& s) { s.team_members.clear(); }},
      {"short team flags", [](CampaignHostSave& s) { s.team_flags.clear(); }},
      {"unit tag", [](CampaignHostSave& s) { s.unit_tags[1] = 4; }},
      {"negative building tag", [](CampaignHostSave& s) { s.building_tags[0] = -2; }},
      {"unit team", [](CampaignHostSave& s) { s.unit_team[1] = 1; }},
      {"team member", [](CampaignHostSave& s) { s.team_members[0].push_back(3); }},
      {"negative team member", [](CampaignHostSave& s) { s.team_members[0][0] = -1; }},
      {"team house", [](CampaignHostSave& s) { s.team_houses[0] = 2; }},
      {"team type", [](CampaignHostSave& s) { s.team_types[0] = 2; }},
      {"team script", [](CampaignHostSave& s) { s.team_scripts[0] = -1; }},
      {"prior owner", [](CampaignHostSave& s) { s.unit_prior_owner[0] = 5; }},
      {"controlled unit", [](CampaignHostSave& s) { s.unit_controlled[0] = 3; }},
  };
  CampaignRuntime other;
  fill(other);
  // Makes the good record differ from r_, so that a refused restore which had already copied
  // something would show up in the capture afterwards.
  other.frame_ = 77;
  other.unit_tracks_[1].tag = 0;
  const CampaignHostSave good = other.capture();
  for (const auto& [what, fault] : faults) {
    CampaignHostSave s = good;
    fault(s);
    const CampaignHostSave before = r_.capture();
    const int changes = r_.playfield_changes_;
    EXPECT_FALSE(r_.restore(s)) << what;
    EXPECT_EQ(r_.capture(), before) << what;
    EXPECT_EQ(r_.playfield_changes_, changes) << what;
  }
  // Shows that the refusals came from the faults, since the unbroken record is accepted by the
  // same runtime.
  EXPECT_TRUE(r_.restore(good));
  EXPECT_EQ(r_.frame_, 77);
}

// A load brings the trigger log and the count of drained lines back together: nothing drained
// before the save is drained again.
TEST_F(CampaignCheckpoint, TheDrainStaysInStepWithTheRestoredTriggerLog) {
  qv7engine::MapTriggerData data;
  r_.triggers_ = std::make_unique<qv7engine::MapTriggerSystem>(data, 1, 0);
  // Only the first line yields a sound; the fire line yields none. log_read_ goes back to 0
  // because the 17 set by fill lies past the end of this two-line log.
  r_.triggers_->log_ = {"  a19 PlaySoundEffect v=1 wp=0 Boom (recorded)", "f=3 fire A \"\" k=0"};
  r_.log_read_ = 0;
  r_.drain_log();
  ASSERT_EQ(r_.audio_.size(), 1u);
  // The log travels in the trigger bytes and the count of lines read in the host bytes, so both
  // have to be loaded before the next drain.
  const qv7engine::save::Bytes trig = qv7engine::save::save_triggers(*r_.triggers_);
  const qv7engine::save::Bytes host = qv7engine::save::save_host(r_.capture());

  CampaignRuntime loaded;
  loaded.world_ = &world_;
  loaded.house_names_ = r_.house_names_;
  loaded.trigger_data_.tags.resize(4);
  loaded.teams_data_ = r_.teams_data_;
  loaded.triggers_ = std::make_unique<qv7engine::MapTriggerSystem>(data, 1, 0);
  ASSERT_TRUE(qv7engine::save::load_triggers(*loaded.triggers_, trig));
  CampaignHostSave record;
  ASSERT_TRUE(qv7engine::save::load_host(host, record));
  ASSERT_TRUE(loaded.restore(record));
  loaded.drain_log();
  EXPECT_TRUE(loaded.audio_.empty());
  // Only this new line lies past the restored count, so it alone reaches audio_.
  loaded.triggers_->log_.push_back("  a20 PlayMusicTheme v=0 wp=0 Theme (recorded)");
  loaded.drain_log();
  ASSERT_EQ(loaded.audio_.size(), 1u);
  EXPECT_EQ(loaded.audio_[0].name, "Theme");
}

}  // namespace campaign_checkpoint_test
