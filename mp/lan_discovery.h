// stable: LAN discovery and the chat of the LAN game list, in single UDP datagrams that start
// "QV7L" and keep their kind in byte 6 (1 announcement, 2 query, 3 presence, 4 chat). Hosts
// announce with a LanAnnouncer; the LAN page finds games and chats with a LanBrowser. The
// decoders take datagrams from anybody: they refuse what is malformed and never half-write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "mp/mp_socket.h"
#include "net/udp_socket.h"

namespace qv7mp {

inline constexpr char kMagic[4] = {'Q', 'V', '7', 'L'};
inline constexpr std::uint16_t kLanPort = 50010;
inline constexpr std::size_t kLanMaxDatagram = 512;
inline constexpr std::size_t kLanReadBuffer = 600;
// The most games and peers a browser keeps: fresh ids from strangers cannot grow the lists.
inline constexpr std::size_t kLanMaxGames = 64;
inline constexpr std::size_t kLanMaxPeers = 64;
inline constexpr std::size_t kLanMaxChat = 50;
inline constexpr std::size_t kLanMaxSeen = 256;

struct LanBeacon {
  std::uint16_t proto = 1;
  std::uint8_t kind = 1;  // 1 announcement, 2 query
  bool started = false;
  bool spare_flag = false;
  std::uint32_t sim_version = 1;
  std::uint32_t rules_crc = 0;
  std::uint16_t port = 50020;
  std::uint8_t players = 1;
  std::uint8_t max_players = 8;
  std::uint32_t game_id = 0;
  std::string game_name;     // at most 32 bytes on the wire
  std::string host_name;     // at most 16
  std::string map_name;      // at most 48
  std::string version_text;  // at most 24
  std::uint8_t platform = 0;
  bool cross_platform = false;

  friend bool operator==(const LanBeacon&, const LanBeacon&) = default;
};

struct LanLobbyMsg {
  std::uint8_t kind = 3;  // 3 presence, 4 chat
  std::uint16_t proto = 1;
  std::uint32_t sender = 0;
  std::uint16_t seq = 0;
  std::string name;  // at most 16 bytes on the wire
  std::string text;  // at most 120, chat only

  friend bool operator==(const LanLobbyMsg&, const LanLobbyMsg&) = default;
};

// Texts longer than their field are cut at a character boundary within its byte limit.
std::vector<std::uint8_t> encode_beacon(const LanBeacon& b);
bool decode_beacon(const std::uint8_t* bytes, std::size_t n, LanBeacon& out);
std::vector<std::uint8_t> encode_lobby_msg(const LanLobbyMsg& m);
bool decode_lobby_msg(const std::uint8_t* bytes, std::size_t n, LanLobbyMsg& out);

// The platform's multicast lock, held while any LAN socket of the process is open. The hook
// is called under the lock's mutex and must not call back into these functions.
void lan_set_multicast_hook(std::function<void(bool)> hook);
void lan_multicast_acquire();
void lan_multicast_release();
int lan_multicast_count();

class LanAnnouncer {
 public:
  LanAnnouncer() = default;
  LanAnnouncer(const LanAnnouncer&) = delete;
  LanAnnouncer& operator=(const LanAnnouncer&) = delete;
  ~LanAnnouncer();

  bool open(const LanBeacon& b);
  void update(std::uint64_t now);
  void close();
  bool is_open() const { return socket.is_open(); }

  // The discovery port (the LAN's is kLanPort) and, when not empty, the addresses to announce
  // to in place of broadcast_targets; set before open.
  std::uint16_t discovery_port = kLanPort;
  std::vector<std::uint32_t> fixed_targets;

  qv7::net::UdpSocket socket;
  LanBeacon beacon;  // the owner may change it at any time; kind stays 1
  std::vector<std::uint32_t> targets;
  std::uint64_t last_beacon_ms = 0;
  std::uint64_t last_targets_ms = 0;
  bool lock_held = false;

 private:
  struct Answered {
    Addr to;
    std::uint64_t at = 0;
  };
  // One answer per querying address a second, so a flood of queries is not echoed.
  std::vector<Answered> answered_;
};

struct LanPeer {
  std::string name;
  std::uint32_t id = 0;
  Addr addr;
  std::uint64_t last_seen_ms = 0;
  std::uint64_t last_reply_ms = 0;
};

struct LanChatLine {
  std::string name;
  std::string text;
};

struct LanGame {
  LanBeacon beacon;
  Addr addr;  // where a player joins: the announcer's address with the beacon's port
  std::uint64_t last_seen_ms = 0;
};

class LanBrowser {
 public:
  LanBrowser() = default;
  LanBrowser(const LanBrowser&) = delete;
  LanBrowser& operator=(const LanBrowser&) = delete;
  ~LanBrowser();

  bool open();
  void close();
  void update(std::uint64_t now);
  void set_presence(const std::string& player_name, std::uint32_t id);
  void send_presence(const Addr& to);
  void say(const std::string& text);
  static bool compatible(const LanGame& g, std::uint16_t proto, std::uint32_t sim_version, std::uint32_t rules_crc);
  void take(const Addr& from, const std::uint8_t* bytes, std::size_t n, std::uint64_t now);
  void take_lobby(const Addr& from, const LanLobbyMsg& m, std::uint64_t now);

  // As for the announcer: set before open.
  std::uint16_t discovery_port = kLanPort;
  std::vector<std::uint32_t> fixed_targets;

  std::uint16_t proto = 1;
  std::uint32_t sim_version = 1;
  std::uint32_t rules_crc = 0;
  std::string name;
  std::uint32_t self_id = 0;
  std::uint16_t chat_seq = 1;
  std::uint64_t last_presence_ms = 0;
  std::vector<LanPeer> peers;
  std::vector<LanChatLine> chat;
  std::vector<std::pair<std::uint32_t, std::uint16_t>> seen;
  qv7::net::UdpSocket listen_socket;
  qv7::net::UdpSocket send_socket;
  std::vector<LanGame> games;
  std::vector<std::uint32_t> targets;
  std::uint64_t last_query_ms = 0;
  bool lock_held = false;
};

}  // namespace qv7mp
