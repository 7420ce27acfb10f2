/*
 * Checks how address text is read and written, and how a UDP socket behaves on real loopback
 * ports. The socket tests open with port 0, so the system picks a free port and parallel runs do
 * not collide; the peer's address is then built from local_port(). Between them they cover an
 * empty queue, a datagram too big for the buffer, closed and moved-from sockets, and a port
 * already taken.
 */
#include <gtest/gtest.h>

#include <string>

#include "net/udp_socket.h"

namespace udp_socket_test {

using qv7::net::NetAddr;
using qv7::net::UdpSocket;

TEST(NetAddrParse, ReadsAddressAndPortAndRefusesTheRest) {
  struct Case {
    const char* text;
    bool ok;
    std::uint32_t ip;
    std::uint16_t port;
  };
  // Text without a port takes the 5000 passed to parse. The long negative number would become 255
  // if it wrapped in 32 bits (4294967296 - 4294967041), so it must be refused before any
  // narrowing.
  const Case cases[] = {
      {"10.0.0.1", true, 0x0A000001u, 5000},   {"10.0.0.1:80", true, 0x0A000001u, 80},
      {"192.168.0.1:50010", true, 0xC0A80001u, 50010},
      {"10.0.0.1:80x", false, 0, 0},           {"256.0.0.1", false, 0, 0},
      {"10.0.0.1:70000", false, 0, 0},         {":70000", false, 0, 0},
      {":80x", false, 0, 0},                   {"10.0.0", false, 0, 0},
      {"-4294967041.0.0.1", false, 0, 0},      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    // The odd starting value shows whether a refused parse wrote part of its result.
    NetAddr out{0x01020304u, 7};
    EXPECT_EQ(NetAddr::parse(c.text, out, 5000), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(out.ip, c.ip) << c.text;
      EXPECT_EQ(out.port, c.port) << c.text;
    } else {
      EXPECT_EQ(out, (NetAddr{0x01020304u, 7})) << c.text;  // untouched
    }
  }
}

TEST(NetAddrParse, ToStringIsDottedWithPort) {
  EXPECT_EQ((NetAddr{0xC0A80001u, 50010}).to_string(), "192.168.0.1:50010");
}

TEST(UdpSocketLoopback, ChosenPortNothingPendingAndOversizedSkipped) {
  UdpSocket a;
  UdpSocket b;
  ASSERT_TRUE(a.open(0, 0x7F000001u, false)) << a.error();
  ASSERT_TRUE(b.open(0, 0x7F000001u, false)) << b.error();
  ASSERT_NE(a.local_port(), 0);
  NetAddr from{1, 2};
  // Sixteen bytes hold the 3-byte datagram below but not the 64-byte one.
  std::uint8_t buf[16];
  EXPECT_EQ(b.recv_from(from, buf, sizeof buf), UdpSocket::kWouldBlock);
  EXPECT_EQ(from, (NetAddr{1, 2}));
  // Having nothing to read is no error, so no text is set.
  EXPECT_TRUE(b.error().empty());

  const NetAddr to{0x7F000001u, b.local_port()};
  std::uint8_t big[64] = {};
  const std::uint8_t small[3] = {7, 8, 9};
  ASSERT_EQ(a.send_to(to, big, sizeof big), 64);
  ASSERT_EQ(a.send_to(to, small, sizeof small), 3);
  int n = UdpSocket::kWouldBlock;
  // Retries because delivery may lag the send; the limit keeps a lost datagram from hanging the
  // test.
  for (int i = 0; i < 1000 && n == UdpSocket::kWouldBlock; ++i) n = b.recv_from(from, buf, sizeof buf);
  ASSERT_EQ(n, 3);  // the 64-byte datagram did not fit and was skipped
  EXPECT_EQ(buf[2], 9);
  EXPECT_EQ(from, (NetAddr{0x7F000001u, a.local_port()}));
}

TEST(UdpSocketLoopback, ClosedAndMovedSockets) {
  UdpSocket closed;
  NetAddr from;
  std::uint8_t b[4] = {};
  EXPECT_EQ(closed.send_to(NetAddr{0x7F000001u, 9}, b, 4), -1);
  EXPECT_EQ(closed.recv_from(from, b, 4), -1);
  EXPECT_EQ(closed.local_port(), 0);
  EXPECT_FALSE(closed.set_broadcast(true));
  closed.close();  // releases nothing

  UdpSocket a;
  ASSERT_TRUE(a.open(0, 0x7F000001u, true));
  const std::uint16_t port = a.local_port();
  UdpSocket moved(std::move(a));
  // Reading the moved-from socket is deliberate: it must be closed, as the port now belongs to the
  // new owner.
  EXPECT_FALSE(a.is_open());
  EXPECT_EQ(moved.local_port(), port);
  EXPECT_TRUE(moved.set_broadcast(true));
  UdpSocket other;
  other = std::move(moved);
  EXPECT_EQ(other.local_port(), port);
  EXPECT_FALSE(moved.is_open());
}

TEST(UdpSocketLoopback, BindFailureLeavesTheSocketClosedWithItsText) {
  UdpSocket a;
  ASSERT_TRUE(a.open(0, 0x7F000001u, false));
  UdpSocket b;
  EXPECT_FALSE(b.open(a.local_port(), 0x7F000001u, false));
  EXPECT_FALSE(b.is_open());
  // rfind from position 0 tests for a prefix; the rest of the text is the system's.
  EXPECT_EQ(b.error().rfind("bind: ", 0), 0u) << b.error();
}

}  // namespace udp_socket_test
