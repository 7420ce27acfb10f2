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
#include "tests/net/relay_stand_in.h"

extern char** environ;

namespace net_match_processes_test {

using qv7::net::NetAddr;
using qv7::net::UdpSocket;

#if QV7_SANITIZED
constexpr std::uint32_t kFrames = 300;
#else
constexpr std::uint32_t kFrames = 10000;
#endif
constexpr auto kDeadline = std::chrono::minutes(8);
constexpr std::uint32_t kTunnels[2] = {0x101, 0x202};

// A free UDP port on 127.0.0.1 for a child to take.
std::uint16_t free_loopback_port() {
  UdpSocket s;
  if (!s.open(0, 0x7F000001u, false)) return 0;
  return s.local_port();
}

struct Child {
  pid_t pid = -1;
  int exit_code = -1;
  std::string out_path, err_path;
  bool done() const { return pid < 0; }
};

// Starts the engine through env(1), which drops the test's shard so that nothing of ctest's
// batch reaches the child, with its output in two files.
Child spawn_engine(const std::vector<std::string>& env, const std::vector<std::string>& args, const std::string& stem) {
  Child c;
  c.out_path = stem + ".out";
  c.err_path = stem + ".err";
  std::vector<std::string> words{"env", "-u", "GTEST_SHARD_INDEX", "-u", "GTEST_TOTAL_SHARDS"};
  words.insert(words.end(), env.begin(), env.end());
  words.push_back(QV7_ENGINE_EXE);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, c.out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, c.err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (posix_spawnp(&c.pid, "env", &fa, nullptr, argv.data(), environ) != 0) c.pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  return c;
}

std::string net_processes_read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The sync hash each frame ended with, as the child printed it.
std::map<std::uint32_t, std::string> net_processes_hashes(const std::string& out) {
  std::map<std::uint32_t, std::string> hashes;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    unsigned frame = 0;
    char hash[17] = {};
    if (std::sscanf(line.c_str(), "[net] frame %u sync %16s", &frame, hash) == 2) hashes[frame] = hash;
  }
  return hashes;
}

struct TwoPlayers {
  qv7test::TempDir dir;
  qv7::net::testing::RelayStandIn relay;
  Child children[2];
  UdpSocket stranger;
  std::uint16_t ports[2] = {};

  void start(std::uint32_t frames, const std::string& extra_env_of_second) {
    ASSERT_EQ(qv7test::write_synthetic_game_folder(dir.file("game")), "");
    ASSERT_TRUE(relay.open());
    ASSERT_TRUE(stranger.open(0, 0x7F000001u, false));
    for (int p = 0; p < 2; ++p) {
      ports[p] = free_loopback_port();
      ASSERT_NE(ports[p], 0);
      relay.register_client(kTunnels[p], NetAddr{0x7F000001u, ports[p]});
    }
    for (int p = 0; p < 2; ++p) {
      std::vector<std::string> env{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "SDL_RENDER_DRIVER=software",
                                   "QV7_PREF_DIR=" + dir.file("pref" + std::to_string(p))};
      if (p == 1 && !extra_env_of_second.empty()) env.push_back(extra_env_of_second);
      const std::vector<std::string> args{"--data", dir.file("game"), "--hidden", "--no-audio",
                                          "--local-house", std::to_string(p),
                                          "--net-peer", std::to_string(1 - p) + "=" + std::to_string(kTunnels[1 - p]),
                                          "--net-relay", relay.address().to_string(),
                                          "--net-tunnel", std::to_string(kTunnels[p]),
                                          "--net-port", std::to_string(ports[p]),
                                          "--net-computers", "1", "--net-seed", "4242",
                                          "--net-frames", std::to_string(frames)};
      children[p] = spawn_engine(env, args, dir.file("player" + std::to_string(p)));
      ASSERT_GT(children[p].pid, 0);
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
      for (Child& c : children) {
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
    for (Child& c : children) {
      if (c.done()) continue;
      kill(c.pid, SIGKILL);
      waitpid(c.pid, nullptr, 0);
      c.pid = -1;
    }
  }
  // A test that stopped early leaves no player behind.
  ~TwoPlayers() { end_children(); }

  // What a player printed, and its log (a file in its preference folder: its standard error is
  // not a terminal).
  std::string log(int p) const {
    return net_processes_read(children[p].err_path) + net_processes_read(children[p].out_path) +
           net_processes_read(dir.file("pref" + std::to_string(p)) + "/qv7engine.log");
  }
};

TEST(NetMatchProcesses, TwoEnginesPlayInStepThroughTheStandInRelay) {
  TwoPlayers m;
  ASSERT_NO_FATAL_FAILURE(m.start(kFrames, ""));
  m.wait();
  std::map<std::uint32_t, std::string> hashes[2];
  for (int p = 0; p < 2; ++p) {
    ASSERT_EQ(m.children[p].exit_code, 0) << "player " << p << ":\n" << m.log(p).substr(0, 4000);
    hashes[p] = net_processes_hashes(net_processes_read(m.children[p].out_path));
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
    const auto hashes = net_processes_hashes(net_processes_read(m.children[p].out_path));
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
