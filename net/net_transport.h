// stable: what keeps a transport alive between the datagrams of a match: a relay tunnel needs its
// keep-alive whether a lobby or a match runs over it, so both call the same tick.
#pragma once

#include <cstdint>

namespace qv7::net {

class NetTransport {
 public:
  virtual ~NetTransport() = default;
  // The time is the steady millisecond clock in 64 bits, so that no difference of two times
  // wraps; the lobby and the match pass the same clock.
  virtual void tick(std::uint64_t now_ms) = 0;
};

}  // namespace qv7::net
