// Where a connection manager's datagrams go and come from: a UDP socket, a relay tunnel or an
// in-process hub.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/net_addr.h"

namespace qv7::net {

class DatagramIO {
 public:
  virtual ~DatagramIO() = default;
  // Whether the datagram left (or was accepted for delivery).
  virtual bool send(const PeerAddr& to, const std::uint8_t* bytes, std::size_t length) = 0;
  // Takes one pending datagram; false when none is pending.
  virtual bool recv(PeerAddr& from, std::vector<std::uint8_t>& out) = 0;
};

}  // namespace qv7::net
