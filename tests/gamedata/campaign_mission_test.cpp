// A campaign mission of the synthetic game folder from its loading screen to its result: the
// mission builds from its own archive and forgets the checkpoint, its latched outcome leads to
// the result page, which stores the next mission, and the next start offers it. The command
// line starts a mission the same way.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/campaign/campaign_result_scene.h"
#include "game/frontend/resume_scene.h"
#include "game/movies/movie_scene.h"
#include "game/scene/game_scene.h"
#include "tests/build_config.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/archive_edit.h"
#include "tests/gamedata/campaign_chain.h"
#include "tests/gamedata/campaign_files.h"
#include "tests/gamedata/campaign_scene_suite.h"

namespace campaign_mission_test {

using qv7engine::GameScene;
using qv7engine::Scene;

// The won first mission plays the folder's Win movie before its result: the movie scene runs to
// its end and hands over.
std::unique_ptr<Scene> mission_after_movie(std::unique_ptr<Scene> next) {
  auto* movie = dynamic_cast<qv7engine::MovieScene*>(next.get());
  if (!movie) return next;
  EXPECT_EQ(movie->movies(), (std::vector<std::string>{"DIZwin"}));
  for (int i = 0; i < 400; ++i) {
    movie->update(1.0 / 15);
    if (std::unique_ptr<Scene> after = movie->next()) return after;
  }
  ADD_FAILURE() << "the movie did not end";
  return nullptr;
}

class CampaignMission : public qv7gamedata::CampaignSceneSuite {
 protected:
  static std::unique_ptr<GameScene> first_mission() {
    qv7engine::SkirmishConfig config;
    config.campaign_map = qv7gamedata::kChainMaps[0][0];
    config.campaign_side = "DIZ";
    config.campaign_difficulty = 2;
    qv7fixtures::capture_log();
    auto scene = std::make_unique<GameScene>(true, config);
    qv7fixtures::captured_log();
    return scene;
  }
};

TEST_F(CampaignMission, AWonMissionHandsOverToItsResultWhichStoresTheNextMission) {
  store_checkpoint("ALL01T.MAP,DIZ,2");
  const std::unique_ptr<GameScene> scene = first_mission();
  EXPECT_EQ(stored_checkpoint(), "");  // the mission has started
  EXPECT_EQ(scene->mission_title(), "Operation Crossing");
  qv7engine::CampaignRuntime* runtime = scene->campaign_runtime();
  ASSERT_NE(runtime, nullptr);
  EXPECT_EQ(runtime->launch_.side, "DIZ");
  EXPECT_EQ(runtime->launch_.difficulty, 2);

  // Nothing ends before the outcome, nor before its borrowed frames have run.
  scene->update(0.2);
  EXPECT_EQ(scene->next(), nullptr);
  runtime->end_.borrowed_frames = 30;
  runtime->end_.flag(1, runtime->frame_);
  scene->update(0.2);
  EXPECT_EQ(scene->next(), nullptr);
  runtime->frame_ += 30;
  scene->update(0.2);
  std::unique_ptr<Scene> won = scene->next();
  ASSERT_NE(dynamic_cast<qv7engine::MovieScene*>(won.get()), nullptr);
  const std::unique_ptr<Scene> result = mission_after_movie(std::move(won));
  ASSERT_NE(dynamic_cast<qv7engine::CampaignResultScene*>(result.get()), nullptr);
  auto& page = static_cast<qv7engine::CampaignResultScene&>(*result);
  EXPECT_EQ(page.next_map(), qv7gamedata::kChainMaps[0][1]);
  EXPECT_EQ(stored_checkpoint(), std::string(qv7gamedata::kChainMaps[0][1]) + ",DIZ,2");

  const std::unique_ptr<Scene> relaunch = qv7engine::make_resume_scene(true);
  ASSERT_NE(relaunch, nullptr);
  EXPECT_EQ(static_cast<qv7engine::ResumeScene&>(*relaunch).checkpoint().map, qv7gamedata::kChainMaps[0][1]);
}

// The mission's own triggers from a base taken away by the test (the road test plays it): the
// enemy's base falls, the chain brings the victory, the Win latches, its borrowed frames run and
// the result page stores the next map.
TEST_F(CampaignMission, TheFirstMissionRunsToItsScriptedWinOnceTheEnemyIsGone) {
  qv7engine::SkirmishConfig config;
  config.campaign_map = qv7gamedata::kChainMaps[0][0];
  config.campaign_side = "DIZ";
  config.campaign_difficulty = 1;
  qv7fixtures::capture_log();
  const std::unique_ptr<GameScene> scene = std::make_unique<GameScene>(true, config);
  qv7engine::CampaignRuntime* runtime = scene->campaign_runtime();
  ASSERT_NE(runtime, nullptr);
  ASSERT_EQ(runtime->house_names_, (std::vector<std::string>{"Americans", "BadGuy1 House"}));
  qv7engine::World& world = scene->world();
  for (std::size_t k = 0; k < world.units_.size(); ++k)
    if (world.units_[k].house == 1) world.ability_kill_unit(static_cast<int>(k), -1);
  for (std::size_t b = 0; b < world.buildings_.size(); ++b)
    if (world.buildings_[b].house == 1 && world.buildings_[b].alive)
      world.ability_damage_building(static_cast<int>(b), 1000000);
  std::unique_ptr<Scene> next;
  for (int step = 0; step < 4000 && next == nullptr; ++step) {
    scene->update(1.0 / 15);
    next = scene->next();
  }
  next = mission_after_movie(std::move(next));
  qv7fixtures::captured_log();
  EXPECT_EQ(runtime->end_.outcome, 1);
  ASSERT_NE(next, nullptr);
  EXPECT_NE(dynamic_cast<qv7engine::CampaignResultScene*>(next.get()), nullptr);
  EXPECT_EQ(stored_checkpoint(), std::string(qv7gamedata::kChainMaps[0][1]) + ",DIZ,1");
}

std::string mission_quoted(const std::string& s) { return "'" + s + "'"; }

// Runs the engine headless on `data` with the preference folder `pref`; the exit code, and the
// log in `log`.
// `env` (words ending in a blank) comes after the defaults and so overrides them.
int mission_run_engine(const std::string& data, const std::string& pref, const std::string& args, std::string& log,
                       const std::string& env = "") {
  const std::string cmd = "timeout 120 env SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy"
                          " QV7_CAMP_AUTOSTART=1 QV7_QUIT_AFTER_LOAD_MS=200 QV7_LOG_STDERR=1 " + env + "QV7_PREF_DIR=" +
                          mission_quoted(pref) + " " + mission_quoted(qv7test::engine_exe()) + " --hidden --no-audio " + args +
                          " --data " + mission_quoted(data) + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return -1;
  char buf[4096];
  std::size_t n = 0;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) log.append(buf, n);
  const int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class CampaignCommandLine : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<qv7fixtures::ScratchDir>();
    qv7gamedata::write_game_folder(data());
  }
  static void TearDownTestSuite() { dir_.reset(); }
  static std::string data() { return dir_->path() + "gamedata"; }
  static std::string pref(const char* name) { return dir_->path() + name; }

 private:
  inline static std::unique_ptr<qv7fixtures::ScratchDir> dir_;
};

TEST_F(CampaignCommandLine, StartsTheMissionOnItsLoadingScreenAndEndsWhenAsked) {
  std::string log;
  // QV7_LOG_DEBUG: the load's step lines, "CAMPAIGN MISSION" among them, are the debug level.
  EXPECT_EQ(mission_run_engine(data(), pref("pref-start"), "--campaign all01t.map", log, "QV7_LOG_DEBUG=1 "), 0)
      << log;
  // The map's opening movies: DIZintro of the folder plays, DIZbrief is not there and is passed
  // over with its line; then the mission is built, and the run ends by itself.
  EXPECT_EQ(log.find("movie DIZintro unavailable"), std::string::npos) << log;
  EXPECT_NE(log.find("[pres] movie DIZbrief unavailable (skipped)"), std::string::npos) << log;
  EXPECT_NE(log.find("CAMPAIGN MISSION"), std::string::npos) << log;
  EXPECT_NE(log.find("[load] quitting in 200 ms"), std::string::npos) << log;
  EXPECT_EQ(log.find("loading screen art unavailable"), std::string::npos) << log;
  EXPECT_EQ(log.find("scene build failed"), std::string::npos) << log;
}

TEST_F(CampaignCommandLine, ARelaunchOffersTheStoredCheckpointBeforeTheMenu) {
  const std::string dir = pref("pref-relaunch");
  std::filesystem::create_directories(dir);
  {
    std::ofstream ini(dir + "/QV7.INI", std::ios::binary);
    ini << "[Engine]\nResumeCampaign=DIZ02MD.MAP,DIZ,2\n";
  }
  std::string log;
  EXPECT_EQ(mission_run_engine(data(), dir, "", log), 0) << log;
  EXPECT_NE(log.find("[lifecycle] campaign checkpoint found: DIZ02MD.MAP"), std::string::npos) << log;
}

// The first mission as a process, from the command line to its result page: the folder's first
// map with the enemy's base already gone, so that the mission's own trigger road (base gone,
// victory ready, Win) runs in a few seconds.
class CampaignCommandLineWin : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<qv7fixtures::ScratchDir>();
    qv7gamedata::write_game_folder(data());
    std::string map = qv7gamedata::first_mission_map(0);
    const auto cut = [&map](const std::string& from, const std::string& to) {
      const std::size_t at = map.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      map.replace(at, from.size(), to);
    };
    const std::size_t structures = map.find("[Structures]\n");
    ASSERT_NE(structures, std::string::npos);
    cut(map.substr(structures, map.find("[Units]", structures) - structures), "");
    qv7gamedata::edit_archive({data() + "/" + qv7gamedata::kFirstMissionArchives[0], {}, {},
                               {{qv7gamedata::kFirstMissionNames[0], std::vector<std::uint8_t>(map.begin(), map.end())}}});
  }
  static void TearDownTestSuite() { dir_.reset(); }
  static std::string data() { return dir_->path() + "gamedata"; }
  static std::string pref() { return dir_->path() + "pref"; }

 private:
  inline static std::unique_ptr<qv7fixtures::ScratchDir> dir_;
};

TEST_F(CampaignCommandLineWin, TheFirstMissionRunsToItsWinAndTheResultStoresTheNextMission) {
  std::filesystem::create_directories(pref());
  std::string log;
  // The run ends on its own; the mission is won a few seconds of play after it starts, which
  // takes longer under the sanitizers.
  const std::string quit_after = qv7test::sanitized() ? "QV7_QUIT_AFTER_LOAD_MS=40000 " : "QV7_QUIT_AFTER_LOAD_MS=12000 ";
  // QV7_LOG_DEBUG: the load's step lines, "CAMPAIGN MISSION" among them, are the debug level.
  EXPECT_EQ(mission_run_engine(data(), pref(), "--campaign all01t.map", log, "QV7_LOG_DEBUG=1 " + quit_after), 0)
      << log;
  EXPECT_NE(log.find("CAMPAIGN MISSION"), std::string::npos) << log;
  EXPECT_NE(log.find("[lifecycle] campaign checkpoint: DIZ01MD.MAP (DIZ, difficulty 1)"), std::string::npos) << log;
  std::ifstream ini(pref() + "/QV7.INI", std::ios::binary);
  const std::string settings((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
  EXPECT_NE(settings.find("ResumeCampaign=DIZ01MD.MAP,DIZ,1"), std::string::npos) << settings;
}

}  // namespace campaign_mission_test
