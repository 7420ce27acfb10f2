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
#include "assets/asset_fs.h"
#include "assets/file_ci.h"
#include "assets/theater_name.h"
#include "tests/build_config.h"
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
  const int code = run("QV7_PREF_DIR=" + quoted(dir.path() + "pref") + " " + quoted(qv7test::engine_exe()) +
                           " --hidden --data " + quoted(data) + " --replay " + quoted(dir.path() + "in.rec"),
                       out);
  ASSERT_EQ(code, 0) << out;
  const std::string log = read_text(dir.path() + "pref/qv7engine.log");
  EXPECT_NE(log.find("[data] game folder: " + data), std::string::npos) << log;
  EXPECT_EQ(log.find("file missing"), std::string::npos) << log;
}

// Writes the folder with the tool, as the README's first command does, and starts the engine on
// it with `launcher` in front; the engine quits half a second after the load. Returns the log.
std::string start_and_quit_after_load(const std::string& launcher, const std::string& env) {
  qv7fixtures::ScratchDir dir;
  const std::string data = dir.path() + "gamedata";
  std::string tool_out;
  EXPECT_EQ(run(quoted(qv7test::make_gamedata_exe()) + " " + quoted(data), tool_out), 0) << tool_out;
  std::string log;
  // QV7_LOG_DEBUG: the load's step lines are the log's debug level.
  const int code = run("timeout 120 " + launcher + " env " + env + " QV7_QUIT_AFTER_LOAD_MS=500 QV7_LOG_STDERR=1" +
                           " QV7_LOG_DEBUG=1" +
                           " QV7_PREF_DIR=" + quoted(dir.path() + "pref") + " " + quoted(qv7test::engine_exe()) +
                           " --data " + quoted(data),
                       log);
  EXPECT_EQ(code, 0) << log;
  EXPECT_NE(log.find("[data] game folder: " + data + "/"), std::string::npos) << log;
  EXPECT_EQ(log.find("file missing"), std::string::npos) << log;
  // Every archive of the art archive set, by name.
  const qv7assets::AssetFS fs(data + "/", *qv7assets::theater_chain("TEMPERATE"));
  EXPECT_GE(fs.size(), 10u);
  for (size_t i = 0; i < fs.size(); ++i)
    EXPECT_NE(log.find("[load] archive " + fs.archive_name(i) + ": "), std::string::npos) << fs.archive_name(i);
  for (const char* line : {"[load] rules rulesmd.ini: ", "[load] art artmd.ini: ", "[load] strings qv7md.csf: ",
                           "[load] strings qv7.csf: ", "[load]   5 MAP + THEATER", "[assets] theater=TEMPERATE size=",
                           "[load] map mapsmd03.mix id 0x133a0cb2: ", "[load] quitting in 500 ms"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  const std::string ready = "[load] game data ready: " + std::to_string(fs.size()) + " archives, map ";
  EXPECT_NE(log.find(ready), std::string::npos) << ready << "\n" << log;
  EXPECT_EQ(log.find("scene build failed"), std::string::npos) << log;
  // The main menu follows the load, drawn with the game's own menu art.
  EXPECT_NE(log.find("[menu-art] bg=y pal=y btn=y logo=y title=y font=y dlg=y"), std::string::npos) << log;
  EXPECT_NE(log.find("ok=y"), std::string::npos) << log;
  for (size_t at = log.find("[menu-art] "); at != std::string::npos; at = log.find("[menu-art] ", at + 1)) {
    const std::string line = log.substr(at, log.find('\n', at) - at);
    EXPECT_EQ(line.find("not found"), std::string::npos) << line;
  }
  EXPECT_NE(log.find("[menu] ended after "), std::string::npos) << log;
  return log;
}

TEST(EngineStart, LoadsTheGameDataInAnXWindowAndQuitsWhenAsked) {
  std::string probe;
  if (run("command -v xvfb-run", probe) != 0) GTEST_SKIP() << "xvfb-run is not installed";
  // Under a sanitizer build the X client libraries keep allocations past exit that the leak
  // checker reports; the engine's own are checked by the headless run.
  start_and_quit_after_load("sh " + quoted(QV7_SOURCE_DIR "/tests/xvfb_exec.sh") + " --",
                            "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0");
}

TEST(EngineStart, LoadsTheGameDataHeadlessAndQuitsWhenAsked) {
  const std::string log = start_and_quit_after_load("", "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
  EXPECT_NE(log.find("map 64x64 theater TEMPERATE"), std::string::npos) << log;
}

}  // namespace
