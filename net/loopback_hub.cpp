// Delivery, loss, duplication and partitions of the in-process hub.
#include "net/loopback_hub.h"

#include <algorithm>

namespace qv7::net {

// Carries datagrams between endpoints of one process through a single queue. An endpoint's send
// decides loss, duplication and delay and queues each copy with a due time; recv hands out the
// earliest copy that is due for its own address. All endpoints share the hub's clock and random
// stream, so a repeatable run needs the same order of calls.
LoopbackHub::Endpoint& LoopbackHub::create(const PeerAddr& address) {
  endpoints_.push_back(std::make_unique<Endpoint>(*this, address));
  return *endpoints_.back();
}

void LoopbackHub::set_partitioned(const PeerAddr& address, bool on) {
  auto it = std::find(partitioned_.begin(), partitioned_.end(), address);
  if (on && it == partitioned_.end()) partitioned_.push_back(address);
  if (!on && it != partitioned_.end()) partitioned_.erase(it);
}

bool LoopbackHub::cut(const PeerAddr& address) const {
  return std::find(partitioned_.begin(), partitioned_.end(), address) != partitioned_.end();
}

double LoopbackHub::draw() { return std::generate_canonical<double, 53>(rng_); }

bool LoopbackHub::Endpoint::send(const PeerAddr& to, const std::uint8_t* bytes, std::size_t length) {
  LoopbackHub& h = hub_;
  // Cut and lost datagrams still report success, as a real network would. Partitions are checked
  // only here, so traffic already in flight still arrives.
  if (h.cut(self_addr_) || h.cut(to)) {
    ++h.dropped_;
    return true;
  }
  // Testing for zero first means a hub without loss uses up no random number here.
  if (h.loss_ > 0 && h.loss_ > h.draw()) {
    ++h.dropped_;
    return true;
  }
  const int copies = (h.duplicate_ > 0 && h.duplicate_ > h.draw()) ? 2 : 1;
  const std::uint32_t now = h.clock_();
  for (int c = 0; c < copies; ++c) {
    std::uint32_t delay = h.min_delay_;
    if (h.min_delay_ < h.max_delay_) {
      delay = std::uniform_int_distribution<std::uint32_t>(h.min_delay_, h.max_delay_)(h.rng_);
    }
    h.in_flight_.push_back(InFlight{now + delay, h.next_seq_++, self_addr_, to,
                                    std::vector<std::uint8_t>(bytes, bytes + length)});
  }
  return true;
}

bool LoopbackHub::Endpoint::recv(PeerAddr& from, std::vector<std::uint8_t>& out) {
  LoopbackHub& h = hub_;
  const std::uint32_t now = h.clock_();
  auto best = h.in_flight_.end();
  for (auto it = h.in_flight_.begin(); it != h.in_flight_.end(); ++it) {
    // The signed difference survives clock wrap: due 0xFFFFFFFE at now 5 gives 7, so it is due.
    if (!(it->to == self_addr_) || static_cast<std::int32_t>(now - it->due) < 0) continue;
    if (best == h.in_flight_.end()) {
      best = it;
      continue;
    }
    const auto diff = static_cast<std::int32_t>(it->due - best->due);
    if (diff < 0 || (diff == 0 && it->seq < best->seq)) best = it;
  }
  if (best == h.in_flight_.end()) return false;
  from = best->from;
  out = std::move(best->data);
  h.in_flight_.erase(best);
  ++h.delivered_;
  return true;
}

}  // namespace qv7::net
