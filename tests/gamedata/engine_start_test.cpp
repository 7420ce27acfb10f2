// The engine starts on the synthetic game folder: every file it opens at start-up is there,
// and its data check passes.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/data_files.h"
#include "app/hotkey_files.h"
#include "assets/file_ci.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/game_folder.h"

namespace {

std::string quoted(const std::string& s) { return "'" + s + "'"; }

int run(const std::string& cmd, std::string& out) {
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(EngineStart, EveryFileTheEngineOpensAtStartIsPresent) {
  qv7fixtures::ScratchDir dir;
  qv7gamedata::write_game_folder(dir.path());
  const qv7engine::DataCheck check = qv7engine::preflight_data_files(dir.path());
  EXPECT_TRUE(check.missing_required.empty()) << check.missing_required.front();
  EXPECT_TRUE(check.missing_optional.empty()) << check.missing_optional.front();
  EXPECT_FALSE(qv7assets::find_file_ci(dir.path(), qv7engine::kHotkeyFileName).empty());
  EXPECT_EQ(qv7engine::hotkey_ini_texts(dir.path(), "").size(), 1u);
}

// Moves the pointer in frame 1 and presses Escape in frame 3, which ends the first scene.
constexpr const char* kEscapeRecording =
    "QV7REC 1 test\n"
    "1 4 300 200 0 0 100 0 0 0 0 0 0 -\n"
    "3 5 0 0 0 0 150 8 27 0 0 0 0 -\n"
    "end 4\n";

TEST(EngineStart, DataCheckPassesAndTheEngineExitsCleanly) {
  qv7fixtures::ScratchDir dir;
  const std::string data = dir.path() + "data";
  qv7gamedata::write_game_folder(data);
  {
    std::ofstream rec(dir.path() + "in.rec", std::ios::binary);
    rec << kEscapeRecording;
  }
  std::string out;
  const int code = run("QV7_PREF_DIR=" + quoted(dir.path() + "pref") + " " + quoted(QV7_ENGINE_EXE) +
                           " --hidden --data " + quoted(data) + " --replay " + quoted(dir.path() + "in.rec"),
                       out);
  ASSERT_EQ(code, 0) << out;
  const std::string log = read_text(dir.path() + "pref/qv7engine.log");
  EXPECT_NE(log.find("[data] game folder: " + data), std::string::npos) << log;
  EXPECT_EQ(log.find("file missing"), std::string::npos) << log;
}

}  // namespace
