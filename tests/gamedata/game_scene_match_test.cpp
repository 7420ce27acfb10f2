// The in-game scene on the game folder: a match built from a set-up, stepped through its frame
// loop, recorded and replayed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>

#include "app/options.h"
#include "app/paths.h"
#include "engine/commands/command_log.h"
#include "engine/save/archive.h"
#include "engine/save/record_fields.h"
#include "engine/save/save_file.h"
#include "engine/save/save_slots.h"
#include "engine/world/skirmish_config.h"
#include "game/scene/command_log_replay.h"
#include "game/scene/game_scene.h"
#include "game/skirmish/skirmish_result_scene.h"
#include "render/obj_bars.h"
#include "render/pip_art.h"
#include "tests/app/test_util.h"
#include "tests/build_config.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/run_command.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/archive_edit.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/game_folder.h"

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
const std::uint32_t kRecordFrames = qv7test::sanitized() ? 120 : 450;

std::string game_scene_read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int game_scene_count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The frame at which the scripted human gives the match up, so that it ends within the test.
const std::uint32_t kResignFrame = qv7test::sanitized() ? 10 : 300;

// The human house plays by script: it deploys its construction vehicle at once, sends the rest
// of its start force towards the map's centre a little later, and resigns at kResignFrame.
void game_scene_play_human(GameScene& scene) {
  qv7engine::World& w = scene.world();
  const std::uint32_t f = scene.logic_frame();
  std::vector<int> mcv, force;
  for (std::size_t i = 0; i < w.units().size(); ++i) {
    if (w.units()[i].house != scene.local_house()) continue;
    (w.is_mcv(int(i)) ? mcv : force).push_back(int(i));
  }
  if (f == 2 && !mcv.empty()) scene.issue(qv7engine::make_whom(w, qv7engine::EventType::Deploy, mcv));
  if (f == 40 && !force.empty()) {
    const qv7engine::Target to = qv7engine::Target::cell(64, 64);
    scene.issue(qv7engine::make_mega(w, force, 1, qv7engine::Target{}, to));
  }
  if (f == kResignFrame) {
    qv7engine::Command resign;
    resign.type = qv7engine::EventType::Destruct;
    scene.issue(resign);
  }
}

class GameSceneRecord : public GameSceneMatch {
 protected:
  void SetUp() override {
    GameSceneMatch::SetUp();
    log_ = folder() + "match.qv7cmd";
  }
  // Records a match of `frames` frames into log_ and returns its END line's hash.
  std::string record(std::uint32_t frames = kRecordFrames) {
    qv7test::ScopedEnv check("QV7_REC_CHECK", std::string("30"));
    qv7engine::g_cmd_record_path = log_;
    qv7fixtures::capture_log();
    {
      GameScene scene(true, four_houses());
      EXPECT_TRUE(qv7engine::g_cmd_record_path.empty());
      while (scene.logic_frame() < frames) {
        game_scene_play_human(scene);
        scene.update(1.0 / 15);
      }
      // The resignation ended the match; the score screen followed the savour delay.
      EXPECT_LT(scene.match_result(), 0);
      EXPECT_GT(scene.match_frames(), static_cast<int>(kResignFrame));
      const qv7engine::GfSkirmishStats stats = scene.gf_stats();
      EXPECT_EQ(stats.rows.size(), 4u);
      EXPECT_EQ(stats.local_house, 0);
      // The match hands over to its score screen, which shows the lost match's rows.
      const std::unique_ptr<qv7engine::Scene> successor = scene.next();
      const auto* score = dynamic_cast<const qv7engine::GfSkirmishResultScene*>(successor.get());
      EXPECT_NE(score, nullptr);
      if (score) {
        EXPECT_LT(score->result, 1);
        EXPECT_GT(score->frames, static_cast<int>(kResignFrame));
        EXPECT_EQ(score->stats.rows.size(), 4u);
      }
    }
    const std::string err = qv7fixtures::captured_log();
    EXPECT_NE(err.find("[record] end tick=" + std::to_string(frames)), std::string::npos) << err;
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
  // The set-up line holds exactly the bytes a save's CONF section holds for the set-up.
  EXPECT_EQ(log.config, qv7engine::save::to_bytes(four_houses()));
  EXPECT_EQ(log.canvas_w, GameScene::kWinW);
  EXPECT_TRUE(log.has_seed);
  ASSERT_EQ(log.checkpoints.size(), kRecordFrames / 30);
  for (std::size_t i = 0; i < log.checkpoints.size(); ++i) EXPECT_EQ(log.checkpoints[i].frame, 30 * (i + 1));

  ::testing::internal::CaptureStdout();
  qv7fixtures::capture_log();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(qv7engine::run_hidden_replay(log_), 0);
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  const std::string logged = qv7fixtures::captured_log();
  EXPECT_EQ(err.find("divergence"), std::string::npos) << err;
  EXPECT_EQ(logged.find("divergence"), std::string::npos) << logged;
  EXPECT_NE(out.find("state_hash=" + end_hash), std::string::npos) << out;
}

// A match nobody sees starts no facing pre-render and runs no presentation, and plays out the
// same as one that does both.
TEST_F(GameSceneMatch, AHeadlessMatchPreRendersNothingAndPlaysTheSame) {
  std::uint64_t hashes[2] = {};
  bool prewarmed[2] = {};
  for (int headless = 0; headless < 2; ++headless) {
    std::optional<qv7engine::HeadlessMatchScope> scope;
    if (headless != 0) scope.emplace();
    qv7fixtures::capture_log();
    {
      GameScene scene(true, four_houses());
      scope.reset();  // the scene took its answer when it was built
      prewarmed[headless] = scene.facing_prewarm_started();
      while (scene.logic_frame() < 600) {
        game_scene_play_human(scene);
        scene.update(1.0 / 15);
      }
      hashes[headless] = scene.state_hash();
    }
    qv7fixtures::captured_log();
  }
  EXPECT_TRUE(prewarmed[0]);
  EXPECT_FALSE(prewarmed[1]);
  EXPECT_EQ(hashes[0], hashes[1]);
  EXPECT_FALSE(qv7engine::g_headless_match);
}

// The program itself: `--replay <log> --hidden` on the game folder exits 0 and prints the
// recorded end hash.
TEST_F(GameSceneRecord, TheProgramReplaysTheLogHidden) {
  const std::string end_hash = record();
  const std::string cmd = "QV7_PREF_DIR='" + folder() + "pref' '" + std::string(qv7test::engine_exe()) + "' --data '" +
                          folder() + "' --replay '" + log_ + "' --hidden";
  std::string out;
  EXPECT_EQ(qv7fixtures::run_command(cmd, out), 0) << qv7fixtures::output_tail(out);
  EXPECT_NE(out.find("state_hash=" + end_hash), std::string::npos);
  EXPECT_EQ(out.find("divergence"), std::string::npos);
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
  qv7fixtures::capture_log();
  ::testing::internal::CaptureStderr();
  EXPECT_NE(qv7engine::run_hidden_replay(log_), 0);
  (void)::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  const std::string log = qv7fixtures::captured_log();
  // The checker prints its verdict on standard error; the scene logs the same line.
  for (const std::string& text : {err, log}) {
    EXPECT_EQ(game_scene_count(text, "[replay] first divergence at checkpoint tick"), 1) << text;
    EXPECT_NE(text.find("[replay] first divergence at checkpoint tick 90:"), std::string::npos) << text;
  }
}

// A hidden replay fails a log it cannot check to its end: one cut before its END line, one whose
// END hash is not the state the commands lead to, and one whose set-up names a path.
TEST_F(GameSceneRecord, AHiddenReplayFailsACutLogAnotherEndHashAndASetUpPath) {
  record();
  const std::string text = game_scene_read(log_);
  const std::size_t end_at = text.rfind("\nEND ");
  ASSERT_NE(end_at, std::string::npos);
  std::string other_end = text;
  char& digit = other_end[other_end.size() - 2];
  digit = digit == '0' ? '1' : '0';
  SkirmishConfig pathed = four_houses();
  pathed.use_map_file = true;
  pathed.map_file = "../qv7.mix";
  const struct {
    const char* what;
    std::string log;
    std::string line;
  } cases[] = {
      {"cut", text.substr(0, end_at + 1), "[replay] the log has no END line"},
      {"end hash", other_end, "[replay] END hash differs at tick " + std::to_string(kRecordFrames) + ": "},
      {"path", qv7engine::command_log_header("test", qv7engine::save::to_bytes(pathed), 1, 1280, 720),
       "[replay] the log's set-up names a path, not a game file"},
  };
  for (const auto& c : cases) {
    qv7test::write_text(log_, c.log);
    ::testing::internal::CaptureStdout();
    qv7fixtures::capture_log();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(qv7engine::run_hidden_replay(log_), 1) << c.what;
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    (void)qv7fixtures::captured_log();
    EXPECT_EQ(game_scene_count(err, c.line), 1) << c.what << "\n" << err;
    EXPECT_EQ(err.find("divergence"), std::string::npos) << c.what << "\n" << err;
    // Only a log whose set-up builds a match is played, to its last line.
    EXPECT_EQ(out.find("[replay] end tick=") != std::string::npos, std::string(c.what) != "path") << c.what << out;
  }
}

TEST_F(GameSceneRecord, StateDumpsOfRecordingAndReplayAreEqual) {
  const std::uint32_t dump_frame = qv7test::sanitized() ? 60 : 500;
  qv7test::ScopedEnv dump("QV7_REC_DUMP", std::to_string(dump_frame));
  qv7test::ScopedEnv prefix("QV7_REC_DUMP_PREFIX", folder() + "state");
  // At least as long as every other recording, so that its score screen has come.
  record(std::max(dump_frame + 10, kRecordFrames));
  ::testing::internal::CaptureStdout();
  qv7fixtures::capture_log();
  EXPECT_EQ(qv7engine::run_hidden_replay(log_), 0);
  (void)::testing::internal::GetCapturedStdout();
  (void)qv7fixtures::captured_log();
  for (const char* blob : {"world", "scene"}) {
    const std::string recorded = game_scene_read(folder() + "state.record." + blob + ".bin");
    const std::string replayed = game_scene_read(folder() + "state.replay." + blob + ".bin");
    EXPECT_FALSE(recorded.empty()) << blob;
    EXPECT_EQ(recorded, replayed) << blob;
  }
}

// A device that takes no bytes: the log opens, every write fails.
TEST_F(GameSceneRecord, FailedWritesAreReportedAndTheCutLogGetsNoEndReport) {
  qv7engine::g_cmd_record_path = "/dev/full";
  qv7fixtures::capture_log();
  {
    GameScene scene(true, four_houses());
    while (scene.logic_frame() < 30) scene.update(1.0 / 15);
  }
  const std::string err = qv7fixtures::captured_log();
  EXPECT_EQ(game_scene_count(err, "write to the command log failed"), 1) << err;
  EXPECT_EQ(err.find("[record] end"), std::string::npos) << err;
}

TEST_F(GameSceneRecord, UnopenablePathIsReported) {
  qv7engine::g_cmd_record_path = folder() + "no-such-folder/match.qv7cmd";
  qv7fixtures::capture_log();
  { GameScene scene(true, four_houses()); }
  const std::string err = qv7fixtures::captured_log();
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

namespace game_scene_match_test {

// One scene for the frame loop's numbers: stepping it is cheap, building it is not.
class GameSceneLoop : public GameSceneMatch {
 protected:
  // Logic frames run by `updates` updates of `dt` each.
  static std::uint32_t frames_of(GameScene& scene, int updates, double dt) {
    const std::uint32_t before = scene.logic_frame();
    for (int i = 0; i < updates; ++i) scene.update(dt);
    return scene.logic_frame() - before;
  }
};

TEST_F(GameSceneLoop, SpeedFactorTable) {
  const struct {
    int speed;
    double factor;
  } cases[] = {{0, 4.0}, {1, 4.0}, {2, 2.0}, {3, 4.0 / 3}, {4, 1.0}, {5, 0.8}, {6, 2.0 / 3}, {9, 2.0 / 3}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(qv7engine::game_scene_speed_factor(c.speed), c.factor) << c.speed;
  // No set-up speed and no user settings: real time.
  EXPECT_DOUBLE_EQ(qv7engine::game_scene_speed_factor(-1), 1.0);
}

TEST_F(GameSceneLoop, WallTimeBecomesLogicFrames) {
  SkirmishConfig cfg = four_houses();
  GameScene scene(true, cfg);
  // Speed 4 at 60 updates a second: one logic frame every fourth update.
  std::vector<std::uint32_t> per_update;
  for (int i = 0; i < 12; ++i) per_update.push_back(frames_of(scene, 1, 1.0 / 60));
  EXPECT_EQ(per_update, (std::vector<std::uint32_t>{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}));

  // A stall of 5 s counts 1 s: 15 frames, at most 4 of them per update.
  EXPECT_EQ(frames_of(scene, 1, 5.0), 4u);
  EXPECT_EQ(frames_of(scene, 10, 0.0), 11u);

  // Paused, nothing advances; the pause is not caught up afterwards.
  scene.set_user_paused(true);
  EXPECT_EQ(frames_of(scene, 60, 1.0 / 60), 0u);
  scene.set_user_paused(false);
  EXPECT_EQ(frames_of(scene, 4, 1.0 / 60), 1u);
}

TEST_F(GameSceneLoop, SlowestSpeedsRunAFrameEveryUpdate) {
  for (const int speed : {0, 1}) {
    SkirmishConfig cfg = four_houses();
    cfg.game_speed = speed;
    GameScene scene(true, cfg);
    EXPECT_EQ(frames_of(scene, 8, 1.0 / 60), 8u) << speed;
  }
}

TEST_F(GameSceneLoop, ReplayRunsOneFramePerUpdateWhateverTheTime) {
  GameScene scene(true, four_houses());
  scene.begin_replay({});
  EXPECT_EQ(frames_of(scene, 1, 0.0001), 1u);
  EXPECT_EQ(frames_of(scene, 1, 3.0), 1u);
  EXPECT_EQ(frames_of(scene, 5, 1.0 / 60), 5u);
  // A replay takes no orders of its own.
  scene.issue(qv7engine::make_type_event(qv7engine::EventType::Produce, 1, 0, 0));
  const std::uint32_t applied = scene.recorded_commands();
  scene.update(1.0 / 15);
  EXPECT_EQ(scene.recorded_commands(), applied);
}

TEST_F(GameSceneLoop, MoneyCounterStepsAnEighthOfTheGapAtMost143) {
  GameScene scene(true, four_houses());
  qv7engine::World& w = scene.world();
  const int me = scene.local_house();
  w.set_wallet(me, 0);
  for (int i = 0; i < 200 && scene.shown_credits() != 0; ++i) scene.update(1.0 / 15);
  ASSERT_EQ(scene.shown_credits(), 0);
  w.set_wallet(me, 10000);
  std::vector<double> shown{0};
  for (int i = 0; i < 120; ++i) {
    scene.update(1.0 / 15);
    shown.push_back(scene.shown_credits());
  }
  for (std::size_t i = 1; i < shown.size(); ++i) {
    const double target = std::floor(w.credits(me));
    const double step = shown[i] - shown[i - 1];
    if (shown[i - 1] == target) continue;
    const double gap = std::abs(target - shown[i - 1]);
    EXPECT_EQ(step, std::clamp(std::floor(gap / 8), 1.0, 143.0)) << i;
  }
  EXPECT_EQ(shown[1], 143);
}

TEST_F(GameSceneLoop, CommandIssuedDuringAnUpdateIsAppliedAtItsEnd) {
  SkirmishConfig cfg = four_houses();
  GameScene scene(true, cfg);
  scene.update(1.0 / 15);
  const std::uint32_t before = scene.recorded_commands();
  scene.set_user_paused(true);
  scene.issue(qv7engine::make_type_event(qv7engine::EventType::Produce, 1, 0, 0));
  scene.update(1.0 / 15);
  EXPECT_EQ(scene.recorded_commands(), before);  // paused: still queued
  scene.set_user_paused(false);
  scene.update(1.0 / 15);
  EXPECT_EQ(scene.recorded_commands(), before + 1);
}

}  // namespace game_scene_match_test

namespace game_scene_match_test {

const std::uint32_t kSaveFrame = qv7test::sanitized() ? 150 : 1500;

class GameSceneSave : public GameSceneMatch {
 protected:
  static SkirmishConfig computers_only() {
    SkirmishConfig cfg = four_houses();
    for (SkirmishSlot& s : cfg.slots) s.computer = true;
    cfg.game_speed = 1;
    return cfg;
  }
  static void run_to(GameScene& scene, std::uint32_t frame) {
    while (scene.logic_frame() < frame) scene.update(1.0 / 15);
  }
  static qv7engine::save::SaveFile read_save(const std::string& path) {
    qv7engine::save::Bytes bytes;
    EXPECT_TRUE(qv7engine::save::read_file_bytes(path, bytes));
    qv7engine::save::SaveFile file;
    EXPECT_TRUE(qv7engine::save::decode_save(bytes, file, false));
    return file;
  }
};

TEST_F(GameSceneSave, SkirmishSaveHoldsItsFourSections) {
  GameScene scene(true, four_houses());
  run_to(scene, 30);
  const std::string path = folder() + "four.sav";
  ASSERT_TRUE(scene.save_game(path, "four\x01 houses"));
  const qv7engine::save::SaveFile file = read_save(path);
  std::vector<std::uint32_t> ids;
  for (const auto& s : file.sections) ids.push_back(s.first);
  namespace sv = qv7engine::save;
  std::vector<std::uint32_t> want{sv::kTagConfig, sv::kTagWorld, sv::kTagScene, sv::kTagAudio};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(ids, want);
  EXPECT_EQ(file.description, "four houses");
  const sv::Bytes& scne = file.sections.at(sv::kTagScene);
  sv::SceneSave rec;
  ASSERT_TRUE(sv::from_bytes(scne, rec));
  EXPECT_EQ(scne.size(), 48 + 8 * rec.opening_states.size());
  // Without audio no music plays.
  const sv::Bytes& audi = file.sections.at(sv::kTagAudio);
  EXPECT_EQ(std::string(audi.begin(), audi.end()), "\n0\n");
}

TEST_F(GameSceneSave, ResumedMatchReachesTheUninterruptedState) {
  const std::string path = folder() + "computers.sav";
  std::string resumed_hash, straight_hash;
  std::uint32_t saved_at = 0, straight_end = 0;
  std::uint64_t straight_world_frame = 0;
  {
    GameScene scene(true, computers_only());
    run_to(scene, kSaveFrame);
    // An update may run more than one logic frame: the save is where the loop stopped.
    saved_at = scene.logic_frame();
    ASSERT_TRUE(scene.save_game(path, "at the half"));
    const std::uint64_t at_save = scene.state_hash();
    run_to(scene, 2 * kSaveFrame);
    EXPECT_NE(scene.state_hash(), at_save);  // the computer players kept playing
    straight_hash = std::to_string(scene.state_hash());
    // Folded from the records, the hash is the one of the state's bytes.
    EXPECT_EQ(scene.state_hash(), qv7engine::scene_state_hash(scene.sim_state_blobs()));
    straight_end = scene.logic_frame();
    straight_world_frame = scene.world().vet_frame_;
  }
  qv7fixtures::capture_log();
  GameScene resumed(true, read_save(path));
  const std::string err = qv7fixtures::captured_log();
  EXPECT_NE(err.find("[saveload] load ok frame="), std::string::npos) << err;
  EXPECT_NE(err.find(" desc=at the half"), std::string::npos);
  // The resumed scene counts its logic frames from the save on.
  run_to(resumed, straight_end - saved_at);
  ASSERT_EQ(resumed.world().vet_frame_, straight_world_frame);
  resumed_hash = std::to_string(resumed.state_hash());
  EXPECT_EQ(resumed_hash, straight_hash);
}

TEST_F(GameSceneSave, SaveOfAnotherMapFailsToLoad) {
  GameScene scene(true, four_houses());
  const std::string path = folder() + "other.sav";
  ASSERT_TRUE(scene.save_game(path, "other map"));
  qv7engine::save::SaveFile file = read_save(path);
  file.map_width += 1;
  qv7fixtures::capture_log();
  EXPECT_THROW(GameScene(true, file), std::runtime_error);
  const std::string err = qv7fixtures::captured_log();
  EXPECT_NE(err.find("[saveload] load FAILED frame="), std::string::npos) << err;
  // A damaged scene record fails the same way.
  file = read_save(path);
  file.sections.at(qv7engine::save::kTagScene).push_back(0);
  qv7fixtures::capture_log();
  EXPECT_THROW(GameScene(true, file), std::runtime_error);
  EXPECT_NE(qv7fixtures::captured_log().find("load FAILED"), std::string::npos);
}

TEST_F(GameSceneSave, LoadedAudioFollowsTheSave) {
  GameScene scene(true, four_houses());
  const std::string path = folder() + "audio.sav";
  ASSERT_TRUE(scene.save_game(path, "audio"));
  qv7engine::save::SaveFile file = read_save(path);
  const std::string text = "theme7\n0\n";
  file.sections[qv7engine::save::kTagAudio] = qv7engine::save::Bytes(text.begin(), text.end());
  GameScene resumed(true, file);
  EXPECT_TRUE(resumed.loaded_audio());
  EXPECT_EQ(resumed.loaded_track(), "theme7");
}

}  // namespace game_scene_match_test

namespace game_scene_match_test {

// --humans turns a computer slot human before anything reads the slots: it gets a player
// economy and no computer player; the slot list outside the set-up is left alone.
TEST_F(GameSceneMatch, HumansOptionTurnsComputerSlotsHuman) {
  qv7engine::g_debug_humans = {2, 9, -1};
  GameScene scene(true, four_houses());
  qv7engine::g_debug_humans.clear();
  EXPECT_FALSE(scene.config().slots[2].computer);
  EXPECT_TRUE(scene.config().slots[1].computer);
  EXPECT_TRUE(scene.world().player_economy(2));
  EXPECT_FALSE(scene.world().ai_enabled(2));
  EXPECT_TRUE(scene.world().ai_enabled(1));
  EXPECT_FALSE(scene.world().player_economy(1));
}

}  // namespace game_scene_match_test

namespace game_scene_match_test {

// A game folder whose sound bank lacks its index: the match still starts, silent, with one line.
TEST(GameSceneSilent, MissingSoundBankLeavesTheMatchSilent) {
  qv7fixtures::ScratchDir dir;
  qv7gamedata::write_game_folder(dir.path());
  qv7gamedata::edit_archive({dir.path() + "language.mix", {"audio.mix"}, {"audio.idx"}, {}});
  qv7engine::set_install_dir(dir.path());
  SkirmishConfig cfg;
  cfg.slots = {SkirmishSlot{0, 0, "Americans", -1, true, false, 1}, SkirmishSlot{1, 1, "Russians", -1, true, true, 1}};
  cfg.unit_count = 3;
  qv7fixtures::capture_log();
  std::unique_ptr<GameScene> scene;
  EXPECT_NO_THROW(scene = std::make_unique<GameScene>(false, cfg));
  const std::string err = qv7fixtures::captured_log();
  EXPECT_EQ(game_scene_count(err, "the match runs silent"), 1) << err;
  ASSERT_NE(scene, nullptr);
  for (int i = 0; i < 15; ++i) scene->update(1.0 / 15);
  EXPECT_EQ(scene->logic_frame(), 15u);
}

}  // namespace game_scene_match_test

namespace game_scene_match_test {

// The pips read the health conditions as the presentation does: a fraction as it stands, a
// percentage divided by 100.
TEST(GameSceneConditions, ThePipsAndThePresentationShareTheirReading) {
  qv7fixtures::ScratchDir dir;
  qv7gamedata::write_game_folder(dir.path());
  const std::vector<uint8_t> bytes = qv7gamedata::read_member(dir.path() + "qv7md.mix", {}, "rulesmd.ini");
  std::string rules(bytes.begin(), bytes.end());
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"ConditionYellow=50%", "ConditionYellow=0.4"},
                                 {"ConditionRed=25%", "ConditionRed=20%"}}) {
    const std::size_t at = rules.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    rules.replace(at, from.size(), to);
  }
  qv7gamedata::edit_archive({dir.path() + "qv7md.mix", {}, {}, {{"rulesmd.ini", {rules.begin(), rules.end()}}}});
  qv7engine::set_install_dir(dir.path());
  SkirmishConfig cfg;
  cfg.slots = {SkirmishSlot{0, 0, "Americans", -1, true, false, 1}, SkirmishSlot{1, 1, "Russians", -1, true, true, 1}};
  cfg.unit_count = 3;
  qv7fixtures::capture_log();
  {
    GameScene scene(false, cfg);
    qv7fixtures::captured_log();
    EXPECT_DOUBLE_EQ(qv7engine::g_pip_yellow, 0.4);
    EXPECT_DOUBLE_EQ(qv7engine::g_pip_red, 0.2);
    EXPECT_DOUBLE_EQ(qv7engine::g_condition_yellow, 0.4);
  }
  qv7engine::g_pip_yellow = 0.5;
  qv7engine::g_pip_red = 0.25;
}

}  // namespace game_scene_match_test

namespace game_scene_match_test {

// The pointer at the left edge scrolls the view right, faster as it stays; back in the middle,
// the view rests.
TEST_F(GameSceneLoop, PointerAtTheEdgeScrollsTheView) {
  GameScene scene(true, four_houses());
  const int x0 = scene.camera().x, y0 = scene.camera().y;
  scene.set_pointer(3, GameScene::kWinH / 2);
  scene.update(0.1);
  const int first = scene.camera().x - x0;
  EXPECT_GT(first, 0);
  EXPECT_EQ(scene.camera().y, y0);
  scene.update(0.1);
  EXPECT_GT(scene.camera().x - x0 - first, first);  // accelerating
  scene.set_pointer(GameScene::kWinW / 2, GameScene::kWinH - 1);
  const int x1 = scene.camera().x;
  scene.update(0.1);
  EXPECT_EQ(scene.camera().x, x1);
  EXPECT_LT(scene.camera().y, y0);  // the bottom edge shows more of the bottom
  scene.set_pointer(GameScene::kWinW / 2, GameScene::kWinH / 2);
  const qv7engine::Camera rest = scene.camera();
  scene.update(0.1);
  EXPECT_EQ(scene.camera().x, rest.x);
  EXPECT_EQ(scene.camera().y, rest.y);
}

}  // namespace game_scene_match_test

namespace game_scene_match_test {

// With sound, the save's music section names the playing track and says that it plays.
TEST_F(GameSceneSave, MusicSectionNamesThePlayingTrack) {
  qv7test::ScopedEnv driver("SDL_AUDIODRIVER", std::string("dummy"));
  GameScene scene(false, four_houses());
  for (int i = 0; i < 30; ++i) scene.update(1.0 / 15);
  const std::string path = folder() + "music.sav";
  ASSERT_TRUE(scene.save_game(path, "music"));
  const qv7engine::save::Bytes audi = read_save(path).sections.at(qv7engine::save::kTagAudio);
  const std::string text(audi.begin(), audi.end());
  // The match's theme plays from the start: its name, then "1".
  const std::size_t feed = text.find('\n');
  ASSERT_NE(feed, std::string::npos) << text;
  EXPECT_GT(feed, 0u) << text;
  EXPECT_EQ(text.substr(feed), "\n1\n");
  // Resumed, the same track is asked for again.
  GameScene resumed(false, read_save(path));
  EXPECT_TRUE(resumed.loaded_audio());
  EXPECT_EQ(resumed.loaded_track(), text.substr(0, feed));
}

}  // namespace game_scene_match_test
