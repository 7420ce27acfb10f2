// A player's seat requests over a lossy, slow network. The channel resends a body until it is
// acknowledged, so a copy of an older request can arrive after a newer one was taken; the host
// must end on what the player asked for last: the last colour picked, and ready when Ready was
// pressed after the pick.
#include <gtest/gtest.h>

#include <string>

#include "mp/lobby_client.h"
#include "mp/lobby_host.h"
#include "tests/mp/lobby_test_net.h"

namespace lobby_seat_order_test {

using namespace qv7mp;
using namespace lobby_test_net;

constexpr int kRuns = 200;

struct SeatCase {
  const char* name;
  int second_color;  // -1: the second action is Ready instead of a colour pick
  std::uint32_t gap_ms;
};

// Colour 1 first; then Ready or colour 3, after the gap.
constexpr SeatCase kSeatCases[] = {
    {"pick then Ready 300 ms later", -1, 300},
    {"pick then Ready 10 ms later", -1, 10},
    {"two picks 300 ms apart", 3, 300},
    {"two picks 10 ms apart", 3, 10},
};

TEST(LobbySeatOrder, TheHostEndsOnThePlayersLastRequest) {
  for (const SeatCase& c : kSeatCases) {
    int wrong = 0;
    std::string first_wrong;
    for (std::uint32_t seed = 1; seed <= kRuns; ++seed) {
      HostClientRun run(seed);
      run.pump(1000);
      ASSERT_EQ(run.client.state, ClientState::Joined) << c.name << ", seed " << seed;

      run.hub.set_loss(0.3);
      run.hub.set_delay(5, 200);
      run.client.request_slot(-2, 1, -1, -1);
      run.pump(c.gap_ms);
      if (c.second_color < 0) run.client.set_ready(true);
      else run.client.request_slot(-2, c.second_color, -1, -1);
      // Long enough for every copy of both requests to land or run out of retries.
      run.pump(20000);

      const int want_color = c.second_color < 0 ? 1 : c.second_color;
      const int want_ready = c.second_color < 0 ? 1 : 0;
      const MpSlot& bob = run.bob();
      if (run.client.state != ClientState::Joined || bob.color != want_color || bob.ready != want_ready) {
        if (wrong++ == 0)
          first_wrong = "seed " + std::to_string(seed) + ": colour " + std::to_string(bob.color) + ", ready " +
                        std::to_string(bob.ready);
      }
    }
    EXPECT_EQ(wrong, 0) << c.name << ": " << wrong << " of " << kRuns << " runs wrong, first " << first_wrong;
  }
}

}  // namespace lobby_seat_order_test
