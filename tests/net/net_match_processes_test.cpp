// Two engine processes, started from the command line as two players would start them, play
// one 3-house match on the synthetic game folder through the stand-in relay on 127.0.0.1 and
// print the same sync hash after every frame; a divergence injected in one ends both with the
// out-of-sync verdict and a desync report.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "net/udp_socket.h"
#include "tests/app/test_util.h"
#include "tests/build_config.h"
#include "tests/net/engine_match_processes.h"
#include "tests/net/relay_stand_in.h"

extern char** environ;

namespace net_match_processes_test {

using qv7::net::NetAddr;
using qv7::net::UdpSocket;

const std::uint32_t kFrames = qv7test::sanitized() ? 300 : 10000;
constexpr auto kDeadline = std::chrono::minutes(8);
constexpr std::uint32_t kTunnels[2] = {0x101, 0x202};

struct TwoPlayers {
  qv7test::TempDir dir;
  qv7::net::testing::RelayStandIn relay;
  net_engine_processes::EngineChild children[2];
  UdpSocket stranger;
  std::uint16_t ports[2] = {};

  void start(std::uint32_t frames, const std::string& extra_env_of_second) {
    ASSERT_EQ(qv7test::write_synthetic_game_folder(dir.file("game")), "");
    ASSERT_TRUE(relay.open());
    ASSERT_TRUE(stranger.open(0, 0x7F000001u, false));
    for (int p = 0; p < 2; ++p) {
      std::vector<std::string> env{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "SDL_RENDER_DRIVER=software",
                                   "QV7_PREF_DIR=" + dir.file("pref" + std::to_string(p))};
      if (p == 1 && !extra_env_of_second.empty()) env.push_back(extra_env_of_second);
      const std::vector<std::string> args{"--data", dir.file("game"), "--hidden", "--no-audio",
                                          "--local-house", std::to_string(p),
                                          "--net-peer", std::to_string(1 - p) + "=" + std::to_string(kTunnels[1 - p]),
                                          "--net-relay", relay.address().to_string(),
                                          "--net-tunnel", std::to_string(kTunnels[p]),
                                          "--net-port", "0",
                                          "--net-computers", "1", "--net-seed", "4242",
                                          "--net-frames", std::to_string(frames)};
      children[p] = net_engine_processes::engine_spawn(env, args, dir.file("player" + std::to_string(p)));
      ASSERT_GT(children[p].pid, 0);
    }
    // Each binds a port of the system's choice and says which; the relay, not pumped yet, knows
    // them before it reads a datagram of theirs.
    for (int p = 0; p < 2; ++p) {
      ports[p] = net_engine_processes::engine_await_port(children[p], std::chrono::minutes(2));
      ASSERT_NE(ports[p], 0) << log(p);
      relay.register_client(kTunnels[p], NetAddr{0x7F000001u, ports[p]});
    }
  }

  // Relays until both children ended; a datagram from outside the session goes to the first
  // now and then. Children still running at the deadline are ended.
  void wait() {
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    const std::vector<std::uint8_t> junk(48, 0xA5);
    for (int round = 0; !(children[0].done() && children[1].done()); ++round) {
      relay.pump();
      if (round % 500 == 0) stranger.send_to(NetAddr{0x7F000001u, ports[0]}, junk.data(), junk.size());
      for (net_engine_processes::EngineChild& c : children) {
        if (c.done()) continue;
        int status = 0;
        if (waitpid(c.pid, &status, WNOHANG) != c.pid) continue;
        c.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        c.pid = -1;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        end_children();
        ADD_FAILURE() << "the players did not finish in time";
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  // Ends the children still running (only those this test started, by their ids).
  void end_children() {
    for (net_engine_processes::EngineChild& c : children) {
      if (c.done()) continue;
      kill(c.pid, SIGKILL);
      waitpid(c.pid, nullptr, 0);
      c.pid = -1;
    }
  }
  // A test that stopped early leaves no player behind.
  ~TwoPlayers() { end_children(); }

  std::string log(int p) const { return net_engine_processes::engine_log(children[p]); }
};

TEST(NetMatchProcesses, TwoEnginesPlayInStepThroughTheStandInRelay) {
  TwoPlayers m;
  ASSERT_NO_FATAL_FAILURE(m.start(kFrames, ""));
  m.wait();
  std::map<std::uint32_t, std::string> hashes[2];
  for (int p = 0; p < 2; ++p) {
    ASSERT_EQ(m.children[p].exit_code, 0) << "player " << p << ":\n" << m.log(p).substr(0, 4000);
    hashes[p] = net_engine_processes::engine_hashes(net_engine_processes::engine_read(m.children[p].out_path));
    ASSERT_EQ(hashes[p].size(), kFrames) << "player " << p;
    EXPECT_EQ(hashes[p].begin()->first, 1u);
    EXPECT_EQ(hashes[p].rbegin()->first, kFrames);
  }
  for (const auto& [frame, hash] : hashes[0]) ASSERT_EQ(hashes[1][frame], hash) << "frame " << frame;
  // The match changed on the way: the World of the last frame is not that of the first.
  EXPECT_NE(hashes[0].begin()->second, hashes[0].rbegin()->second);
  EXPECT_GT(m.relay.forwarded(), 0);
  EXPECT_EQ(m.relay.refused(), 0);
  EXPECT_GT(m.relay.keep_alives(), 0);
}

TEST(NetMatchProcesses, ADivergenceInOneEndsBothOutOfSyncWithADesyncReport) {
  TwoPlayers m;
  ASSERT_NO_FATAL_FAILURE(m.start(kFrames, "QV7_NET_DESYNC_AT=100"));
  m.wait();
  for (int p = 0; p < 2; ++p) {
    EXPECT_EQ(m.children[p].exit_code, 1) << "player " << p;
    const std::string log = m.log(p);
    EXPECT_NE(log.find("The game is out of sync with"), std::string::npos) << "player " << p << ":\n" << log.substr(0, 4000);
    EXPECT_NE(log.find("\nDesync report: "), std::string::npos) << "player " << p;
    const auto hashes = net_engine_processes::engine_hashes(net_engine_processes::engine_read(m.children[p].out_path));
    ASSERT_FALSE(hashes.empty());
    EXPECT_LT(hashes.rbegin()->first, 100u + 30u) << "player " << p;
  }
  EXPECT_NE(m.log(1).find("[net] TEST: injected a divergence at frame 100"), std::string::npos);
  bool report = false;
  for (int p = 0; p < 2; ++p) {
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(m.dir.file("pref" + std::to_string(p)), ec))
      report = report || e.path().filename().string().rfind("DESYNC_F", 0) == 0;
  }
  EXPECT_TRUE(report);
}

}  // namespace net_match_processes_test
