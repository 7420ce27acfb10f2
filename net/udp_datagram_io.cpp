// UDP datagram endpoint, direct and through the relay.
#include "net/udp_datagram_io.h"

namespace qv7::net {

namespace {
// Carries datagrams bare over the socket or, in a tunnel mode, behind a prefix of source and
// destination ids by way of the relay. The open call sets the mode, and send and recv choose their
// path by the prefix size of that mode. The size here is the longest datagram recv can deliver,
// since the socket skips longer ones.
constexpr std::size_t kUdpIoBufferSize = 2048;
}

bool UdpDatagramIO::open_direct(std::uint16_t port, std::uint32_t ip) {
  mode_ = TunnelMode::None;
  return socket_.open(port, ip, false);
}

bool UdpDatagramIO::open_relay(std::uint16_t port, std::uint32_t ip, const NetAddr& relay,
                               std::uint32_t tunnel_id, ForeignFn on_foreign) {
  // The relay settings change only once the socket is open, so a failed open leaves the former
  // mode, relay and id in place.
  if (!socket_.open(port, ip, false)) return false;
  mode_ = TunnelMode::Long;
  relay_ = relay;
  tunnel_id_ = tunnel_id;
  on_foreign_ = std::move(on_foreign);
  return true;
}

bool UdpDatagramIO::send(const PeerAddr& to, const std::uint8_t* bytes, std::size_t length) {
  // Both negative results of the socket, would-block and failure, come back as false.
  if (tunnel_prefix_size(mode_) == 0) return socket_.send_to(to.addr, bytes, length) >= 0;
  tunnel_wrap(mode_, tunnel_id_, to.tunnel, bytes, length, wrap_buf_);
  return socket_.send_to(relay_, wrap_buf_.data(), wrap_buf_.size()) >= 0;
}

bool UdpDatagramIO::send_to_relay(const std::uint8_t* bytes, std::size_t length) {
  return socket_.send_to(relay_, bytes, length) >= 0;
}

bool UdpDatagramIO::send_keep_alive() {
  // Builds a bare 8-byte prefix without payload, in the long form whatever the current mode is.
  tunnel_wrap(TunnelMode::Long, tunnel_id_, wire_format::kKeepAliveId, nullptr, 0, wrap_buf_);
  return send_to_relay(wrap_buf_.data(), wrap_buf_.size());
}

bool UdpDatagramIO::recv(PeerAddr& from, std::vector<std::uint8_t>& out) {
  std::uint8_t buf[kUdpIoBufferSize];
  for (;;) {
    NetAddr sender;
    const int n = socket_.recv_from(sender, buf, sizeof buf);
    // Nothing pending and a socket failure both end the caller's receive loop; a datagram of
    // length 0 still goes on.
    if (n < 0) return false;
    const auto len = static_cast<std::size_t>(n);
    if (tunnel_prefix_size(mode_) == 0) {
      from = PeerAddr{sender, 0};
      out.assign(buf, buf + len);
      return true;
    }
    // The short prefix holds 16-bit ids, so only the low half is compared: id 0x12345 is matched
    // as 0x2345. The signed 64-bit type keeps large 32-bit ids from turning negative, which would
    // mean any destination.
    const std::int64_t required =
        mode_ == TunnelMode::Short ? (tunnel_id_ & 0xFFFFu) : static_cast<std::int64_t>(tunnel_id_);
    std::uint32_t source = 0;
    const std::uint8_t* payload = nullptr;
    std::size_t payload_len = 0;
    // Tunnelled traffic is taken only from the relay: a datagram from any other address is
    // foreign even when its prefix names this endpoint.
    if (sender == relay_ &&
        tunnel_unwrap(mode_, buf, len, &source, nullptr, &payload, &payload_len, required)) {
      from = PeerAddr{sender, source};
      out.assign(payload, payload + payload_len);
      return true;
    }
    // The loop goes on after a foreign datagram, so it cannot hide a wanted one queued behind it.
    // The callback runs inside recv and gets a pointer into the local buffer, valid only during
    // the call.
    ++foreign_;
    if (on_foreign_) on_foreign_(sender, buf, len);
  }
}

}  // namespace qv7::net
