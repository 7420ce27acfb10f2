#include <gtest/gtest.h>

#include <vector>

#include "net/byte_order.h"
#include "net/loopback_hub.h"
#include "net/net_manager.h"
#include "net/udp_datagram_io.h"
#include "net/wire.h"
#include "tests/net/relay_stand_in.h"

namespace net_manager_test {

using namespace qv7::net;
using Bytes = std::vector<std::uint8_t>;

const PeerAddr kA{NetAddr{0x0A000001u, 5000}, 0};
const PeerAddr kB{NetAddr{0x0A000002u, 5000}, 0};

// Member order matters: the hub and both managers read clock through this, and the managers use
// endpoints the hub created, so clock and hub must be built first and destroyed last. The captured
// this also ties the pair to its address, so it must not be copied or moved.
struct HubPair {
  std::uint32_t clock = 0;
  LoopbackHub hub{[this] { return clock; }, 1};
  LoopbackHub::Endpoint& ea = hub.create(kA);
  LoopbackHub::Endpoint& eb = hub.create(kB);
  NetManager a{ea, [this] { return clock; }, 0xAA04};
  NetManager b{eb, [this] { return clock; }, 0xAA04};
  // Time advances first, then a runs before b: what a sends can reach b in the same round, while
  // b's answer waits for a's next turn.
  void pump(int rounds) {
    for (int i = 0; i < rounds; ++i) {
      clock += 16;
      a.service();
      b.service();
    }
  }
};

TEST(NetManagerConnections, EmptyManagerAndConnectionLimits) {
  HubPair p;
  const std::uint8_t x[1] = {1};
  EXPECT_TRUE(p.a.send_private(x, 1, true, -1));
  Bytes out;
  int player = -1;
  EXPECT_FALSE(p.a.get_private(out, player));
  EXPECT_EQ(p.a.response_time(), 0u);
  EXPECT_EQ(p.hub.in_flight(), 0u);

  // Ids 0 to 6 fill all seven places. Removing id 3 closes the gap, so id 4 moves to index 3 and
  // index 6 becomes empty; adding id 3 again appends it at index 6 rather than restoring its old
  // place.
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(p.a.create_connection(i, PeerAddr{NetAddr{1, 1}, std::uint32_t(i)}));
  EXPECT_FALSE(p.a.create_connection(7, kB));
  EXPECT_FALSE(p.a.create_connection(3, kB));
  EXPECT_TRUE(p.a.destroy_connection(3));
  EXPECT_FALSE(p.a.destroy_connection(3));
  EXPECT_EQ(p.a.connection_id(3), 4);  // the others keep their order
  EXPECT_EQ(p.a.connection_id(6), -1);
  EXPECT_TRUE(p.a.create_connection(3, kB));
  EXPECT_EQ(p.a.connection_index(3), 6);
}

TEST(NetManagerRouting, PrivateTrafficFlowsAndRestartsIdsAfterReconnect) {
  HubPair p;
  ASSERT_TRUE(p.a.create_connection(1, kB));
  ASSERT_TRUE(p.b.create_connection(0, kA));
  const std::uint8_t x[3] = {1, 2, 3};
  ASSERT_TRUE(p.a.send_private(x, 3, true, 1));
  p.pump(3);
  Bytes out;
  int player = -1;
  ASSERT_TRUE(p.b.get_private(out, player));
  EXPECT_EQ(player, 0);
  EXPECT_EQ(out, (Bytes{1, 2, 3}));
  EXPECT_EQ(p.a.connection(1)->send_queued(), 0u);  // acknowledged
  ASSERT_TRUE(p.b.destroy_connection(0));
  ASSERT_TRUE(p.b.create_connection(0, kA));
  // A new connection starts one before id 0: adding 1 to 0xFFFFFFFF wraps to 0 in 32 bits.
  EXPECT_EQ(p.b.connection(0)->received_upto(), 0xFFFFFFFFu);
}

TEST(NetManagerRouting, UnroutableAndBadDatagramsAreCounted) {
  HubPair p;
  ASSERT_TRUE(p.b.create_connection(0, kA));
  Bytes datagram;
  // A private packet from the right address but another tunnel id.
  Bytes pkt(14, 0);
  store_u16le(pkt.data(), 0xAA04);
  pkt[2] = 1;
  // Same network address as the connected peer but id 7 instead of 0, so the match must fail on
  // the id alone.
  LoopbackHub::Endpoint& stranger = p.hub.create(PeerAddr{kA.addr, 7});
  ASSERT_TRUE(build_datagram(pkt.data(), pkt.size(), datagram));
  stranger.send(kB, datagram.data(), datagram.size());
  // A foreign magic, a one-byte payload and a damaged checksum.
  store_u16le(pkt.data(), 0xBEEF);
  build_datagram(pkt.data(), pkt.size(), datagram);
  p.ea.send(kB, datagram.data(), datagram.size());
  // Just the first byte, 0xEF, is wrapped, too short for a two-byte magic. Its checksum is still
  // valid, so it counts as unroutable; flipping the bits of byte 0 afterwards makes the one bad
  // datagram.
  build_datagram(pkt.data(), 1, datagram);
  p.ea.send(kB, datagram.data(), datagram.size());
  datagram[0] ^= 0xFF;
  p.ea.send(kB, datagram.data(), datagram.size());
  p.b.service();
  EXPECT_EQ(p.b.unroutable(), 3u);
  EXPECT_EQ(p.b.bad_datagrams(), 1u);
  Bytes out;
  int player = -1;
  EXPECT_FALSE(p.b.get_private(out, player));
}

TEST(NetManagerRouting, GlobalMagicAlwaysGoesToTheGlobalChannel) {
  HubPair p;
  const PeerAddr kOther{NetAddr{0x0A000003u, 5000}, 0};
  NetManager other{p.hub.create(kOther), [&p] { return p.clock; }, 0x7777};
  // Only a session peer is heard, whatever its own manager's magic.
  ASSERT_TRUE(p.b.create_connection(2, kOther));
  const std::uint8_t x[2] = {9, 9};
  // The sender has no connection of its own and names the destination directly; the receiver's
  // connection 2 is what admits the packet.
  ASSERT_TRUE(other.send_global(x, 2, true, &kB));
  other.service();
  p.b.service();
  ReceivedPacket got;
  ASSERT_TRUE(p.b.get_global(got));
  EXPECT_EQ(got.magic, 0x7777);
  EXPECT_EQ(got.payload, (Bytes{9, 9}));
}

TEST(LoopbackHubDelivery, LossDelayOrderAndPartitions) {
  std::uint32_t clock = 0;
  LoopbackHub hub([&] { return clock; }, 7);
  auto& a = hub.create(kA);
  auto& b = hub.create(kB);
  const std::uint8_t x[1] = {1};
  const std::uint8_t y[1] = {2};
  hub.set_delay(5, 5);
  a.send(kB, x, 1);
  a.send(kB, y, 1);
  PeerAddr from;
  Bytes out;
  clock = 4;
  EXPECT_FALSE(b.recv(from, out));
  clock = 5;
  ASSERT_TRUE(b.recv(from, out));
  EXPECT_EQ(out, Bytes{1});  // same due time: sending order
  EXPECT_EQ(from, kA);
  ASSERT_TRUE(b.recv(from, out));
  EXPECT_EQ(out, Bytes{2});

  // Cutting kB alone stops both directions, and the loss is counted at the send, before anyone
  // receives. The count is cumulative: these 2 plus the 10 below give 12.
  hub.set_partitioned(kB, true);
  EXPECT_TRUE(hub.cut(kB));
  a.send(kB, x, 1);
  b.send(kA, x, 1);
  EXPECT_EQ(hub.dropped(), 2u);
  hub.set_partitioned(kB, false);
  EXPECT_FALSE(hub.cut(kB));

  hub.set_loss(1.0);
  for (int i = 0; i < 10; ++i) a.send(kB, x, 1);
  EXPECT_EQ(hub.dropped(), 12u);
  EXPECT_EQ(hub.in_flight(), 0u);
}

TEST(UdpDatagramEndpoints, ShortTunnelAcceptsOnlyItsLow16BitId) {
  UdpSocket relay;  // plays the relay by hand
  ASSERT_TRUE(relay.open(0, 0x7F000001u, false));
  const NetAddr relay_addr{0x7F000001u, relay.local_port()};
  UdpDatagramIO io;
  int foreign_seen = 0;
  ASSERT_TRUE(io.open_relay(0, 0x7F000001u, relay_addr, 0x10005,
                            [&](const NetAddr&, const std::uint8_t*, std::size_t) { ++foreign_seen; }));
  io.set_mode(TunnelMode::Short);
  const NetAddr io_addr{0x7F000001u, io.socket().local_port()};
  Bytes d;
  const std::uint8_t body[1] = {42};
  tunnel_wrap(TunnelMode::Short, 0x0009, 0x0006, body, 1, d);
  relay.send_to(io_addr, d.data(), d.size());
  // The low 16 bits of 0x10005 are 0x0005, so this one is accepted and 0x0006 is foreign. The
  // foreign one goes first because the loop stops at the first accepted datagram.
  tunnel_wrap(TunnelMode::Short, 0x0009, 0x0005, body, 1, d);
  relay.send_to(io_addr, d.data(), d.size());
  PeerAddr from;
  Bytes out;
  bool got = false;
  for (int i = 0; i < 1000 && !got; ++i) got = io.recv(from, out);
  ASSERT_TRUE(got);
  EXPECT_EQ(out, Bytes{42});
  EXPECT_EQ(from, (PeerAddr{relay_addr, 9}));
  EXPECT_EQ(foreign_seen, 1);
  EXPECT_EQ(io.foreign(), 1);
}

TEST(RelayStandInTest, ForwardsOnlyFromTheRegisteredIdAndAnswersPings) {
  qv7::net::testing::RelayStandIn relay;
  ASSERT_TRUE(relay.open());
  std::vector<Bytes> replies;
  UdpDatagramIO a;
  UdpDatagramIO b;
  auto on_foreign = [&](const NetAddr&, const std::uint8_t* d, std::size_t n) { replies.emplace_back(d, d + n); };
  ASSERT_TRUE(a.open_relay(0, 0x7F000001u, relay.address(), 11, on_foreign));
  ASSERT_TRUE(b.open_relay(0, 0x7F000001u, relay.address(), 22, nullptr));
  relay.register_client(11, NetAddr{0x7F000001u, a.socket().local_port()});
  relay.register_client(22, NetAddr{0x7F000001u, b.socket().local_port()});

  const std::uint8_t body[2] = {5, 6};
  ASSERT_TRUE(a.send(PeerAddr{relay.address(), 22}, body, 2));
  ASSERT_TRUE(a.send_keep_alive());
  const Bytes ping = make_tunnel_ping(0x1234);
  ASSERT_TRUE(a.send_to_relay(ping.data(), ping.size()));
  // b claims a's id: refused.
  Bytes forged;
  // The relay ties id 11 to a's port, so the same id coming from b's socket is refused there; the
  // local send itself still succeeds.
  tunnel_wrap(TunnelMode::Long, 11, 22, body, 2, forged);
  ASSERT_TRUE(b.send_to_relay(forged.data(), forged.size()));

  PeerAddr from;
  Bytes out;
  int received = 0;
  // Runs until both body datagrams are forwarded or refused and the ping is answered. Calling recv
  // on a is what hands the reply to on_foreign.
  for (int i = 0; i < 2000 && (relay.forwarded() + relay.refused() < 2 || replies.empty()); ++i) {
    relay.pump();
    while (b.recv(from, out)) ++received;
    a.recv(from, out);
  }
  // Further rounds let late or repeated datagrams show up before the exact counts are checked.
  for (int i = 0; i < 50; ++i) {
    relay.pump();
    while (b.recv(from, out)) ++received;
  }
  EXPECT_EQ(relay.forwarded(), 1);
  EXPECT_EQ(relay.refused(), 1);
  EXPECT_EQ(relay.keep_alives(), 1);
  EXPECT_EQ(relay.pings(), 1);
  EXPECT_EQ(received, 1);
  EXPECT_EQ(from, (PeerAddr{relay.address(), 11}));
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_TRUE(is_tunnel_ping_reply(replies[0].data(), replies[0].size(), 0x1234));
}

}  // namespace net_manager_test
