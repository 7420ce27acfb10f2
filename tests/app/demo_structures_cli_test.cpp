// The roster, repair, skirmish and maps demos end to end on the synthetic game folder, as a
// developer starts them: exit code, identical runs, report lines and images.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/folder_cli_suite.h"
#include "tests/app/test_util.h"

namespace demo_structures_cli_test {

using qv7test::quoted;
using qv7test::RunResult;

class DemoStructuresCli : public qv7test::FolderCliSuite {
 protected:
  RunResult demo(const std::string& args) { return run(args); }
};

TEST_F(DemoStructuresCli, EachModePassesTwiceIdenticallyAndWritesItsImages) {
  const struct {
    const char* mode;
    const char* summary;
    const char* verdict;
    std::vector<const char*> images;
  } cases[] = {
      {"--demo-roster", "[demo-roster] run1 lines=18 run2 lines=18 identical=yes ok(r1/r2)=Y/Y",
       "deterministic=yes lines=18 roster_hash=", {"demo_roster_start.png", "demo_roster_end.png"}},
      {"--demo-repair", "[demo-repair] run1 lines=8 run2 lines=8 identical=yes ok(r1/r2)=Y/Y",
       "deterministic=yes lines=8 repair_hash=",
       {"demo_repair_start.png", "demo_repair_mid.png", "demo_repair_end.png"}},
      {"--demo-skirmish", "[demo-skirmish] run1 lines=3 run2 lines=3 identical=yes ok(r1/r2)=Y/Y",
       "deterministic=yes lines=3 skirmish_hash=", {"demo_skirmish_start.png", "demo_skirmish_end.png"}},
  };
  for (const auto& c : cases) {
    const RunResult r = demo(c.mode);
    EXPECT_EQ(r.exit_code, 0) << c.mode << "\n" << r.out;
    EXPECT_NE(r.out.find(c.summary), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.verdict), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("WEDGE"), std::string::npos) << r.out;
    for (const char* name : c.images) {
      EXPECT_TRUE(image(name)) << name;
      EXPECT_NE(r.out.find(images_.path() + "/" + name), std::string::npos) << name;
    }
  }
}

TEST_F(DemoStructuresCli, MapsFindsTheSnowGateMapWithBothStartsUsed) {
  const RunResult r = demo("--demo-maps");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("[demo-maps] run1 lines=5 run2 lines=5\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("theater=SNOW size=70x83"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" starts=2 "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("starts_used=yes"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[demo-maps] deterministic=yes maps_hash="), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("_png="), std::string::npos) << r.out;
  EXPECT_TRUE(image("demo_maps_start.png"));
  EXPECT_TRUE(image("demo_maps_end.png"));
  // The base on its start, and 20 s of play between the pictures.
  EXPECT_TRUE(images_differ("demo_maps_start.png", "demo_maps_end.png"));
}

// An empty folder: the maps demo reports its missing map list, the others end on the missing
// main archive; none opens a window or prints a verdict.
TEST_F(DemoStructuresCli, AnEmptyFolderFailsEveryModeBeforeItRuns) {
  qv7test::TempDir empty;
  const struct {
    const char* mode;
    const char* line;
  } cases[] = {{"--demo-roster", "fatal: cannot open file: "},
               {"--demo-repair", "fatal: cannot open file: "},
               {"--demo-skirmish", "fatal: cannot open file: "},
               {"--demo-maps", "[demo-maps] FAILED: map catalog unavailable (cannot open file: "}};
  for (const auto& c : cases) {
    const RunResult r = qv7test::run_engine("--data " + quoted(empty.path() + "/") + " " + c.mode,
                                            "QV7_PREF_DIR=" + quoted(empty.file("pref")));
    EXPECT_EQ(r.exit_code, 1) << c.mode << "\n" << r.out;
    EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("deterministic="), std::string::npos) << r.out;
  }
}

}  // namespace demo_structures_cli_test
