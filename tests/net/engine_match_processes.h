// Engine processes playing one network match from the command line, as players would start
// them: two or more hidden players on 127.0.0.1, direct or through the stand-in relay (with
// its faults), each with its own preference folder and its output in files; the test relays,
// waits on what they print, ends one of them and reads their sync hash lines.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "net/udp_socket.h"
#include "tests/app/test_util.h"
#include "tests/fixtures/loopback_ports.h"
#include "tests/net/relay_stand_in.h"

namespace net_engine_processes {

struct EnginePlayer {
  std::uint32_t frames = 300;        // --net-frames
  std::vector<std::string> env;      // extra NAME=value for this player alone
  std::vector<std::string> args;     // extra options for this player alone
  std::string stdout_to;             // a file its standard output goes to instead of its own
};

struct EngineMatchSetup {
  std::vector<EnginePlayer> players;  // houses 0 to n - 1; house 0 hosts
  bool relay = false;
  qv7::net::testing::RelayFaults faults;
  std::string orders;  // the text of a command log every player is given with --net-orders
};

struct EngineChild {
  pid_t pid = -1;
  int exit_code = -1;  // -1 while running, or when it did not exit by itself
  bool killed = false;
  std::string out_path, err_path;
  std::string pref;  // its preference folder, from the QV7_PREF_DIR it was started with
  bool done() const { return pid < 0; }
};

// Starts the engine through env(1), which drops the test's shard so that nothing of CTest's
// batch reaches the child, and the full-hash switch, which a player is given only on purpose;
// its output goes to stem.out (or to `stdout_to`, whose text is then not read back: out_path is
// empty) and stem.err. pid -1 when it could not start.
EngineChild engine_spawn(const std::vector<std::string>& env, const std::vector<std::string>& args,
                         const std::string& stem, const std::string& stdout_to = "");
// The sync hash each frame ended with, as a player printed it ("[net] frame F sync H").
std::map<std::uint32_t, std::string> engine_hashes(const std::string& out);
std::string engine_read(const std::string& path);
// What a player printed and logged: its standard error and output, and the log file in its
// preference folder (its standard error is not a terminal).
std::string engine_log(const EngineChild& c);
// Waits until the player says the UDP port its match bound ("[net] command-line match: ...,
// port N"), so that a player told port 0 takes one of the system's choice and the test learns
// which; 0 when it ended first (it is reaped: exit_code holds) or the deadline passed.
std::uint16_t engine_await_port(EngineChild& c, std::chrono::seconds deadline);
// The player ended because its port was taken meanwhile by someone else.
bool engine_port_was_taken(const EngineChild& c);

class EngineMatch {
 public:
  EngineMatch() = default;
  EngineMatch(const EngineMatch&) = delete;
  EngineMatch& operator=(const EngineMatch&) = delete;
  // A test that stopped early leaves no player behind.
  ~EngineMatch() { end_all(); }

  // Writes the game folder and starts every player; false (with the reason) when it could not.
  bool start(const EngineMatchSetup& setup, std::string& why);
  // Relays and reaps until `done` holds or the deadline passed; true when it held.
  bool pump_until(const std::function<bool()>& done, std::chrono::seconds deadline);
  // Relays until every player ended (the rest are killed at the deadline); true when all ended
  // by themselves in time.
  bool wait_all(std::chrono::seconds deadline);
  // Kills one player at once (SIGKILL: it says goodbye to nobody).
  void kill_player(int p);
  // Ends the players still running (only those this test started, by their ids).
  void end_all();

  int last_frame(int p) const;  // the last frame player p printed, 0 before any
  std::string out(int p) const { return engine_read(children_[std::size_t(p)].out_path); }
  // What a player printed and logged (its log file: its standard error is not a terminal).
  std::string log(int p) const;
  const EngineChild& child(int p) const { return children_[std::size_t(p)]; }
  const qv7::net::testing::RelayStandIn& relay() const { return relay_; }
  const std::string& pref(int p) const { return children_[std::size_t(p)].pref; }

 private:
  enum class Launch { started, port_taken, failed };
  Launch launch(const EngineMatchSetup& setup, std::string& why);
  void pump_once();

  qv7test::TempDir dir_;
  qv7fixtures::LoopbackPorts ports_;
  qv7::net::testing::RelayStandIn relay_;
  bool relayed_ = false;
  std::vector<EngineChild> children_;
};

}  // namespace net_engine_processes
