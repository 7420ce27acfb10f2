// stable: the one UDP transport of a multiplayer session (direct, through the game server's
// relay, or an in-process hub), shared by the lobby and the match that follows it, and the
// lobby's thin view of it. Peers are named by 64-bit ids: address * 65536 + port for a peer
// reached directly, the relay tunnel id with bit 63 set for one reached through the relay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mp/mp_socket.h"
#include "net/loopback_hub.h"
#include "net/net_addr.h"
#include "net/net_manager.h"
#include "net/net_transport.h"
#include "net/udp_datagram_io.h"

namespace qv7mp {

inline constexpr std::uint16_t kLobbyMagic = 0xAA04;
inline constexpr std::uint64_t kRelayPeerBit = 1ull << 63;

// The clock handed to the managers of the direct and relay kinds: the steady clock of now_ms.
std::uint64_t wall_ms();

class MpNet : public qv7::net::NetTransport {
 public:
  using Clock = std::function<std::uint32_t()>;

  MpNet() = default;
  MpNet(const MpNet&) = delete;
  MpNet& operator=(const MpNet&) = delete;
  ~MpNet() override;

  // A UDP socket on that port (0: the platform chooses) on every local address. On failure
  // the previous endpoint and manager stay.
  bool open_direct(std::uint16_t port);
  // A UDP socket on a port of the platform's choice, every datagram framed for the relay
  // under this endpoint's tunnel id. On failure the previous endpoint and manager stay.
  bool open_tunnel(const Addr& relay, std::uint32_t tunnel_id);
  // An endpoint of an in-process hub (which owns it) with the given clock.
  void open_loopback(qv7::net::LoopbackHub& hub, const Addr& self, Clock clock);

  // The bound UDP port; 0 without a UDP socket.
  std::uint16_t port() const;
  qv7::net::PeerAddr addr_of(std::uint64_t peer) const;
  std::uint64_t peer_of_addr(const qv7::net::PeerAddr& addr) const;
  // "tunnel id 7" or "192.168.1.20:50020".
  std::string describe(std::uint64_t peer) const;

  // Relay upkeep: a keep-alive every 5,000 ms with a relay ping riding along; nothing for a
  // direct or loopback transport.
  void tick(std::uint64_t now_ms) override;

  bool tunnel() const { return tunnel_; }
  const qv7::net::NetAddr& relay() const { return relay_; }
  std::uint32_t tunnel_id() const { return tunnel_id_; }
  // The connection manager (null before the first open); the match runs on the same one.
  qv7::net::NetManager* manager() { return manager_.get(); }
  const qv7::net::NetManager* manager() const { return manager_.get(); }
  // The endpoint under the manager: the UDP one or the hub's; null before the first open.
  qv7::net::DatagramIO* io() { return io_ ? io_.get() : loop_io_; }
  // The UDP endpoint alone; null without a UDP socket.
  qv7::net::UdpDatagramIO* udp() { return io_.get(); }

  std::uint32_t ping_nonce() const { return ping_nonce_; }
  // Time (as given to tick) of the outstanding relay ping; 0 when none is outstanding.
  std::uint64_t ping_sent_ms() const { return ping_sent_ms_; }
  std::uint32_t relay_rtt_ms() const { return relay_rtt_ms_; }
  std::uint64_t last_keepalive_ms() const { return last_keepalive_ms_; }

 private:
  void on_relay_datagram(const qv7::net::NetAddr& from, const std::uint8_t* bytes, std::size_t n);
  void replace(std::unique_ptr<qv7::net::UdpDatagramIO> io, qv7::net::DatagramIO* loop, Clock clock);

  // Declared before the manager: the manager goes first, then the endpoint.
  std::unique_ptr<qv7::net::UdpDatagramIO> io_;
  qv7::net::DatagramIO* loop_io_ = nullptr;
  std::unique_ptr<qv7::net::NetManager> manager_;
  bool tunnel_ = false;
  qv7::net::NetAddr relay_;
  std::uint32_t tunnel_id_ = 0;
  std::uint64_t last_keepalive_ms_ = 0;
  std::uint64_t ping_sent_ms_ = 0;
  std::uint64_t ping_steady_ms_ = 0;
  std::uint32_t ping_nonce_ = 0;
  std::uint32_t relay_rtt_ms_ = 0;
};

// The lobby's view of an MpNet: bodies to one peer on the manager's global channel, what
// arrived, and the peers a reliable body could not reach. The MpNet outlives the channel.
class LobbyChannel {
 public:
  struct In {
    std::uint64_t from = 0;
    std::vector<std::uint8_t> data;
    // The global channel's message id: each sender counts its own up, one per body, so of
    // two bodies from one peer the later sent has the larger id (modulo 2^32).
    std::uint32_t id = 0;
  };

  // Sets the manager's timing to retry delay 16, retry count 40, no time-out, and lets the
  // global channel hear peers it has no connection with (a joining player is one).
  explicit LobbyChannel(MpNet& net);
  // Closes the global channel to strangers again: the match that follows hears its peers only.
  ~LobbyChannel();
  LobbyChannel(const LobbyChannel&) = delete;
  LobbyChannel& operator=(const LobbyChannel&) = delete;

  bool send(std::uint64_t peer, const std::vector<std::uint8_t>& data, bool reliable, std::uint64_t now);
  // Appends what arrived and the peers whose reliable bodies ran out of retries.
  void poll(std::uint64_t now, std::vector<In>& in, std::vector<std::uint64_t>& failed);
  // Drops everything still queued for that peer, neither resent nor reported.
  void forget(std::uint64_t peer);
  // No reliable body to that peer waits for its acknowledgement.
  bool idle_to(std::uint64_t peer) const;

  MpNet& net() { return net_; }

 private:
  MpNet& net_;
};

}  // namespace qv7mp
