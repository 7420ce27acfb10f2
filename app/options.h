#pragma once
// The command line.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace qv7engine {

struct Options {
  bool version = false;
  bool help = false;
  std::string data_dir;           // --data
  bool no_audio = false;          // --no-audio
  bool fps = false;               // --fps
  std::string record_path;        // --record: command log of the next match
  std::string record_input_path;  // --record-input
  std::string replay_path;        // --replay
  bool hidden = false;            // --hidden
  int local_house = -1;           // --local-house
  std::vector<int> humans;        // --humans
  // A network match started from the command line instead of the lobby; --net-peer starts one.
  // The addresses stay text here: the network layer reads them.
  std::vector<std::string> net_peers;  // --net-peer <house>=<address>, or <house>=<tunnel id> with --net-relay
  int net_port = 0;                    // --net-port: the local UDP port, 0 for any
  std::string net_relay;               // --net-relay <address>
  std::uint32_t net_tunnel = 0;        // --net-tunnel: this player's id at the relay
  std::uint32_t net_seed = 0;          // --net-seed: the session seed every player must share
  int net_computers = 0;               // --net-computers: computer houses after the players'
  std::uint32_t net_frames = 0;        // --net-frames: with --hidden, the frames to play
  std::string net_orders;              // --net-orders: a command log whose orders of this house are played
  // The match's checksum and timing values, alike on every player; -1 when not given.
  int net_full_hash = -1;              // --net-full-hash 0 or 1
  int net_hash_every = -1;             // --net-hash-every
  int net_max_ahead = -1;              // --net-max-ahead
  int net_frame_send_rate = -1;        // --net-send-rate
  // A network match through the real pages and the lobby (--net-lobby <word>): "host" (a LAN
  // game on --net-port), "join=<a.b.c.d:port>", "host-online" or "join-online=<room code>".
  std::string net_lobby;
  int net_players = 0;   // --net-players: the host starts once this many players sit; 0 when not given
  std::string net_map;   // --net-map: the map file the host changes to once they do
  std::string campaign;           // --campaign: the map of the campaign mission to start
  std::string mode;               // the first developer mode or game mode word of the line
  std::vector<std::string> mode_words;  // the words after it, which belong to the mode
};

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the command line is good
};

ParsedOptions parse_options(const std::vector<std::string>& args);
void print_usage(std::FILE* out);

// Read by the match constructor: --record (or QV7_RECORD), --humans and --local-house.
extern std::string g_cmd_record_path;
extern std::vector<int> g_debug_humans;
extern int g_debug_local_house;

}  // namespace qv7engine
