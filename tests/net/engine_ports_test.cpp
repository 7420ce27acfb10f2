// The ports the tests' engine processes play on: those taken for a child are free for it and
// never handed to two tests at once, and a player told port 0 binds one and says which, or says
// that the port it was told is taken, which is what a match started again on other ports needs.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "net/udp_socket.h"
#include "tests/app/test_util.h"
#include "tests/fixtures/loopback_ports.h"
#include "tests/net/engine_match_processes.h"

namespace engine_ports_test {

using qv7::net::UdpSocket;

constexpr std::uint32_t kLoopback = 0x7F000001u;

TEST(LoopbackPorts, PortsAreBelowTheEphemeralRangeFreeForTheChildAndNeverSharedWhileHeld) {
  qv7fixtures::LoopbackPorts first, second;
  std::set<std::uint16_t> seen;
  for (qv7fixtures::LoopbackPorts* ports : {&first, &second, &first, &second}) {
    const std::uint16_t port = ports->take();
    ASSERT_NE(port, 0);
    EXPECT_GT(port, 1024);
    EXPECT_LT(port, qv7fixtures::ephemeral_port_low());
    EXPECT_TRUE(seen.insert(port).second) << port << " handed out twice";
    UdpSocket child;
    EXPECT_TRUE(child.open(port, kLoopback, false)) << port << ": " << child.error();
  }
}

TEST(EnginePorts, APlayerSaysThePortItBoundOrThatItsPortWasTaken) {
  qv7test::TempDir dir;
  ASSERT_EQ(qv7test::write_synthetic_game_folder(dir.file("game")), "");
  qv7fixtures::LoopbackPorts ports;
  const std::uint16_t peer = ports.take(), taken = ports.take();
  ASSERT_TRUE(peer != 0 && taken != 0);
  UdpSocket squatter;
  ASSERT_TRUE(squatter.open(taken, kLoopback, false)) << squatter.error();
  struct Case {
    std::uint16_t port;  // what the player is told
    bool binds;
  };
  for (const Case c : {Case{0, true}, Case{taken, false}}) {
    SCOPED_TRACE("--net-port " + std::to_string(c.port));
    const std::string stem = dir.file("player" + std::to_string(c.port));
    net_engine_processes::EngineChild child = net_engine_processes::engine_spawn(
        {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "QV7_PREF_DIR=" + stem + ".pref"},
        {"--data", dir.file("game"), "--hidden", "--no-audio", "--local-house", "0", "--net-peer",
         "1=127.0.0.1:" + std::to_string(peer), "--net-port", std::to_string(c.port), "--net-seed", "4242",
         "--net-frames", "40"},
        stem);
    ASSERT_GT(child.pid, 0);
    const std::uint16_t bound = net_engine_processes::engine_await_port(child, std::chrono::minutes(2));
    if (c.binds) {
      ASSERT_NE(bound, 0) << net_engine_processes::engine_log(child);
      UdpSocket again;
      EXPECT_FALSE(again.open(bound, kLoopback, false)) << "the player said " << bound << " but does not hold it";
      EXPECT_FALSE(net_engine_processes::engine_port_was_taken(child));
    } else {
      EXPECT_EQ(bound, 0);
      EXPECT_TRUE(child.done());
      EXPECT_NE(child.exit_code, 0);
      EXPECT_TRUE(net_engine_processes::engine_port_was_taken(child)) << net_engine_processes::engine_log(child);
    }
    if (!child.done()) {
      kill(child.pid, SIGKILL);
      waitpid(child.pid, nullptr, 0);
    }
  }
}

}  // namespace engine_ports_test
