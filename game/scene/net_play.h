// The network-play state the lobby hands to a match: the running network game with the
// transport under it, the lobby's players and the values every peer must play with alike.
// The scene holds it by shared pointer; after the match it lingers until the exit handshake
// is over.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/frontend/mp_games_played.h"
#include "net/datagram_io.h"
#include "net/net_game.h"
#include "net/net_manager.h"
#include "net/net_transport.h"

namespace qv7engine {

// One lobby slot of the match.
struct NetPlayer {
  int id = -1;     // the player's id in the network game
  int house = -1;  // the house it plays
  bool computer = false;
  std::string name;  // the lobby name, may be empty
  int colour = 0;    // the lobby colour index
};

// What keeps a relay tunnel open while the match runs; the lobby's transport implements it.
using qv7::net::NetTransport;

struct NetPlay {
  std::shared_ptr<NetTransport> transport;
  // The datagram endpoint and the connection manager under the game, when the lobby hands
  // them over with it (an in-process hub owns its endpoints itself). Declared before the game
  // so that the game goes first.
  std::unique_ptr<qv7::net::DatagramIO> io;
  std::unique_ptr<qv7::net::NetManager> manager;
  std::unique_ptr<qv7::net::NetGame> game;
  std::string map_name;
  std::uint32_t session_seed = 0;
  std::vector<NetPlayer> players;
  bool ai_takeover = false;
  // The lobby agreed that the match does not count towards the players' records.
  bool unrecorded = false;
  int hash_every = 1;
  bool full_hash = false;
  int game_speed = 0;

  // The display name of a house's player: "Computer" for a computer slot, else the lobby
  // name, else "Player " and the house number counted from 1.
  std::string name_of(int house) const;
  // The match's clock in 64-bit milliseconds: `clock` when set (a test's), else the steady
  // clock of qv7mp::now_ms, whose low 32 bits are the connection manager's own clock, so that
  // every wait the match keeps runs on the time the netcode sees and none wraps.
  std::function<std::uint64_t()> clock;
  std::uint64_t now_ms() const;
};

// Logic frames a second of an online match: 1000 / (1000 / `desired_fps`) ms, slowed by 10 ms
// for each quarter of `max_ahead` the furthest-behind peer trails by (`lag` frames), in
// internet-server matches (mode 4) with a max-ahead above 30 only.
double net_tick_rate(std::uint32_t desired_fps, std::int32_t mode, std::uint32_t max_ahead, std::uint32_t lag);

// Whether QV7_NET_FULL_HASH asks for the full sync hash: set, not empty, not starting "0".
bool net_full_hash_from_env();

}  // namespace qv7engine
