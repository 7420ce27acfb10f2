// stable: what keeps a transport alive between the datagrams of a match: a relay tunnel needs its
// keep-alive whether a lobby or a match runs over it, so both call the same tick.
#pragma once

#include <cstdint>

namespace qv7::net {

class NetTransport {
 public:
  virtual ~NetTransport() = default;
  // The time is the connection manager's millisecond clock (32 bits, compared modulo 2^32),
  // so the lobby and the match pass the same clock.
  virtual void tick(std::uint32_t now_ms) = 0;
};

}  // namespace qv7::net
