// A hidden player's sync hash lines are what its run is for: when they cannot all be written
// (a full disk drops a buffer of them), the run says so and fails, rather than ending well with
// frames missing from what it printed; the other player is not held up by it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/net/engine_match_processes.h"

namespace net_match_output_test {

using net_engine_processes::EngineMatch;
using net_engine_processes::EngineMatchSetup;
using net_engine_processes::EnginePlayer;

constexpr std::uint32_t kFrames = 40;
constexpr auto kDeadline = std::chrono::minutes(4);

TEST(NetMatchOutput, APlayerWhoseLinesCannotBeWrittenFailsAndSaysSo) {
  // Every write to it fails with "no space left on the device".
  ASSERT_TRUE(std::filesystem::exists("/dev/full"));
  EngineMatchSetup setup;
  setup.players.assign(2, EnginePlayer{kFrames, {}, {}, {}});
  setup.players[1].stdout_to = "/dev/full";
  EngineMatch m;
  std::string why;
  ASSERT_TRUE(m.start(setup, why)) << why;
  EXPECT_TRUE(m.wait_all(kDeadline)) << "the players did not finish in time";
  EXPECT_EQ(m.child(0).exit_code, 0) << m.log(0).substr(0, 4000);
  EXPECT_EQ(net_engine_processes::engine_hashes(m.out(0)).size(), kFrames);
  EXPECT_EQ(m.child(1).exit_code, 1) << m.log(1).substr(0, 4000);
  EXPECT_NE(m.log(1).find("[net] the sync hash lines could not all be written to the standard output"),
            std::string::npos)
      << m.log(1).substr(0, 4000);
}

}  // namespace net_match_output_test
