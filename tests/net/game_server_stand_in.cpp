// The game server stand-in's connections, its answers to each request and its rooms.
#include "tests/net/game_server_stand_in.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "mp/mini_json.h"

namespace qv7::net::testing {

namespace {

using qv7mp::Json;
using qv7mp::JsonWriter;

// A line longer than this without its line feed ends the connection, as a real server would.
constexpr std::size_t kStandInMaxLine = 1 << 20;

// Reads the current flags first so that O_NONBLOCK is added to them and the rest stay as they
// were. A failure of either call gives false, on which open() gives the listening socket up.
bool stand_in_nonblocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL, 0);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// EINTR counts as pending too: an interrupted call ends this round's loop and is tried again at
// the next pump, where treating it as an error would drop a healthy connection.
bool stand_in_pending(int err) { return err == EAGAIN || err == EWOULDBLOCK || err == EINTR; }

}  // namespace

// The seed changes the low 32 bits of the constant only, so the generator starts from a nonzero
// state for a seed of 0 as well.
GameServerStandIn::GameServerStandIn(std::uint32_t seed) : rng_(0x9E3779B97F4A7C15ull ^ seed) {}

// Closes the descriptors directly and not through drop(), so no "room_closed" is queued while the
// object goes away.
GameServerStandIn::~GameServerStandIn() {
  for (Client& c : clients_) {
    if (c.fd >= 0) ::close(c.fd);
  }
  if (listen_fd_ >= 0) ::close(listen_fd_);
}

// Each failure path returns with listen_fd_ negative, and pump() uses that to skip the TCP side.
bool GameServerStandIn::open(std::uint16_t port) {
  if (!relay_.open()) return false;
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (listen_fd_ < 0) return false;
  // SO_REUSEADDR lets a fixed port be bound again while connections of an earlier run still sit in
  // TIME_WAIT.
  const int one = 1;
  ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_port = htons(port);
  sin.sin_addr.s_addr = htonl(0x7F000001u);
  if (::bind(listen_fd_, reinterpret_cast<const sockaddr*>(&sin), sizeof sin) != 0 || ::listen(listen_fd_, 16) != 0 ||
      !stand_in_nonblocking(listen_fd_)) {
    ::close(listen_fd_);
    listen_fd_ = -1;
    return false;
  }
  // With port 0 the platform picks the port at bind, so the real number has to be read back before
  // address() can name it.
  socklen_t len = sizeof sin;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&sin), &len);
  port_ = ntohs(sin.sin_port);
  return true;
}

std::string GameServerStandIn::address() const { return "127.0.0.1:" + std::to_string(port_); }

// Draws six letters and starts again if a room already has that code. A discarded draw still
// advances rng_, so a code depends on the seed and on how many draws came before it.
std::string GameServerStandIn::fresh_code() {
  for (;;) {
    std::string code;
    for (int k = 0; k < 6; ++k) {
      // splitmix64, as the relay's fault stream: the same seed gives the same codes.
      std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      z ^= z >> 31;
      // The remainder is 0 to 25 and so gives 'A' to 'Z': a z of 27 leaves 1, which is 'B'.
      code += static_cast<char>('A' + z % 26);
    }
    if (rooms_.count(code) == 0) return code;
  }
}

// The room keeps host_cid 0. Connections are numbered from 1, so no client can update or close it,
// and a join skips the version check and sends no "peer". It takes a code and a relay room number
// from the same sequences as "create" does.
std::string GameServerStandIn::add_room(const std::string& name, const std::string& host, const std::string& map,
                                        int players, int max) {
  GameServerRoom r;
  r.code = fresh_code();
  r.name = name;
  r.host = host;
  r.map = map;
  r.players = players;
  r.max = max;
  r.relay_room = next_relay_room_++;
  rooms_[r.code] = r;
  return r.code;
}

// One round: accept, read and answer, write, then close what is finished. Answers are queued while
// reading and go out in the same call. A "room_closed" that a drop queues after the writes waits
// for the next call.
void GameServerStandIn::pump() {
  relay_.pump();
  if (listen_fd_ < 0) return;
  accept_all();
  // Handling one client can drop it or queue text for others, but clients_ itself neither grows
  // nor shrinks here. The references passed down therefore stay valid until the erase below.
  for (std::size_t k = 0; k < clients_.size(); ++k) {
    if (clients_[k].fd >= 0 && !clients_[k].closing) read(clients_[k]);
  }
  for (Client& c : clients_) {
    if (c.fd >= 0) write(c);
  }
  // A closing client is kept until its queue is empty, so a "reject" or a last answer reaches it
  // before the connection ends.
  for (Client& c : clients_) {
    if (c.fd >= 0 && c.closing && c.tx.empty()) drop(c);
  }
  // Dropped clients are merely marked with a negative fd until this point. Erasing them earlier
  // would shift the vector under the loops above.
  clients_.erase(std::remove_if(clients_.begin(), clients_.end(), [](const Client& c) { return c.fd < 0; }),
                 clients_.end());
  relay_.pump();
}

void GameServerStandIn::accept_all() {
  for (;;) {
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    // TCP_NODELAY sends the short lines at once instead of holding them back to be merged.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    Client c;
    c.fd = fd;
    // Numbers go up and aren't reused, so a cid kept in a room can't come to mean a later
    // connection.
    c.cid = next_cid_++;
    clients_.push_back(std::move(c));
    ++accepted_;
  }
}

// Takes in all bytes that are ready, then cuts complete lines off the front of rx. After "ab\ncd"
// the line "ab" is handled and "cd" stays until its line feed comes.
void GameServerStandIn::read(Client& c) {
  char buf[4096];
  bool gone = false;
  for (;;) {
    const ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
    if (n < 0 && stand_in_pending(errno)) break;
    // A count of 0 is the other side's orderly close, and any other error is treated in the same
    // way.
    if (n <= 0) {
      gone = true;
      break;
    }
    c.rx.append(buf, static_cast<std::size_t>(n));
  }
  // Lines that came before a close are answered first, as far as anybody is left to hear.
  std::size_t lf;
  // The conditions are tested again for each line because handle() may set closing on a rejected
  // hello. Lines behind that one are then left unanswered.
  while (!c.closing && c.fd >= 0 && (lf = c.rx.find('\n')) != std::string::npos) {
    std::string line = c.rx.substr(0, lf);
    c.rx.erase(0, lf + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    received_.push_back(line);
    if (!silent_) handle(c, line);
    // The switch works once and for whichever connection sends the next line, even when silent_
    // suppressed the answer.
    if (close_after_next_) {
      close_after_next_ = false;
      c.closing = true;
    }
  }
  // The size is tested after complete lines have been cut off, so a burst of many short lines
  // doesn't count against the limit.
  if (gone || c.rx.size() > kStandInMaxLine) drop(c);
}

void GameServerStandIn::write(Client& c) {
  while (!c.tx.empty()) {
    // Without MSG_NOSIGNAL a send to a client that has gone would raise SIGPIPE and end the whole
    // test process. A short count just removes what was sent from the queue.
    const ssize_t n = ::send(c.fd, c.tx.data(), c.tx.size(), MSG_NOSIGNAL);
    if (n > 0) {
      c.tx.erase(0, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && stand_in_pending(errno)) return;
    drop(c);
    return;
  }
}

// Only queues: the bytes leave in write(). Callers pass the members without braces, and the braces
// and line feed are added here.
void GameServerStandIn::send(Client& c, const std::string& object_members) {
  if (c.fd < 0) return;
  c.tx += "{" + object_members + "}\n";
}

void GameServerStandIn::send_raw(const std::string& bytes) {
  for (Client& c : clients_)
    if (c.fd >= 0 && c.hello) c.tx += bytes;
}

// The pointer goes into clients_, so it mustn't be kept across pump(), which adds and erases
// elements. A dropped client isn't found even while its element still exists.
GameServerStandIn::Client* GameServerStandIn::client_of(int cid) {
  for (Client& c : clients_) {
    if (c.cid == cid && c.fd >= 0) return &c;
  }
  return nullptr;
}

void GameServerStandIn::drop(Client& c) {
  if (c.fd < 0) return;
  // Whatever the client still sent is read first: closing over unread bytes would reset the
  // connection, and the client could lose the answer it has not read yet.
  char buf[4096];
  while (::recv(c.fd, buf, sizeof buf, 0) > 0) {
  }
  ::shutdown(c.fd, SHUT_WR);
  ::close(c.fd);
  // Cleared before the rooms are closed, so that client_of() no longer finds this client and
  // nothing is queued for it. It also makes a second drop() return at once.
  c.fd = -1;
  const int cid = c.cid;
  // Codes are collected first because close_room() erases from rooms_, which would pull the
  // current element from under the loop.
  std::vector<std::string> hosted;
  for (auto& [code, room] : rooms_) {
    if (room.host_cid == cid) hosted.push_back(code);
    room.members.erase(std::remove(room.members.begin(), room.members.end(), cid), room.members.end());
  }
  for (const std::string& code : hosted) close_room(code);
}

// The room is copied before the erase since its members are told afterwards. The code is also used
// after the erase, so a caller must pass a string of its own and not a reference to the map's key.
void GameServerStandIn::close_room(const std::string& code) {
  const auto it = rooms_.find(code);
  if (it == rooms_.end()) return;
  const GameServerRoom room = it->second;
  rooms_.erase(it);
  // The relay keeps the host's tunnel: a host closes its room and its server connection as its
  // match starts, and the match runs on over the tunnels, kept alive by the players.
  JsonWriter w;
  w.str("t", "room_closed").str("code", code);
  std::vector<int> told = room.members;
  told.push_back(room.host_cid);
  for (int cid : told) {
    if (Client* c = client_of(cid)) send(*c, w.out);
  }
}

// A line that isn't a JSON object is ignored without an answer, and so is an unknown "t" or
// anything sent before an accepted hello.
void GameServerStandIn::handle(Client& c, const std::string& line) {
  Json j;
  if (!qv7mp::json_parse(line, j) || j.kind != Json::Object) return;
  const std::string t = j.s("t", "");
  JsonWriter w;
  if (t == "hello") {
    ++hellos_;
    if (j.s("magic", "") != magic || j.i("proto", 0) != proto) {
      ++rejects_;
      w.str("t", "reject").str("reason", "proto").str("detail", "This server speaks another protocol.");
      send(c, w.out);
      // Marked and not dropped here, since the "reject" is still in the queue.
      c.closing = true;
      return;
    }
    c.hello = true;
    c.nick = j.s("nick", "");
    c.sim = j.u32("sim");
    c.rules = j.s("rules", "");
    c.plat = static_cast<int>(j.i("plat", 0));
    w.str("t", "hello_ok")
        .str("server", server_name)
        .str("motd", motd)
        .u64("v3_port", named_relay_port >= 0 ? std::uint64_t(named_relay_port) : relay_.address().port)
        .str("public_ip", named_relay_ip);
    send(c, w.out);
    return;
  }
  if (!c.hello) return;
  if (t == "ping") {
    ++pings_;
    send(c, "\"t\":\"pong\"");
  } else if (t == "list") {
    // Private rooms are left out of the list, yet "join" still finds them by their code. Started
    // and full rooms are listed.
    std::string list;
    for (const auto& [code, room] : rooms_) {
      if (room.is_private) continue;
      JsonWriter r;
      r.str("code", room.code)
          .str("name", room.name)
          .str("host", room.host)
          .str("map", room.map)
          .num("players", room.players)
          .num("max", room.max)
          .boolean("started", room.started)
          .boolean("pw", room.pw)
          .u64("sim", room.sim)
          .str("rules", room.rules)
          .num("plat", room.plat);
      if (!list.empty()) list += ',';
      list += "{" + r.out + "}";
    }
    send(c, "\"t\":\"rooms\",\"rooms\":[" + list + "]");
  } else if (t == "create") {
    // One connection hosts at most one room, and a second "create" is answered with "busy".
    for (const auto& [code, room] : rooms_) {
      if (room.host_cid == c.cid) {
        w.str("t", "error").str("op", "create").str("reason", "busy");
        send(c, w.out);
        return;
      }
    }
    GameServerRoom r;
    r.code = fresh_code();
    r.name = j.s("name", "");
    r.host = c.nick;
    r.map = j.s("map", "");
    // A request for 20 becomes 8 and one for 0 becomes 1. Without the field it is 8.
    r.max = static_cast<int>(std::clamp<std::int64_t>(j.i("max", 8), 1, 8));
    r.is_private = j.flag("private");
    r.pw = j.flag("pw");
    r.sim = c.sim;
    r.rules = c.rules;
    r.plat = c.plat;
    r.host_v3 = j.u32("v3");
    r.host_cid = c.cid;
    r.relay_room = next_relay_room_++;
    relay_.expect_client(r.host_v3, r.relay_room);
    rooms_[r.code] = r;
    w.str("t", "created").str("code", r.code);
    send(c, w.out);
  } else if (t == "update") {
    for (auto& [code, room] : rooms_) {
      if (room.host_cid != c.cid) continue;
      room.players = static_cast<int>(std::clamp<std::int64_t>(j.i("players", room.players), 0, 8));
      room.max = static_cast<int>(std::clamp<std::int64_t>(j.i("max", room.max), 1, 8));
      room.map = j.s("map", room.map);
      room.started = j.flag("started");
    }
  } else if (t == "close") {
    std::vector<std::string> hosted;
    for (const auto& [code, room] : rooms_) {
      if (room.host_cid == c.cid) hosted.push_back(code);
    }
    for (const std::string& code : hosted) close_room(code);
  } else if (t == "join") {
    const auto it = rooms_.find(j.s("code", ""));
    // The first test that fits names the reason, so a room both started and full answers
    // "started".
    const char* reason = nullptr;
    if (it == rooms_.end()) {
      reason = "no_room";
    } else if (it->second.started) {
      reason = "started";
    } else if (it->second.players >= it->second.max) {
      reason = "full";
    } else if (it->second.host_cid != 0 && (it->second.sim != c.sim || it->second.rules != c.rules)) {
      reason = "version";
    }
    if (reason != nullptr) {
      w.str("t", "error").str("op", "join").str("reason", reason);
      send(c, w.out);
      return;
    }
    GameServerRoom& room = it->second;
    const std::uint32_t v3 = j.u32("v3");
    // Counted at once: in a room with max 2 and one player, this joiner makes it 2 and the next
    // one is told "full".
    ++room.players;
    room.members.push_back(c.cid);
    relay_.expect_client(v3, room.relay_room);
    w.str("t", "joined")
        .str("code", room.code)
        .num("cid", c.cid)
        .str("host_nick", room.host)
        .u64("host_v3", room.host_v3)
        .u64("relay_port", relay_.address().port)
        .str("relay_token", "")
        .u64("v3_port", named_relay_port >= 0 ? std::uint64_t(named_relay_port) : relay_.address().port)
        .str("public_ip", named_relay_ip);
    send(c, w.out);
    if (Client* host = client_of(room.host_cid)) {
      JsonWriter p;
      p.str("t", "peer")
          .num("cid", c.cid)
          .str("nick", c.nick)
          .u64("v3", v3)
          .u64("relay_port", relay_.address().port)
          .str("relay_token", "");
      send(*host, p.out);
    }
  }
}

}  // namespace qv7::net::testing
