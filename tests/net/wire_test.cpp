/*
 * Pins the byte layout of network datagrams: the checksum in front of the payload, the tunnel
 * prefix that carries source and destination ids, and the tunnel ping. Expected bytes are written
 * out by hand, so a change of byte order or length limit fails here even when building and
 * checking still agree with each other.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/wire.h"

namespace wire_test {

using namespace qv7::net;
using Bytes = std::vector<std::uint8_t>;

Bytes wire_test_bytes(const char* s) { return Bytes(s, s + std::strlen(s)); }

TEST(PacketCrc, KnownValuesAndZeroPadding) {
  const Bytes abc = wire_test_bytes("abc");
  const Bytes abcde = wire_test_bytes("abcde");
  EXPECT_EQ(packet_crc(abc.data(), abc.size()), 0x00636261u);
  // This equals the first four bytes read little-endian, 0x64636261, doubled to 0xC8C6C4C2, plus
  // the last byte 0x65.
  EXPECT_EQ(packet_crc(abcde.data(), abcde.size()), 0xC8C6C527u);
  EXPECT_EQ(packet_crc(nullptr, 0), 0u);
  Bytes padded = abcde;
  // Zeros that fill up the last four-byte group leave the sum as it was, so the checksum cannot
  // tell the two lengths apart.
  padded.resize(8, 0);
  EXPECT_EQ(packet_crc(padded.data(), padded.size()), 0xC8C6C527u);
}

TEST(Datagram, BuildLimitsAndCheckBounds) {
  Bytes out{1, 2, 3};
  // 636 payload bytes and the 4-byte checksum make the 640-byte limit for building.
  const Bytes p636(636, 0x5A);
  ASSERT_TRUE(build_datagram(p636.data(), p636.size(), out));
  EXPECT_EQ(out.size(), 640u);
  const Bytes p637(637, 0x5A);
  Bytes untouched{9};
  EXPECT_FALSE(build_datagram(p637.data(), p637.size(), untouched));
  EXPECT_EQ(untouched, Bytes{9});

  const std::uint8_t* payload = nullptr;
  std::size_t len = 99;
  ASSERT_TRUE(check_datagram(out.data(), out.size(), &payload, &len));
  EXPECT_EQ(len, 636u);
  EXPECT_EQ(payload, out.data() + 4);
  out[100] ^= 1;
  EXPECT_FALSE(check_datagram(out.data(), out.size(), &payload, &len));

  // The checksum of nothing is 0, so four zero bytes are a valid datagram with an empty payload.
  const Bytes zero4(4, 0);
  ASSERT_TRUE(check_datagram(zero4.data(), zero4.size(), &payload, &len));
  EXPECT_EQ(len, 0u);
  EXPECT_FALSE(check_datagram(zero4.data(), 3, &payload, &len));

  // 641 to 643 bytes pass with a right checksum, 644 never.
  for (std::size_t total : {641u, 643u, 644u}) {
    // The receiving side takes slightly more than build_datagram makes, so the datagram is put
    // together by hand.
    Bytes d(total, 0x11);
    const std::uint32_t c = packet_crc(d.data() + 4, total - 4);
    std::memcpy(d.data(), &c, 4);
    EXPECT_EQ(check_datagram(d.data(), d.size(), &payload, &len), total <= 643) << total;
  }
}

TEST(Tunnel, WrapBothModesAndUnwrapRules) {
  const Bytes payload{0xAB, 0xCD};
  Bytes out;
  // The short prefix keeps the low 16 bits of each id, high byte first: 0x12345 travels as 23 45.
  // The long one holds 32 bits, low byte first.
  tunnel_wrap(TunnelMode::Short, 0x12345, 0x6, payload.data(), payload.size(), out);
  EXPECT_EQ(out, (Bytes{0x23, 0x45, 0x00, 0x06, 0xAB, 0xCD}));
  tunnel_wrap(TunnelMode::Long, 0x01020304, 0xFFFFFFFE, nullptr, 0, out);
  EXPECT_EQ(out, (Bytes{4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF}));

  std::uint32_t src = 0, dst = 0;
  const std::uint8_t* p = nullptr;
  std::size_t n = 99;
  ASSERT_TRUE(tunnel_unwrap(TunnelMode::Long, out.data(), out.size(), &src, &dst, &p, &n, -1));
  EXPECT_EQ(src, 0x01020304u);
  EXPECT_EQ(dst, 0xFFFFFFFEu);
  EXPECT_EQ(n, 0u);  // the keep-alive: empty payload accepted
  EXPECT_FALSE(tunnel_unwrap(TunnelMode::Long, out.data(), 7, &src, &dst, &p, &n, -1));
  // The same bytes passed with -1 as the last argument; 5 matches neither id in them and they are
  // refused.
  EXPECT_FALSE(tunnel_unwrap(TunnelMode::Long, out.data(), out.size(), &src, &dst, &p, &n, 5));

  // Unlike the long mode, the short mode refuses a prefix with nothing behind it.
  const Bytes short4{0, 1, 0, 2};
  EXPECT_FALSE(tunnel_unwrap(TunnelMode::Short, short4.data(), 4, nullptr, nullptr, &p, &n, -1));
  const Bytes plain{1, 2, 3};
  // Without a tunnel there is no prefix: all three bytes are payload and the source reads 0. The
  // id pointers may be null.
  ASSERT_TRUE(tunnel_unwrap(TunnelMode::None, plain.data(), 3, &src, nullptr, &p, &n, -1));
  EXPECT_EQ(src, 0u);
  EXPECT_EQ(n, 3u);
}

TEST(Tunnel, PingAndReply) {
  const Bytes ping = make_tunnel_ping(0xDEADBEEF);
  ASSERT_EQ(ping.size(), 50u);
  EXPECT_EQ(ping[8], 0xEF);
  EXPECT_EQ(ping[11], 0xDE);
  // A reply is laid out like the ping's first 12 bytes, eight zeros and the nonce, so the ping's
  // head can stand in for one.
  Bytes reply(ping.begin(), ping.begin() + 12);
  EXPECT_TRUE(is_tunnel_ping_reply(reply.data(), reply.size(), 0xDEADBEEF));
  EXPECT_FALSE(is_tunnel_ping_reply(reply.data(), reply.size(), 0xDEADBEEE));
  Bytes padded = reply;
  padded.push_back(0);
  EXPECT_FALSE(is_tunnel_ping_reply(padded.data(), padded.size(), 0xDEADBEEF));
  // The bytes before the nonce must be zero even when the nonce is right.
  reply[3] = 1;
  EXPECT_FALSE(is_tunnel_ping_reply(reply.data(), reply.size(), 0xDEADBEEF));
}

}  // namespace wire_test
