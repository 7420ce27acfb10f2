// The in-game scene on the game folder: a match built from a set-up, stepped through its frame
// loop, recorded and replayed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/paths.h"
#include "engine/commands/command_log.h"
#include "engine/world/skirmish_config.h"
#include "game/command_log_replay.h"
#include "game/game_scene.h"
#include "tests/app/test_util.h"
#include "tests/gamedata/folder_suite.h"

namespace game_scene_match_test {

using qv7engine::GameScene;
using qv7engine::SkirmishConfig;
using qv7engine::SkirmishSlot;

class GameSceneMatch : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override { qv7engine::set_install_dir(folder()); }

  static SkirmishConfig four_houses() {
    SkirmishConfig cfg;
    cfg.slots = {SkirmishSlot{0, 0, "Americans", -1, true, false, 1},
                 SkirmishSlot{1, 1, "Russians", -1, true, true, 1},
                 SkirmishSlot{0, 2, "British", -1, true, true, 1},
                 SkirmishSlot{1, 3, "Cubans", -1, true, true, 1}};
    cfg.unit_count = 3;
    cfg.game_speed = 4;
    return cfg;
  }
};

// Frames of the recorded match: long enough for three "H" lines and the start of the bases.
#if QV7_SANITIZED
constexpr std::uint32_t kRecordFrames = 120;
#else
constexpr std::uint32_t kRecordFrames = 450;
#endif

std::string game_scene_read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int game_scene_count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The human house plays by script: it deploys its construction vehicle at once and sends the
// rest of its start force towards the map's centre a little later.
void game_scene_play_human(GameScene& scene) {
  qv7engine::World& w = scene.world();
  const std::uint32_t f = scene.logic_frame();
  std::vector<int> mcv, force;
  for (std::size_t i = 0; i < w.units().size(); ++i) {
    if (w.units()[i].owner != scene.local_house()) continue;
    (w.is_mcv(int(i)) ? mcv : force).push_back(int(i));
  }
  if (f == 2 && !mcv.empty()) scene.issue(qv7engine::make_whom(w, qv7engine::EventType::Deploy, mcv));
  if (f == 40 && !force.empty()) {
    const qv7engine::Target to = qv7engine::Target::cell(64, 64);
    scene.issue(qv7engine::make_mega(w, force, 1, qv7engine::Target{}, to));
  }
}

class GameSceneRecord : public GameSceneMatch {
 protected:
  void SetUp() override {
    GameSceneMatch::SetUp();
    log_ = folder() + "match.qv7cmd";
  }
  // Records a match of kRecordFrames frames into log_ and returns its END line's hash.
  std::string record() {
    qv7test::ScopedEnv check("QV7_REC_CHECK", std::string("30"));
    qv7engine::g_cmd_record_path = log_;
    ::testing::internal::CaptureStderr();
    {
      GameScene scene(true, four_houses());
      EXPECT_TRUE(qv7engine::g_cmd_record_path.empty());
      while (scene.logic_frame() < kRecordFrames) {
        game_scene_play_human(scene);
        scene.update(1.0 / 15);
      }
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[record] end tick=" + std::to_string(kRecordFrames)), std::string::npos) << err;
    const qv7engine::CommandLog log = qv7engine::load_command_log(log_);
    EXPECT_TRUE(log.has_end);
    return log.end_hash;
  }
  std::string log_;
};

TEST_F(GameSceneRecord, ReplayOfTheLogReachesTheSameState) {
  const std::string end_hash = record();
  const std::string text = game_scene_read(log_);
  const qv7engine::CommandLog log = qv7engine::parse_command_log(text);
  EXPECT_GE(log.commands.size(), 2u);
  ASSERT_EQ(log.checkpoints.size(), kRecordFrames / 30);
  for (std::size_t i = 0; i < log.checkpoints.size(); ++i) EXPECT_EQ(log.checkpoints[i].frame, 30 * (i + 1));

  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(qv7engine::run_hidden_replay(log_), 0);
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("divergence"), std::string::npos) << err;
  EXPECT_NE(out.find("state_hash=" + end_hash), std::string::npos) << out;
}

TEST_F(GameSceneRecord, AlteredThirdCheckpointIsTheOneDivergence) {
  record();
  std::string text = game_scene_read(log_);
  std::size_t at = 0;
  for (int k = 0; k < 3; ++k) at = text.find("\nH ", at + 1);
  ASSERT_NE(at, std::string::npos);
  const std::size_t end = text.find('\n', at + 1);
  text[end - 1] = text[end - 1] == '0' ? '1' : '0';
  qv7test::write_text(log_, text);

  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  EXPECT_NE(qv7engine::run_hidden_replay(log_), 0);
  (void)::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(game_scene_count(err, "[replay] first divergence at checkpoint tick"), 1) << err;
  EXPECT_NE(err.find("[replay] first divergence at checkpoint tick 90:"), std::string::npos) << err;
}

TEST_F(GameSceneRecord, UnopenablePathIsReported) {
  qv7engine::g_cmd_record_path = folder() + "no-such-folder/match.qv7cmd";
  ::testing::internal::CaptureStderr();
  { GameScene scene(true, four_houses()); }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("[record] cannot open the command log"), std::string::npos) << err;
  EXPECT_EQ(err.find("[record] end"), std::string::npos) << err;
  EXPECT_TRUE(qv7engine::g_cmd_record_path.empty());
}

TEST_F(GameSceneMatch, BuildsAndSteps) {
  GameScene scene(true, four_houses());
  EXPECT_EQ(scene.local_house(), 0);
  for (int i = 0; i < 60; ++i) scene.update(1.0 / 15);
  EXPECT_EQ(scene.logic_frame(), 60u);
}

}  // namespace game_scene_match_test
