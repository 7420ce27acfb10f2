// The campaign demo and the campaign survey end to end on the synthetic game folder, as a
// developer starts them. The plain build runs both in full; the sanitizer build, ten times
// slower, runs the demo's save/load segment alone and a short survey.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/folder_cli_suite.h"
#include "tests/app/test_util.h"
#include "tests/build_config.h"

namespace demo_campaign_cli_test {

using qv7test::quoted;
using qv7test::RunResult;

class CampaignCli : public qv7test::FolderCliSuite {
 protected:
  // The program on the suite's folder with `env` assignments before the suite's own.
  RunResult run_with(const std::string& env, const std::string& args) {
    const std::string all = env + " SDL_RENDER_DRIVER=software QV7_PREF_DIR=" + quoted(images_.file("pref")) +
                            " QV7_DEMO_IMAGE_DIR=" + quoted(images_.path() + "/");
    return qv7test::run_engine("--data " + quoted(folder_->file("game") + "/") + " " + args, all);
  }
};

std::string campaign_cli_verdict(const std::string& out) {
  const std::size_t at = out.find("[demo-campaign] deterministic=");
  return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
}

TEST_F(CampaignCli, TheDemoPlaysItsMissionsAndItsSaveAndLoadAndPasses) {
  if (qv7test::sanitized()) {
    const RunResult r = run_with("QV7_CAMP_ONLY=4", "--demo-campaign");
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_NE(r.out.find("[camp] saveload ALL01t save@300 loaded=1 continue@600 world_same=1 triggers_same=1 "),
              std::string::npos)
        << r.out;
    EXPECT_NE(campaign_cli_verdict(r.out).find("deterministic=yes lines=1 campaign_hash="), std::string::npos) << r.out;
    return;
  }
  const RunResult r = run_with("", "--demo-campaign");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(r.out.find("WEDGE"), std::string::npos) << r.out;
  for (const char* map : {"ALL01t.MAP", "SOV01t.MAP"})
    EXPECT_NE(r.out.find(std::string("[demo-campaign] ") + map + " run1 lines="), std::string::npos) << map;
  EXPECT_EQ(r.out.find("identical=n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("ok=n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[camp] victory-run SOV01t.MAP outcome=1 finished=1 next=VUV01MD.MAP"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("world_same=1 triggers_same=1"), std::string::npos) << r.out;
  const std::string verdict = campaign_cli_verdict(r.out);
  EXPECT_EQ(verdict.rfind("[demo-campaign] deterministic=yes lines=", 0), 0u) << r.out;
  for (const char* stem : {"all01t_0", "sov01t_1", "all01t_2", "sov01t_3"}) {
    EXPECT_TRUE(image(std::string("demo_campaign_") + stem + "_start.png")) << stem;
    EXPECT_TRUE(image(std::string("demo_campaign_") + stem + "_end.png")) << stem;
    // Every run changes its mission's world; a kill run's pictures look at the base that falls.
    EXPECT_TRUE(images_differ(std::string("demo_campaign_") + stem + "_start.png",
                              std::string("demo_campaign_") + stem + "_end.png"))
        << stem;
  }
  // An at-once mode ends the scan, and a second process gives the same verdict.
  EXPECT_EQ(campaign_cli_verdict(run_with("", "--demo-campaign --demo-tank").out), verdict);
}

TEST_F(CampaignCli, OneMissionAloneIsReportedWithItsOwnLinesAndNoSegment) {
  const RunResult r = run_with("QV7_CAMP_ONLY=2", "--demo-campaign");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("[camp] f=150 scripted kill house=1 killed=2"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[camp] saveload"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("SOV01t"), std::string::npos) << r.out;
  EXPECT_TRUE(image("demo_campaign_all01t_2_start.png"));
  EXPECT_FALSE(image("demo_campaign_all01t_0_start.png"));
}

TEST_F(CampaignCli, TheSurveyRunsEveryCampaignMap) {
  const RunResult r = run_with(qv7test::sanitized() ? "QV7_SURVEY_FRAMES=30" : "", "--campaign-survey");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("[survey] ran 6/6\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("FAILED"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("TRN"), std::string::npos) << r.out;
}

}  // namespace demo_campaign_cli_test
