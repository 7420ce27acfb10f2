// A network match started from the command line instead of the lobby: the options give what
// the lobby would hand over (the players and their houses, the session seed, the peers'
// addresses or the relay and its tunnel ids), and every player runs the same line but for its
// own house and the others' addresses. With --hidden the match plays a fixed number of frames
// without a window, gives the orders of a command log for its house, and prints the World's
// sync hash after each frame, so that scripts and tests can hold the players' Worlds side by
// side.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/commands/command.h"
#include "engine/world/skirmish_config.h"
#include "game/scene/defer_net_game_scene.h"
#include "game/scene/net_match_values.h"
#include "net/net_game.h"

namespace qv7engine {

class GameScene;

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
  // Hidden runs only: the orders of the local house, by the frame they are given at.
  std::vector<Command> orders;
  NetMatchValues values;
};

// Reads the network match of a command line. Returns the error to show, empty when `out` was
// filled. Addresses are outside input: a peer's or the relay's must be "a.b.c.d:port" with a
// port, a tunnel id a whole number other than 0. --net-orders names a command log ("QV7CMD 1"):
// its commands of the local house are the orders, the others' lines are left to them.
std::string read_net_match_line(const Options& o, NetMatchLine& out);

// The network game's mode: 4 through the relay, 3 direct.
int net_match_line_mode(const NetMatchLine& m);
// How long a hidden run waits for a frame before it gives up: longer than the network's own
// wait before it removes a silent player (and, at frame 0, its hold while the players load),
// so that the players left learn of the departure and play on.
std::chrono::milliseconds net_match_line_idle_limit(int mode, bool at_start);

// The match's set-up, alike on every player: the players' houses first, then the computers.
SkirmishConfig net_match_line_setup(const NetMatchLine& m);

// Opens the UDP port (direct, or through the relay) and builds the network game the way the
// lobby builds it, with the line's checksum and timing values; `bound_port`, when given,
// receives the port it listens on. Throws std::runtime_error ("net: ...") when the port cannot
// be opened.
NetHandOver open_net_match_line(const NetMatchLine& m, std::uint16_t* bound_port = nullptr);

// Plays a hidden match to `frames` logic frames, giving the local house's `orders` (sorted by
// frame) when their frame comes and printing "[net] frame F sync H" after each frame; gives up
// when no frame comes within the network's limits for `mode`. Returns the exit code: 0 when every
// frame was played and every line written.
int play_net_match_hidden(GameScene& scene, std::uint32_t frames, const std::vector<Command>& orders, int mode);

// The whole run of a command line with --net-peer; returns the process exit code.
int run_net_match_line(const Options& o);

}  // namespace qv7engine
