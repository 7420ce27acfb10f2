/*
 * Runs the profiler on this very process: start it with a report path, burn time in a known
 * function, stop it, then read the report back. Profiling state is shared by the whole process, so
 * each successful start has to be paired with a stop before the next test can start its own. The
 * symbol lookup is also tested alone, on addresses and mangled names.
 */
#include "app/os_profiler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/elf_symbols.h"

// Deliberately hot and kept out of line, so that the samples land inside it.
extern "C" __attribute__((noinline)) unsigned qv7_profiler_test_hot_loop(unsigned rounds) {
  // Volatile forces a load and a store in each round, so the optimiser cannot reduce the loop to
  // nothing.
  volatile unsigned acc = 1;
  for (unsigned i = 0; i < rounds; ++i) acc = acc * 1103515245u + 12345u;
  return acc;
}

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// First function row of a report: the line after the two header lines.
std::string hottest(const std::string& report) {
  std::istringstream in(report);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    // Cuts a row such as "97.1%  name" down to "name"; a row without the mark is returned whole,
    // so that a failed comparison shows it.
    std::size_t pct = line.find("%  ");
    return pct == std::string::npos ? line : line.substr(pct + 3);
  }
  return {};
}

TEST(OsProfiler, NamesTheHotFunctionFirst) {
  std::string path = ::testing::TempDir() + "qv7_profile_test.txt";
  ASSERT_TRUE(qv7engine::os_profiler_start_to(path, 2000));
  EXPECT_FALSE(qv7engine::os_profiler_start_to(path)) << "a second start must be refused";
  // Bounds the wait: if samples never arrive, the loop ends after 20 seconds and the checks below
  // fail instead of hanging.
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (qv7engine::os_profiler_sample_count() < 300 && std::chrono::steady_clock::now() < give_up) {
    qv7_profiler_test_hot_loop(200000);
  }
  ASSERT_TRUE(qv7engine::os_profiler_stop());
  EXPECT_FALSE(qv7engine::os_profiler_stop()) << "stopping twice must be harmless";

  std::string report = slurp(path);
  ASSERT_EQ(report.rfind("# qv7engine profile: ", 0), 0u) << report;
  EXPECT_EQ(hottest(report), "qv7_profiler_test_hot_loop") << report.substr(0, 600);
  std::remove(path.c_str());
}

TEST(OsProfiler, UnwritableReportFailsCleanly) {
  // The start succeeds even though the folder does not exist; the failure shows only when stop
  // tries to deliver the report.
  ASSERT_TRUE(qv7engine::os_profiler_start_to("/nonexistent-dir/x/profile.txt"));
  qv7_profiler_test_hot_loop(1000);
  EXPECT_FALSE(qv7engine::os_profiler_stop());
}

TEST(SymbolNamer, NamesFunctionsOfThisProgramAndDemangles) {
  qv7engine::SymbolNamer namer;
  // One byte past the entry, so the lookup must match an address inside the function and not just
  // its start.
  auto pc = reinterpret_cast<std::uintptr_t>(&qv7_profiler_test_hot_loop) + 1;
  EXPECT_EQ(namer.name(pc), "qv7_profiler_test_hot_loop");
  EXPECT_EQ(qv7engine::demangle_symbol("_ZN9qv7engine16os_profiler_stopEv"),
            "qv7engine::os_profiler_stop()");
  EXPECT_EQ(qv7engine::demangle_symbol("plain_c_name"), "plain_c_name");
  EXPECT_EQ(namer.name(1), "?");
}

}  // namespace
