// The trigger demo end to end on the synthetic game folder, as a developer starts it.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/folder_cli_suite.h"
#include "tests/app/test_util.h"

namespace demo_triggers_cli_test {

using qv7test::RunResult;

class DemoTriggersCli : public qv7test::FolderCliSuite {};

// The verdict line of a run's output.
std::string triggers_verdict(const std::string& out) {
  const std::size_t at = out.find("[demo-triggers] deterministic=");
  return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
}

TEST_F(DemoTriggersCli, TriggersFireInEveryLoopInBothRunsAndTheVerdictHoldsInASecondProcess) {
  const RunResult r = run("--demo-triggers");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("[demo-triggers] run1 lines="), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" ok(r1/r2)=Y/Y\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("identical="), std::string::npos) << "the summary has no identical field";
  EXPECT_EQ(r.out.find("WEDGE"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("_png="), std::string::npos) << "no image path lines";
  EXPECT_NE(r.out.find("[trig] placed structures=1 units=2 skipped=2\n"), std::string::npos) << r.out;
  const std::string verdict = triggers_verdict(r.out);
  EXPECT_NE(verdict.find("[demo-triggers] deterministic=yes lines="), std::string::npos) << r.out;
  EXPECT_NE(verdict.find(" trigger_hash="), std::string::npos) << verdict;
  EXPECT_TRUE(image("demo_triggers_start.png"));
  EXPECT_TRUE(image("demo_triggers_end.png"));
  // The map's structures seen whole, and the triggers' work between the two pictures.
  EXPECT_TRUE(images_differ("demo_triggers_start.png", "demo_triggers_end.png"));
  // Started at once: a later mode word is never read.
  const RunResult later = run("--demo-triggers --demo-move 1 2");
  EXPECT_EQ(later.exit_code, 0) << later.out;
  EXPECT_EQ(triggers_verdict(later.out), verdict);
}

}  // namespace demo_triggers_cli_test
