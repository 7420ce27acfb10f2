// What a match takes from outside, made hostile: a command log whose END or checkpoint frame lies
// days away, an input recording with a key code of INT_MAX, and a save whose set-up disagrees
// with its world. Each is refused where the player meets it (the hidden replay and the program's
// exit code, the replay's loading page, the match taking the recording's keys, Load Saved Game)
// and the refusal says where the fault lies.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/deferred_scene.h"
#include "app/error_scene.h"
#include "app/input_recording.h"
#include "app/paths.h"
#include "app/platform.h"
#include "app/texture_cache.h"
#include "engine/commands/command_log.h"
#include "engine/save/archive.h"
#include "engine/save/record_fields.h"
#include "engine/save/save_file.h"
#include "engine/save/save_slots.h"
#include "engine/world/skirmish_config.h"
#include "game/scene/command_log_replay.h"
#include "game/scene/defer_game_scene.h"
#include "game/scene/game_scene.h"
#include "game/scene/recording_player.h"
#include "play/probe.h"
#include "tests/app/test_util.h"
#include "tests/build_config.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/pref_dir.h"
#include "tests/fixtures/run_command.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/scene_road.h"

namespace hostile_input_test {

using qv7engine::GameScene;
using qv7engine::Scene;
using qv7engine::SkirmishConfig;
using qv7engine::SkirmishSlot;

SkirmishConfig hostile_four_houses() {
  SkirmishConfig cfg;
  cfg.slots = {SkirmishSlot{0, 0, "Americans", -1, true, false, 1},
               SkirmishSlot{1, 1, "Russians", -1, true, true, 1},
               SkirmishSlot{0, 2, "British", -1, true, true, 1},
               SkirmishSlot{1, 3, "Cubans", -1, true, true, 1}};
  cfg.unit_count = 3;
  cfg.game_speed = 4;
  return cfg;
}

// One hidden window for every road here: the video driver's libraries keep allocations past a
// window's end that the leak checker would report.
qv7engine::Platform& hostile_platform() {
  static qv7engine::Platform* p = [] {
    auto* made = new qv7engine::Platform;
    made->create("hostile input", qv7engine::kSceneCanvasW, qv7engine::kSceneCanvasH, true);
    return made;
  }();
  return *p;
}

double hostile_num(Scene& scene, const std::string& name) {
  qv7play::Probe probe;
  scene.play_probe(probe);
  const auto it = probe.nums.find(name);
  return it == probe.nums.end() ? -1 : it->second;
}

// The text of the error page the road ended on.
std::string hostile_error_text(Scene& s, std::string* title = nullptr) {
  auto* error = dynamic_cast<qv7engine::ErrorScene*>(&s);
  if (error == nullptr) {
    ADD_FAILURE() << "not an error page: " << qv7gamedata::SceneRoad::page_of(s);
    return {};
  }
  if (title != nullptr) *title = error->title();
  return error->text();
}

class HostileInput : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override { qv7engine::set_install_dir(folder()); }
};

// A log whose header builds a real match, then the hostile line: the line's number is the one
// after the header's.
struct HostileLog {
  const char* what;
  std::string line;
  std::string reason;
};

std::string hostile_log_text(const HostileLog& c, int& line_no) {
  const std::string head =
      qv7engine::command_log_header("test", qv7engine::save::to_bytes(hostile_four_houses()), 1, 1280, 720);
  line_no = 1;
  for (char ch : head) line_no += ch == '\n' ? 1 : 0;
  return head + c.line + "\n";
}

const HostileLog kHostileLogs[] = {
    {"end", "END 4294967295 0000000000000000", "end frame past 324000 (six hours at 15 frames a second)"},
    {"checkpoint", "H 4000000000 0000000000000000", "checkpoint frame past 324000 (six hours at 15 frames a second)"},
};

// The hidden replay, in the test's process and as the program: refused at once, by its line, with
// the exit code of a run that failed, and no match played.
TEST_F(HostileInput, AHiddenReplayRefusesAFramePastTheBoundByItsLine) {
  const qv7fixtures::ScratchDir dir;
  const std::string log = dir.path() + "hostile.qv7cmd";
  for (const HostileLog& c : kHostileLogs) {
    int line_no = 0;
    qv7test::write_text(log, hostile_log_text(c, line_no));
    const std::string expected = "[replay] cmdlog: line " + std::to_string(line_no) + ": " + c.reason;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(qv7engine::run_hidden_replay(log), 1) << c.what;
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(expected), std::string::npos) << c.what << "\n" << err;
    EXPECT_EQ(out.find("[replay] end tick="), std::string::npos) << c.what << "\n" << out;

    const std::string cmd = "QV7_PREF_DIR='" + dir.path() + "pref' '" + std::string(qv7test::engine_exe()) + "' --data '" +
                            folder() + "' --replay '" + log + "' --hidden";
    std::string printed;
    EXPECT_EQ(qv7fixtures::run_command(cmd, printed), 1) << c.what << "\n" << qv7fixtures::output_tail(printed);
    EXPECT_NE(printed.find(expected), std::string::npos) << c.what << "\n" << qv7fixtures::output_tail(printed);
    EXPECT_EQ(printed.find("[replay] end tick="), std::string::npos) << c.what;
  }
}

// The windowed replay: its loading page gives way to the error page, which names the line.
TEST_F(HostileInput, AWindowedReplayShowsTheRefusedLineOnItsErrorPage) {
  const qv7fixtures::ScratchDir dir;
  const std::string log = dir.path() + "hostile.qv7cmd";
  for (const HostileLog& c : kHostileLogs) {
    int line_no = 0;
    qv7test::write_text(log, hostile_log_text(c, line_no));
    std::string text;
    qv7gamedata::SceneRoad road;
    road.until_scene("error", 600).check([&text](Scene& s) { text = hostile_error_text(s); });
    qv7engine::TextureCache cache(hostile_platform().renderer());
    qv7fixtures::capture_log();
    road.run(hostile_platform(), cache, qv7engine::make_replay_scene(log, true));
    (void)qv7fixtures::captured_log();
    EXPECT_TRUE(road.done()) << c.what << ": " << road.failure();
    EXPECT_NE(text.find("cmdlog: line " + std::to_string(line_no) + ": " + c.reason), std::string::npos)
        << c.what << "\n" << text;
  }
}

// The match takes a recording's keys through its hotkey table: Ctrl+1 reaches it as a player's
// key would; the next line's key code of INT_MAX with every modifier (a hotkey code past int's
// range) is refused by the reader, so the run ends there and the table never sees it.
TEST_F(HostileInput, ARecordedKeyCodeOfIntMaxNeverReachesTheMatch) {
  const qv7engine::InputRecording rec = qv7engine::parse_input_recording(
      "QV7REC 1 test\n"
      "2 5 0 0 0 2 0 0 49 0 0 0 0 -\n"
      "4 5 0 0 0 7 0 0 2147483647 0 0 0 0 -\n"
      "end 20\n");
  EXPECT_EQ(rec.error, "input recording: line 3: bad key");
  ASSERT_EQ(rec.events.size(), 1u);
  const qv7fixtures::ScratchDir dir;
  qv7fixtures::capture_log();
  const qv7engine::RecordingPlayResult result =
      qv7engine::play_recording_in_skirmish(rec, hostile_four_houses(), dir.path() + "keys.qv7cmd");
  (void)qv7fixtures::captured_log();
  EXPECT_EQ(result.error, "input recording: line 3: bad key");
  // The good part's key reached the match at its frame; the run ended there, at the damage.
  EXPECT_EQ(result.frames, 2u);
}

// A save whose set-up (CONF) disagrees with its world (WRLD), loaded from Load Saved Game: the
// load is refused on the load error page, naming the save and the disagreement.
struct HostileSave {
  const char* what;
  void (*tamper)(SkirmishConfig&);
  const char* fault;
};

const HostileSave kHostileSaves[] = {
    {"nine slots",
     [](SkirmishConfig& c) {
       while (c.slots.size() < 9) c.slots.push_back(SkirmishSlot{0, 4, "Americans", -1, true, true, 1});
     },
     "9 slots against 4 houses"},
    {"difficulty of a million", [](SkirmishConfig& c) { c.slots[1].difficulty = 1000000; },
     "slot 1 difficulty 1000000, not 0 to 2"},
};

TEST_F(HostileInput, ASaveWhoseSetUpDisagreesWithItsWorldIsRefusedByName) {
  for (const HostileSave& c : kHostileSaves) {
    const qv7fixtures::ScratchDir pref;
    setenv("QV7_PREF_DIR", pref.path().c_str(), 1);
    const std::string path = qv7engine::save_games_dir() + "/SAVE0001.SAV";
    {
      GameScene scene(true, hostile_four_houses());
      while (scene.logic_frame() < 15) scene.update(1.0 / 15);
      ASSERT_TRUE(scene.save_game(path, c.what));
    }
    qv7engine::save::Bytes bytes;
    ASSERT_TRUE(qv7engine::save::read_file_bytes(path, bytes));
    qv7engine::save::SaveFile file;
    ASSERT_TRUE(qv7engine::save::decode_save(bytes, file, false));
    SkirmishConfig setup;
    ASSERT_TRUE(qv7engine::save::from_bytes(file.sections.at(qv7engine::save::kTagConfig), setup));
    c.tamper(setup);
    file.sections[qv7engine::save::kTagConfig] = qv7engine::save::to_bytes(setup);
    ASSERT_TRUE(qv7engine::save::write_file(path, qv7engine::save::encode_save(file)));

    std::string title, text;
    qv7gamedata::SceneRoad road;
    road.until_scene("shell:")
        .click("button:Single Player")
        .click("button:Load Saved Game")
        .until("the load dialog", [](Scene& s) { return hostile_num(s, "dialog_open") == 1; }, 60)
        .click("dialog:row0")
        .click("dialog:action")
        .until_scene("error", 3000)
        .check([&](Scene& s) { text = hostile_error_text(s, &title); });
    qv7fixtures::capture_log();
    {
      qv7engine::TextureCache cache(hostile_platform().renderer());
      road.run_program(hostile_platform(), cache);
    }
    const std::string logged = qv7fixtures::captured_log();
    qv7fixtures::restore_pref_dir();
    EXPECT_TRUE(road.done()) << c.what << ": " << road.failure();
    EXPECT_EQ(title, qv7engine::kLoadFailedTitle) << c.what;
    EXPECT_NE(text.find(std::string("\"") + c.what + "\""), std::string::npos) << c.what << "\n" << text;
    EXPECT_NE(text.find(c.fault), std::string::npos) << c.what << "\n" << text;
    EXPECT_NE(logged.find(std::string("[saveload] load FAILED frame=")), std::string::npos) << c.what;
    // The refused save never became a match.
    for (const std::string& page : road.pages()) EXPECT_NE(page, "game") << c.what;
  }
}

}  // namespace hostile_input_test
