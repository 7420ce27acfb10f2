// The economy and computer-player demo modes end to end on the synthetic game folder, as a
// developer starts them: each exits 0 with identical runs and both images.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/folder_cli_suite.h"
#include "tests/app/test_util.h"
#include "tests/build_config.h"

namespace demo_econ_modes_cli_test {

using qv7test::quoted;
using qv7test::RunResult;

class EconDemoModesCli : public qv7test::FolderCliSuite {
 protected:
  RunResult demo(const std::string& args) { return run(args); }
  // The mode passes with identical runs and writes both of its images.
  void expect_passes(const RunResult& r, const std::string& name) {
    EXPECT_EQ(r.exit_code, 0) << r.out;
    // The report keeps the hyphens of the mode name while the image files use underscores:
    // "ai-base" is looked up as "[demo-ai-base]" here and as demo_ai_base_start.png below.
    EXPECT_NE(r.out.find("[demo-" + name + "] run1 lines="), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("identical=yes ok(r1/r2)=Y/Y"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("WEDGE"), std::string::npos) << r.out;
    std::string stem = "demo_" + name;
    for (char& c : stem)
      if (c == '-') c = '_';
    EXPECT_TRUE(image(stem + "_start.png")) << stem;
    EXPECT_TRUE(image(stem + "_end.png")) << stem;
    // Two files that exist are not enough: a mode whose scene looks the same at the end as at the
    // start fails here.
    EXPECT_TRUE(images_differ(stem + "_start.png", stem + "_end.png")) << stem;
  }
  // Cuts from "deterministic=" to the end of that line, so "[demo-prod] deterministic=yes lines=8"
  // gives "deterministic=yes lines=8". Without a newline the length is larger than what is left
  // and substr stops at the end of the text. A report with no verdict gives an empty string, which
  // fails the comparisons with fixed text.
  static std::string verdict(const std::string& out) {
    const std::size_t at = out.find("deterministic=");
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
  }
};

TEST_F(EconDemoModesCli, Techtree) {
  const RunResult r = demo("--demo-techtree");
  expect_passes(r, "techtree");
  // One line holds both halves of the check: the unit whose prerequisite is unmet is refused while
  // another can start.
  EXPECT_NE(r.out.find("[techtree] SREF unbuildable (GATECH unmet) can_start=0 ; MTNK can_start=1"),
            std::string::npos)
      << r.out;
  // The match stops at the equals sign, so the hash must be printed but its value is not pinned.
  EXPECT_NE(verdict(r.out).find("deterministic=yes lines=5 techtree_hash="), std::string::npos) << r.out;
}

TEST_F(EconDemoModesCli, Prod) {
  const RunResult r = demo("--demo-prod");
  expect_passes(r, "prod");
  EXPECT_NE(r.out.find("[prod] concurrent E1 stage="), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[prod] MF veh speedup 1fac=1.000 2fac=1.250"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[prod] prod_hash="), std::string::npos) << r.out;
  // An exact comparison: a field added after lines=8 fails the test. The hash of this mode is
  // looked for in the report above instead.
  EXPECT_EQ(verdict(r.out), "deterministic=yes lines=8");
}

TEST_F(EconDemoModesCli, Econ) {
  const RunResult r = demo("--demo-econ");
  expect_passes(r, "econ");
  EXPECT_NE(r.out.find("[econ] GAWEAP can_start=yes (PROC met)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[econ] growth cell=("), std::string::npos) << r.out;
  EXPECT_EQ(verdict(r.out), "deterministic=yes lines=8");
}

TEST_F(EconDemoModesCli, Base) {
  const RunResult r = demo("--demo-base");
  expect_passes(r, "base");
  EXPECT_NE(r.out.find("[base] GAWEAP blocked (PROC unmet)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[base] NAPOWR destroyed t="), std::string::npos) << r.out;
  // Seven lines here against eight in the production demo: the counts tell the two modes apart, so
  // the run with both flags below shows which of them was chosen.
  EXPECT_EQ(verdict(r.out), "deterministic=yes lines=7");
  // The base demo's flag comes before the production demo's.
  EXPECT_EQ(verdict(demo("--demo-prod --demo-base").out), verdict(r.out));
}

// The computer-player demos step six and fifteen minutes of game time, drawing every frame in
// the first run; the sanitizer build runs them in process on a prefix instead.
TEST_F(EconDemoModesCli, AiBase) {
  // The skip leaves the test body before the long demo is started.
  if (qv7test::sanitized()) GTEST_SKIP() << "the sanitizer build runs a prefix in process";
  const RunResult r = demo("--demo-ai-base");
  expect_passes(r, "ai-base");
  EXPECT_NE(r.out.find("[ai-base] final buildings="), std::string::npos) << r.out;
  // rfind with position 0 matches at the very start or not at all, which makes this a prefix test
  // that leaves the number of lines open.
  EXPECT_EQ(verdict(r.out).rfind("deterministic=yes lines=", 0), 0u) << r.out;
  EXPECT_EQ(verdict(r.out).find("hash"), std::string::npos) << r.out;
}

TEST_F(EconDemoModesCli, AiTeam) {
  if (qv7test::sanitized()) GTEST_SKIP() << "the sanitizer build runs a prefix in process";
  const RunResult r = demo("--demo-ai-team");
  expect_passes(r, "ai-team");
  EXPECT_NE(r.out.find("[ai-team] created teamtype="), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[ai-team] FIRST ATTACK ORDER frame="), std::string::npos) << r.out;
  // The leading space makes the hash a field of its own after the earlier ones in the verdict.
  EXPECT_NE(verdict(r.out).find(" ai_team_hash="), std::string::npos) << r.out;
}

TEST_F(EconDemoModesCli, AiTrigger) {
  if (qv7test::sanitized()) GTEST_SKIP() << "the sanitizer build runs a prefix in process";
  const RunResult r = demo("--demo-ai-trigger");
  expect_passes(r, "ai-trigger");
  EXPECT_NE(r.out.find("[ai-trigger] exemplar=AT-PTECH ct=0 object=GATECH need=1"), std::string::npos) << r.out;
  // The trigger must be seen to fire as well as to be set up; the exemplar line above would also
  // be there if its condition were never met.
  EXPECT_NE(r.out.find("[ai-trigger] condition met -> trigger="), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[ai-trigger] outcome="), std::string::npos) << r.out;
  EXPECT_NE(verdict(r.out).find(" ai_trigger_hash="), std::string::npos) << r.out;
}

}  // namespace demo_econ_modes_cli_test
