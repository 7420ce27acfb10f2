// IPv4 addresses of the netcode: a host-order address and port, and the same with the relay
// tunnel id that names a peer reached through the relay.
#pragma once

#include <cstdint>
#include <string>

namespace qv7::net {

struct NetAddr {
  std::uint32_t ip = 0;    // host order: 10.0.0.1 is 0x0A000001
  std::uint16_t port = 0;  // host order

  // "a.b.c.d:port".
  std::string to_string() const;
  // Reads "a.b.c.d" or "a.b.c.d:port"; out is written only on success. Octets above 255,
  // ports above 65535 and trailing characters are refused.
  static bool parse(const std::string& text, NetAddr& out, std::uint16_t default_port);

  friend bool operator==(const NetAddr&, const NetAddr&) = default;
};

struct PeerAddr {
  NetAddr addr;              // the peer, or the relay for a tunnelled peer
  std::uint32_t tunnel = 0;  // relay tunnel id; 0 for a direct peer

  friend bool operator==(const PeerAddr&, const PeerAddr&) = default;
};

}  // namespace qv7::net
