// A player who presses Ready while the has-map report before it is still being resent: over a
// lossy, slow network the older report can arrive last, and it must not un-ready the player.
#include <gtest/gtest.h>

#include <string>

#include "mp/lobby_client.h"
#include "mp/lobby_host.h"
#include "tests/mp/lobby_test_net.h"

namespace lobby_stale_ready_test {

using namespace qv7mp;
using namespace lobby_test_net;

TEST(LobbyStaleReady, AReadyPressedWhileTheMapReportIsResentStaysReady) {
  // The map the client lacks first and then has: its check answers from this flag.
  for (std::uint32_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    HostClientRun run(seed);
    bool has_map = false;
    run.client.map_check = [&](const MpMap&) { return has_map; };
    run.pump(1000);
    ASSERT_EQ(run.client.state, ClientState::Joined);
    ASSERT_EQ(run.bob().has_map, 0);

    run.hub.set_loss(0.3);
    run.hub.set_delay(5, 200);
    // The host changes to a map the client has: the options reach the client, which reports
    // Ready(0, 1); the player presses Ready within the next tick, while that report may still
    // be on its way or being resent.
    has_map = true;
    MpMap other = run.host.model.map;
    other.file = "other.map";
    other.digest = "d5";
    ASSERT_TRUE(run.host.set_map(other));
    const std::uint32_t revision = run.host.revision;
    for (int i = 0; i < 2000 && run.client.revision != revision; ++i) run.pump(10);
    ASSERT_EQ(run.client.revision, revision);
    run.pump(10);
    run.client.set_ready(true);

    // Long enough for every copy of both reports to land or run out of retries.
    run.pump(20000);
    EXPECT_EQ(run.client.state, ClientState::Joined);
    EXPECT_EQ(run.bob().has_map, 1);
    EXPECT_EQ(run.bob().ready, 1);
  }
}

}  // namespace lobby_stale_ready_test
