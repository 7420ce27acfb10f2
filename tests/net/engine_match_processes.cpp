// Starting, relaying, ending and reading the engine processes of a command-line match.
#include "tests/net/engine_match_processes.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>

#include "tests/build_config.h"

extern char** environ;

namespace net_engine_processes {

namespace {

constexpr std::uint32_t kLoopback = 0x7F000001u;

// A player that could not bind its port is started again on others this many times.
constexpr int kPortTries = 3;
// A player says its port once it has read the game folder: seconds, longer under the sanitizers.
constexpr auto kPortDeadline = std::chrono::seconds(120);

// Player 0 gets 0x101 (257), player 1 gets 0x202 (514), so no id is zero and no two players share
// one. A player's own --net-tunnel, the --net-peer words of the others and the relay's
// registration must agree, so launch takes them all from here.
std::uint32_t engine_tunnel(int p) { return 0x101u * static_cast<std::uint32_t>(p + 1); }

}  // namespace

EngineChild engine_spawn(const std::vector<std::string>& env, const std::vector<std::string>& args,
                         const std::string& stem, const std::string& stdout_to) {
  EngineChild c;
  c.out_path = stdout_to.empty() ? stem + ".out" : "";
  c.err_path = stem + ".err";
  static constexpr std::string_view kPrefDir = "QV7_PREF_DIR=";
  for (const std::string& e : env)
    if (e.starts_with(kPrefDir)) c.pref = e.substr(kPrefDir.size());
  // env(1) reads its words in order: the removals, the NAME=value pairs, then the first word
  // without an equals sign as the program and the rest as its options. The engine's path must
  // therefore follow the assignments.
  std::vector<std::string> words{"env", "-u", "GTEST_SHARD_INDEX", "-u", "GTEST_TOTAL_SHARDS", "-u", "QV7_NET_FULL_HASH"};
  words.insert(words.end(), env.begin(), env.end());
  words.push_back(qv7test::engine_exe());
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  const std::string out = stdout_to.empty() ? c.out_path : stdout_to;
  // These opens happen in the child, so the test keeps its own output. O_TRUNC matters for a
  // restart: launch reuses the same stem, and a port message left by the last attempt would
  // otherwise be read as news from this one.
  posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, c.err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (posix_spawnp(&c.pid, "env", &fa, nullptr, argv.data(), environ) != 0) c.pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  return c;
}

std::string engine_read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::map<std::uint32_t, std::string> engine_hashes(const std::string& out) {
  std::map<std::uint32_t, std::string> hashes;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    // At most 16 characters fit beside the terminator in hash[17]. "[net] frame 40 sync 0123"
    // still scans both fields, yet it is dropped because its hash has only 4 characters.
    unsigned frame = 0;
    char hash[17] = {};
    // A killed player's last line may have been cut off.
    if (std::sscanf(line.c_str(), "[net] frame %u sync %16s", &frame, hash) == 2 && std::string(hash).size() == 16)
      hashes[frame] = hash;
  }
  return hashes;
}

std::string engine_log(const EngineChild& c) {
  return engine_read(c.err_path) + engine_read(c.out_path) + (c.pref.empty() ? "" : engine_read(c.pref + "/qv7engine.log"));
}

// Looks at the player's whole log about every 10 ms, then tries to reap it without blocking. A
// complete line ends the wait either way: one without a port from 1 to 65535 gives 0 at once, not
// at the deadline.
std::uint16_t engine_await_port(EngineChild& c, std::chrono::seconds deadline) {
  static constexpr const char kSays[] = "[net] command-line match: ";
  const auto until = std::chrono::steady_clock::now() + deadline;
  while (std::chrono::steady_clock::now() < until) {
    // Read before reaping, so that a player that said its port and ended at once still counts.
    const std::string log = engine_log(c);
    const std::size_t at = log.find(kSays);
    // A line without its newline may still be in the writing, and ", port 51" might yet become ",
    // port 51234", so it is left for the next round.
    const std::size_t end = at == std::string::npos ? std::string::npos : log.find('\n', at);
    if (end != std::string::npos) {
      const std::size_t port_at = log.rfind(", port ", end);
      unsigned port = 0;
      if (port_at != std::string::npos && port_at > at && std::sscanf(log.c_str() + port_at, ", port %u", &port) == 1 &&
          port > 0 && port <= 65535)
        return static_cast<std::uint16_t>(port);
      return 0;
    }
    // Must come before waitpid: a reaped child has pid -1, and waitpid(-1) would reap whichever
    // other child had ended.
    if (c.done()) return 0;
    int status = 0;
    if (waitpid(c.pid, &status, WNOHANG) == c.pid) {
      c.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      c.pid = -1;
      continue;  // one more look at what it left
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

bool engine_port_was_taken(const EngineChild& c) {
  return engine_log(c).find("net: cannot open UDP port") != std::string::npos;
}

bool EngineMatch::start(const EngineMatchSetup& setup, std::string& why) {
  why = qv7test::write_synthetic_game_folder(dir_.file("game"));
  if (!why.empty()) return false;
  relayed_ = setup.relay;
  if (relayed_) {
    if (!relay_.open()) {
      why = "no relay socket";
      return false;
    }
    relay_.set_faults(setup.faults);
  }
  for (int attempt = 0; attempt < kPortTries; ++attempt) {
    const Launch launched = launch(setup, why);
    if (launched != Launch::port_taken) return launched == Launch::started;
    // The pids are kept in children_, so the players are ended and reaped before it is cleared.
    // Clearing is needed because launch appends, and index p must stay player p.
    end_all();
    children_.clear();
  }
  why = "the players' ports were taken " + std::to_string(kPortTries) + " times";
  return false;
}

EngineMatch::Launch EngineMatch::launch(const EngineMatchSetup& setup, std::string& why) {
  const int n = static_cast<int>(setup.players.size());
  // Through the relay a player binds a port of the system's choice and says which, and is
  // known to the relay by it; players that send to each other directly must be told each
  // other's ports before they start.
  std::vector<std::uint16_t> ports(std::size_t(n), 0);
  if (!relayed_)
    for (std::uint16_t& port : ports)
      if ((port = ports_.take()) == 0) {
        why = "no free UDP port";
        return Launch::failed;
      }
  const std::string orders = dir_.file("orders.log");
  // The temporary stream is closed at the end of this statement, so the text is written out before
  // the first player starts.
  if (!setup.orders.empty()) std::ofstream(orders) << setup.orders;
  for (int p = 0; p < n; ++p) {
    const EnginePlayer& player = setup.players[std::size_t(p)];
    const std::string pref = dir_.file("pref" + std::to_string(p));
    std::filesystem::remove_all(pref);  // nothing of a start whose port was taken
    std::vector<std::string> env{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "SDL_RENDER_DRIVER=software",
                                 "QV7_PREF_DIR=" + pref};
    env.insert(env.end(), player.env.begin(), player.env.end());
    std::vector<std::string> args{"--data", dir_.file("game"), "--hidden", "--no-audio", "--local-house", std::to_string(p),
                                  "--net-port", std::to_string(ports[std::size_t(p)]), "--net-computers", "1",
                                  "--net-seed", "4242", "--net-frames", std::to_string(player.frames)};
    for (int q = 0; q < n; ++q) {
      if (q == p) continue;
      const std::string where = relayed_ ? std::to_string(engine_tunnel(q))
                                         : "127.0.0.1:" + std::to_string(ports[std::size_t(q)]);
      args.insert(args.end(), {"--net-peer", std::to_string(q) + "=" + where});
    }
    if (relayed_)
      args.insert(args.end(), {"--net-relay", relay_.address().to_string(), "--net-tunnel", std::to_string(engine_tunnel(p))});
    if (!setup.orders.empty()) args.insert(args.end(), {"--net-orders", orders});
    args.insert(args.end(), player.args.begin(), player.args.end());
    children_.push_back(engine_spawn(env, args, dir_.file("player" + std::to_string(p)), player.stdout_to));
    if (children_.back().pid <= 0) {
      why = "the engine did not start";
      return Launch::failed;
    }
  }
  // The relay is not pumped before every player is registered: what they send meanwhile waits
  // in its socket instead of being refused.
  for (int p = 0; p < n; ++p) {
    EngineChild& c = children_[std::size_t(p)];
    const std::uint16_t bound = engine_await_port(c, kPortDeadline);
    if (bound == 0) {
      // A taken port is asked about first because start can cure it with new ports; `why` stays
      // unset, and the players are left for start to end.
      if (engine_port_was_taken(c)) return Launch::port_taken;
      why = "player " + std::to_string(p) + " did not say its port:\n" + engine_log(c).substr(0, 4000);
      return Launch::failed;
    }
    if (relayed_) relay_.register_client(engine_tunnel(p), qv7::net::NetAddr{kLoopback, bound});
  }
  return Launch::started;
}

void EngineMatch::pump_once() {
  if (relayed_) relay_.pump();
  for (EngineChild& c : children_) {
    if (c.done()) continue;
    int status = 0;
    if (waitpid(c.pid, &status, WNOHANG) != c.pid) continue;
    c.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    c.pid = -1;
  }
}

// The relay is served about every 200 microseconds, `done` at most every 50 ms. The first pass
// asks `done` even with a deadline of zero, and it is asked after a pump, so it sees children that
// have just ended.
bool EngineMatch::pump_until(const std::function<bool()>& done, std::chrono::seconds deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  // What the players print is read now and then, not at every datagram.
  auto next_check = std::chrono::steady_clock::now();
  for (;;) {
    pump_once();
    const auto now = std::chrono::steady_clock::now();
    if (now >= next_check) {
      if (done()) return true;
      next_check = now + std::chrono::milliseconds(50);
    }
    if (now > until) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

bool EngineMatch::wait_all(std::chrono::seconds deadline) {
  const bool ended = pump_until(
      [this] {
        for (const EngineChild& c : children_)
          if (!c.done()) return false;
        return true;
      },
      deadline);
  // After a success every pid is already -1 and this does nothing. After the deadline it kills the
  // rest, so done() holds for all players when the method returns.
  end_all();
  return ended;
}

void EngineMatch::kill_player(int p) {
  EngineChild& c = children_[std::size_t(p)];
  if (c.done()) return;
  kill(c.pid, SIGKILL);
  // SIGKILL cannot be caught, so this blocking wait is normally short; without it a zombie would
  // remain. exit_code stays -1, and `killed` tells this end from a crash by a signal.
  waitpid(c.pid, nullptr, 0);
  c.pid = -1;
  c.killed = true;
}

void EngineMatch::end_all() {
  for (std::size_t p = 0; p < children_.size(); ++p) kill_player(static_cast<int>(p));
}

// The map is sorted by frame, so its last key is the highest frame printed. A player whose output
// went to stdout_to has no text to read here and gives 0.
int EngineMatch::last_frame(int p) const {
  const std::map<std::uint32_t, std::string> h = engine_hashes(out(p));
  return h.empty() ? 0 : static_cast<int>(h.rbegin()->first);
}

std::string EngineMatch::log(int p) const { return engine_log(children_[std::size_t(p)]); }

}  // namespace net_engine_processes
