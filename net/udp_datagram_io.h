// Datagram endpoint over a UDP socket, direct or through a relay tunnel. In tunnel modes only
// datagrams from the relay that carry this endpoint's tunnel id are delivered; everything else
// is counted as foreign and handed to the callback (which sees the relay's ping replies).
#pragma once

#include <functional>

#include "net/datagram_io.h"
#include "net/udp_socket.h"
#include "net/wire.h"

namespace qv7::net {

class UdpDatagramIO : public DatagramIO {
 public:
  using ForeignFn = std::function<void(const NetAddr&, const std::uint8_t*, std::size_t)>;

  // Direct traffic on a port of the given interface (0: every interface).
  bool open_direct(std::uint16_t port, std::uint32_t ip);
  // Tunnel mode 3 through the relay under the given tunnel id.
  bool open_relay(std::uint16_t port, std::uint32_t ip, const NetAddr& relay, std::uint32_t tunnel_id,
                  ForeignFn on_foreign);

  bool send(const PeerAddr& to, const std::uint8_t* bytes, std::size_t length) override;
  bool recv(PeerAddr& from, std::vector<std::uint8_t>& out) override;

  // Sends a datagram to the relay as it stands (keep-alive, ping).
  bool send_to_relay(const std::uint8_t* bytes, std::size_t length);
  bool send_keep_alive();

  UdpSocket& socket() { return socket_; }
  TunnelMode mode() const { return mode_; }
  void set_mode(TunnelMode mode) { mode_ = mode; }
  std::uint32_t tunnel_id() const { return tunnel_id_; }
  int foreign() const { return foreign_; }

 private:
  ForeignFn on_foreign_;
  UdpSocket socket_;
  TunnelMode mode_ = TunnelMode::None;
  NetAddr relay_;
  std::uint32_t tunnel_id_ = 0;
  std::vector<std::uint8_t> wrap_buf_;
  int foreign_ = 0;
};

}  // namespace qv7::net
