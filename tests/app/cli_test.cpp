#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct RunResult {
  int exit_code;
  std::string out;
};

RunResult run_engine(const std::string& args) {
  std::string cmd = std::string("'") + QV7_ENGINE_EXE + "' " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  RunResult r{-1, {}};
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int status = pclose(p);
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(Cli, VersionPrintsVersionAndExitsZero) {
  RunResult r = run_engine("--version");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out.rfind("qv7engine ", 0), 0u) << r.out;
}

TEST(Cli, HelpListsOptions) {
  RunResult r = run_engine("--help");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("--version"), std::string::npos);
  EXPECT_NE(r.out.find("--help"), std::string::npos);
}

TEST(Cli, UnknownOptionIsRefusedWithUsage) {
  RunResult r = run_engine("--no-such-option");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.out.find("unknown option: --no-such-option"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("usage:"), std::string::npos);
}

}  // namespace
