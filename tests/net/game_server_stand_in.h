// A stand-in for the players' internet game server, for tests: the server's TCP lines (one JSON
// object a line) and its UDP relay, both on 127.0.0.1, in the test's own process and pumped by
// the test's loop, so that a test reads its rooms and counters and switches its faults without
// a child process, and nothing of it outlives a failed test.
//
// It answers "hello" ("reject" for another magic or protocol), "list", "create" (six-letter
// codes drawn from the seed), "join" ("joined" to the joiner, "peer" to the host; "error" with
// no_room, full, started or version), "update", "close" ("room_closed" to the room) and "ping".
// A tunnel id named in create or join is bound on the relay to the address of its first
// datagram, and the relay forwards only between the ids of one room. A host that disconnects
// closes its room.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "net/net_addr.h"
#include "tests/net/relay_stand_in.h"

namespace qv7::net::testing {

struct GameServerRoom {
  std::string code;
  std::string name;
  std::string host;  // the host's nickname
  std::string map;
  int players = 1;
  int max = 8;
  bool started = false;
  bool is_private = false;
  bool pw = false;
  std::uint32_t sim = 1;
  std::string rules;
  int plat = 1;
  std::uint32_t host_v3 = 0;
  int host_cid = 0;  // 0: a room the test planted, with no connection behind it
  std::uint32_t relay_room = 0;
  std::vector<int> members;  // cids of the players who joined
};

class GameServerStandIn {
 public:
  explicit GameServerStandIn(std::uint32_t seed = 1);
  ~GameServerStandIn();
  GameServerStandIn(const GameServerStandIn&) = delete;
  GameServerStandIn& operator=(const GameServerStandIn&) = delete;

  // TCP on 127.0.0.1 at that port (0: any) and the relay on a port of the platform's choice.
  bool open(std::uint16_t port = 0);
  std::uint16_t port() const { return port_; }
  // "127.0.0.1:port", the text the engine is given as its server.
  std::string address() const;
  RelayStandIn& relay() { return relay_; }

  // Accepts connections, reads and answers their lines, sends what is queued, pumps the relay.
  void pump();

  // Switches. Silent: connections are accepted and their lines read, nothing is answered.
  void set_silent(bool on) { silent_ = on; }
  // The connection that sends the next line is closed once that line has been answered.
  void close_after_next_line() { close_after_next_ = true; }
  void set_relay_faults(const RelayFaults& f) { relay_.set_faults(f); }
  // Bytes sent as they are to every connection that said hello, after what is queued: a line
  // the protocol does not have, or no line at all.
  void send_raw(const std::string& bytes);

  // A listed room with no connection behind it; returns its code.
  std::string add_room(const std::string& name, const std::string& host, const std::string& map, int players, int max);
  // What the server expects of a hello.
  std::string magic = "QV7N";
  int proto = 2;
  std::string server_name = "stand-in";
  std::string motd = "Welcome";
  // The relay the server names in "hello_ok" and "joined": its own unless a test makes it
  // name another address or port (a negative port: the relay's own).
  std::string named_relay_ip = "127.0.0.1";
  int named_relay_port = -1;

  const std::map<std::string, GameServerRoom>& rooms() const { return rooms_; }
  // Every line received, in arrival order, over all connections.
  const std::vector<std::string>& received() const { return received_; }
  int accepted() const { return accepted_; }
  int connections() const { return static_cast<int>(clients_.size()); }
  int hellos() const { return hellos_; }
  int rejects() const { return rejects_; }
  int pings() const { return pings_; }

 private:
  struct Client {
    int fd = -1;
    int cid = 0;
    bool hello = false;
    bool closing = false;
    std::string nick;
    std::uint32_t sim = 0;
    std::string rules;
    int plat = 0;
    std::string rx;
    std::string tx;
  };

  void accept_all();
  void read(Client& c);
  void handle(Client& c, const std::string& line);
  void write(Client& c);
  void send(Client& c, const std::string& object_members);
  Client* client_of(int cid);
  void close_room(const std::string& code);
  void drop(Client& c);
  std::string fresh_code();

  std::uint64_t rng_;
  int listen_fd_ = -1;
  std::uint16_t port_ = 0;
  RelayStandIn relay_;
  std::vector<Client> clients_;
  std::map<std::string, GameServerRoom> rooms_;
  std::vector<std::string> received_;
  bool silent_ = false;
  bool close_after_next_ = false;
  int next_cid_ = 1;
  std::uint32_t next_relay_room_ = 1;
  int accepted_ = 0;
  int hellos_ = 0;
  int rejects_ = 0;
  int pings_ = 0;
};

}  // namespace qv7::net::testing
