// The event reactions and cues of the presentation: the radar gate's distance, damage
// complaints, building explosions, sales, captures, working loops, repaired bridges, crates,
// superweapon events and the cue lookups with their loop state machines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/map.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "game/presentation/audio_system.h"
#include "game/presentation/presentation.h"
#include "render/local_house.h"
#include "render/pres_log.h"
#include "tests/engine/world_fixture.h"
#include "tests/render/sprite_fixture.h"

namespace qv7engine {
namespace presentation_cues_test {

// The trace lines that are sounds or announcements, without their frame prefix.
std::vector<std::string> cue_lines() {
  std::vector<std::string> out;
  for (const std::string& l : g_pres_log) {
    const std::size_t sound = l.find("sound ");
    const std::size_t eva = l.find("eva-unknown ");
    // The announcement is looked for first, so a line with both words counts as one. The 12 is the
    // length of "eva-unknown " with its space, which leaves the bare name, while a sound line
    // keeps its "sound " prefix.
    if (eva != std::string::npos) out.push_back(l.substr(eva + 12));
    else if (sound != std::string::npos) out.push_back(l.substr(sound));
  }
  return out;
}

// Runs the presentation against a small world and reads its cues from the trace log instead of
// listening for them. Most tests call an observer once so that it remembers the present state,
// change the world by hand, then call it again and compare the lines.
class PresentationCues : public ::testing::Test {
 protected:
  PresentationCues() : map_(testing::flat_map(32, 32)), world_(map_) {
    g_local_house = 0;
    // The presentation keeps plain pointers to the fixture's own members, so these have to stay in
    // place for as long as it is used.
    p_.audio_system_ = &audio_;
    p_.rules_ini_ = &rules_;
    g_pres_log.clear();
    // The log and its switch are global. The destructor turns logging off and empties the log, so
    // later tests start without these lines.
    g_pres_log_on = true;
  }
  ~PresentationCues() override {
    g_pres_log_on = false;
    g_pres_log.clear();
  }
  int building(int x, int y, int w, int h, int owner, int type = 0) {
    // Buildings start with a strength of 400, so the half-strength mark in the tests below is 200.
    return world_.add_building(type, x, y, w, h, owner, 400, 0, 0, true, 0, false);
  }
  void set_rules(const char* text) {
    // Assigning into the same object keeps the pointer given in the constructor valid. The effects
    // have their own pointer, which is set only here.
    rules_ = qv7assets::Ini::parse(text);
    p_.fx_.rules_ = &rules_;
  }
  void loaded_types(std::vector<BuildingTypeDef> types) {
    assets_.types = std::move(types);
    // Art is kept in step with the types, one entry each, because a building's type number is used
    // as an index.
    assets_.art.resize(assets_.types.size());
    assets_.loaded = true;
  }

  qv7assets::MapFile map_;
  World world_;
  qv7assets::Ini rules_;
  AudioSystem audio_;
  BuildingAssets assets_;
  // Declared last, so it is destroyed before the audio system, rules and world that it may still
  // refer to.
  Presentation p_;
};

TEST_F(PresentationCues, BaseAttackRadarEventsAreEightCellsApart) {
  EXPECT_TRUE(p_.radar_event(3, 10, 10));
  EXPECT_FALSE(p_.radar_event(3, 17.9, 10));  // 7.9 cells: 7 < 8
  // Exactly 8 cells from the first event is far enough. It is also only 0.1 from the refused one,
  // so a refused event is not remembered.
  EXPECT_TRUE(p_.radar_event(3, 18.0, 10));
  // Kinds run from 0 to kRadarKinds - 1. The numbers just outside either end are refused and must
  // not be used as an index.
  EXPECT_FALSE(p_.radar_event(-1, 0, 0));
  EXPECT_FALSE(p_.radar_event(kRadarKinds, 0, 0));
}

TEST_F(PresentationCues, ComplaintsDrawFromTheirOwnGenerator) {
  UnitVoices v;
  v.feedback = "Ouch";
  v.loaded = true;
  audio_.voices["E1"] = v;
  for (int i = 0; i < 4; ++i) {
    Unit u;
    u.type_name = "E1";
    u.max_strength = 100;
    u.strength = 60;
    u.pos_x = u.cell_x = i;
    world_.units_.push_back(u);
  }
  // The first tick only records that each unit is at 60 %. Without it the later drops would have
  // nothing to be compared with.
  p_.w5_tick(world_, assets_);
  std::vector<std::uint32_t> draws;
  for (int i = 0; i < 4; ++i) {
    // One unit crosses the line per pass, so each tick makes exactly one draw and the seed can be
    // read right after it.
    world_.units_[std::size_t(i)].strength = 45;  // 60 % to 45 %: across the yellow line
    g_pres_log.clear();
    p_.w5_tick(world_, assets_);
    // Repeats the roll from the seed that the tick left behind. A roll below 30 makes the unit
    // complain, so 26 and 23 give a line, and 37 and 88 do not.
    draws.push_back((p_.feedback_seed_ >> 8) % 100);
    EXPECT_EQ(cue_lines().size(), draws.back() < 30 ? 1u : 0u) << i;
  }
  // Pins the whole sequence. A different starting seed, a changed generator or an extra draw
  // somewhere else would show up here.
  EXPECT_EQ(draws, (std::vector<std::uint32_t>{26, 37, 88, 23}));
  // Below the line already, or dead in one hit: no draw.
  const std::uint32_t seed = p_.feedback_seed_;
  world_.units_[0].strength = 30;
  world_.units_[1].strength = 0;
  p_.w5_tick(world_, assets_);
  EXPECT_EQ(p_.feedback_seed_, seed);
}

TEST_F(PresentationCues, ExplosionsCycleOverTheFoundation) {
  set_rules("[BIG]\nExplosion=EXA,EXB,EXC\n");
  BuildingTypeDef t;
  t.name = "BIG";
  loaded_types({t});
  // One four-frame sprite is shared by the three animation types, which are put straight into the
  // table so that no art has to be loaded.
  auto sprite = std::make_shared<const qv7assets::ShpFile>(
      qv7rendertest::solid_sprite(4, 4, std::vector<qv7rendertest::SolidFrame>(4, {0, 0, 2, 2, 1})));
  for (const char* name : {"EXA", "EXB", "EXC"}) {
    FxAnimType a;
    a.name = name;
    a.sprite = sprite;
    a.frames = 4;
    a.start_sound = std::string("Boom") + name;
    p_.fx_.types_[name] = a;
  }
  building(4, 4, 2, 2, 0);
  // Records the building while it stands. The explosions come from the change to destroyed seen by
  // the next call.
  p_.building_events(world_, assets_);
  world_.buildings_[0].state = kBuildingDestroyed;
  g_pres_log.clear();
  p_.building_events(world_, assets_);
  ASSERT_EQ(p_.fx_.anims.size(), 4u);
  const char* names[] = {"EXA", "EXB", "EXC", "EXA"};
  // Explosion i takes entry i % 3 of the list and a lift of 10 + 6 * (i % 3). The fourth wraps
  // round to EXA and 10, and the cells are walked along x before y.
  const double lifts[] = {10, 16, 22, 10};
  const double xs[] = {4, 5, 4, 5}, ys[] = {4, 4, 5, 5};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(p_.fx_.anims[i].type->name, names[i]) << i;
    EXPECT_EQ(p_.fx_.anims[i].z, lifts[i]) << i;
    EXPECT_EQ(p_.fx_.anims[i].x, xs[i]) << i;
    EXPECT_EQ(p_.fx_.anims[i].y, ys[i]) << i;
  }
  // Each of the three types has a start sound, yet the building is heard once, with the sound of
  // its first explosion.
  EXPECT_EQ(cue_lines(), (std::vector<std::string>{"sound BoomEXA (building explosion)"}));
}

TEST_F(PresentationCues, SoldBuildingsAndOwnSalesOnly) {
  p_.sell_sound_ = "Cash";
  p_.building_die_sound_ = "Crumble";
  building(2, 2, 1, 1, 0);
  building(8, 8, 1, 1, 1);
  p_.building_events(world_, assets_);
  // Both buildings go on sale at the same time, but only the one of house 0, the local house, is
  // heard.
  world_.buildings_[0].selling = true;
  world_.buildings_[1].selling = true;
  p_.building_events(world_, assets_);
  // The selling flag is still set on this second look, and the sale must not sound again.
  p_.building_events(world_, assets_);
  world_.buildings_[0].state = kBuildingDestroyed;
  // A destroyed building whose sale has run its full time counts as sold. It is announced, and the
  // "Crumble" sound is missing from the expected lines.
  world_.buildings_[0].sell_elapsed = world_.buildings_[0].buildup_duration;  // sold
  p_.building_events(world_, assets_);
  EXPECT_EQ(cue_lines(), (std::vector<std::string>{"sound Cash (sell)", "EVA_StructureSold"}));
}

TEST_F(PresentationCues, OwnBuildingUnderAttackAnnouncesOnceAndHalfStrengthSounds) {
  p_.base_attack_sound_ = "Alarm";
  p_.building_damage_sound_ = "Creak";
  building(5, 5, 2, 2, 0);
  p_.building_events(world_, assets_);
  // A drop from 400 to 300 is an attack but stays above half, so it gives the announcement and the
  // alarm without the half-strength sound.
  world_.buildings_[0].strength = 300;
  p_.building_events(world_, assets_);
  // 150 is below 200, so the half-strength sound plays. The announcement and alarm are not
  // repeated for this second hit.
  world_.buildings_[0].strength = 150;
  p_.building_events(world_, assets_);
  EXPECT_EQ(cue_lines(), (std::vector<std::string>{"EVA_OurBaseIsUnderAttack", "sound Alarm (base under attack)",
                                                   "sound Creak (half strength)"}));
}

TEST_F(PresentationCues, CapturesAndRepairsOfBuildings) {
  set_rules("[AudioVisual]\nBuildingRepairedSound=Fixed\n");
  BuildingTypeDef t;
  t.name = "GAPOWR";
  loaded_types({t});
  building(3, 3, 2, 2, 0);
  p_.w5_tick(world_, assets_);
  // The damage itself leaves no line from this observer. It only prepares the rise back to full
  // strength.
  world_.buildings_[0].strength = 100;
  p_.w5_tick(world_, assets_);
  world_.buildings_[0].strength = 400;  // a jump, not its owner's repair
  p_.w5_tick(world_, assets_);
  // The building passes from the local house to house 1, so losing one's own building is announced
  // as well.
  world_.buildings_[0].house = 1;
  p_.w5_tick(world_, assets_);
  EXPECT_EQ(cue_lines(), (std::vector<std::string>{"sound Fixed (building repaired)", "EVA_BuildingCaptured"}));
}

TEST_F(PresentationCues, WorkingLoopsFollowTheSwitch) {
  set_rules("[GAPOWR]\nWorkingSound=Hum\nNotWorkingSound=Off\n");
  BuildingTypeDef t;
  t.name = "GAPOWR";
  loaded_types({t});
  building(3, 3, 2, 2, 0);
  // The working sound belongs to a finished building, so the state is set before the first tick.
  world_.buildings_[0].state = kBuildingComplete;
  p_.w5_tick(world_, assets_);
  // Switching off gives the announcement first and then the sound for not working.
  world_.buildings_[0].powered_down = true;
  p_.w5_tick(world_, assets_);
  world_.buildings_[0].powered_down = false;
  p_.w5_tick(world_, assets_);
  EXPECT_EQ(cue_lines(), (std::vector<std::string>{"sound Hum (working)", "EVA_BuildingOffLine", "sound Off (not working)",
                                                   "EVA_BuildingOnLine", "sound Hum (working)"}));
  // Counts starts, not ticks: one when the building was first seen and one when it was switched on
  // again.
  EXPECT_EQ(p_.event_counts_["working"], 2);
}

TEST_F(PresentationCues, RepairedBridgeWithoutAHutIsAnnouncedUnplaced) {
  set_rules("[AudioVisual]\nRepairBridgeSound=Mend\n");
  // Marks each of the 1024 cells as having no bridge, so the first tick counts no destroyed ones.
  world_.bridge_ovl_.assign(std::size_t(32 * 32), -1);
  p_.w5_tick(world_, assets_);
  p_.last_bridges_destroyed_ = 3;  // three cells were down at the last look
  // The new version makes the tick count again. Falling from the 3 set above to 0 is taken as a
  // repair.
  ++world_.bridge_version_;
  g_pres_log.clear();
  p_.w5_tick(world_, assets_);
  EXPECT_EQ(cue_lines(), (std::vector<std::string>{"EVA_BridgeRepaired", "sound Mend (bridge repaired)"}));
  EXPECT_TRUE(p_.radar_events_.empty()) << "no ping at a corner of the map";
}

TEST_F(PresentationCues, CratesSoundAndAnnounceForTheLocalHouse) {
  // The heal sound is empty in the first section and filled in the second, so an empty value must
  // not end the search.
  set_rules("[AudioVisual]\nCrateArmourSound=Clank\nHealCrateSound=\n[General]\nHealCrateSound=Heal\n");
  std::vector<World::CrateEvent> crates(3);
  crates[0].applied = 9;
  // The crate of house 1 is heard but not announced. The same crate for house 0 gives both, which
  // is why the sound is expected twice and the announcement once.
  crates[0].house = 1;
  crates[1].applied = 9;
  crates[1].house = 0;
  crates[2].applied = 2;
  p_.on_world_events(world_, assets_, crates, {}, {});
  EXPECT_EQ(cue_lines(), (std::vector<std::string>{"sound Clank (crate armor)", "sound Clank (crate armor)",
                                                   "EVA_UnitArmorUpgraded", "sound Heal (crate heal)"}));
}

TEST_F(PresentationCues, SuperweaponEventsOnceBySequence) {
  world_.an_.sw_events = {{1, 2, 0, 1, 3, 3, -1, -1}, {1, 2, 0, 2, 3, 3, -1, -1}, {2, 8, 0, 6, 0, 0, -1, -1}};
  p_.superweapon_events(world_);
  // The events stay in the list, so the second pass has to recognise them. Three events seen twice
  // give two lines in total.
  p_.superweapon_events(world_);
  EXPECT_EQ(cue_lines(), (std::vector<std::string>{"EVA_NuclearMissileReady", "EVA_ReinforcementsHaveArrived"}));
}

TEST_F(PresentationCues, CueKeysAreReadOnce) {
  // No rules are loaded yet, and the empty answer is stored under this exact spelling.
  EXPECT_EQ(p_.w5_bld_key("E1", "CreateSound"), "");
  set_rules("[E1]\nCreateSound=New\n");
  EXPECT_EQ(p_.w5_bld_key("E1", "CreateSound"), "") << "the empty answer is remembered";
  // The other spelling is a new entry in the store, so it is read from the rules now. The rules
  // find the section regardless of case.
  EXPECT_EQ(p_.w5_bld_key("e1", "CreateSound"), "New");
  p_.w6_play("", 1, 1, "nothing");
  // Uses count because indexing the map would create the entry whose absence is being checked.
  EXPECT_EQ(p_.event_counts_.count("nothing"), 0u);
  p_.w6_play("Zap", 1, 1, "zap");
  EXPECT_EQ(p_.event_counts_["zap"], 1);
}

TEST_F(PresentationCues, TurretAndBombLoopsWithoutAudio) {
  std::uint32_t turret = 0;
  for (int i = 0; i < 5; ++i) p_.w5_turret(turret, true, "Whirr", 1, 1);
  // The value 1 marks a loop that was started without a voice. It keeps the next four calls from
  // starting and counting it again.
  EXPECT_EQ(turret, 1u) << "no voice without a mixer";
  EXPECT_EQ(p_.event_counts_["turret rotate"], 1);
  p_.w5_turret(turret, false, "Whirr", 1, 1);
  // Stopping clears the handle, which is what lets the next turn count as a new start.
  EXPECT_EQ(turret, 0u);
  p_.w5_turret(turret, true, "Whirr", 1, 1);
  EXPECT_EQ(p_.event_counts_["turret rotate"], 2);

  set_rules("[AudioVisual]\nBombAttachSound=Clip\n");
  bool attached = false;
  std::uint32_t handle = 0;
  p_.w6_bomb(attached, handle, true, 2, 2);
  // The second call with the bomb still in place finds the flag set, so the attaching is counted
  // once. No ticking sound is named in the rules, so no ticking is counted at all.
  p_.w6_bomb(attached, handle, true, 2, 2);
  EXPECT_TRUE(attached);
  EXPECT_EQ(p_.event_counts_["bomb attach"], 1);
  EXPECT_EQ(p_.event_counts_.count("bomb ticking"), 0u);
  p_.w6_bomb(attached, handle, false, 2, 2);
  EXPECT_FALSE(attached);
  EXPECT_EQ(handle, 0u);
}

}  // namespace presentation_cues_test
}  // namespace qv7engine
