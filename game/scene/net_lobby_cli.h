// A network match of the command line through the real multiplayer pages and the lobby
// (--net-lobby): the program plays a fixed drill as a player would. It opens the LAN or the
// online page, types its name, hosts or joins (by address or by room code), says one chat line
// once it sits in the lobby; the host waits for its players, changes to the line's map (which
// un-readies the others) and starts once the lobby lets it; a client accepts whenever it has the
// map and is not ready. Every step is a click, a key or typing at what the pages show (their
// named targets and probe values); nothing of the lobby is done behind the pages' back. Once the
// lobby hands the match over it runs in the window, or, hidden, for a number of frames printing
// "[net] frame F sync H" after each.
#pragma once

#include <cstdint>
#include <string>

#include "app/options.h"

namespace qv7engine {

struct NetLobbyLine {
  enum class Word { host, join, host_online, join_online };
  Word word = Word::host;
  std::string address;  // join: "a.b.c.d:port"
  std::string code;     // join-online: the room code
  int players = 2;      // host: the players to wait for, the host included
  std::string map;      // host: the map file to change to; empty keeps the lobby's default
  std::uint16_t port = 0;  // host on the LAN: the port to host on; 0 keeps the preferences'
  bool hidden = false;
  std::uint32_t frames = 0;
  bool no_audio = false;

  bool hosting() const { return word == Word::host || word == Word::host_online; }
  bool online() const { return word == Word::host_online || word == Word::join_online; }
};

// The words of a command line with --net-lobby (already checked by parse_options).
NetLobbyLine read_net_lobby_line(const Options& o);

// The name the drill types on the page: "Host" for a host, else "Guest" and four hex digits of
// the player id, so that the players of one match tell each other apart.
std::string net_lobby_nick(const NetLobbyLine& line, std::uint64_t player_id);
// The chat line the drill says once in the lobby.
std::string net_lobby_chat_line(const std::string& nick);

// The whole run; returns the process exit code: 0 when the match was handed over and (hidden)
// every frame played, 1 when the lobby ended, refused the player or never started.
int run_net_lobby_line(const Options& o);

}  // namespace qv7engine
