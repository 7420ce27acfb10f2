// The network-play record's names and the online frame rate.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/scene/net_play.h"

namespace net_play_test {

using qv7engine::NetPlay;
using qv7engine::NetPlayer;

TEST(NetPlayNames, ComputerLobbyNameOrNumber) {
  NetPlay np;
  // The second number of an entry is the house that name_of looks up. House 1 is a computer, so
  // its name "Sly" is not used. House 2 is listed twice, and the empty name of its first entry
  // gives the house number plus one. A house not listed gets its number the same way.
  np.players = {NetPlayer{0, 0, false, "Ann", 1}, NetPlayer{1, 2, false, "", 2}, NetPlayer{-1, 1, true, "Sly", 3},
                NetPlayer{2, 2, false, "Late", 4}};
  EXPECT_EQ(np.name_of(0), "Ann");
  EXPECT_EQ(np.name_of(1), "Computer");
  EXPECT_EQ(np.name_of(2), "Player 3");  // the first entry of the house decides
  EXPECT_EQ(np.name_of(5), "Player 6");
  EXPECT_EQ(np.name_of(-1), "Player 0");
}

TEST(NetPlayTickRate, LagSlowsInternetMatchesWithALargeMaxAhead) {
  struct Case {
    std::uint32_t fps;
    std::int32_t mode;
    std::uint32_t max_ahead, lag;
    double want;
  };
  // The frame time is in whole milliseconds: 1000 / 30 gives 33, and 1000 / 60 gives 16. A lag of
  // 10 adds 10 ms, for 43, but only in mode 4 with a max-ahead of 40; at 30, in mode 3 or with a
  // lag of 9 nothing is added. An fps of 0 counts as 30.
  for (const Case c : {Case{30, 4, 40, 10, 1000.0 / 43}, Case{30, 4, 40, 20, 1000.0 / 53},
                       Case{30, 4, 40, 30, 1000.0 / 63}, Case{30, 4, 40, 9, 1000.0 / 33},
                       Case{30, 4, 30, 30, 1000.0 / 33}, Case{30, 3, 40, 30, 1000.0 / 33},
                       Case{0, 3, 10, 0, 1000.0 / 33}, Case{60, 3, 10, 0, 1000.0 / 16}}) {
    EXPECT_DOUBLE_EQ(qv7engine::net_tick_rate(c.fps, c.mode, c.max_ahead, c.lag), c.want)
        << c.fps << " " << c.mode << " " << c.max_ahead << " " << c.lag;
  }
  EXPECT_NEAR(qv7engine::net_tick_rate(30, 4, 40, 10), 23.26, 0.005);
  EXPECT_NEAR(qv7engine::net_tick_rate(30, 3, 10, 0), 30.30, 0.005);
}

TEST(NetPlayFullHash, SetNotEmptyAndNotZero) {
  struct Case {
    const char* value;
    bool want;
  };
  // A leading zero switches it off, so "01" is false although it is not the number zero.
  for (const Case c : {Case{nullptr, false}, Case{"", false}, Case{"0", false}, Case{"01", false}, Case{"1", true},
                       Case{"yes", true}}) {
    if (c.value) setenv("QV7_NET_FULL_HASH", c.value, 1);
    else unsetenv("QV7_NET_FULL_HASH");
    EXPECT_EQ(qv7engine::net_full_hash_from_env(), c.want) << (c.value ? c.value : "(unset)");
  }
  // The variable outlives the test within the process, so it is removed for the tests that follow.
  unsetenv("QV7_NET_FULL_HASH");
}

}  // namespace net_play_test
