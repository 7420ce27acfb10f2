// The entry point run in this process on mode words: a mode without a registered driver is
// refused before anything starts, and a registered one gets its words and the data folder given
// anywhere on the line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/demo_scan.h"
#include "app/paths.h"
#include "test_util.h"

namespace mode_dispatch_test {

int run_app_main(std::vector<std::string> words) {
  words.insert(words.begin(), "qv7engine");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  return qv7engine::app_main(static_cast<int>(argv.size()), argv.data());
}

TEST(ModeDispatch, AModeWithoutADriverIsRefused) {
  ASSERT_TRUE(qv7engine::g_demo_drivers.empty());
  for (const std::vector<std::string>& line : std::vector<std::vector<std::string>>{
           {"--play", "s.txt", "--out", "o"}, {"--ai-soak", "--frames", "9"}, {"--data", "d", "--quick-skirmish"}}) {
    testing::internal::CaptureStderr();
    const int code = run_app_main(line);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2) << line[0];
    EXPECT_NE(err.find("is not available yet"), std::string::npos) << err;
  }
}

TEST(ModeDispatch, TheDriverOfTheFirstModeWordGetsTheWordsAfterIt) {
  qv7test::TempDir dir;
  qv7test::ScopedEnv pref("QV7_PREF_DIR", dir.path() + "/");
  qv7test::ScopedEnv console("QV7_LOG_STDERR", "1");
  struct Case {
    std::vector<std::string> line;
    std::string option;
    std::vector<std::string> words;
    std::string data;
  };
  const Case cases[] = {
      {{"--play", "s.txt", "--out", "o", "--data", "/games/a"}, "--play", {"s.txt", "--out", "o", "--data", "/games/a"},
       "/games/a"},
      {{"--no-audio", "--data", "/games/b", "--play", "t.txt"}, "--play", {"t.txt"}, "/games/b"},
      {{"--ai-soak", "--frames", "9"}, "--ai-soak", {"--frames", "9"}, ""},
      {{"--play", "u.txt", "--ai-soak"}, "--ai-soak", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line[0] + " " + c.option);
    qv7engine::DemoChoice seen;
    std::string data_seen;
    for (const char* mode : {"--play", "--ai-soak"})
      qv7engine::g_demo_drivers[mode] = [&](const qv7engine::DemoChoice& choice) {
        seen = choice;
        data_seen = qv7engine::g_data_dir_cli;
        return 7;
      };
    const int code = run_app_main(c.line);
    qv7engine::g_demo_drivers.clear();
    qv7engine::g_data_dir_cli.clear();
    EXPECT_EQ(code, 7);
    EXPECT_EQ(seen.option, c.option);
    EXPECT_EQ(seen.words, c.words);
    EXPECT_EQ(data_seen, c.data);
  }
}

// A play run opens its log in its own preference folder: the entry point leaves the user's log
// (and the one before it) as they were.
TEST(ModeDispatch, AModeThatLogsItselfLeavesTheUsersLogAlone) {
  qv7test::TempDir dir;
  qv7test::ScopedEnv pref("QV7_PREF_DIR", dir.path() + "/");
  qv7test::ScopedEnv console("QV7_LOG_STDERR", std::nullopt);
  qv7test::write_text(dir.file("qv7engine.log"), "the user's last run\n");
  qv7engine::g_demo_drivers["--play"] = [](const qv7engine::DemoChoice&) { return 3; };
  qv7engine::g_demo_own_logging.insert("--play");
  testing::internal::CaptureStderr();
  const int code = run_app_main({"--play", "s.txt"});
  const std::string err = testing::internal::GetCapturedStderr();
  qv7engine::g_demo_drivers.clear();
  qv7engine::g_demo_own_logging.clear();
  EXPECT_EQ(code, 3);
  EXPECT_EQ(qv7test::read_text(dir.file("qv7engine.log")), "the user's last run\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("qv7engine.log.1")));
  // Its 3 is the mode's own, not a game folder that failed to load.
  EXPECT_EQ(err.find("could not be loaded"), std::string::npos) << err;
}

}  // namespace mode_dispatch_test
