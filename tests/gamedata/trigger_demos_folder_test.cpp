// The trigger demo's runs and the save/load demo's trigger run on the synthetic game folder, in
// process: the demo map's houses, objects and triggers, the checks of each loop, a second run
// that agrees, and the save, load and continuation with its file gone afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/paths.h"
#include "assets/mix.h"
#include "game/assets/game_data_access.h"
#include "game/assets/unit_roster.h"
#include "play/demo/demo_rules_bundle.h"
#include "play/demo/demo_triggers.h"
#include "tests/build_config.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/archive_edit.h"
#include "tests/gamedata/game_folder.h"

namespace trigger_demos_folder_test {

using qv7engine::DemoRun;

// The game folder, rules bundle, map INI and rosters are built once and shared by all cases
// through static pointers, so a case must not change them. The save folder is separate for each
// case.
class TriggerDemosFolder : public ::testing::Test {
 protected:
  // The order matters: the folder must be written and set as the install directory before the
  // rules bundle loads, and the rosters read from that bundle.
  static void SetUpTestSuite() {
    dir_ = new qv7fixtures::ScratchDir();
    qv7gamedata::write_game_folder(dir_->path());
    qv7engine::set_install_dir(dir_->path() + "/");
    // release() hands the bundle to the raw pointer, which TearDownTestSuite deletes.
    b_ = qv7engine::load_demo_rules_bundle().release();
    const qv7assets::MixFile maps = qv7assets::MixFile::open_path(dir_->path() + "/mapsmd03.mix");
    const qv7assets::MixEntry* e = maps.find(0x133a0cb2u);
    // A failed assertion returns from this function alone and leaves map_ini_ and both rosters
    // null.
    ASSERT_NE(e, nullptr);
    const std::vector<std::uint8_t> bytes = maps.read(*e);
    map_ini_ = new qv7assets::Ini(qv7assets::Ini::parse(std::string(bytes.begin(), bytes.end())));
    const std::string& d = b_->data.data_dir;
    roster_a_ =
        new qv7engine::UnitRoster(qv7engine::load_unit_roster(d, *b_->data.main, b_->data.units, *b_->rules, *b_->art));
    roster_b_ = new qv7engine::UnitRoster(
        qv7engine::load_soviet_unit_roster(d, *b_->data.main, b_->data.units, *b_->rules, *b_->art));
  }
  // Deletes in the reverse order of creation and clears the pointers, so a repeated run of the
  // suite starts from null. Deleting null is harmless if the setup stopped early.
  static void TearDownTestSuite() {
    delete roster_b_;
    delete roster_a_;
    delete map_ini_;
    delete b_;
    delete dir_;
    roster_b_ = roster_a_ = nullptr;
    map_ini_ = nullptr;
    b_ = nullptr;
    dir_ = nullptr;
  }
  // Each case keeps its save files in a folder of its own.
  void SetUp() override {
    const char* old = std::getenv("TMPDIR");
    // The value is copied because the pointer from getenv may not survive the setenv below.
    // had_tmp_ tells an unset variable from one set to an empty string.
    old_tmp_ = old ? old : "";
    had_tmp_ = old != nullptr;
    setenv("TMPDIR", tmp_.path().c_str(), 1);
  }
  void TearDown() override {
    if (had_tmp_)
      setenv("TMPDIR", old_tmp_.c_str(), 1);
    else
      unsetenv("TMPDIR");
  }

  // Only addresses are stored, so `map_ini` must outlive the run that uses the result; a temporary
  // must not be passed.
  static qv7engine::TriggerDemoInputs inputs(const qv7assets::Ini& map_ini, int frames) {
    qv7engine::TriggerDemoInputs in;
    in.data = &b_->data;
    in.buildings = &b_->buildings;
    in.map_ini = &map_ini;
    in.rules_ini = b_->rules_ini.get();
    in.roster_a = roster_a_;
    in.roster_b = roster_b_;
    in.frames = frames;
    return in;
  }
  static qv7engine::SlTriggerInputs leg_inputs() {
    return {b_->data.data_dir, b_->data.assets, b_->data.units, *b_->rules_ini, b_->buildings, *roster_a_, *roster_b_};
  }
  // Lists the names left in the save folder. A missing folder counts as empty, since
  // directory_iterator would throw on it. It would also throw on a plain file of that name, so the
  // case that puts one there does not call this.
  std::vector<std::string> saves_left() const {
    std::vector<std::string> out;
    const std::filesystem::path folder = tmp_.path() + "/qv7_demo_saveload";
    if (!std::filesystem::exists(folder)) return out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) out.push_back(e.path().filename().string());
    return out;
  }

  static qv7fixtures::ScratchDir* dir_;
  static qv7engine::DemoRulesBundle* b_;
  static qv7assets::Ini* map_ini_;
  static qv7engine::UnitRoster* roster_a_;
  static qv7engine::UnitRoster* roster_b_;
  // GoogleTest makes a new fixture object for each case, so each one gets a new directory here.
  qv7fixtures::ScratchDir tmp_;
  std::string old_tmp_;
  bool had_tmp_ = false;
};
qv7fixtures::ScratchDir* TriggerDemosFolder::dir_ = nullptr;
qv7engine::DemoRulesBundle* TriggerDemosFolder::b_ = nullptr;
qv7assets::Ini* TriggerDemosFolder::map_ini_ = nullptr;
qv7engine::UnitRoster* TriggerDemosFolder::roster_a_ = nullptr;
qv7engine::UnitRoster* TriggerDemosFolder::roster_b_ = nullptr;

bool trigger_has_line(const DemoRun& run, const std::string& part) {
  for (const std::string& line : run.lines)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// Each line ends in a newline, the last one too, so a search text can end in "\n" to pin a value
// to the end of its line.
std::string trigger_all_lines(const DemoRun& run) {
  std::string all;
  for (const std::string& line : run.lines) all += line + "\n";
  return all;
}

// Runs the whole demo map and checks its counts against the triggers written in
// trigger_demo_map(). A change to that map's triggers, objects or houses needs the numbers here
// changed as well.
TEST_F(TriggerDemosFolder, TheDemoMapsTriggersFireInEveryLoopAndASecondRunAgrees) {
  const DemoRun r = qv7engine::simulate_triggers(inputs(*map_ini_, qv7engine::kTriggerDemoFrames), {});
  const std::string all = trigger_all_lines(r);
  EXPECT_TRUE(r.ok) << all;
  EXPECT_EQ(all.find("WEDGE"), std::string::npos) << all;
  EXPECT_NE(all.find("[trig] parsed triggers=7 tags=7 teams=1 celltags=1 houses=3 house_types="), std::string::npos)
      << all;
  // The half-health plant stands; the plant on its cells, the unknown type and the line cut short do not.
  EXPECT_NE(all.find("[trig] placed structures=1 units=2 skipped=2\n"), std::string::npos) << all;
  EXPECT_NE(all.find("  a7 Reinforcement team=TTTRIG wp=0 v=0 TTTRIG -> ok [house=0 wp=8(60,31) placed=2 skipped=0]"),
            std::string::npos)
      << all;
  // Six of the seven triggers fire: TR1, TR2, TR4 and TR5 in the logic loop, TR3 and TR6 in the
  // house loop. variable=2 is TR2 and TR5 again, not two more. Their action lists hold 4 + 1 + 1 +
  // 2 + 2 + 1 = 11 actions, which matches 2 + 6 + 2 + 1.
  EXPECT_NE(all.find("[trig] end frame=2700 fired=6 logic=4 house=2 variable=2 outcome=0 actions engine=2 host=6 "
                     "recorded=2 unimplemented=1 explored0="),
            std::string::npos)
      << all;
  // Action 131 stands only in TR3, so this line shows that the credit check's action was reached.
  EXPECT_TRUE(trigger_has_line(r, "  a131 "));
  EXPECT_FALSE(trigger_has_line(r, "Zone")) << "the zone's cell is never entered";
  const DemoRun again = qv7engine::simulate_triggers(inputs(*map_ini_, qv7engine::kTriggerDemoFrames), {});
  EXPECT_TRUE(qv7engine::demo_runs_identical(r, again));
  // Two runs that both left the hash at zero would agree as well, so a nonzero value is asked for.
  EXPECT_NE(r.hash, 0u);
}

TEST_F(TriggerDemosFolder, AMapWithoutStructuresOrVariablesFailsItsChecksButStillReports) {
  // One house and no triggers, structures or variables: the run must still reach frame 30 and
  // print its end line, with one WEDGE line for each check that found nothing.
  const qv7assets::Ini bare = qv7assets::Ini::parse("[Houses]\n0=Diz Force\n[Diz Force]\nCountry=Americans\n");
  const DemoRun r = qv7engine::simulate_triggers(inputs(bare, 30), {});
  EXPECT_FALSE(r.ok);
  for (const char* wedge : {"[trig] WEDGE: no logic-loop fire", "[trig] WEDGE: no variable-driven fire",
                            "[trig] WEDGE: no house-loop fire", "[trig] WEDGE: no map structure placed"})
    EXPECT_TRUE(trigger_has_line(r, wedge)) << wedge;
  EXPECT_TRUE(trigger_has_line(r, "[trig] end frame=30 fired=0 "));
}

// Saves at frame 900 and continues to the end. Both forms of the leg must give the same trigger
// counts, so one pattern serves for both.
TEST_F(TriggerDemosFolder, TheTriggerLegSavesLoadsAndContinuesToTheSameEnd) {
  qv7engine::SlTriggerResult r;
  if (qv7test::sanitized()) {
    // The sanitizer build runs a shorter leg: the late trigger still fires after the save.
    const qv7engine::MapTriggerData data = qv7engine::parse_trigger_demo_map(*map_ini_, *b_->rules_ini);
    qv7engine::TriggerDemoTables tables;
    qv7engine::fill_trigger_demo_tables(tables, data, *map_ini_, *b_->rules_ini, b_->buildings, {roster_a_, roster_b_});
    // Saves at 900 and runs 150 frames more, which is the M=1050 of the pattern; the full leg ends
    // at 1900.
    r = qv7engine::sl_run_triggers_for(b_->data.assets, b_->data.units, tables, data, 1, qv7engine::kTriggerDemoSeed,
                                       900, 150);
  } else {
    const std::optional<qv7engine::SlTriggerResult> leg = qv7engine::sl_trigger_leg(leg_inputs());
    ASSERT_TRUE(leg.has_value());
    r = *leg;
  }
  EXPECT_TRUE(r.ok) << r.line;
  EXPECT_EQ(r.hash_a, r.hash_b);
  // fired_at_save=3 stands for TR1, TR2 and TR3. The late trigger TR4 then sets local 2 and builds
  // the plant, which set off TR5 and TR6, for a total of 6. The shorter leg must therefore still
  // reach all three.
  EXPECT_TRUE(std::regex_search(r.line, std::regex("^\\[saveload\\] triggers N=900 M=(1900|1050) file=SAVE[0-9A-F]{4}"
                                                   "\\.SAV bytes=[1-9][0-9]* loaded=yes fired_at_save=3 "
                                                   "fired_total=6 log_lines=[0-9]+ A=[0-9a-f]{16} B=[0-9a-f]{16} "
                                                   "match=yes$")))
      << r.line;
  EXPECT_TRUE(saves_left().empty()) << "the leg deletes its save";
}

TEST_F(TriggerDemosFolder, NoFireBeforeTheSavePointFailsTheLeg) {
  const qv7engine::MapTriggerData data = qv7engine::parse_trigger_demo_map(*map_ini_, *b_->rules_ini);
  qv7engine::TriggerDemoTables tables;
  qv7engine::fill_trigger_demo_tables(tables, data, *map_ini_, *b_->rules_ini, b_->buildings, {roster_a_, roster_b_});
  // The save point is frame 0, so no trigger can have fired by then, and the run goes on for 40
  // frames.
  const qv7engine::SlTriggerResult r = qv7engine::sl_run_triggers_for(b_->data.assets, b_->data.units, tables, data,
                                                                      1, qv7engine::kTriggerDemoSeed, 0, 40);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.line.find(" loaded=yes fired_at_save=0 "), std::string::npos) << r.line;
  // Saving, loading and matching all succeed here, yet the leg fails: the WEDGE text follows in
  // the same string after a newline.
  EXPECT_NE(r.line.find(" match=yes\n[saveload] WEDGE: no trigger fired after the save point"), std::string::npos)
      << r.line;
  EXPECT_TRUE(saves_left().empty());
}

// The leg must report the failed save in its result instead of throwing, with zero bytes written.
TEST_F(TriggerDemosFolder, AnUnwritableSaveFolderReportsNotLoaded) {
  // A file where the save folder should be: nothing is written, nothing is left behind.
  std::FILE* blocker = std::fopen((tmp_.path() + "/qv7_demo_saveload").c_str(), "w");
  ASSERT_NE(blocker, nullptr);
  std::fclose(blocker);
  const qv7engine::MapTriggerData data = qv7engine::parse_trigger_demo_map(*map_ini_, *b_->rules_ini);
  qv7engine::TriggerDemoTables tables;
  qv7engine::fill_trigger_demo_tables(tables, data, *map_ini_, *b_->rules_ini, b_->buildings, {roster_a_, roster_b_});
  const qv7engine::SlTriggerResult r = qv7engine::sl_run_triggers_for(b_->data.assets, b_->data.units, tables, data,
                                                                      1, qv7engine::kTriggerDemoSeed, 5, 5);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.line.find(" bytes=0 loaded=NO "), std::string::npos) << r.line;
}

TEST_F(TriggerDemosFolder, WithoutTheMapEntryNeitherDemoRuns) {
  // The archive is edited in a second game folder, so the shared one keeps its map for the other
  // cases.
  qv7fixtures::ScratchDir other;
  qv7gamedata::write_game_folder(other.path());
  qv7gamedata::edit_archive({other.path() + "/mapsmd03.mix", {}, {"sov07tmd.map"}, {}});
  const std::string dir = other.path() + "/";
  // Only the directory differs from leg_inputs(); the assets, rules and rosters still come from
  // the shared bundle, so the missing map entry is all that can stop the leg.
  const qv7engine::SlTriggerInputs in{dir, b_->data.assets, b_->data.units, *b_->rules_ini, b_->buildings,
                                      *roster_a_, *roster_b_};
  ::testing::internal::CaptureStderr();
  const std::optional<qv7engine::SlTriggerResult> leg = qv7engine::sl_trigger_leg(in);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(leg.has_value());
  // The whole error output is compared, so one extra line on stderr would fail the case.
  EXPECT_EQ(err, "[demo-saveload] FAILED: gate map entry not found\n");
  EXPECT_TRUE(saves_left().empty());
  // The trigger demo loads the demo map's bundle first, as every demo does: the missing entry
  // stops it there with the loader's error, before any run.
  const std::string old_dir = qv7engine::env_install_dir();
  // The install directory is process-wide. It is put back, with the asset file system reset again,
  // before the last check; EXPECT_THROW does not leave the function on failure, so the restore
  // runs even if the demo throws nothing.
  qv7engine::set_install_dir(dir);
  qv7engine::reset_asset_fs();
  ::testing::internal::CaptureStderr();
  EXPECT_THROW(qv7engine::run_demo_triggers(), std::runtime_error);
  const std::string demo_err = ::testing::internal::GetCapturedStderr();
  qv7engine::set_install_dir(old_dir);
  qv7engine::reset_asset_fs();
  EXPECT_EQ(demo_err.find("run1 lines="), std::string::npos) << demo_err;
}

}  // namespace trigger_demos_folder_test
