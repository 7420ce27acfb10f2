// The connection manager: one global channel and up to seven private channels keyed by player
// id over one datagram endpoint. It checks every datagram, routes it by its magic and sender
// (only the peers of its connections are heard, on every channel), and drives resending from
// its millisecond clock (network time is that clock / 16).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "net/channel.h"
#include "net/datagram_io.h"

namespace qv7::net {

class NetManager {
 public:
  using Clock = std::function<std::uint32_t()>;
  static constexpr int kMaxConnections = 7;
  static constexpr int kGlobalLimit = 160;

  // The magic must differ from the global channel's 0x1236.
  NetManager(DatagramIO& io, Clock clock, std::uint16_t magic);
  NetManager(const NetManager&) = delete;
  NetManager& operator=(const NetManager&) = delete;

  bool create_connection(int player, const PeerAddr& peer);
  bool destroy_connection(int player);
  int connection_id(int index) const;
  int connection_index(int player) const;
  int connection_count() const { return static_cast<int>(connections_.size()); }
  PrivateChannel* connection(int player);
  const PrivateChannel* connection(int player) const;

  void set_timing(const ChannelTiming& timing);
  // A negative player sends to every connection.
  bool send_private(const std::uint8_t* bytes, std::size_t length, bool want_ack, int player);
  bool get_private(std::vector<std::uint8_t>& out, int& player);
  bool send_global(const std::uint8_t* bytes, std::size_t length, bool want_ack, const PeerAddr* dest);
  bool get_global(ReceivedPacket& out);
  GlobalChannel& global() { return global_; }
  // Lets the global channel hear and answer senders without a connection: a lobby learns of
  // its players from their first packet. Off for a match.
  void set_open_global(bool on) { open_global_ = on; }
  bool open_global() const { return open_global_; }

  // The largest average response time of the private channels, in ticks.
  std::uint32_t response_time() const;
  bool emit(const PeerAddr& to, const std::uint8_t* bytes, std::size_t length);
  void service();

  std::uint32_t now_ms() const { return clock_(); }
  std::uint32_t net_time() const { return clock_() / 16; }
  std::uint16_t magic() const { return magic_; }
  std::uint32_t bad_datagrams() const { return bad_datagrams_; }
  std::uint32_t unroutable() const { return unroutable_; }

 private:
  DatagramIO& io_;
  Clock clock_;
  std::uint16_t magic_;
  ChannelTiming timing_;
  std::vector<std::unique_ptr<PrivateChannel>> connections_;
  GlobalChannel global_;
  PeerAddr fallback_;
  std::uint32_t bad_datagrams_ = 0;
  std::uint32_t unroutable_ = 0;
  bool open_global_ = false;
  std::vector<std::uint8_t> scratch_;
  std::vector<std::uint8_t> recv_buf_;
  SendFn emit_fn_;
};

}  // namespace qv7::net
