// The checksum and timing values of a command-line match are the same for every player, or
// the match does not start: two engine processes whose values differ both say which value,
// before frame 0; the same values on both, given on the line, play.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/net/engine_match_processes.h"

namespace net_match_values_test {

using net_engine_processes::EngineMatch;
using net_engine_processes::EngineMatchSetup;
using net_engine_processes::EnginePlayer;

constexpr auto kDeadline = std::chrono::minutes(4);

struct NetValuesCase {
  std::vector<std::string> env_of_second;
  std::vector<std::string> args_of_second;
  std::string says[2];  // what each player is told; empty when the players agree
};

TEST(NetMatchValues, PlayersWhoseValuesDifferAreToldWhichBeforeTheMatch) {
  const NetValuesCase cases[] = {
      {{"QV7_NET_FULL_HASH=1"}, {}, {"FullHash is 0 here and 1 at house 1", "FullHash is 1 here and 0 at house 0"}},
      {{}, {"--net-hash-every", "3"}, {"HashEvery is 1 here and 3 at house 1", "HashEvery is 3 here and 1 at house 0"}},
      {{}, {"--net-max-ahead", "20"}, {"MaxAhead is 10 here and 20 at house 1", "MaxAhead is 20 here and 10 at house 0"}},
      {{},
       {"--net-send-rate", "10"},
       {"FrameSendRate is 5 here and 10 at house 1", "FrameSendRate is 10 here and 5 at house 0"}},
      // The line's value wins over the developer switch, so the two agree.
      {{"QV7_NET_FULL_HASH=1"}, {"--net-full-hash", "0"}, {"", ""}},
  };
  for (const NetValuesCase& c : cases) {
    SCOPED_TRACE(c.says[1].empty() ? "agreeing players" : c.says[1]);
    EngineMatchSetup setup;
    setup.players = {EnginePlayer{40, {}, {}, {}}, EnginePlayer{40, c.env_of_second, c.args_of_second, {}}};
    EngineMatch m;
    std::string why;
    ASSERT_TRUE(m.start(setup, why)) << why;
    EXPECT_TRUE(m.wait_all(kDeadline)) << "the players did not finish in time";
    for (int p = 0; p < 2; ++p) {
      const std::string log = m.log(p);
      if (c.says[p].empty()) {
        EXPECT_EQ(m.child(p).exit_code, 0) << "player " << p << ":\n" << log.substr(0, 4000);
        continue;
      }
      EXPECT_EQ(m.child(p).exit_code, 1) << "player " << p;
      EXPECT_TRUE(net_engine_processes::engine_hashes(m.out(p)).empty()) << "player " << p;
      EXPECT_EQ(log.find("game data or map differ"), std::string::npos) << "player " << p;
      EXPECT_NE(log.find("qv7engine: the players' match values differ: " + c.says[p]), std::string::npos)
          << "player " << p << ":\n" << log.substr(0, 4000);
    }
  }
}

}  // namespace net_match_values_test
