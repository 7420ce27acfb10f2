// A stand-in for the internet game server's relay, for tests: clients are registered under a
// tunnel id with their address, or expected under an id that the address of its first datagram
// then claims (as the game server stand-in does for the ids named in create and join). A
// datagram with a mode-3 prefix is forwarded, prefix unchanged, to the client under its
// destination id, but only when its source id is the one bound to the address it came from
// and both ids belong to the same room (ids registered with an address share room 0). The
// prefix-only keep-alive (destination 0xFFFFFFFE) is counted, the 50-byte ping answered.
// With faults set, forwarded datagrams are lost, sent twice or held back, as a real path
// between the players would; the choices come from a seeded stream, so that a run's faults
// repeat (their timing is the wall clock's).
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <vector>

#include "net/udp_socket.h"

namespace qv7::net::testing {

struct RelayFaults {
  double loss = 0;       // share of forwarded datagrams dropped
  double duplicate = 0;  // share of the others sent twice
  int max_delay_ms = 0;  // each copy is held back 0 to this many milliseconds
  std::uint32_t seed = 1;
};

class RelayStandIn {
 public:
  bool open() { return socket_.open(0, 0x7F000001u, false); }
  NetAddr address() const { return NetAddr{0x7F000001u, socket_.local_port()}; }
  void register_client(std::uint32_t id, const NetAddr& addr) { clients_[id] = Client{addr, true, 0}; }
  // The id is bound to the address of the first datagram that names it as its source.
  void expect_client(std::uint32_t id, std::uint32_t room) { clients_[id] = Client{NetAddr{}, false, room}; }
  void forget_client(std::uint32_t id) { clients_.erase(id); }
  // The address an id is bound to; false while it is unknown or not yet bound.
  bool bound_address(std::uint32_t id, NetAddr& out) const;
  void set_faults(const RelayFaults& f);
  // Handles every pending datagram and sends the held-back ones whose time came.
  void pump();

  int forwarded() const { return forwarded_; }
  int refused() const { return refused_; }
  int keep_alives() const { return keep_alives_; }
  int pings() const { return pings_; }
  int dropped() const { return dropped_; }
  int duplicated() const { return duplicated_; }
  int delayed() const { return delayed_; }

 private:
  using Clock = std::chrono::steady_clock;
  struct Client {
    NetAddr addr;
    bool bound = false;
    std::uint32_t room = 0;
  };
  struct Held {
    NetAddr to;
    std::vector<std::uint8_t> bytes;
  };
  void forward(const NetAddr& to, const std::uint8_t* bytes, std::size_t length);
  void hold(const NetAddr& to, const std::uint8_t* bytes, std::size_t length);
  double draw();  // the next value of the fault stream, in [0, 1)

  UdpSocket socket_;
  std::map<std::uint32_t, Client> clients_;
  RelayFaults faults_;
  std::uint64_t rng_ = 1;
  std::multimap<Clock::time_point, Held> held_;  // equal times leave in the order they came
  int forwarded_ = 0;
  int refused_ = 0;
  int keep_alives_ = 0;
  int pings_ = 0;
  int dropped_ = 0;
  int duplicated_ = 0;
  int delayed_ = 0;
};

}  // namespace qv7::net::testing
