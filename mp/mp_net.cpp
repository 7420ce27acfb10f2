// The lobby transport: direct, relay or in-process endpoints under one connection manager, the
// relay's keep-alive and ping, and the lobby channel over the manager's global channel.
#include "mp/mp_net.h"

#include <utility>

#include "net/wire.h"

namespace qv7mp {

namespace {

constexpr std::uint32_t kMpNetKeepAliveMs = 5000;
constexpr std::uint32_t kMpNetPingStaleMs = 4000;

// The connection manager's own clock is 32 bits wide, its times compared modulo 2^32; the
// transport's upkeep runs on the full 64-bit one.
std::uint32_t mp_net_clock() { return static_cast<std::uint32_t>(wall_ms()); }

}  // namespace

std::uint64_t wall_ms() { return now_ms(); }

MpNet::~MpNet() {
  manager_.reset();
  io_.reset();
}

void MpNet::replace(std::unique_ptr<qv7::net::UdpDatagramIO> io, qv7::net::DatagramIO* loop, Clock clock) {
  manager_.reset();
  io_ = std::move(io);
  loop_io_ = loop;
  qv7::net::DatagramIO& endpoint = io_ ? static_cast<qv7::net::DatagramIO&>(*io_) : *loop_io_;
  manager_ = std::make_unique<qv7::net::NetManager>(endpoint, std::move(clock), kLobbyMagic);
}

bool MpNet::open_direct(std::uint16_t port) {
  auto io = std::make_unique<qv7::net::UdpDatagramIO>();
  if (!io->open_direct(port, 0)) return false;
  tunnel_ = false;
  replace(std::move(io), nullptr, mp_net_clock);
  return true;
}

bool MpNet::open_tunnel(const Addr& relay, std::uint32_t tunnel_id) {
  auto io = std::make_unique<qv7::net::UdpDatagramIO>();
  const qv7::net::NetAddr relay_addr = relay.net();
  // The endpoint lives inside this MpNet, which it is never moved out of, so the observer may
  // refer back to it.
  if (!io->open_relay(0, 0, relay_addr, tunnel_id,
                      [this](const qv7::net::NetAddr& from, const std::uint8_t* b, std::size_t n) {
                        on_relay_datagram(from, b, n);
                      }))
    return false;
  tunnel_ = true;
  relay_ = relay_addr;
  tunnel_id_ = tunnel_id;
  last_keepalive_ms_ = 0;
  replace(std::move(io), nullptr, mp_net_clock);
  return true;
}

void MpNet::open_loopback(qv7::net::LoopbackHub& hub, const Addr& self, Clock clock) {
  manager_.reset();
  io_.reset();
  tunnel_ = false;
  qv7::net::DatagramIO* endpoint = &hub.create(qv7::net::PeerAddr{self.net(), 0});
  replace(nullptr, endpoint, std::move(clock));
}

std::uint16_t MpNet::port() const { return io_ ? io_->socket().local_port() : 0; }

qv7::net::PeerAddr MpNet::addr_of(std::uint64_t peer) const {
  if ((peer & kRelayPeerBit) != 0) return qv7::net::PeerAddr{relay_, static_cast<std::uint32_t>(peer)};
  return qv7::net::PeerAddr{
      qv7::net::NetAddr{static_cast<std::uint32_t>(peer >> 16), static_cast<std::uint16_t>(peer & 0xFFFF)}, 0};
}

std::uint64_t MpNet::peer_of_addr(const qv7::net::PeerAddr& a) const {
  if (tunnel_) return kRelayPeerBit | a.tunnel;
  return (static_cast<std::uint64_t>(a.addr.ip) << 16) | a.addr.port;
}

std::string MpNet::describe(std::uint64_t peer) const {
  if ((peer & kRelayPeerBit) != 0) return "tunnel id " + std::to_string(static_cast<std::uint32_t>(peer));
  const qv7::net::PeerAddr a = addr_of(peer);
  return Addr::of(a.addr).str();
}

void MpNet::tick(std::uint64_t now) {
  if (!tunnel_ || !io_) return;
  if (last_keepalive_ms_ != 0 && now - last_keepalive_ms_ < kMpNetKeepAliveMs) return;
  io_->send_keep_alive();
  if (ping_sent_ms_ == 0 || now - ping_sent_ms_ > kMpNetPingStaleMs) {
    ping_nonce_ = (static_cast<std::uint32_t>(now) * 0x9E3779B1u) | 1u;
    const std::vector<std::uint8_t> ping = qv7::net::make_tunnel_ping(ping_nonce_);
    io_->send_to_relay(ping.data(), ping.size());
    // The age of the ping is judged on the caller's clock, the round trip on the steady one.
    // A time of 0 is "none outstanding", so a ping sent at 0 is stamped 1 ms later.
    ping_sent_ms_ = now == 0 ? 1 : now;
    ping_steady_ms_ = now_ms();
  }
  last_keepalive_ms_ = now == 0 ? 1 : now;
}

void MpNet::on_relay_datagram(const qv7::net::NetAddr& from, const std::uint8_t* bytes, std::size_t n) {
  if (ping_sent_ms_ == 0 || !(from == relay_)) return;
  if (!qv7::net::is_tunnel_ping_reply(bytes, n, ping_nonce_)) return;
  relay_rtt_ms_ = static_cast<std::uint32_t>(now_ms() - ping_steady_ms_);
  ping_sent_ms_ = 0;
}

// ---- LobbyChannel

LobbyChannel::LobbyChannel(MpNet& net) : net_(net) {
  if (qv7::net::NetManager* m = net_.manager()) {
    m->set_timing(qv7::net::ChannelTiming{16, 40, 0xFFFFFFFFu});
    m->set_open_global(true);
  }
}

LobbyChannel::~LobbyChannel() {
  if (qv7::net::NetManager* m = net_.manager()) m->set_open_global(false);
}

bool LobbyChannel::send(std::uint64_t peer, const std::vector<std::uint8_t>& data, bool reliable, std::uint64_t) {
  qv7::net::NetManager* m = net_.manager();
  if (m == nullptr) return false;
  const qv7::net::PeerAddr to = net_.addr_of(peer);
  return m->send_global(data.data(), data.size(), reliable, &to);
}

void LobbyChannel::poll(std::uint64_t now, std::vector<In>& in, std::vector<std::uint64_t>& failed) {
  net_.tick(now);
  qv7::net::NetManager* m = net_.manager();
  if (m == nullptr) return;
  m->service();
  qv7::net::ReceivedPacket p;
  while (m->get_global(p)) {
    if (p.magic != kLobbyMagic) continue;
    in.push_back(In{net_.peer_of_addr(p.from), std::move(p.payload), p.id});
    p = qv7::net::ReceivedPacket{};
  }
  for (const qv7::net::PeerAddr& a : m->global().take_failed()) failed.push_back(net_.peer_of_addr(a));
}

void LobbyChannel::forget(std::uint64_t peer) {
  if (qv7::net::NetManager* m = net_.manager()) m->global().drop_pending_to(net_.addr_of(peer));
}

bool LobbyChannel::idle_to(std::uint64_t peer) const {
  const qv7::net::NetManager* m = net_.manager();
  if (m == nullptr) return true;
  return !net_.manager()->global().pending_to(net_.addr_of(peer));
}

}  // namespace qv7mp
