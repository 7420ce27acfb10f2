// The in-game probe end to end: the program plays a script from the main menu into a skirmish on
// the game folder and publishes every thirty logic frames; two runs publish the same values.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/build_config.h"
#include "tests/fixtures/run_command.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/folder_suite.h"

namespace probe_script_test {

// Into the default skirmish as a player gets there, then a probe at every thirtieth logic frame
// up to 600 and the dump there.
std::string probe_script() {
  std::string s =
      "click button Single Player\n"
      "until 60 scene == \"shell:Single Player\"\n"
      "click button Skirmish\n"
      "until 60 scene == \"lobby\"\n"
      "click button Start Game\n"
      "until 900 scene == \"game\"\n";
  for (int frame = 30; frame <= 600; frame += 30) {
    s += "until 60 frame >= " + std::to_string(frame) + "\n";
    s += "assert houses >= 2 and units(0) > 0 and credits >= 0\n";
  }
  return s + "dump\n";
}

class ProbeScript : public qv7gamedata::FolderSuite {};

// The dump block the script wrote into its log: the values from the line after "PLAY dump" to
// the next "PLAY " line.
std::string dump_of(const std::string& log_path) {
  std::ifstream in(log_path);
  std::string line, dump;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.rfind("PLAY dump", 0) == 0) {
      inside = true;
      dump.clear();
      continue;
    }
    if (line.rfind("PLAY ", 0) == 0) inside = false;
    if (inside) dump += line + "\n";
  }
  return dump;
}

TEST_F(ProbeScript, ASkirmishPublishedEveryThirtyFramesDumpsTheSameValuesAtFrame600Twice) {
  qv7fixtures::ScratchDir dir;
  {
    std::ofstream(dir.path() + "probe.txt") << probe_script();
  }
  std::string dumps[2];
  for (int run = 0; run < 2; ++run) {
    const std::string out_dir = dir.path() + "out" + std::to_string(run);
    const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + std::string(qv7test::engine_exe()) +
                            "' --play '" + dir.path() + "probe.txt' --out '" + out_dir + "' --data '" + folder() + "'";
    std::string out;
    const int code = qv7fixtures::run_command(cmd, out);
    ASSERT_EQ(code, 0) << qv7fixtures::output_tail(out);
    ASSERT_NE(out.find("play_result=PASS"), std::string::npos) << qv7fixtures::output_tail(out);
    dumps[run] = dump_of(out_dir + "/play.log");
    ASSERT_NE(dumps[run].find("\nframe=6"), std::string::npos) << dumps[run].substr(0, 2000);
  }
  EXPECT_EQ(dumps[0], dumps[1]);
}

}  // namespace probe_script_test
