// The stand-in relay's forwarding rules.
#include "tests/net/relay_stand_in.h"

#include <algorithm>

#include "net/byte_order.h"
#include "net/wire.h"

namespace qv7::net::testing {

namespace {

// A ping has exactly kPingSize bytes, all zero outside its four nonce bytes. A datagram that names
// a source or destination id has a nonzero byte in its prefix and fails here, so pump() can test
// for pings before it reads ids.
bool relay_stand_in_is_ping(const std::uint8_t* b, std::size_t n) {
  if (n != wire_format::kPingSize) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (i >= wire_format::kPingNonceOffset && i < wire_format::kPingNonceOffset + 4) continue;
    if (b[i] != 0) return false;
  }
  return true;
}

}  // namespace

bool RelayStandIn::bound_address(std::uint32_t id, NetAddr& out) const {
  const auto it = clients_.find(id);
  if (it == clients_.end() || !it->second.bound) return false;
  out = it->second.addr;
  return true;
}

void RelayStandIn::set_faults(const RelayFaults& f) {
  faults_ = f;
  // Restarting the stream here makes one seed give one sequence of draws. Datagrams already held
  // keep the release time they were given.
  rng_ = 0x9E3779B97F4A7C15ull ^ f.seed;
}

double RelayStandIn::draw() {
  // splitmix64: a full-period stream from any seed.
  std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 53 bits over 2 to the 53rd fit a double exactly, so the result stays below 1.
  return static_cast<double>(z >> 11) / 9007199254740992.0;
}

void RelayStandIn::hold(const NetAddr& to, const std::uint8_t* bytes, std::size_t length) {
  // The + 1 makes the limit reachable: with 20, a draw of 0.99 gives 20.79, cut to 20. Without a
  // delay limit no draw is spent.
  const int ms = faults_.max_delay_ms > 0 ? static_cast<int>(draw() * (faults_.max_delay_ms + 1)) : 0;
  if (ms == 0) {
    socket_.send_to(to, bytes, length);
    return;
  }
  ++delayed_;
  held_.emplace(Clock::now() + std::chrono::milliseconds(ms), Held{to, std::vector<std::uint8_t>(bytes, bytes + length)});
}

void RelayStandIn::forward(const NetAddr& to, const std::uint8_t* bytes, std::size_t length) {
  ++forwarded_;
  if (faults_.loss > 0 && draw() < faults_.loss) {
    ++dropped_;
    return;
  }
  // Drawn before the first copy's delay, so the stream's order is loss, duplicate, then one delay
  // per copy. The second copy can therefore overtake the first.
  const bool twice = faults_.duplicate > 0 && draw() < faults_.duplicate;
  hold(to, bytes, length);
  if (twice) {
    ++duplicated_;
    hold(to, bytes, length);
  }
}

void RelayStandIn::pump() {
  const Clock::time_point now = Clock::now();
  // The map is sorted by release time, so the first entry not yet due ends the loop.
  while (!held_.empty() && held_.begin()->first <= now) {
    const Held& h = held_.begin()->second;
    socket_.send_to(h.to, h.bytes.data(), h.bytes.size());
    // h refers into this entry, so the erase has to follow the send.
    held_.erase(held_.begin());
  }
  std::uint8_t buf[2048];
  NetAddr from;
  for (;;) {
    const int n = socket_.recv_from(from, buf, sizeof buf);
    // An empty queue and a socket error both end the pass.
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
    if (self != clients_.end() && !self->second.bound) {
      self->second.addr = from;
      self->second.bound = true;
    }
    // After the claim above, an id is refused from any other address.
    if (self == clients_.end() || !(self->second.addr == from)) {
      ++refused_;
      continue;
    }
    if (dst == wire_format::kKeepAliveId) {
      ++keep_alives_;
      continue;
    }
    auto to = clients_.find(dst);
    if (to == clients_.end() || !to->second.bound || to->second.room != self->second.room) {
      ++refused_;
      continue;
    }
    forward(to->second.addr, buf, len);
  }
}

}  // namespace qv7::net::testing
