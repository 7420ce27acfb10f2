/*
 * Tests the lobby's transport and the message channel on top of it. MpNet turns peer addresses
 * into 64-bit ids and keeps a relay connection alive from tick, while LobbyChannel sends bodies to
 * such ids and collects arrivals and failures in poll. Relay tests use real sockets on the local
 * machine with times passed in by hand. Most channel tests use an in-process hub whose clock the
 * test moves, so retries and timeouts need no waiting.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "mp/mp_net.h"
#include "net/loopback_hub.h"
#include "net/net_manager.h"
#include "net/udp_socket.h"
#include "net/wire.h"

namespace mp_net_test {

using qv7::net::NetAddr;
using qv7::net::PeerAddr;
using qv7mp::Addr;
using qv7mp::LobbyChannel;
using qv7mp::MpNet;

constexpr std::uint32_t kLocal = 0x7F000001u;

// The address sits above the low 16 bits that hold the port: 0x0A000002 and 50020 (0xC364) give
// 0x0A000002C364. The cast must come before the multiplication, or the product would wrap at 32
// bits. The result stays below 2^48, so bit 63, the mark of a relay id, is clear.
std::uint64_t direct_id(std::uint32_t ip, std::uint16_t port) { return static_cast<std::uint64_t>(ip) * 65536u + port; }

TEST(MpNetIds, DirectIdsCarryAddressAndPort) {
  MpNet net;
  const PeerAddr a{NetAddr{0x0A000002u, 50020}, 0};
  const std::uint64_t id = net.peer_of_addr(a);
  EXPECT_EQ(id, direct_id(0x0A000002u, 50020));
  EXPECT_EQ(net.addr_of(id), a);
  EXPECT_EQ(net.describe(id), "10.0.0.2:50020");
  // The transport's kind decides, not the address's tunnel field.
  EXPECT_EQ(net.peer_of_addr(PeerAddr{NetAddr{0x0A000002u, 50020}, 9}), id);
}

TEST(MpNetIds, RelayIdsCarryTheTunnelId) {
  qv7::net::UdpSocket relay;
  // Port 0 lets the system pick a free port, which is why local_port() is asked for it afterwards.
  ASSERT_TRUE(relay.open(0, kLocal, false));
  MpNet net;
  ASSERT_TRUE(net.open_tunnel(Addr{kLocal, relay.local_port()}, 3));
  EXPECT_TRUE(net.tunnel());
  const std::uint64_t id = net.peer_of_addr(PeerAddr{NetAddr{0x01020304u, 99}, 7});
  EXPECT_EQ(id, (1ull << 63) | 7u);
  EXPECT_EQ(net.addr_of(id), (PeerAddr{NetAddr{kLocal, relay.local_port()}, 7}));
  EXPECT_EQ(net.describe(id), "tunnel id 7");
  EXPECT_NE(net.port(), 0);
}

struct RelayCount {
  int keepalives = 0;
  int pings = 0;
  int other = 0;
};

// Empties the relay's socket and sorts what came by length alone: eight bytes are a keep-alive,
// kPingSize bytes a ping. The loop ends on a negative result, so even an empty datagram would be
// counted, as other.
RelayCount mp_net_drain(qv7::net::UdpSocket& relay) {
  RelayCount c;
  std::uint8_t buf[2048];
  NetAddr from;
  // Datagrams on 127.0.0.1 arrive at once, but give the kernel a moment.
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  int n = 0;
  while ((n = relay.recv_from(from, buf, sizeof buf)) >= 0) {
    if (n == 8) {
      ++c.keepalives;
    } else if (n == static_cast<int>(qv7::net::wire_format::kPingSize)) {
      ++c.pings;
    } else {
      ++c.other;
    }
  }
  return c;
}

TEST(MpNetTick, KeepAliveAndPingEveryFiveSecondsOnARelayAndNothingDirect) {
  qv7::net::UdpSocket relay;
  ASSERT_TRUE(relay.open(0, kLocal, false));
  MpNet net;
  ASSERT_TRUE(net.open_tunnel(Addr{kLocal, relay.local_port()}, 42));
  std::vector<std::uint32_t> keep_at, ping_at;
  for (std::uint32_t t = 1000; t <= 11000; t += 100) {
    net.tick(t);
    // Drained after each tick so that a packet is booked under the time that caused it.
    const RelayCount c = mp_net_drain(relay);
    EXPECT_EQ(c.other, 0);
    for (int i = 0; i < c.keepalives; ++i) keep_at.push_back(t);
    for (int i = 0; i < c.pings; ++i) ping_at.push_back(t);
  }
  EXPECT_EQ(keep_at, (std::vector<std::uint32_t>{1000, 6000, 11000}));
  EXPECT_EQ(ping_at, (std::vector<std::uint32_t>{1000, 6000, 11000}));
  // The lowest bit is set, so the nonce is never zero here.
  EXPECT_EQ(net.ping_nonce() & 1u, 1u);

  // The same relay fields stay after a direct open, but a direct transport sends nothing.
  ASSERT_TRUE(net.open_direct(0));
  // Ten seconds would be enough for further keep-alives if the direct transport sent them.
  for (std::uint32_t t = 20000; t <= 30000; t += 1000) net.tick(t);
  const RelayCount c = mp_net_drain(relay);
  EXPECT_EQ(c.keepalives + c.pings + c.other, 0);
}

// The lobby and the match tick with the 64-bit steady clock: at the 49.7 days of a 32-bit
// millisecond count nothing changes.
TEST(MpNetTick, TheRelayUpkeepKeepsItsPaceAcrossTheWrapOf32Bits) {
  qv7::net::UdpSocket relay;
  ASSERT_TRUE(relay.open(0, kLocal, false));
  MpNet net;
  ASSERT_TRUE(net.open_tunnel(Addr{kLocal, relay.local_port()}, 42));
  // The 32-bit limit is crossed 3000 ms in, between the first packets and the second ones at 5000.
  // A time cut to 32 bits would read 2000 there, and the pace would break.
  const std::uint64_t start = (1ull << 32) - 3000;
  std::vector<std::uint64_t> keep_at, ping_at;
  for (std::uint64_t t = start; t <= start + 10000; t += 500) {
    net.tick(t);
    const RelayCount c = mp_net_drain(relay);
    for (int i = 0; i < c.keepalives; ++i) keep_at.push_back(t);
    for (int i = 0; i < c.pings; ++i) ping_at.push_back(t);
  }
  EXPECT_EQ(keep_at, (std::vector<std::uint64_t>{start, start + 5000, start + 10000}));
  EXPECT_EQ(ping_at, (std::vector<std::uint64_t>{start, start + 5000, start + 10000}));
  EXPECT_EQ(net.last_keepalive_ms(), start + 10000);
}

TEST(MpNetTick, OnlyTheRelaysReplyWithTheNonceAnswersThePing) {
  qv7::net::UdpSocket relay, stranger;
  ASSERT_TRUE(relay.open(0, kLocal, false));
  ASSERT_TRUE(stranger.open(0, kLocal, false));
  MpNet net;
  ASSERT_TRUE(net.open_tunnel(Addr{kLocal, relay.local_port()}, 5));
  LobbyChannel ch(net);
  std::vector<LobbyChannel::In> in;
  std::vector<std::uint64_t> failed;
  ch.poll(1000, in, failed);  // the first poll sends keep-alive and ping
  ASSERT_NE(net.ping_sent_ms(), 0u);
  // A time other than zero means a ping is waiting for its answer; the matching reply sets it back
  // to zero.
  const std::uint64_t sent = net.ping_sent_ms();
  const NetAddr me{kLocal, net.port()};
  // Builds a 12-byte reply: eight zero bytes, then the nonce with its lowest byte first.
  auto reply = [](std::uint32_t nonce) {
    std::vector<std::uint8_t> r(12, 0);
    for (int i = 0; i < 4; ++i) r[8 + i] = static_cast<std::uint8_t>(nonce >> (8 * i));
    return r;
  };
  // Flipping bit 1 changes the nonce but keeps it odd, so oddness alone cannot get a reply
  // accepted.
  const std::vector<std::uint8_t> wrong = reply(net.ping_nonce() ^ 2u);
  const std::vector<std::uint8_t> right = reply(net.ping_nonce());
  relay.send_to(me, wrong.data(), wrong.size());
  // The two packets fail for one reason each: the relay sends the wrong nonce, the stranger sends
  // the right one from another address.
  stranger.send_to(me, right.data(), right.size());
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ch.poll(1100, in, failed);
  EXPECT_EQ(net.ping_sent_ms(), sent);
  relay.send_to(me, right.data(), right.size());
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ch.poll(1200, in, failed);
  EXPECT_EQ(net.ping_sent_ms(), 0u);
  // The relay's replies are used up by the transport and do not surface as lobby messages.
  EXPECT_TRUE(in.empty());
}

// Two lobby transports on one in-process hub with a clock the test moves.
struct MpNetPair {
  std::uint32_t now = 1000;
  // The clock functions capture this, so a pair must not be copied or moved. The order of the
  // fields matters too: the hub is built before the two transports and destroyed after them.
  qv7::net::LoopbackHub hub{[this] { return now; }, 7};
  MpNet a, b;
  Addr addr_a{0x0A000001u, 50020}, addr_b{0x0A000002u, 50021};
  MpNetPair() {
    a.open_loopback(hub, addr_a, [this] { return now; });
    b.open_loopback(hub, addr_b, [this] { return now; });
  }
};

TEST(MpLobbyChannel, CarriesBodiesBetweenStrangersAndAppendsToTheLists) {
  MpNetPair p;
  LobbyChannel ca(p.a), cb(p.b);
  const std::uint64_t to_b = direct_id(p.addr_b.ip, p.addr_b.port);
  const std::uint64_t to_a = direct_id(p.addr_a.ip, p.addr_a.port);
  ASSERT_TRUE(ca.send(to_b, {1, 2, 3}, true, p.now));
  EXPECT_FALSE(ca.idle_to(to_b));
  // Both lists start with one entry to show that poll appends and does not clear.
  std::vector<LobbyChannel::In> in(1);
  in[0].from = 99;
  std::vector<std::uint64_t> failed{77};
  // Both sides are polled, because ca stays busy until the acknowledgement from b has come back.
  for (int i = 0; i < 20; ++i) {
    p.now += 16;
    cb.poll(p.now, in, failed);
    ca.poll(p.now, in, failed);
  }
  ASSERT_EQ(in.size(), 2u);
  EXPECT_EQ(in[0].from, 99u);
  EXPECT_EQ(in[1].from, to_a);
  EXPECT_EQ(in[1].data, (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(failed, (std::vector<std::uint64_t>{77}));
  EXPECT_TRUE(ca.idle_to(to_b));
}

TEST(MpLobbyChannel, ForeignMagicIsDroppedAndUndeliverableBodiesAreReported) {
  MpNetPair p;
  LobbyChannel cb(p.b);
  // A manager of another service on the same hub, with a connection so that b answers it.
  qv7::net::LoopbackHub::Endpoint& other_io = p.hub.create(PeerAddr{NetAddr{0x0A000003u, 1}, 0});
  qv7::net::NetManager other(other_io, [&] { return p.now; }, 0x5151);
  const PeerAddr b_addr{p.addr_b.net(), 0};
  const std::uint8_t body[] = {9};
  other.send_global(body, 1, false, &b_addr);
  other.service();
  std::vector<LobbyChannel::In> in;
  std::vector<std::uint64_t> failed;
  p.now += 16;
  cb.poll(p.now, in, failed);
  EXPECT_TRUE(in.empty());

  // Nobody listens at this address: the body runs out of its 40 retries.
  const std::uint64_t nobody = direct_id(0x0A0000FFu, 4);
  ASSERT_TRUE(cb.send(nobody, {5}, true, p.now));
  // 2000 steps of 16 ms are 32 simulated seconds, far beyond 40 retries at 16 ms, and the loop
  // stops at the first failure.
  for (int i = 0; i < 2000 && failed.empty(); ++i) {
    p.now += 16;
    cb.poll(p.now, in, failed);
  }
  EXPECT_EQ(failed, (std::vector<std::uint64_t>{nobody}));
  EXPECT_TRUE(cb.idle_to(nobody));
}

TEST(MpLobbyChannel, ForgetDropsWhatWasQueued) {
  MpNetPair p;
  LobbyChannel ca(p.a);
  const std::uint64_t to_b = direct_id(p.addr_b.ip, p.addr_b.port);
  ASSERT_TRUE(ca.send(to_b, {1}, true, p.now));
  EXPECT_FALSE(ca.idle_to(to_b));
  ca.forget(to_b);
  EXPECT_TRUE(ca.idle_to(to_b));
  std::vector<LobbyChannel::In> in;
  std::vector<std::uint64_t> failed;
  // Runs past the retry limit without polling b. A body still queued would end up in failed, so
  // the empty list shows that forget removed it.
  for (int i = 0; i < 2000; ++i) {
    p.now += 16;
    ca.poll(p.now, in, failed);
  }
  EXPECT_TRUE(failed.empty());
}

TEST(MpLobbyChannel, TwoDirectTransportsTalkOverUdpOnLoopback) {
  MpNet a, b;
  ASSERT_TRUE(a.open_direct(0));
  ASSERT_TRUE(b.open_direct(0));
  EXPECT_FALSE(a.tunnel());
  LobbyChannel ca(a), cb(b);
  const std::uint64_t to_b = direct_id(kLocal, b.port());
  ASSERT_TRUE(ca.send(to_b, {4, 5}, true, qv7mp::now_ms()));
  std::vector<LobbyChannel::In> in;
  std::vector<std::uint64_t> failed;
  // Runs on real time, so it stops as soon as the body has arrived and been acknowledged; the
  // count only bounds the wait.
  for (int i = 0; i < 2000 && (in.empty() || !ca.idle_to(to_b)); ++i) {
    cb.poll(qv7mp::now_ms(), in, failed);
    ca.poll(qv7mp::now_ms(), in, failed);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(in.size(), 1u);
  EXPECT_EQ(in[0].from, direct_id(kLocal, a.port()));
  EXPECT_EQ(in[0].data, (std::vector<std::uint8_t>{4, 5}));
  EXPECT_TRUE(ca.idle_to(to_b));
  EXPECT_TRUE(failed.empty());
}

TEST(MpLobbyChannel, OpensTheGlobalChannelToStrangersWhileItLives) {
  MpNetPair p;
  ASSERT_NE(p.a.manager(), nullptr);
  EXPECT_FALSE(p.a.manager()->open_global());
  {
    // The inner block ends the channel's life, and its destructor must close the global channel
    // again.
    LobbyChannel ch(p.a);
    EXPECT_TRUE(p.a.manager()->open_global());
    EXPECT_EQ(p.a.manager()->global().timing().retry_delay, 16u);
    EXPECT_EQ(p.a.manager()->global().timing().retry_limit, 40u);
    // The largest 32-bit value, so giving up is decided by the 40 retries and not by elapsed time.
    EXPECT_EQ(p.a.manager()->global().timing().timeout, 0xFFFFFFFFu);
  }
  EXPECT_FALSE(p.a.manager()->open_global());
}

TEST(MpNetTransport, TheSharedTransportIsTheMatchsKeepAlive) {
  // Held through the base class, so tick must work through that interface, even before a transport
  // is opened.
  std::shared_ptr<qv7::net::NetTransport> t = std::make_shared<MpNet>();
  t->tick(5);  // nothing opened: nothing to keep alive, and no fault
  SUCCEED();
}

}  // namespace mp_net_test
