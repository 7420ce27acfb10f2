// A network match started from the command line instead of the lobby: the options give what
// the lobby would hand over (the players and their houses, the session seed, the peers'
// addresses or the relay and its tunnel ids), and every player runs the same line but for its
// own house and the others' addresses. With --hidden the match plays a fixed number of frames
// without a window and prints the World's sync hash after each, so that scripts and tests can
// hold the players' Worlds side by side.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/world/skirmish_config.h"
#include "game/scene/defer_net_game_scene.h"
#include "net/net_game.h"

namespace qv7engine {

struct NetMatchLine {
  int local_house = 0;
  std::vector<int> humans;  // the players' houses: 0 to n - 1
  int computers = 0;        // computer houses after them
  std::vector<qv7::net::NetPeer> peers;
  std::uint16_t port = 0;
  bool relay = false;
  qv7::net::NetAddr relay_addr;
  std::uint32_t tunnel = 0;
  std::uint32_t seed = 0;
  std::uint32_t frames = 0;  // hidden runs only
  bool hidden = false;
};

// Reads the network match of a command line. Returns the error to show, empty when `out` was
// filled. Addresses are outside input: a peer's or the relay's must be "a.b.c.d:port" with a
// port, a tunnel id a whole number other than 0.
std::string read_net_match_line(const Options& o, NetMatchLine& out);

// The match's set-up, alike on every player: the players' houses first, then the computers.
SkirmishConfig net_match_line_setup(const NetMatchLine& m);

// Opens the UDP port (direct, or through the relay) and builds the network game the way the
// lobby builds it; `bound_port`, when given, receives the port it listens on. Throws
// std::runtime_error ("net: ...") when the port cannot be opened.
NetHandOver open_net_match_line(const NetMatchLine& m, std::uint16_t* bound_port = nullptr);

// The whole run of a command line with --net-peer; returns the process exit code.
int run_net_match_line(const Options& o);

}  // namespace qv7engine
