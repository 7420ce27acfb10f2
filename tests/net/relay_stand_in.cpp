// The stand-in relay's forwarding rules.
#include "tests/net/relay_stand_in.h"

#include <algorithm>

#include "net/byte_order.h"
#include "net/wire.h"

namespace qv7::net::testing {

namespace {

bool relay_stand_in_is_ping(const std::uint8_t* b, std::size_t n) {
  if (n != wire_format::kPingSize) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (i >= wire_format::kPingNonceOffset && i < wire_format::kPingNonceOffset + 4) continue;
    if (b[i] != 0) return false;
  }
  return true;
}

}  // namespace

void RelayStandIn::pump() {
  std::uint8_t buf[2048];
  NetAddr from;
  for (;;) {
    const int n = socket_.recv_from(from, buf, sizeof buf);
    if (n < 0) return;
    const auto len = static_cast<std::size_t>(n);
    if (relay_stand_in_is_ping(buf, len)) {
      std::uint8_t reply[wire_format::kPingReplySize] = {};
      std::copy_n(buf + wire_format::kPingNonceOffset, 4, reply + wire_format::kPingNonceOffset);
      socket_.send_to(from, reply, sizeof reply);
      ++pings_;
      continue;
    }
    if (len < 8) {
      ++refused_;
      continue;
    }
    const std::uint32_t src = load_u32le(buf);
    const std::uint32_t dst = load_u32le(buf + 4);
    auto self = clients_.find(src);
    if (self == clients_.end() || !(self->second == from)) {
      ++refused_;
      continue;
    }
    if (dst == wire_format::kKeepAliveId) {
      ++keep_alives_;
      continue;
    }
    auto to = clients_.find(dst);
    if (to == clients_.end()) {
      ++refused_;
      continue;
    }
    socket_.send_to(to->second, buf, len);
    ++forwarded_;
  }
}

}  // namespace qv7::net::testing
