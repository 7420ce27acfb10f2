// The demo modes run end to end on the synthetic game folder, as a developer starts them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/folder_cli_suite.h"
#include "tests/app/test_util.h"
#include "tests/build_config.h"

namespace demo_modes_cli_test {

using qv7test::quoted;
using qv7test::RunResult;

class DemoModesCli : public qv7test::FolderCliSuite {
 protected:
  RunResult demo(const std::string& args, bool log_lines = false) { return run(args, log_lines); }
};

TEST_F(DemoModesCli, MoveWalksTowardItsTargetAndWritesBothImages) {
  const RunResult r = demo("--demo-move 66 67");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("start_cell=("), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[demo] finished sim_time="), std::string::npos) << r.out;
  EXPECT_TRUE(image("task12_start.png"));
  EXPECT_TRUE(image("task12_end.png"));
}

TEST_F(DemoModesCli, MoveWithoutAPathExitsTwoWithoutAWindow) {
  // The unit's own cell, read from the report of an off-grid target.
  const RunResult start = demo("--demo-move -5 -5");
  const std::size_t at = start.out.find("[demo] start=(");
  ASSERT_NE(at, std::string::npos) << start.out;
  const std::size_t open = start.out.find('(', at);
  const std::string cell = start.out.substr(open + 1, start.out.find(')', open) - open - 1);
  const std::string own = cell.substr(0, cell.find(',')) + " " + cell.substr(cell.find(',') + 1);
  for (const std::string& target : {own, std::string("-5 -5"), std::string("5000 3")}) {
    const RunResult r = demo("--demo-move " + target);
    EXPECT_EQ(r.exit_code, 2) << target << "\n" << r.out;
    EXPECT_NE(r.out.find("[demo] no path to target (unreachable / off-grid / == start); aborting."),
              std::string::npos)
        << r.out;
  }
  EXPECT_FALSE(image("task12_start.png"));
}

TEST_F(DemoModesCli, GroupOfNoUnitsEndsAtOnce) {
  const RunResult r = demo("--demo-group 0 70 67");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("units=0 target=(70,67) sim_time=0s overlap_seen=no"), std::string::npos) << r.out;
}

TEST_F(DemoModesCli, GroupWalksWithoutTwoUnitsInOneCell) {
  const RunResult r = demo("--demo-group 1 69 67");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("overlap_seen=no"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  unit 1 final=("), std::string::npos) << r.out;
  EXPECT_TRUE(image("demo_group_start.png"));
  EXPECT_TRUE(image("demo_group_end.png"));
}

// The squads fight on the way; the dead lie where they fell and are walked over, so only live
// units count. A huge count is clamped to the map's cells.
TEST_F(DemoModesCli, GroupsOfAnySizeKeepLiveUnitsInCellsOfTheirOwn) {
  const struct {
    const char* n;
    const char* units;
  } cases[] = {{"5", "units=10 "}, {"20", "units=40 "}, {"2000000000", "units="}};
  for (const auto& c : cases) {
    const RunResult r = demo(std::string("--demo-group ") + c.n + " 69 67");
    EXPECT_EQ(r.exit_code, 0) << c.n << "\n" << r.out.substr(0, 2000);
    EXPECT_NE(r.out.find(c.units), std::string::npos) << c.n;
    EXPECT_NE(r.out.find("overlap_seen=no"), std::string::npos) << c.n;
  }
}

TEST_F(DemoModesCli, RetargetKeepsTheMidStepPositionAndArrives) {
  const RunResult r = demo("--demo-retarget 70 67 60 67");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("(moving=1 fractional=1)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("no_backward_snap=yes final_cell=(60,67) arrived_at_second=yes"), std::string::npos)
      << r.out;
  // The same run in a second process prints the same report.
  EXPECT_EQ(demo("--demo-retarget 70 67 60 67").out, r.out);
}

TEST_F(DemoModesCli, RetargetWithoutAPathExitsTwo) {
  const RunResult r = demo("--demo-retarget -3 -3 60 67");
  EXPECT_EQ(r.exit_code, 2) << r.out;
  EXPECT_NE(r.out.find("[demo-retarget] no path to first target; aborting."), std::string::npos) << r.out;
}

TEST_F(DemoModesCli, CombatFightsTwiceWithTheSameLogUntilASideIsGone) {
  // The number after --demo-combat is read and not used.
  const RunResult r = demo("--demo-combat 7");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("identical=yes"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("overlap(r1/r2)=n/n dangling(r1/r2)=n/n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("--- first 5 log lines ---\nt="), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("shots="), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("deaths(r1/r2)=0/0"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("deterministic=yes logs="), std::string::npos) << r.out;
  EXPECT_TRUE(image("demo_combat_start.png"));
  EXPECT_TRUE(image("demo_combat_end.png"));
}

std::string demo_modes_verdict(const std::string& out) {
  const std::size_t at = out.find("deterministic=");
  return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
}

TEST_F(DemoModesCli, ShroudPassesItsSixChecksWithTheSameVerdictInTwoProcesses) {
  const RunResult r = demo("--demo-shroud");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("[demo-shroud] run1 lines=7 run2 lines=7 identical=yes ok(r1/r2)=Y/Y"), std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("WEDGE"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("full=yes"), std::string::npos) << r.out;
  // Both units are drawn with the infantry bundle's own images.
  const RunResult logged = demo("--demo-shroud", true);
  EXPECT_EQ(logged.exit_code, 0) << logged.out;
  EXPECT_NE(logged.out.find("[shroud] stage1 "), std::string::npos) << logged.out;
  EXPECT_EQ(logged.out.find("[render] no SHP loaded"), std::string::npos) << logged.out;
  EXPECT_TRUE(image("demo_shroud_start.png"));
  EXPECT_TRUE(image("demo_shroud_end.png"));
  const std::string verdict = demo_modes_verdict(r.out);
  EXPECT_NE(verdict.find("deterministic=yes lines=7 shroud_hash="), std::string::npos) << verdict;
  // An at-once mode ends the scan: the tank demo after it is never read.
  EXPECT_EQ(demo_modes_verdict(demo("--demo-shroud --demo-tank").out), verdict);
}

TEST_F(DemoModesCli, MultihouseFightsOnlyEnemiesAndTheLastTeamWins) {
  const RunResult r = demo("--demo-multihouse");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("identical=yes ok(r1/r2)=Y/Y"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("team(0,1,2,3)=(0,1,0,3) allied(0,2)=yes enemy(0,1)=yes house3=noncombatant"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("target_house=1 enemy_acquired=yes allies_dont_fight=yes"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("winning_team=0 neutral(3)_defeated=no team_wins=yes"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("WEDGE"), std::string::npos) << r.out;
  EXPECT_TRUE(image("demo_multihouse_end.png"));
  // Every unit is drawn with the infantry bundle's own images.
  const RunResult logged = demo("--demo-multihouse", true);
  EXPECT_EQ(logged.exit_code, 0) << logged.out;
  EXPECT_EQ(logged.out.find("[render] no SHP loaded"), std::string::npos) << logged.out;
  EXPECT_EQ(demo_modes_verdict(demo("--demo-tank --demo-multihouse").out), demo_modes_verdict(r.out));
}

TEST_F(DemoModesCli, Roster2BuildsWallsAShipyardADestroyerAndFliesTwoSorties) {
  const RunResult r = demo("--demo-roster2", true);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(r.out.find("WEDGE"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("identical=yes ok(r1/r2)=Y/Y"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[roster2] wall build_frames=189 (x3.0 of 63) walls=8 mask_sum=55"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("[roster2] DEST alive=1 on_water=1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[roster2] BEAG end state=Docked ammo=1 shots=1"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("no SHP loaded"), std::string::npos) << r.out;
  EXPECT_TRUE(image("demo_roster2_start.png"));
  EXPECT_TRUE(image("demo_roster2_end.png"));
  // Before the walls, the shipyard and its destroyer; after them, with the aircraft home.
  EXPECT_TRUE(images_differ("demo_roster2_start.png", "demo_roster2_end.png"));
  const std::string verdict = demo_modes_verdict(r.out);
  EXPECT_NE(verdict.find("deterministic=yes lines="), std::string::npos) << verdict;
  EXPECT_NE(verdict.find(" roster2_hash="), std::string::npos) << verdict;
  // The same verdict in a second process.
  EXPECT_EQ(demo_modes_verdict(demo("--demo-roster2").out), verdict);
}

// The save/load demo in a process of its own with a temporary folder of its own: it passes its
// three legs, prints their lines and the verdict, and leaves no save file behind. The sanitizer
// build runs the legs in process instead.
TEST_F(DemoModesCli, SaveloadPassesItsLegsAndLeavesNoSaveBehind) {
  if (qv7test::sanitized()) GTEST_SKIP() << "the sanitizer build runs the legs in process";
  const qv7test::TempDir tmp;
  const auto saveload = [&](const std::string& words) {
    return qv7test::run_engine("--data " + quoted(folder_->file("game") + "/") + " " + words,
                               "TMPDIR=" + quoted(tmp.path()) + " SDL_RENDER_DRIVER=software QV7_PREF_DIR=" +
                                   quoted(images_.file("pref")));
  };
  const RunResult r = saveload("--demo-saveload");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("[saveload] skirmish N="), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" loaded=yes shells_at_save="), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[saveload] triggers "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[saveload] scene GameScene save->load file_bytes="), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("desc=\"Scene segment\" identical_at_load=yes identical_after_120=yes"), std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("WEDGE"), std::string::npos) << r.out;
  // Neither images nor the two-run report: this mode compares a run with its own saved copy.
  EXPECT_EQ(r.out.find("run1 lines="), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("start_png="), std::string::npos) << r.out;
  const std::size_t at = r.out.find("[demo-saveload] identical=yes saveload_hash=");
  ASSERT_NE(at, std::string::npos) << r.out;
  const std::string verdict = r.out.substr(at, r.out.find('\n', at) - at);
  const std::filesystem::path saves = std::filesystem::path(tmp.path()) / "qv7_demo_saveload";
  EXPECT_TRUE(std::filesystem::is_directory(saves));
  EXPECT_TRUE(std::filesystem::is_empty(saves));
  // An at-once mode: the word after it is never read, and a second process gives the same verdict.
  const RunResult again = saveload("--demo-saveload --demo-tank");
  EXPECT_EQ(again.exit_code, 0) << again.out;
  EXPECT_NE(again.out.find(verdict), std::string::npos) << again.out;
}

TEST_F(DemoModesCli, ModesNotBuiltAreStillRefused) {
  for (const char* mode : {"--demo-audio"}) {
    const RunResult r = demo(mode);
    EXPECT_EQ(r.exit_code, 2) << mode;
    EXPECT_NE(r.out.find("is not available yet"), std::string::npos) << r.out;
  }
}

}  // namespace demo_modes_cli_test
