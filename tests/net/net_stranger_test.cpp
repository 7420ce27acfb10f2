// A running network game over real UDP sockets on 127.0.0.1, and a third socket that is no peer
// of it: whatever the stranger sends, acknowledgement requests or forged acknowledgements, on
// the global channel or a private one, it hears nothing back and changes nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "net/byte_order.h"
#include "net/channel.h"
#include "net/net_game.h"
#include "net/udp_datagram_io.h"
#include "net/wire.h"

namespace net_stranger_test {

using namespace qv7::net;

constexpr std::uint32_t kLoopback = 0x7F000001u;
constexpr std::uint16_t kGameMagic = 0xAA04;

// One channel packet of the given header size as it travels: checksum, magic, code and id.
std::vector<std::uint8_t> stranger_datagram(std::size_t header, std::uint16_t magic, std::uint8_t code,
                                            std::uint32_t id, const std::vector<std::uint8_t>& body = {}) {
  std::vector<std::uint8_t> packet(header, 0);
  store_u16le(packet.data(), magic);
  packet[channel_format::kCodeOffset] = code;
  store_u32le(packet.data() + channel_format::kIdOffset, id);
  if (header == channel_format::kGlobalHeader) store_u16le(packet.data() + channel_format::kOwnerMagicOffset, 0x7777);
  packet.insert(packet.end(), body.begin(), body.end());
  std::vector<std::uint8_t> datagram;
  EXPECT_TRUE(build_datagram(packet.data(), packet.size(), datagram));
  return datagram;
}

// Two players, each on its own socket and manager; `a` is player 0, `b` player 1.
struct UdpDuo {
  std::uint32_t clock = 0;
  UdpDatagramIO ia, ib;
  std::unique_ptr<NetManager> ma, mb;
  std::unique_ptr<NetGame> a, b;
  PeerAddr addr_a, addr_b;

  bool open() {
    if (!ia.open_direct(0, kLoopback) || !ib.open_direct(0, kLoopback)) return false;
    addr_a = PeerAddr{NetAddr{kLoopback, ia.socket().local_port()}, 0};
    addr_b = PeerAddr{NetAddr{kLoopback, ib.socket().local_port()}, 0};
    ma = std::make_unique<NetManager>(ia, [this] { return clock; }, kGameMagic);
    mb = std::make_unique<NetManager>(ib, [this] { return clock; }, kGameMagic);
    NetGameConfig c;
    c.players = {0, 1};
    c.host_id = 0;
    c.self_id = 0;
    c.timing_master = 1;
    c.peers = {NetPeer{1, addr_b, "Bea"}};
    a = std::make_unique<NetGame>(*ma, c);
    c.self_id = 1;
    c.timing_master = 0;
    c.peers = {NetPeer{0, addr_a, "Al"}};
    b = std::make_unique<NetGame>(*mb, c);
    return true;
  }
};

TEST(NetStranger, GetsNoAnswerAndCannotAcknowledgeAPeersPendingMessage) {
  UdpDuo d;
  ASSERT_TRUE(d.open());
  // A reliable chat line from a to b: sent once, still waiting for b's acknowledgement.
  d.a->send_chat("Al", "hello", 0);
  ASSERT_TRUE(d.ma->global().pending_to(d.addr_b));

  UdpSocket stranger;
  ASSERT_TRUE(stranger.open(0, kLoopback, false)) << stranger.error();
  const NetAddr to_a = d.addr_a.addr;
  ChatMessage chat;
  chat.name = "Mallory";
  chat.text = u"hi";
  const MsgBytes chat_body = encode_chat(chat);
  int sent = 0;
  auto send = [&](const std::vector<std::uint8_t>& datagram) {
    ASSERT_EQ(stranger.send_to(to_a, datagram.data(), datagram.size()), static_cast<int>(datagram.size()));
    ++sent;
  };
  // Ten thousand datagrams in rounds, each round polled, so that the socket's buffer never
  // drops one before the peer has seen it.
  std::vector<NetChat> chats;
  std::vector<AwayNotice> aways;
  for (std::uint32_t id = 0; id < 2500; ++id) {
    // Global packets that ask for an acknowledgement, some of them chat lines.
    send(stranger_datagram(channel_format::kGlobalHeader, channel_format::kGlobalMagic, channel_format::kCodeAckWanted,
                           id, id % 20 == 3 ? chat_body : std::vector<std::uint8_t>{1, 2, 3, 4}));
    // Forged acknowledgements of the ids the peers' messages take, from 0.
    send(stranger_datagram(channel_format::kGlobalHeader, channel_format::kGlobalMagic, channel_format::kCodeAck, id));
    // The game's own channels: an acknowledgement request and a forged acknowledgement.
    send(stranger_datagram(channel_format::kPrivateHeader, kGameMagic, channel_format::kCodeAckWanted, id));
    send(stranger_datagram(channel_format::kPrivateHeader, kGameMagic, channel_format::kCodeAck, id));
    if (id % 20 == 19) d.a->poll_global(chats, aways);
  }
  ASSERT_EQ(sent, 10000);
  for (int i = 0; i < 3; ++i) {
    d.a->poll_global(chats, aways);
    d.clock += 16;
  }
  EXPECT_TRUE(chats.empty());
  EXPECT_GE(d.ma->unroutable(), 10000u);
  // Loopback delivery is immediate: an answer would be waiting by now.
  NetAddr from;
  std::uint8_t buf[2048];
  EXPECT_EQ(stranger.recv_from(from, buf, sizeof buf), UdpSocket::kWouldBlock);
  EXPECT_TRUE(d.ma->global().pending_to(d.addr_b));

  // The real peer gets the line, and its acknowledgement retires it.
  d.b->poll_global(chats, aways);
  ASSERT_EQ(chats.size(), 1u);
  EXPECT_EQ(chats[0].player, 0);
  EXPECT_EQ(chats[0].text, "hello");
  d.a->poll_global(chats, aways);
  d.clock += 16;
  d.a->poll_global(chats, aways);
  EXPECT_FALSE(d.ma->global().pending_to(d.addr_b));
  EXPECT_EQ(chats.size(), 1u);
}

// A lobby's manager hears everybody on its global channel, so a joining player's first packet
// gets through and is acknowledged. A stranger there is still answered, but its
// acknowledgements retire nothing queued for a seated player.
TEST(NetStranger, OnTheOpenGlobalChannelIsAnsweredButCancelsNothing) {
  std::uint32_t clock = 0;
  UdpDatagramIO ia, ib;
  ASSERT_TRUE(ia.open_direct(0, kLoopback));
  ASSERT_TRUE(ib.open_direct(0, kLoopback));
  const PeerAddr addr_a{NetAddr{kLoopback, ia.socket().local_port()}, 0};
  const PeerAddr addr_b{NetAddr{kLoopback, ib.socket().local_port()}, 0};
  NetManager ma(ia, [&] { return clock; }, kGameMagic);
  NetManager mb(ib, [&] { return clock; }, kGameMagic);
  ma.set_open_global(true);
  mb.set_open_global(true);
  const std::uint8_t body[4] = {9, 8, 7, 6};
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(ma.send_global(body, sizeof body, true, &addr_b));
  ma.service();  // sent once; b has not read its socket yet
  ASSERT_TRUE(ma.global().pending_to(addr_b));

  UdpSocket stranger;
  ASSERT_TRUE(stranger.open(0, kLoopback, false)) << stranger.error();
  for (std::uint32_t id = 0; id < 64; ++id) {
    const auto forged = stranger_datagram(channel_format::kGlobalHeader, channel_format::kGlobalMagic,
                                          channel_format::kCodeAck, id);
    ASSERT_EQ(stranger.send_to(addr_a.addr, forged.data(), forged.size()), static_cast<int>(forged.size()));
  }
  const auto knock = stranger_datagram(channel_format::kGlobalHeader, channel_format::kGlobalMagic,
                                       channel_format::kCodeAckWanted, 5, {1, 2, 3, 4});
  ASSERT_EQ(stranger.send_to(addr_a.addr, knock.data(), knock.size()), static_cast<int>(knock.size()));
  clock += 16;
  ma.service();
  EXPECT_TRUE(ma.global().pending_to(addr_b));
  EXPECT_EQ(ma.global().send_queued(), 3u);
  // The knock is heard and acknowledged to the stranger.
  ReceivedPacket p;
  ASSERT_TRUE(ma.get_global(p));
  EXPECT_EQ(p.from.addr.port, stranger.local_port());
  NetAddr from;
  std::uint8_t buf[2048];
  const int n = stranger.recv_from(from, buf, sizeof buf);
  ASSERT_GT(n, 0);
  const std::uint8_t* payload = nullptr;
  std::size_t len = 0;
  ASSERT_TRUE(check_datagram(buf, static_cast<std::size_t>(n), &payload, &len));
  ASSERT_GE(len, channel_format::kGlobalHeader);
  EXPECT_EQ(payload[channel_format::kCodeOffset], channel_format::kCodeAck);
  EXPECT_EQ(load_u32le(payload + channel_format::kIdOffset), 5u);

  // The seated player's own acknowledgements retire the three.
  mb.service();
  clock += 16;
  ma.service();
  clock += 16;
  ma.service();
  EXPECT_FALSE(ma.global().pending_to(addr_b));
  EXPECT_EQ(ma.global().send_queued(), 0u);
}

}  // namespace net_stranger_test
