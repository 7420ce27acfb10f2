// stable: the client side of the internet game server's conversation, one JSON object a line
// over TCP (default port 50000): hello, the room list, a host's own room (create, update,
// close), joining a room by its code, keep-alive pings, and the server's answers and notices
// turned into stored data and queued events. No thread: the owning page calls `update` every
// tick. Texts the server sends for showing (names, message of the day, reasons, notices) are
// stored without control bytes and cut to 200 bytes on a character boundary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "mp/mp_socket.h"

namespace qv7mp {

inline constexpr std::uint16_t kServerPort = 50000;
inline constexpr std::uint64_t kServerHelloTimeoutMs = 8000;
inline constexpr std::uint64_t kServerPingAfterMs = 9999;
// How long a ready link waits for any line after a request that the server answers ("list",
// "create", "join") before it gives the server up as no longer answering.
inline constexpr std::uint64_t kServerAnswerTimeoutMs = 20000;
// The most rooms one list keeps; a server cannot grow the list past it.
inline constexpr std::size_t kServerMaxRooms = 256;
// The most bytes of a server text that are kept for showing or logging.
inline constexpr std::size_t kServerTextMax = 200;

struct ServerHello {
  std::string magic = "QV7N";
  std::int32_t proto = 1;
  std::string ver;
  std::uint32_t sim = 1;
  std::uint32_t rules = 0;
  std::int32_t plat = 1;
  std::uint64_t pid = 0;
  std::string nick;
};

struct ServerRoom {
  std::string code;
  std::string name;
  std::string host;
  std::string map;
  std::int32_t players = 0;
  std::int32_t max = 0;
  bool started = false;
  bool pw = false;
  std::uint32_t sim = 0;
  std::string rules;
  std::int32_t plat = 0;
};

struct ServerEvent {
  enum Kind : int {
    HelloOk = 0,
    Reject = 1,
    Rooms = 2,
    Created = 3,
    Joined = 4,
    Peer = 5,
    RoomClosed = 6,
    Error = 7,
    Notice = 8,
    Disconnected = 9,
  };

  std::int32_t kind = Notice;
  std::string reason;
  std::string text;
  std::string op;
  std::string code;
  std::string nick;
  std::string host_nick;
  std::int32_t cid = 0;
  std::int32_t relay_port = 0;
  std::uint32_t peer_v3 = 0;
  std::uint32_t host_v3 = 0;
  std::string relay_token;
};

// The text without bytes below 0x20 and 0x7F, cut to at most 200 bytes of whole characters.
std::string clean_server_text(const std::string& text);

// v as 16 lower-case hexadecimal digits: the player id's form in the hello and the settings.
std::string hex64(std::uint64_t v);

// Empty when the relay address is one host with a port; else the text that says why the relay
// cannot be used (a broadcast or multicast address, or no port).
std::string relay_problem_of(const Addr& relay);

class ServerLink {
 public:
  enum State : int { Idle = 0, Resolving = 1, Connecting = 2, Connected = 3, Ready = 4, Failed = 5 };

  ServerLink() = default;
  ServerLink(const ServerLink&) = delete;
  ServerLink& operator=(const ServerLink&) = delete;

  // host: a name or dotted address, optionally ":port". True when the connection is under
  // way with the hello queued; false with the link failed and `error` set.
  bool connect(const std::string& host, const ServerHello& hello);
  // Drops the connection and the room list; queued events and the server's data stay.
  void close();

  // Requests; each is written only while the link is ready and dropped otherwise.
  void list();
  void create(const std::string& name, std::int32_t max, bool private_room, bool pw, const std::string& map,
              std::uint32_t tunnel_id);
  void update_room(std::int32_t players, std::int32_t max, const std::string& map, bool started);
  void close_room();
  void join(const std::string& code, std::uint32_t tunnel_id, bool port_relay);

  // Polls the stream, handles what arrived, times out a silent server, pings while ready.
  void update(std::uint64_t now);

  // Where the relay is reached: the server's public address when it gave a readable one,
  // else the address connected to; the port is the low 16 bits of the relay port.
  Addr tunnel_addr() const;
  // relay_problem_of(tunnel_addr()).
  std::string relay_problem() const;

  // One line and its line feed onto the stream's output.
  void send(const std::string& line);
  // One line from the server, handled as its "t" says; ignored unless a connection is under
  // way or ready.
  void on_line(const std::string& line);

  TcpStream stream;
  std::int32_t state = Idle;
  ServerHello hello;
  Addr server;
  std::string error;
  std::string server_name;
  std::string motd;
  std::string public_ip;
  std::int32_t v3_port = 0;
  std::vector<ServerRoom> rooms;
  std::deque<ServerEvent> events;
  std::uint64_t last_ping_ms = 0;
  std::uint64_t connect_ms = 0;
  // now_ms when the oldest request still without any line after it went out; 0 when none
  // waits. After `answer_timeout_ms` of that the link fails with kStoppedAnswering.
  std::uint64_t awaiting_since_ms = 0;
  std::uint64_t answer_timeout_ms = kServerAnswerTimeoutMs;
  static constexpr const char* kStoppedAnswering = "The server stopped answering";

 private:
  bool ready() const { return state == Ready; }
  void await_answer();
};

}  // namespace qv7mp
