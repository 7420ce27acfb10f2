// The engine started as the README's first command does, headless with the quit timer, on game
// folders it cannot play from: each run ends by itself, with an exit code that says why and a
// message that names the problem, and everything it reports goes into its one log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_util.h"
#include "tests/build_config.h"

namespace {

using qv7test::quoted;
using qv7test::RunResult;

// Headless as the README's first command runs it, a short quit timer, the log in the preference
// folder (not on standard error), and a time limit that only a hanging run reaches. The dummy
// video driver stands in for the offscreen one, whose GL libraries keep allocations at exit that
// the sanitizer build's leak check would report.
RunResult start_headless(const std::string& data, const std::string& pref) {
  return qv7test::run_command("timeout 60 env -u QV7_LOG_STDERR SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "
                              "QV7_QUIT_AFTER_LOAD_MS=50 QV7_FOLDER_PICKER=qv7-no-dialog QV7_PREF_DIR=" +
                              quoted(pref) + " " + quoted(qv7test::engine_exe()) + " --data " + quoted(data));
}

TEST(StartupEnd, ADamagedArchiveEndsTheRunNamingTheFile) {
  qv7test::TempDir dir;
  const std::string data = dir.file("gamedata");
  ASSERT_EQ(qv7test::write_synthetic_game_folder(data), "");
  // The archive's index survives; the entries it lists run past the end of the file.
  std::filesystem::resize_file(data + "/qv7.mix", 2000);
  const RunResult r = start_headless(data, dir.file("pref"));
  const std::string log = qv7test::read_text(dir.file("pref/qv7engine.log"));
  EXPECT_EQ(r.exit_code, 3) << r.out << log;
  EXPECT_NE(log.find("[load] scene build failed: qv7.mix: mix: "), std::string::npos) << log;
  EXPECT_NE(r.out.find("qv7engine: the game data in " + data + "/ could not be loaded"), std::string::npos) << r.out;
  EXPECT_NE(log.find("[error] COULD NOT START THE GAME: THE GAME FILE qv7.mix COULD NOT BE READ (mix: "),
            std::string::npos)
      << log;
  // The archives nested in the damaged one are reported in the log, not on standard error.
  EXPECT_NE(log.find("[assets] cache.mix skipped: mix: "), std::string::npos) << log;
  EXPECT_EQ(r.out.find("[assets]"), std::string::npos) << r.out;
}

TEST(StartupEnd, AFolderWithoutGameDataEndsTheRunNamingTheFolder) {
  qv7test::TempDir dir;
  std::filesystem::create_directories(dir.file("empty"));
  struct Case {
    std::string data;
    std::string logged;  // the log's line on the problem
    std::string said;    // the line on standard error
  };
  const Case cases[] = {
      {dir.file("empty"), "[data] THE GAME FILE qv7.mix IS MISSING. COPY IT INTO " + dir.file("empty") + "/",
       "qv7engine: no game data found in " + dir.file("empty") + "/; the log is "},
      {dir.file("nowhere"), "[data] the game folder does not exist: " + dir.file("nowhere") + "/",
       "qv7engine: no game data found in " + dir.file("nowhere") + "/ (the folder does not exist); the log is "},
  };
  for (const Case& c : cases) {
    const RunResult r = start_headless(c.data, dir.file("pref"));
    const std::string log = qv7test::read_text(dir.file("pref/qv7engine.log"));
    EXPECT_EQ(r.exit_code, 4) << c.data << "\n" << r.out << log;
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
    EXPECT_NE(log.find("[menu] ended after "), std::string::npos) << "ended by the quit timer\n" << log;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("nowhere"))) << "the game folder is never created";
  // The second run kept the first one's log.
  EXPECT_NE(qv7test::read_text(dir.file("pref/qv7engine.log.1")).find(cases[0].logged), std::string::npos);
  EXPECT_EQ(qv7test::read_text(dir.file("pref/qv7engine.log")).find(cases[0].logged), std::string::npos);
}

TEST(StartupEnd, TheMapBundleLineGoesIntoTheLog) {
  qv7test::TempDir dir;
  const std::string data = dir.file("gamedata");
  ASSERT_EQ(qv7test::write_synthetic_game_folder(data), "");
  const RunResult r = start_headless(data, dir.file("pref"));
  const std::string log = qv7test::read_text(dir.file("pref/qv7engine.log"));
  EXPECT_EQ(r.exit_code, 0) << r.out << log;
  EXPECT_NE(log.find("[assets] theater=TEMPERATE size="), std::string::npos) << log;
  EXPECT_EQ(r.out, "") << "nothing of a good run bypasses the log";
}

}  // namespace
