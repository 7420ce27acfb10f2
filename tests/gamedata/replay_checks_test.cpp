// What a recording checks and what its replay holds it to: state hashes and dumps at every logic
// frame they are asked for, also at a speed that runs several frames an update, a replayed
// command the match refuses named by its log line, and a set-up out of range refused.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/paths.h"
#include "engine/commands/command.h"
#include "engine/commands/command_log.h"
#include "engine/save/archive.h"
#include "engine/save/record_fields.h"
#include "game/scene/command_log_replay.h"
#include "game/scene/game_scene.h"
#include "tests/app/test_util.h"
#include "tests/fixtures/log_capture.h"
#include "tests/gamedata/folder_suite.h"

namespace replay_checks_test {

using qv7engine::GameScene;
using qv7engine::SkirmishConfig;
using qv7engine::SkirmishSlot;

class ReplayChecks : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    qv7engine::set_install_dir(folder());
    log_ = folder() + "checks.qv7cmd";
  }

  static SkirmishConfig two_houses(int game_speed) {
    SkirmishConfig cfg;
    cfg.slots = {SkirmishSlot{0, 0, "Americans", -1, true, false, 1}, SkirmishSlot{1, 1, "Russians", -1, true, true, 1}};
    cfg.unit_count = 3;
    cfg.game_speed = game_speed;
    return cfg;
  }

  // Records a match at the given speed, one update a fifteenth of a second, until `frames`
  // frames have run; the scene's end writes the END line.
  void record(int game_speed, std::uint32_t frames) {
    qv7engine::g_cmd_record_path = log_;
    qv7fixtures::capture_log();
    {
      GameScene scene(true, two_houses(game_speed));
      while (scene.logic_frame() < frames) {
        if (scene.logic_frame() >= 2 && !ordered_) {
          // An order of the player's own, so that the log has a command to replay.
          std::vector<int> units;
          for (std::size_t i = 0; i < scene.world().units().size(); ++i)
            if (scene.world().units()[i].house == scene.local_house()) units.push_back(int(i));
          scene.issue(qv7engine::make_whom(scene.world(), qv7engine::EventType::Scatter, units));
          ordered_ = true;
        }
        scene.update(1.0 / 15);
      }
    }
    (void)qv7fixtures::captured_log();
  }

  // The hidden replay's exit status, with what it printed on standard error.
  int replay(std::string& err) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    qv7fixtures::capture_log();
    const int rc = qv7engine::run_hidden_replay(log_);
    (void)::testing::internal::GetCapturedStdout();
    err = ::testing::internal::GetCapturedStderr();
    (void)qv7fixtures::captured_log();
    return rc;
  }

  std::string log_;
  bool ordered_ = false;
};

// At game speed 1 an update of a fifteenth of a second runs four logic frames, so frames 30, 45
// and 90 fall in the middle of an update: each still gets its hash line or its dump.
TEST_F(ReplayChecks, HashesAndDumpsComeAtEveryFrameTheyAreAskedForAtGameSpeedOne) {
  const std::string prefix = folder() + "speed1";
  qv7test::ScopedEnv check("QV7_REC_CHECK", std::string("30"));
  qv7test::ScopedEnv dump("QV7_REC_DUMP", std::string("45"));
  qv7test::ScopedEnv dump_prefix("QV7_REC_DUMP_PREFIX", prefix);
  record(1, 124);
  const qv7engine::CommandLog log = qv7engine::load_command_log(log_);
  ASSERT_TRUE(log.has_end);
  EXPECT_EQ(log.end_frame, 124u);
  std::vector<std::uint32_t> frames;
  for (const auto& cp : log.checkpoints) frames.push_back(cp.frame);
  EXPECT_EQ(frames, (std::vector<std::uint32_t>{30, 60, 90, 120}));
  EXPECT_FALSE(log.commands.empty());
  for (const char* blob : {"world", "scene"}) {
    const std::string recorded = prefix + ".record." + blob + ".bin";
    EXPECT_GT(std::filesystem::exists(recorded) ? std::filesystem::file_size(recorded) : 0u, 0u) << recorded;
  }
  // The replay runs one frame an update and meets every one of those hashes.
  std::string err;
  EXPECT_EQ(replay(err), 0) << err;
  EXPECT_EQ(err.find("divergence"), std::string::npos) << err;
  const std::string recorded = qv7test::read_text(prefix + ".record.world.bin");
  const std::string replayed = qv7test::read_text(prefix + ".replay.world.bin");
  EXPECT_TRUE(recorded == replayed) << "the replay's frame 45 differs: " << recorded.size() << " and " << replayed.size()
                                    << " bytes";
}

// The hash of a frame does not depend on how many frames its update ran: a soldier walking into
// a bunker leaves garrison events for the presentation, and a frame in the middle of a four-frame
// update hashes as the same frame run on its own.
TEST_F(ReplayChecks, AFramesHashDoesNotDependOnTheFramesItsUpdateRan) {
  qv7test::ScopedEnv check("QV7_REC_CHECK", std::string("1"));
  std::vector<std::string> hashes[2];
  const double updates[2] = {1.0 / 15, 1.0 / 60};  // four frames an update at game speed 1, then one
  for (int run = 0; run < 2; ++run) {
    const std::string path = folder() + "pace" + std::to_string(run) + ".qv7cmd";
    qv7engine::g_cmd_record_path = path;
    qv7fixtures::capture_log();
    {
      GameScene scene(true, two_houses(1));
      qv7engine::World& w = scene.world();
      while (scene.logic_frame() < 60) {
        if (scene.logic_frame() == 8) {
          // Both pacings stop at frame 8; the same bunker and a soldier beside it are set down there.
          int bunker_type = -1;
          for (std::size_t i = 0; i < w.building_types().size(); ++i)
            if (w.building_types()[i].name == "NABNKR") bunker_type = static_cast<int>(i);
          ASSERT_GE(bunker_type, 0);
          const qv7engine::BuildingTypeDef& t = w.building_types()[static_cast<std::size_t>(bunker_type)];
          const int bunker = w.add_building(bunker_type, 20, 20, t.foundation_w, t.foundation_h, scene.local_house(),
                                            t.strength, 0, 0, true, 0, false);
          qv7engine::Unit& u = w.add_unit(20 + t.foundation_w, 20, "PRBI", 0);
          u.house = scene.local_house();
          u.strength = u.max_strength = 100;
          u.occupier = true;
          u.infantry = true;
          w.order_occupy(static_cast<int>(w.units().size()) - 1, bunker);
        }
        scene.update(updates[run]);
      }
      ASSERT_FALSE(w.buildings()[w.buildings().size() - 1].occupants.empty()) << "the soldier never went in";
    }
    (void)qv7fixtures::captured_log();
    for (const qv7engine::CommandLogCheckpoint& cp : qv7engine::load_command_log(path).checkpoints)
      hashes[run].push_back(std::to_string(cp.frame) + " " + cp.hash);
  }
  ASSERT_EQ(hashes[0].size(), 60u);
  EXPECT_EQ(hashes[0], hashes[1]);
}

// A command the match refuses (a unit it does not have) is not applied in the replay, and the
// replay fails naming the line, although the END hash still matches.
TEST_F(ReplayChecks, ARefusedCommandFailsTheReplayByItsLine) {
  record(4, 40);
  std::string text = qv7test::read_text(log_);
  std::string err;
  ASSERT_EQ(replay(err), 0) << err;
  // After the five header lines: the signature, the comment, CFG, SEED and CANVAS.
  std::size_t at = 0;
  for (int i = 0; i < 5; ++i) at = text.find('\n', at) + 1;
  ASSERT_EQ(text.rfind("CANVAS ", at), text.rfind('\n', at - 2) + 1) << text.substr(0, at);
  text.insert(at, "C 1 0 0 7 -1 0 -1 0 -1 0 -1 0 -1 -1 -1 -1 0 1 1 9999 0\n");
  qv7test::write_text(log_, text);
  EXPECT_EQ(replay(err), 1);
  EXPECT_NE(err.find("[replay] cmdlog: line 6: the match refuses the command at frame 1 "), std::string::npos) << err;
  EXPECT_EQ(err.find("END hash differs"), std::string::npos) << err;
}

// A log's set-up is screened as a loaded save's is: one that no page of this program makes is
// refused before a match is built.
TEST_F(ReplayChecks, ASetUpOutOfRangeIsRefusedBeforeTheMatchIsBuilt) {
  SkirmishConfig nan_credits = two_houses(4);
  nan_credits.credits = std::numeric_limits<double>::quiet_NaN();
  SkirmishConfig crowd = two_houses(4);
  crowd.unit_count = 1001;
  const struct {
    SkirmishConfig cfg;
    std::string line;
  } cases[] = {
      {nan_credits, "[replay] the log's set-up is out of range: credits nan, not 0 to 2147483647"},
      {crowd, "[replay] the log's set-up is out of range: unit count 1001, not 0 to 1000"},
  };
  for (const auto& c : cases) {
    qv7test::write_text(log_, qv7engine::command_log_header("test", qv7engine::save::to_bytes(c.cfg), 1, 1280, 720) +
                                  qv7engine::command_log_end_line(1, 0));
    std::string err;
    EXPECT_EQ(replay(err), 1) << c.line;
    EXPECT_NE(err.find(c.line), std::string::npos) << err;
  }
}

}  // namespace replay_checks_test
