// Routing, connections and the service pass of the connection manager.
#include "net/net_manager.h"

#include <algorithm>

#include "net/byte_order.h"
#include "net/wire.h"

namespace qv7::net {

// Runs the traffic of one session: service empties the endpoint, checks each datagram and hands
// its payload to the global channel or to the sender's private channel, then lets each channel
// send. Channels get emit_fn_ only from service, so a caller has to run it regularly; emit puts
// the checksum in front and passes the result to the endpoint. Received payloads wait in the
// channels until get_private or get_global takes them. emit_fn_ captures this, so the manager has
// to stay where it was built.
NetManager::NetManager(DatagramIO& io, Clock clock, std::uint16_t magic)
    : io_(io), clock_(std::move(clock)), magic_(magic), global_(magic, kGlobalLimit) {
  global_.init();
  emit_fn_ = [this](const PeerAddr& to, const std::uint8_t* b, std::size_t n) { return emit(to, b, n); };
  set_timing(timing_);
}

// Refuses an eighth connection and a player id already in use; unique ids are what make the lookup
// by player unambiguous. The new channel is given the current timing here because set_timing
// reaches only the channels that exist when it is called.
bool NetManager::create_connection(int player, const PeerAddr& peer) {
  if (connection_count() >= kMaxConnections || connection_index(player) >= 0) return false;
  auto ch = std::make_unique<PrivateChannel>(player, peer, magic_);
  ch->init();
  ch->set_timing(timing_);
  connections_.push_back(std::move(ch));
  return true;
}

bool NetManager::destroy_connection(int player) {
  const int i = connection_index(player);
  if (i < 0) return false;
  // Erasing moves the later connections down one index and frees the channel, so indexes and
  // pointers obtained earlier must be looked up again.
  connections_.erase(connections_.begin() + i);
  return true;
}

int NetManager::connection_id(int index) const {
  if (index < 0 || index >= connection_count()) return -1;
  return connections_[static_cast<std::size_t>(index)]->player();
}

int NetManager::connection_index(int player) const {
  for (int i = 0; i < connection_count(); ++i) {
    if (connections_[static_cast<std::size_t>(i)]->player() == player) return i;
  }
  return -1;
}

PrivateChannel* NetManager::connection(int player) {
  const int i = connection_index(player);
  return i < 0 ? nullptr : connections_[static_cast<std::size_t>(i)].get();
}

const PrivateChannel* NetManager::connection(int player) const {
  const int i = connection_index(player);
  return i < 0 ? nullptr : connections_[static_cast<std::size_t>(i)].get();
}

void NetManager::set_timing(const ChannelTiming& timing) {
  timing_ = timing;
  for (auto& c : connections_) c->set_timing(timing);
  global_.set_timing(timing);
}

bool NetManager::send_private(const std::uint8_t* bytes, std::size_t length, bool want_ack, int player) {
  if (player < 0) {
    bool all = true;
    // The send stands left of && so that it runs for every connection; the other way round, the
    // first refusal would keep the packet from the remaining players. With no connections the
    // result is true.
    for (auto& c : connections_) all = c->send(bytes, length, want_ack) && all;
    return all;
  }
  PrivateChannel* c = connection(player);
  // An id without a connection counts as sent, so false means that a channel refused the packet.
  return c ? c->send(bytes, length, want_ack) : true;
}

bool NetManager::get_private(std::vector<std::uint8_t>& out, int& player) {
  ReceivedPacket p;
  // Each call starts again at the first connection and takes one packet, so earlier connections
  // are emptied before later ones. Callers repeat until false, which leaves out and player
  // unchanged.
  for (auto& c : connections_) {
    if (c->pop_received(p)) {
      out = std::move(p.payload);
      player = c->player();
      return true;
    }
  }
  return false;
}

bool NetManager::send_global(const std::uint8_t* bytes, std::size_t length, bool want_ack,
                             const PeerAddr* dest) {
  return global_.send(bytes, length, want_ack, dest, fallback_);
}

bool NetManager::get_global(ReceivedPacket& out) { return global_.pop_received(out); }

std::uint32_t NetManager::response_time() const {
  std::uint32_t worst = 0;
  for (const auto& c : connections_) worst = std::max(worst, c->rtt_avg());
  return worst;
}

bool NetManager::emit(const PeerAddr& to, const std::uint8_t* bytes, std::size_t length) {
  // An oversized payload is refused before the endpoint is touched. The buffer is a member so that
  // its storage is reused from one datagram to the next.
  if (!build_datagram(bytes, length, scratch_)) return false;
  return io_.send(to, scratch_.data(), scratch_.size());
}

void NetManager::service() {
  PeerAddr from;
  while (io_.recv(from, recv_buf_)) {
    const std::uint8_t* payload = nullptr;
    std::size_t len = 0;
    if (!check_datagram(recv_buf_.data(), recv_buf_.size(), &payload, &len)) {
      ++bad_datagrams_;
      continue;
    }
    // The magic takes two bytes, so a shorter payload cannot be read for one. Its checksum did
    // match, which is why it counts as unroutable and not as bad.
    if (len < 2) {
      ++unroutable_;
      continue;
    }
    const std::uint16_t magic = load_u16le(payload);
    auto it = std::find_if(connections_.begin(), connections_.end(),
                           [&](const auto& c) { return c->peer() == from; });
    // Only the session's peers are heard and answered, on the global channel as on their own:
    // a stranger's packet gets no acknowledgement and its acknowledgements count for nothing.
    // Through the relay a peer is the relay's address with the peer's tunnel id, and the
    // endpoint already refuses tunnelled traffic from any other address.
    // A lobby's manager opens its global channel to everybody (see set_open_global).
    if (magic == channel_format::kGlobalMagic) {
      if (it == connections_.end() && !open_global_) {
        ++unroutable_;
      } else {
        global_.receive(payload, len, from, emit_fn_);
      }
    } else if (magic == magic_) {
      // The open global channel makes no difference here: a private packet needs a connection to
      // land in.
      if (it == connections_.end()) {
        ++unroutable_;
      } else {
        (*it)->receive(payload, len, emit_fn_);
      }
    } else {
      ++unroutable_;
    }
  }
  // Receiving comes first, so the channels already hold this pass's arrivals when they are
  // serviced. One clock reading serves them all; 1600 to 1615 ms all give tick 100.
  const std::uint32_t now = clock_() / 16;
  for (auto& c : connections_) c->service(now, emit_fn_);
  global_.service(now, emit_fn_);
}

}  // namespace qv7::net
