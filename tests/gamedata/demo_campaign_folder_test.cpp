// The campaign demo and the campaign survey on the synthetic game folder, in process: the
// scripted kills win their missions, the plain missions form their team and raise their zone,
// both runs of a mission agree, the in-memory save continues as the saved mission, and the
// survey reports every map it runs, never a training map, and counts a map that fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/paths.h"
#include "play/demo/demo_campaign.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/archive_edit.h"
#include "tests/gamedata/campaign_chain.h"
#include "tests/gamedata/campaign_files.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/game_folder.h"

namespace demo_campaign_folder_test {

using qv7engine::DemoRun;

// Sets or unsets one environment variable for the life of the object.
class SurveyEnv {
 public:
  SurveyEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~SurveyEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }
  SurveyEnv(const SurveyEnv&) = delete;
  SurveyEnv& operator=(const SurveyEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

bool camp_folder_has(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& line : lines)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

int camp_folder_count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The survey's output and exit code with the two variables set as given.
struct SurveyResult {
  int code = -1;
  std::string out;
};
SurveyResult camp_folder_survey(const char* map, const char* frames) {
  const SurveyEnv only("QV7_SURVEY_MAP", map);
  const SurveyEnv count("QV7_SURVEY_FRAMES", frames);
  testing::internal::CaptureStdout();
  SurveyResult r;
  r.code = qv7engine::run_campaign_survey();
  r.out = testing::internal::GetCapturedStdout();
  return r;
}

class CampaignDemoFolder : public qv7gamedata::FolderSuite {
 protected:
  static void SetUpTestSuite() {
    FolderSuite::SetUpTestSuite();
    qv7engine::set_install_dir(folder());
  }
  static DemoRun headless(int mission) {
    return qv7engine::simulate_campaign(qv7engine::campaign_demo_missions()[static_cast<std::size_t>(mission)],
                                        qv7engine::DemoFrame{});
  }
};

TEST_F(CampaignDemoFolder, EachScriptedKillWinsItsMissionAndBothRunsAgree) {
  const struct {
    int mission;
    const char* kill;
    const char* victory;
  } cases[] = {
      {2, "[camp] f=150 scripted kill house=1 killed=2",
       "[camp] victory-run ALL01t.MAP outcome=1 finished=1 next=DIZ01MD.MAP"},
      // Only the civilian house's water towers fall; the enemy's outpost stands.
      {3, "[camp] f=150 scripted kill house=2 killed=2",
       "[camp] victory-run SOV01t.MAP outcome=1 finished=1 next=VUV01MD.MAP"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mission);
    const DemoRun a = headless(c.mission);
    EXPECT_TRUE(a.ok);
    EXPECT_TRUE(camp_folder_has(a.lines, c.kill));
    EXPECT_TRUE(camp_folder_has(a.lines, c.victory));
    EXPECT_FALSE(camp_folder_has(a.lines, "WEDGE"));
    // The win latches a few frames after the kill, and the mission ends when its borrowed frames
    // have run, long before the demo's last frame.
    EXPECT_TRUE(camp_folder_has(a.lines, "outcome=WON"));
    EXPECT_TRUE(camp_folder_has(a.lines, " outcome=1 player_units=2 player_buildings=0 "));
    ASSERT_FALSE(a.lines.empty());
    EXPECT_EQ(a.lines.back().rfind("[camp] end ", 0), 0u) << a.lines.back();
    const DemoRun b = headless(c.mission);
    EXPECT_EQ(b.lines, a.lines);
    EXPECT_EQ(b.hash, a.hash);
  }
  // The two kill runs differ: another map, another house struck.
  EXPECT_NE(headless(2).hash, headless(3).hash);
}

TEST_F(CampaignDemoFolder, ThePlainMissionsFormTheirTeamAtTheZoneAndRunOutOfTime) {
  for (const int mission : {0, 1}) {
    SCOPED_TRACE(mission);
    const DemoRun a = headless(mission);
    EXPECT_TRUE(a.ok);
    EXPECT_FALSE(camp_folder_has(a.lines, "WEDGE"));
    EXPECT_FALSE(camp_folder_has(a.lines, "scripted kill"));
    EXPECT_FALSE(camp_folder_has(a.lines, "victory-run"));
    // Nobody destroys the outpost: the mission timer runs out and the mission is lost.
    const int lost = (qv7gamedata::kFirstMissionSeconds + 2) * 15;
    EXPECT_TRUE(camp_folder_has(a.lines, "[camp] f=" + std::to_string(lost) + " outcome=LOST borrowed=90"));
    EXPECT_TRUE(camp_folder_has(a.lines, " frame=" + std::to_string(lost + 90) + " "));
    EXPECT_TRUE(camp_folder_has(a.lines, " teams=1 objectives=1 outcome=2 "));
  }
}

TEST_F(CampaignDemoFolder, TheLoadedMissionContinuesAsTheSavedOne) {
  bool ok = true;
  const std::vector<std::string> lines = qv7engine::campaign_saveload_segment(ok);
  EXPECT_TRUE(ok);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("[camp] saveload ALL01t save@300 loaded=1 continue@600 world_same=1 triggers_same=1 trig=",
                           0),
            0u)
      << lines[0];
  // A failure already recorded stays.
  bool failed = false;
  qv7engine::campaign_saveload_segment(failed);
  EXPECT_FALSE(failed);
}

TEST_F(CampaignDemoFolder, TheSurveyWithoutFramesStillReportsEveryMap) {
  const SurveyResult r = camp_folder_survey(nullptr, "0");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(camp_folder_count(r.out, " | frame=0 fired=0 teams=0 outcome=0 theater=TEMPERATE\n"), 6) << r.out;
  for (int side = 0; side < 2; ++side)
    for (const char* map : qv7gamedata::kChainMaps[side])
      EXPECT_NE(r.out.find(std::string("[camp] ") + map + " houses="), std::string::npos) << map;
  EXPECT_EQ(r.out.find(qv7gamedata::kTrainingMapName), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[survey] ran 6/6\n"), std::string::npos) << r.out;
  // A negative count runs no frame either.
  EXPECT_EQ(camp_folder_count(camp_folder_survey(nullptr, "-5").out, " | frame=0 "), 6);
}

TEST_F(CampaignDemoFolder, TheSurveyNamesOneMapWithoutRegardToCaseAndNeverATrainingMap) {
  const SurveyResult one = camp_folder_survey("sov01t.map", "30");
  EXPECT_EQ(one.code, 0) << one.out;
  EXPECT_NE(one.out.find("[camp] SOV01T.MAP houses=3 "), std::string::npos) << one.out;
  EXPECT_NE(one.out.find(" | frame=30 "), std::string::npos) << one.out;
  EXPECT_EQ(camp_folder_count(one.out, " | frame="), 1) << one.out;
  EXPECT_NE(one.out.find("[survey] ran 1/1\n"), std::string::npos) << one.out;
  // Training maps are never surveyed, the folder's own among them; a map the folder lacks neither.
  for (const char* map : {"TRN01T.MAP", "trn01t.map", "XMP01.MAP"}) {
    const SurveyResult none = camp_folder_survey(map, "30");
    EXPECT_EQ(none.code, 0) << map;
    EXPECT_EQ(none.out, "[survey] ran 0/0\n") << map;
  }
}

TEST_F(CampaignDemoFolder, TheSurveyShowsTheComputerHousesThatProduce) {
  const SurveyResult r = camp_folder_survey("DIZ02MD.MAP", nullptr);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("production begins"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  [ai] house 1 buildings="), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" | frame=450 "), std::string::npos) << r.out;
}

// One map that fails to load is reported and counted, the others are still surveyed, and the
// exit code says so.
TEST(CampaignSurveyBrokenMap, AMapThatFailsToLoadMakesTheExitCodeOne) {
  qv7fixtures::ScratchDir dir;
  qv7gamedata::write_game_folder(dir.path());
  qv7gamedata::edit_archive({dir.path() + "mapsmd03.mix", {}, {qv7gamedata::kLastMissionNames[0]}, {}});
  qv7engine::set_install_dir(dir.path());
  const SurveyResult r = camp_folder_survey(nullptr, "0");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("[survey] DIZ02MD.MAP FAILED: "), std::string::npos) << r.out;
  EXPECT_EQ(camp_folder_count(r.out, " | frame=0 "), 5) << r.out;
  EXPECT_NE(r.out.find("[survey] ran 5/6\n"), std::string::npos) << r.out;
}

}  // namespace demo_campaign_folder_test
