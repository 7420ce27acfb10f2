// What the in-game probe tells a play script of the presentation: the sound counters, the
// infantry sequences, the effect and projectile counts, the named counters, the unit voices and
// the superweapon events, on a skirmish of the synthetic game folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "game/scene/game_scene.h"
#include "play/probe.h"
#include "render/pres_log.h"
#include "tests/gamedata/duel_scene.h"
#include "tests/gamedata/folder_suite.h"

namespace probe_presentation_test {

using qv7engine::GameScene;
using qv7engine::Unit;

// Gives each test its own quiet duel and a clean set of sound counters, which are global and would
// otherwise carry over from one test to the next.
class ProbePresentation : public qv7gamedata::MatchSuite {
 protected:
  // The audio driver and the game folder are set before the scene is built. The dummy driver needs
  // no sound device, and the last argument 0 keeps a driver already chosen in the environment.
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    qv7engine::set_install_dir(folder());
    qv7engine::g_pres_audio_counts.clear();
    scene_ = qv7gamedata::quiet_duel_scene();
  }
  // The scene goes first, so that whatever it might still log while closing down is cleared as
  // well.
  void TearDown() override {
    scene_.reset();
    qv7engine::g_pres_audio_counts.clear();
  }

  // Starts from an empty probe each time. play_probe adds to what it is given, so a reused one
  // could still hold keys of an earlier state.
  qv7play::Probe probe() {
    qv7play::Probe p;
    scene_->play_probe(p);
    return p;
  }

  // An infantry soldier of the local house in sequence `seq`, `dying` or not.
  Unit& add_soldier(int seq, bool dying) {
    // The reference points into the world's unit list and may dangle once another unit is added,
    // so callers use it within the same statement.
    Unit& u = scene_->world().add_unit(20, 20, "E1", 0);
    u.house = scene_->local_house();
    u.infantry = true;
    u.anim.seq = seq;
    // A running death clock marks the soldier as dying while alive stays set. A dead one has alive
    // cleared instead.
    if (dying) u.death_clock = 0.5;
    return u;
  }

  std::unique_ptr<GameScene> scene_;
};

TEST_F(ProbePresentation, ASoundThatNeverPlayedReadsZeroThroughItsFamily) {
  const qv7play::Probe p = probe();
  for (const char* family : {"snd", "why", "eva", "evareq"}) EXPECT_EQ(p.families.count(family), 1u) << family;
  // No entry exists for a sound that never played. Its registered family is what lets a script
  // read it as zero instead of as an unknown key.
  EXPECT_EQ(p.nums.count("snd(GISelect)"), 0u);

  // A logged sound and its reason are counted under their own keys.
  qv7engine::pres_log(0, "sound GISelect at 3,4 (report 2)");
  // The reason differs from the first only in its number. Both are counted as "report_", with the
  // digits dropped and the blank turned into an underscore, so why(report_) reads 2.
  qv7engine::pres_log(0, "sound GISelect at 3,4 (report 7)");
  qv7engine::pres_log(0, "eva-play EVA_Ready");
  const qv7play::Probe after = probe();
  EXPECT_EQ(after.num("snd(GISelect)"), 2);
  EXPECT_EQ(after.num("why(report_)"), 2);
  EXPECT_EQ(after.num("eva(EVA_Ready)"), 1);
}

TEST_F(ProbePresentation, InfantrySequencesCountTheDyingButNotTheDead) {
  // The duel may already have infantry in these sequences, so the checks compare with this first
  // reading.
  const qv7play::Probe before = probe();
  add_soldier(2, false).anim.prone = true;  // Prone
  add_soldier(11, true);                   // Die1, still on the ground
  // Same sequence as the soldier before, but not alive, so Die1 rises by one and not by two.
  add_soldier(11, false).alive = false;    // gone
  const qv7play::Probe p = probe();
  EXPECT_EQ(p.families.count("iseq"), 1u);
  EXPECT_EQ(p.num("iseq(Prone)"), before.num("iseq(Prone)") + 1);
  EXPECT_EQ(p.num("iseq(Die1)"), before.num("iseq(Die1)") + 1);
  EXPECT_EQ(p.num("iprone"), before.num("iprone") + 1);
}

TEST_F(ProbePresentation, NoProjectileLeavesNoLauncher) {
  ASSERT_TRUE(scene_->world().projectiles_.empty());
  const qv7play::Probe p = probe();
  EXPECT_EQ(p.num("projectiles"), 0);
  // The key is written even without a projectile, so a script reads an empty text and not a
  // missing one.
  ASSERT_EQ(p.texts.count("proj_last"), 1u);
  EXPECT_EQ(p.texts.at("proj_last"), "");
}

TEST_F(ProbePresentation, TheLastProjectileNamesItsLauncher) {
  qv7engine::World& w = scene_->world();
  // Taken before the unit is added, so the old size is the index the new unit gets.
  const int shooter = static_cast<int>(w.units().size());
  w.add_unit(20, 20, "HTNK", 0).type_name = "HTNK";
  qv7engine::Projectile from_unit;
  from_unit.shooter = shooter;
  qv7engine::Projectile from_building;
  from_building.firing_building = 0;

  struct Case {
    std::vector<qv7engine::Projectile> shots;
    const char* launcher;
  };
  // The same two shots in both orders show that the last in the list decides. A shot with neither
  // a unit nor a building set gives an empty name.
  const Case cases[] = {{{from_building, from_unit}, "HTNK"}, {{from_unit, from_building}, "building"},
                        {{qv7engine::Projectile{}}, ""}};
  for (const Case& c : cases) {
    // The list is replaced directly and the scene is not updated, so no shot can fly on or hit
    // before the probe reads it.
    w.projectiles_ = c.shots;
    const qv7play::Probe p = probe();
    EXPECT_EQ(p.num("projectiles"), static_cast<double>(c.shots.size()));
    EXPECT_EQ(p.texts.at("proj_last"), c.launcher);
  }
  w.projectiles_.clear();
}

TEST_F(ProbePresentation, NamedCountersAreWrittenWithUnderscoresForBlanks) {
  qv7engine::Presentation& pres = scene_->presentation();
  const qv7play::Probe before = probe();
  EXPECT_EQ(before.families.count("pres"), 1u);
  EXPECT_EQ(before.nums.count("pres(death_weapon)"), 0u);
  // A weapon going off as a death weapon is counted as "death weapon" and starts its warhead's
  // animation.
  const std::string weapon = qv7engine::pres_clean(folder_rules().get("HTNK", "Primary", ""));
  ASSERT_FALSE(weapon.empty());
  ASSERT_TRUE(pres.death_weapon_fx(weapon, 10, 20, 20, 0)) << weapon;
  const qv7play::Probe p = probe();
  EXPECT_EQ(p.num("pres(death_weapon)"), 1);
  EXPECT_EQ(p.nums.count("pres(death weapon)"), 0u);
  EXPECT_EQ(p.num("fx_anims"), before.num("fx_anims") + 1);
  // The key is the current length of the effect list, not a running total of animations started.
  EXPECT_EQ(p.num("fx_anims"), static_cast<double>(pres.fx_.anims.size()));
}

TEST_F(ProbePresentation, WithoutAnAudioSystemEveryVoiceIsEmpty) {
  qv7engine::Presentation& pres = scene_->presentation();
  qv7engine::AudioSystem* audio = pres.audio_system_;
  // The pointer is only borrowed: it is put back right after the probe, before any check, so the
  // scene closes down with its own audio system.
  pres.audio_system_ = nullptr;
  const qv7play::Probe p = probe();
  pres.audio_system_ = audio;
  int voices = 0;
  for (const auto& [key, text] : p.texts)
    if (key.rfind("voice(", 0) == 0) {
      ++voices;
      EXPECT_EQ(text, "") << key;
    }
  // The entries are written even without audio, just empty. This number has to change along with
  // the probe's list of types or voices.
  EXPECT_EQ(voices, 98);
  EXPECT_EQ(p.texts.count("voice(SAPC,report)"), 1u);
}

TEST_F(ProbePresentation, VoicesComeFromTheRulesAndUnknownTypesLeaveAnEmptyEntry) {
  qv7engine::Presentation& pres = scene_->presentation();
  ASSERT_NE(pres.audio_system_, nullptr);
  std::vector<std::string> table_before;
  // Only the type names are kept, which is enough to notice an entry that the probe adds or
  // removes.
  for (const auto& [type, voices] : pres.audio_system_->voices) table_before.push_back(type);
  const qv7play::Probe p = probe();
  const std::string select = qv7engine::pres_clean(folder_rules().get("E1", "VoiceSelect", ""));
  ASSERT_FALSE(select.empty());
  EXPECT_EQ(p.texts.at("voice(E1,select)"), select);
  EXPECT_EQ(p.texts.at("voice(E1,die)"), qv7engine::pres_clean(folder_rules().get("E1", "DieSound", "")));
  EXPECT_EQ(p.texts.at("voice(HTNK,move_sound)"), "VehicleEngine");
  // The probe reads the voices of the fourteen types without loading any into the voice table:
  // how often it is taken changes nothing the match plays.
  std::vector<std::string> table_after;
  for (const auto& [type, voices] : pres.audio_system_->voices) table_after.push_back(type);
  EXPECT_EQ(table_after, table_before);
  EXPECT_EQ(pres.audio_system_->voices.count("COW"), 0u);
  for (const auto& [key, text] : p.texts)
    if (key.rfind("voice(", 0) == 0 && key.find(',') != std::string::npos) {
      // The type starts after the six characters of "voice(" and ends at the comma: in
      // "voice(E1,select)" the comma is at 8, so two characters are taken, "E1".
      const std::string type = key.substr(6, key.find(',') - 6);
      if (!folder_rules().has(type)) {
        EXPECT_EQ(text, "") << key;
      }
    }
}

TEST_F(ProbePresentation, LightningBoltsCountAndTheLastGivesItsCell) {
  const qv7play::Probe none = probe();
  EXPECT_EQ(none.num("sw_bolts"), 0);
  // No bolt yet reads as -1, which cannot be mistaken for a cell.
  EXPECT_EQ(none.num("sw_bolt_x"), -1);
  EXPECT_EQ(none.num("sw_bolt_y"), -1);
  EXPECT_EQ(none.num("sw_strikes"), 0);

  qv7engine::World& w = scene_->world();
  ASSERT_TRUE(w.trigger_lightning_strike(1, 10, 12));
  ASSERT_TRUE(w.trigger_lightning_strike(1, 14, 9));
  const qv7play::Probe p = probe();
  // Both strikes count without an update in between, while the cell is overwritten: 14,9 replaces
  // 10,12.
  EXPECT_EQ(p.num("sw_bolts"), 2);
  EXPECT_EQ(p.num("sw_bolt_x"), 14);
  EXPECT_EQ(p.num("sw_bolt_y"), 9);
}

// The presentation keeps the selection in the order the units joined it.
TEST_F(ProbePresentation, TheFirstSelectedIsTheUnitThatJoinedFirst) {
  const qv7play::Probe p = probe();
  EXPECT_EQ(p.num("first_selected"), -1);
  EXPECT_EQ(p.num("hover_unit"), -1);
  EXPECT_EQ(p.num("beams_added"), 0);
  EXPECT_EQ(p.num("sinking_hulls"), 0);

  std::vector<int> own;
  const std::vector<Unit>& units = scene_->world().units();
  for (std::size_t i = 0; i < units.size(); ++i)
    if (units[i].alive_not_dying() && units[i].house == scene_->local_house()) own.push_back(static_cast<int>(i));
  ASSERT_GE(own.size(), 2u);
  // The unit with the higher index is selected first, so a probe that simply took the lowest
  // selected index would give own[0] and fail.
  scene_->input().selection_.set(own[1], true);
  // The selection holds just a flag for each unit. This update lets the presentation see the first
  // one alone before the second joins.
  scene_->update(1.0 / 15);
  scene_->input().selection_.set(own[0], true);
  scene_->update(1.0 / 15);
  EXPECT_EQ(probe().num("first_selected"), own[1]);
}

}  // namespace probe_presentation_test
