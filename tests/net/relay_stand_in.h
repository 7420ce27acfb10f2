// A stand-in for the internet game server's relay, for tests: clients are registered under a
// tunnel id (the server would hand it out over its own connection); a datagram with a mode-3
// prefix is forwarded, prefix unchanged, to the client registered under its destination id,
// but only when its source id is the id registered for the address it came from. The
// prefix-only keep-alive (destination 0xFFFFFFFE) is counted, the 50-byte ping answered.
#pragma once

#include <cstdint>
#include <map>

#include "net/udp_socket.h"

namespace qv7::net::testing {

class RelayStandIn {
 public:
  bool open() { return socket_.open(0, 0x7F000001u, false); }
  NetAddr address() const { return NetAddr{0x7F000001u, socket_.local_port()}; }
  void register_client(std::uint32_t id, const NetAddr& addr) { clients_[id] = addr; }
  // Handles every pending datagram.
  void pump();

  int forwarded() const { return forwarded_; }
  int refused() const { return refused_; }
  int keep_alives() const { return keep_alives_; }
  int pings() const { return pings_; }

 private:
  UdpSocket socket_;
  std::map<std::uint32_t, NetAddr> clients_;
  int forwarded_ = 0;
  int refused_ = 0;
  int keep_alives_ = 0;
  int pings_ = 0;
};

}  // namespace qv7::net::testing
