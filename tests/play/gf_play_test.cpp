// The --gf-play mode's arguments: the scenario and out folder after the mode word, the campaign
// scenario's mission, side and frames, and what the program does with a scenario it lacks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "play/gf_play.h"
#include "tests/app/test_util.h"
#include "tests/build_config.h"

namespace gf_play_test {

namespace fs = std::filesystem;
using qv7test::quoted;

TEST(GfPlayArgs, TheOutFolderIsTheWordAfterTheScenarioUnlessItIsAnOption) {
  struct Case {
    std::vector<std::string> words;
    std::string scenario, out;
  };
  const Case cases[] = {
      {{}, "", "gf_play_out"},
      {{"skirmish"}, "skirmish", "gf_play_out"},
      {{"skirmish", "shots"}, "skirmish", "shots"},
      {{"win", "-x"}, "win", "gf_play_out"},
      {{"lose", "--data", "folder"}, "lose", "gf_play_out"},
      {{"confirm", ""}, "confirm", "gf_play_out"},
      {{"campaign:ALL01T.MAP", "out/a", "more"}, "campaign:ALL01T.MAP", "out/a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.empty() ? std::string("(none)") : c.words[0] + " " + std::to_string(c.words.size()));
    const gfplay::Args a = gfplay::parse_args(c.words);
    EXPECT_EQ(a.scenario, c.scenario);
    EXPECT_EQ(a.out, c.out);
  }
}

TEST(GfPlayArgs, ACampaignScenarioDefaultsToTheDizSideAndFourHundredFiftyFrames) {
  struct Case {
    std::string text;
    bool campaign;
    std::string mission, side;
    int frames;
  };
  const Case cases[] = {
      {"campaign:ALL01T.MAP", true, "ALL01T.MAP", "DIZ", 450},
      {"campaign:SOV01T.MAP:Vuv", true, "SOV01T.MAP", "Vuv", 450},
      {"campaign:SOV01T.MAP:Vuv:300", true, "SOV01T.MAP", "Vuv", 300},
      {"campaign:M:Vuv:451:9", true, "M", "Vuv", 451},
      {"campaign:M::300", true, "M", "DIZ", 300},
      {"campaign:M:", true, "M", "DIZ", 450},
      {"campaign:M:Vuv:abc", true, "M", "Vuv", 0},
      {"campaign:M:Vuv:99999999999", true, "M", "Vuv", 2147483647},
      {"campaign:", false, "", "DIZ", 450},
      {"campaign", false, "", "DIZ", 450},
      {"skirmish", false, "", "DIZ", 450},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    gfplay::CampaignArgs a;
    EXPECT_EQ(gfplay::parse_campaign(c.text, a), c.campaign);
    if (!c.campaign) continue;
    EXPECT_EQ(a.mission, c.mission);
    EXPECT_EQ(a.side, c.side);
    EXPECT_EQ(a.frames, c.frames);
  }
}

// Through the program on the synthetic folder: a scenario it lacks prints its line and a
// failed result and exits 1; "-x" after it is an option, so the out folder is the default one
// in the current folder. A campaign mission alone plays 450 frames.
TEST(GfPlayRun, AnUnknownScenarioFailsAndACampaignMissionAlonePlaysItsDefaultFrames) {
  qv7test::TempDir dir;
  ASSERT_EQ(qv7test::write_synthetic_game_folder(dir.file("data")), "");
  fs::create_directories(dir.file("cwd"));
  const std::string env = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software QV7_PREF_DIR=" +
                          quoted(dir.file("pref") + "/");
  auto gf = [&](const std::string& words) {
    return qv7test::run_command("cd " + quoted(dir.file("cwd")) + " && timeout 120 env " + env + " " +
                                quoted(qv7test::engine_exe()) + " --data " + quoted(dir.file("data")) + " --gf-play " +
                                words);
  };
  const qv7test::RunResult unknown = gf("nosuch -x");
  EXPECT_EQ(unknown.exit_code, 1) << unknown.out;
  EXPECT_NE(unknown.out.find("gf_play unknown scenario nosuch\n"), std::string::npos) << unknown.out;
  EXPECT_NE(unknown.out.find("gf_play RESULT FAIL nosuch\n"), std::string::npos) << unknown.out;
  EXPECT_TRUE(fs::is_directory(dir.file("cwd/gf_play_out")));
  EXPECT_FALSE(fs::exists(dir.file("cwd/-x")));

  const qv7test::RunResult campaign = gf("campaign:ALL01T.MAP " + quoted(dir.file("shots")));
  EXPECT_EQ(campaign.exit_code, 0) << campaign.out;
  EXPECT_NE(campaign.out.find("gf_play campaign f=450 outcome="), std::string::npos) << campaign.out;
  EXPECT_NE(campaign.out.find("gf_play RESULT PASS campaign:ALL01T.MAP\n"), std::string::npos) << campaign.out;
  EXPECT_TRUE(fs::exists(dir.file("shots/gf_campaign_f450.png")));
}

}  // namespace gf_play_test
