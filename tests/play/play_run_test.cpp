// The --play runner: what it does before the run (the script, the frame step), how an exception
// ends it, and that a run never touches the user's preference folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>

#include "play/play_run.h"
#include "play/script.h"
#include "tests/app/test_util.h"
#include "tests/build_config.h"

namespace play_run_test {

namespace fs = std::filesystem;
using qv7test::quoted;

TEST(PlayRun, AMissingScriptExitsTwoAndCreatesNothing) {
  qv7test::TempDir dir;
  testing::internal::CaptureStderr();
  const int code = qv7play_drv::run_play(dir.file("none.txt"), dir.file("out"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 2);
  EXPECT_EQ(err, "play: cannot read " + dir.file("none.txt") + "\n");
  EXPECT_FALSE(fs::exists(dir.file("out")));
  qv7test::write_text(dir.file("bad.txt"), "wait\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(qv7play_drv::run_play(dir.file("bad.txt"), dir.file("out")), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "play: " + dir.file("bad.txt") + ": line 1: 'wait' needs 1 argument(s)\n");
  EXPECT_FALSE(fs::exists(dir.file("out")));
}

// A script is outside input: one larger than the expansion's bound is refused on its size,
// before any of it is read (a sparse file of 64 MiB reads as zeros if it were read at all), and a
// FIFO is refused without waiting for a writer.
TEST(PlayRun, AHugeScriptOrAFifoIsRefusedBeforeItIsRead) {
  qv7test::TempDir dir;
  const std::string huge = dir.file("huge.txt");
  qv7test::write_text(huge, "wait 1\n");
  fs::resize_file(huge, std::uintmax_t{64} << 20);
  testing::internal::CaptureStderr();
  EXPECT_EQ(qv7play_drv::run_play(huge, dir.file("out")), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "play: " + huge + ": script larger than 16 MiB\n");
  EXPECT_FALSE(fs::exists(dir.file("out")));
  const std::string fifo = dir.file("fifo.txt");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(qv7play_drv::run_play(fifo, dir.file("out")), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "play: " + fifo + ": not a regular file\n");
  EXPECT_FALSE(fs::exists(dir.file("out")));
}

TEST(PlayRun, TheFrameStepFromTheScriptAndTheEnvironment) {
  struct Case {
    std::string script;
    const char* hz_env;  // null: unset
    double step;
  };
  const Case cases[] = {
      {"wait 1\n", nullptr, 1.0 / 15.0},
      {"set hz 60\n", "30", 1.0 / 30.0},
      {"set hz 60\n", "0", 1.0 / 60.0},
      {"set hz 0\n", nullptr, 1.0 / 15.0},
      {"set dt 0.05\nset hz 10\n", nullptr, 0.1},
      {"set hz 10\nSET DT 0.05\n", nullptr, 0.05},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    qv7test::ScopedEnv hz("QV7_PLAY_HZ", c.hz_env ? std::optional<std::string>(c.hz_env) : std::nullopt);
    qv7play::Script s;
    std::string err;
    ASSERT_TRUE(qv7play::parse_script(c.script, s, err)) << err;
    EXPECT_DOUBLE_EQ(qv7play_drv::play_frame_step(s.cmds), c.step);
  }
}

// The run headless through the program, as CTest runs the page scripts.
qv7test::RunResult play(const std::string& script, const std::string& out, const std::string& data,
                        const std::string& env = "") {
  return qv7test::run_command("timeout 120 env " + env + " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "
                              "SDL_RENDER_DRIVER=software " + quoted(qv7test::engine_exe()) + " --play " +
                              quoted(script) + " --out " + quoted(out) + " --data " + quoted(data));
}

TEST(PlayRun, AnExceptionExitsThreeAndStillWritesTheResult) {
  qv7test::TempDir dir;
  fs::create_directories(dir.file("empty"));
  qv7test::write_text(dir.file("s.txt"), "wait 1 @first\n");
  const qv7test::RunResult r = play(dir.file("s.txt"), dir.file("out"), dir.file("empty"));
  EXPECT_EQ(r.exit_code, 3) << r.out;
  EXPECT_NE(r.out.find("PLAY FAIL(hard) exception: cannot open file: "), std::string::npos) << r.out;
  // A play run's 3 is its own code, not the normal start's game-data report.
  EXPECT_EQ(r.out.find("could not be loaded"), std::string::npos) << r.out;
  const std::string result = qv7test::read_text(dir.file("out/result.txt"));
  EXPECT_EQ(result.rfind("play_result=FAIL script=s frames=0 failures=1 unreached=1\n", 0), 0u) << result;
  EXPECT_NE(result.find("(exception: cannot open file: "), std::string::npos) << result;
  EXPECT_NE(result.find("  unreached L1 | wait 1\n"), std::string::npos) << result;
  for (const char* f : {"play.log", "shots.txt", "pres.log"}) EXPECT_TRUE(fs::exists(dir.file("out/") + f)) << f;
}

// Pages that save settings and hotkeys save them into the run's own preference folder; the
// user's, named by QV7_PREF_DIR, keeps its files byte for byte and gets no log.
TEST(PlayRun, ARunLeavesTheUsersPreferenceFolderAsItWas) {
  qv7test::TempDir dir;
  ASSERT_EQ(qv7test::write_synthetic_game_folder(dir.file("data")), "");
  fs::create_directories(dir.file("user"));
  const std::string ini = "[Options]\nToolTips=yes\n; the user's own\n";
  const std::string keys = "[Hotkey]\nTeamSelect_3=51\n";
  qv7test::write_text(dir.file("user/QV7.INI"), ini);
  qv7test::write_text(dir.file("user/Keyboard.ini"), keys);
  for (const char* script : {"options", "keyboard_page"}) {
    SCOPED_TRACE(script);
    const std::string path = std::string(QV7_SOURCE_DIR) + "/tests/play/scripts/" + script + ".txt";
    const std::string out = dir.file(std::string("out_") + script);
    const qv7test::RunResult r =
        play(path, out, dir.file("data"), "-u QV7_LOG_STDERR QV7_PREF_DIR=" + quoted(dir.file("user") + "/"));
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_NE(r.out.find("play_result=PASS"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(out + "/pref/qv7engine.log"));
  }
  // The pages did save: into the run's folder.
  EXPECT_NE(qv7test::read_text(dir.file("out_options/pref/QV7.INI")).find("[Options]"), std::string::npos);
  EXPECT_NE(qv7test::read_text(dir.file("out_keyboard_page/pref/Keyboard.ini")).find("TeamSelect_3"),
            std::string::npos);
  EXPECT_EQ(qv7test::read_text(dir.file("user/QV7.INI")), ini);
  EXPECT_EQ(qv7test::read_text(dir.file("user/Keyboard.ini")), keys);
  std::size_t entries = 0;
  for (const auto& e : fs::directory_iterator(dir.file("user"))) entries += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(entries, 2u);
}

}  // namespace play_run_test
