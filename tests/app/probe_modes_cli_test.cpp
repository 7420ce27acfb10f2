// The combat and real-play probe modes through the program: without the game's files each ends
// at its first read as a fatal error (their runs on the synthetic folder are CTest entries of
// tests/play).
#include <gtest/gtest.h>

#include <string>

#include "test_util.h"

namespace probe_modes_cli_test {

TEST(ProbeModesCli, AFolderWithoutTheGamesFilesIsAFatalError) {
  for (const char* mode : {"--probe-combat", "--probe-realplay"}) {
    SCOPED_TRACE(mode);
    qv7test::TempDir dir;
    const qv7test::RunResult r =
        qv7test::run_engine("--data " + qv7test::quoted(dir.path()) + " " + mode,
                            "QV7_PREF_DIR=" + qv7test::quoted(dir.file("pref")));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.out.find("fatal: cannot open file: "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("[probe] PASS"), std::string::npos) << r.out;
  }
}

}  // namespace probe_modes_cli_test
