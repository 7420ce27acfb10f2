// Three engine processes on 127.0.0.1 meet in the lobby through the real pages with --net-lobby,
// as three players would: a host and two clients, each with its own preference folder, join,
// chat, the host changes the map and starts once everybody accepted, and the match plays with
// equal sync hashes on every player. Once over the LAN, once through the game server's stand-in
// with a lossy, duplicating and delaying relay.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/test_util.h"
#include "tests/build_config.h"
#include "tests/fixtures/loopback_ports.h"
#include "tests/net/engine_match_processes.h"
#include "tests/net/game_server_stand_in.h"

namespace net_lobby_processes_test {

const std::uint32_t kLobbyFrames = qv7test::sanitized() ? 300 : 2000;
constexpr auto kLobbyDeadline = std::chrono::minutes(8);
constexpr int kLobbyPlayers = 3;
constexpr const char* kLobbyMap = "twinford.map";

std::vector<std::string> lobby_lines_with(const std::string& text, const std::string& what) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.find(what) != std::string::npos) out.push_back(line.substr(line.find(what)));
  return out;
}

// A word's value cut out of a session line ("key=value" up to the next blank), or the line
// without it.
std::string lobby_without(std::string line, const std::vector<std::string>& keys) {
  for (const std::string& k : keys) {
    const std::size_t at = line.find(" " + k + "=");
    if (at == std::string::npos) continue;
    const std::size_t end = line.find(' ', at + 1);
    line.erase(at, end == std::string::npos ? std::string::npos : end - at);
  }
  for (std::size_t at; (at = line.find(" (local)")) != std::string::npos;) line.erase(at, 8);
  return line;
}

// The session as every player logs it, without what is this player's own: the host flag, its
// slot, house and address, and the "(local)" of its own player line.
std::vector<std::string> lobby_shared_session(const std::string& err) {
  std::vector<std::string> out;
  bool in_session = false;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);) {
    const std::size_t at = line.find("session seed=");
    if (at != std::string::npos) {
      in_session = true;
      out.push_back(lobby_without(line.substr(at), {"host", "local_slot", "local_house", "addr"}));
      continue;
    }
    if (in_session && line.find("  house ") != std::string::npos && line.find(" slot ") != std::string::npos) {
      out.push_back(lobby_without(line.substr(line.find("  house ")), {}));
      continue;
    }
    in_session = in_session && line.find("  options: ") != std::string::npos;
  }
  return out;
}

class LobbyPlayers {
 public:
  LobbyPlayers() { discovery_port_ = ports_.take(); }
  ~LobbyPlayers() {
    for (net_engine_processes::EngineChild& c : children_)
      if (c.pid > 0) {
        kill(c.pid, SIGKILL);
        waitpid(c.pid, nullptr, 0);
      }
  }
  LobbyPlayers(const LobbyPlayers&) = delete;
  LobbyPlayers& operator=(const LobbyPlayers&) = delete;

  std::uint16_t take_port() { return ports_.take(); }

  std::string game() {
    if (!game_written_) {
      EXPECT_EQ(qv7test::write_synthetic_game_folder(dir_.file("game")), "");
      game_written_ = true;
    }
    return dir_.file("game");
  }

  // Starts player p with the words of its lobby; `server` names the game server of its
  // preferences, empty for none.
  void start(int p, const std::vector<std::string>& words, const std::string& server) {
    const std::string pref = dir_.file("pref" + std::to_string(p));
    std::filesystem::create_directories(pref);
    if (!server.empty()) std::ofstream(pref + "/QV7.INI") << "[Net]\nServer=" << server << "\n";
    std::vector<std::string> env{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "SDL_RENDER_DRIVER=software",
                                 "QV7_PREF_DIR=" + pref,
                                 "QV7_LAN_DISCOVERY_PORT=" + std::to_string(discovery_port_),
                                 "QV7_LAN_BROADCAST=127.255.255.255"};
    std::vector<std::string> args{"--data", game(), "--hidden", "--no-audio", "--net-frames",
                                  std::to_string(kLobbyFrames)};
    args.insert(args.end(), words.begin(), words.end());
    if (children_.size() <= std::size_t(p)) children_.resize(std::size_t(p) + 1);
    children_[std::size_t(p)] = net_engine_processes::engine_spawn(env, args, dir_.file("player" + std::to_string(p)));
    ASSERT_GT(children_[std::size_t(p)].pid, 0);
  }

  // Reaps the players that ended; true when all did.
  bool reap() {
    bool all = true;
    for (net_engine_processes::EngineChild& c : children_) {
      if (c.pid <= 0) continue;
      int status = 0;
      if (waitpid(c.pid, &status, WNOHANG) == c.pid) {
        c.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        c.pid = -1;
      } else {
        all = false;
      }
    }
    return all;
  }

  // Waits until the player logged the line (the line's start is enough); false at the deadline
  // or when the player ended first. `pump` runs meanwhile.
  bool wait_for(int p, const std::string& what, const std::function<void()>& pump) {
    const auto until = std::chrono::steady_clock::now() + kLobbyDeadline;
    while (std::chrono::steady_clock::now() < until) {
      if (err(p).find(what) != std::string::npos) return true;
      reap();
      if (child(p).pid <= 0) return false;
      pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  const net_engine_processes::EngineChild& child(int p) const { return children_[std::size_t(p)]; }
  std::string out(int p) const { return net_engine_processes::engine_read(child(p).out_path); }
  std::string err(int p) const { return net_engine_processes::engine_read(child(p).err_path); }

  // What every player printed and logged agrees: each played every frame with the same hashes,
  // logged the same session and heard the three chat lines.
  void expect_one_match() {
    std::vector<std::map<std::uint32_t, std::string>> hashes;
    for (int p = 0; p < kLobbyPlayers; ++p) {
      SCOPED_TRACE("player " + std::to_string(p));
      EXPECT_EQ(child(p).exit_code, 0) << err(p);
      hashes.push_back(net_engine_processes::engine_hashes(out(p)));
      EXPECT_EQ(hashes.back().size(), kLobbyFrames) << out(p);
    }
    EXPECT_EQ(hashes[1], hashes[0]);
    EXPECT_EQ(hashes[2], hashes[0]);

    const std::vector<std::string> session = lobby_shared_session(err(0));
    ASSERT_FALSE(session.empty()) << err(0);
    EXPECT_NE(session[0].find(std::string(" map=") + kLobbyMap), std::string::npos) << session[0];
    EXPECT_NE(session[0].find(" players=3"), std::string::npos) << session[0];
    EXPECT_EQ(session.size(), 1u + kLobbyPlayers) << err(0);
    for (int p = 1; p < kLobbyPlayers; ++p) EXPECT_EQ(lobby_shared_session(err(p)), session) << "player " << p;

    std::set<std::string> said;
    for (const std::string& line : lobby_lines_with(err(0), "[net-lobby] chat: "))
      if (line.find(": hello from ") != std::string::npos) said.insert(line);
    EXPECT_EQ(said.size(), std::size_t(kLobbyPlayers)) << err(0);
    EXPECT_EQ(said.count("[net-lobby] chat: Host: hello from Host"), 1u) << err(0);
    for (int p = 1; p < kLobbyPlayers; ++p) {
      std::set<std::string> heard;
      for (const std::string& line : lobby_lines_with(err(p), "[net-lobby] chat: "))
        if (line.find(": hello from ") != std::string::npos) heard.insert(line);
      EXPECT_EQ(heard, said) << "player " << p;
    }
  }

 private:
  qv7test::TempDir dir_;
  bool game_written_ = false;
  // Every player listens on the discovery port, which no other test's players may share; the
  // host's game port is given to it before the clients are told where to join.
  qv7fixtures::LoopbackPorts ports_;
  std::uint16_t discovery_port_ = 0;
  std::vector<net_engine_processes::EngineChild> children_;
};

TEST(NetLobbyProcesses, AHostAndTwoClientsMeetOnTheLanAndPlayOneMatch) {
  LobbyPlayers players;
  const std::uint16_t port = players.take_port();
  ASSERT_NE(port, 0);
  const std::string addr = "127.0.0.1:" + std::to_string(port);
  ASSERT_NO_FATAL_FAILURE(players.start(0, {"--net-lobby", "host", "--net-port", std::to_string(port), "--net-players",
                                            std::to_string(kLobbyPlayers), "--net-map", kLobbyMap},
                                        ""));
  // The first client joins at once and accepts the default map of two players; the host changes
  // to the map of four at once, since three players never sit on the default, which un-readies
  // the first client; the second joins once there is room.
  ASSERT_NO_FATAL_FAILURE(players.start(1, {"--net-lobby", "join=" + addr}, ""));
  ASSERT_TRUE(players.wait_for(0, std::string("[net-lobby] map changed to ") + kLobbyMap, [] {})) << players.err(0);
  ASSERT_NO_FATAL_FAILURE(players.start(2, {"--net-lobby", "join=" + addr}, ""));
  const auto until = std::chrono::steady_clock::now() + kLobbyDeadline;
  while (!players.reap() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(players.reap()) << "the players did not end in time\n" << players.err(0);
  players.expect_one_match();
}

// The same through the game server and its relay, which drops one datagram in twenty, sends one
// in twenty of the rest twice and holds each copy up to 30 ms: the three meet, chat, change the
// map and play one match.
TEST(NetLobbyProcesses, AHostAndTwoClientsMeetThroughTheServerOverALossyRelay) {
  qv7::net::testing::GameServerStandIn server(63);
  ASSERT_TRUE(server.open(0));
  qv7::net::testing::RelayFaults faults;
  faults.loss = 0.05;
  faults.duplicate = 0.05;
  faults.max_delay_ms = 30;
  faults.seed = 63;
  server.set_relay_faults(faults);
  LobbyPlayers players;
  ASSERT_NO_FATAL_FAILURE(players.start(0,
                                        {"--net-lobby", "host-online", "--net-players", std::to_string(kLobbyPlayers),
                                         "--net-map", kLobbyMap},
                                        server.address()));
  const auto until = std::chrono::steady_clock::now() + kLobbyDeadline;
  std::string code;
  while (code.empty() && std::chrono::steady_clock::now() < until && !players.reap()) {
    server.pump();
    for (const auto& [room_code, room] : server.rooms())
      if (room.host_cid != 0) code = room_code;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_FALSE(code.empty()) << "the host made no room\n" << players.err(0);
  ASSERT_NO_FATAL_FAILURE(players.start(1, {"--net-lobby", "join-online=" + code}, server.address()));
  ASSERT_TRUE(players.wait_for(0, std::string("[net-lobby] map changed to ") + kLobbyMap, [&] { server.pump(); }))
      << players.err(0);
  ASSERT_NO_FATAL_FAILURE(players.start(2, {"--net-lobby", "join-online=" + code}, server.address()));
  while (!players.reap() && std::chrono::steady_clock::now() < until) {
    server.pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(players.reap()) << "the players did not end in time\n" << players.err(0);
  players.expect_one_match();
}

}  // namespace net_lobby_processes_test
