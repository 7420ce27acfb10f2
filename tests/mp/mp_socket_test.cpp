/*
 * Checks the network layer under the multiplayer code, from reading addresses to a line-based TCP
 * stream. The address tests run tables of texts and interface lists through functions whose
 * answers do not depend on the machine, and host names go to a look-up supplied by the test. The
 * stream tests connect a TcpStream to a small server on the loopback address. The stream moves
 * data only when polled, so those tests connect, accept, then poll in short rounds until a state
 * or a line turns up.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "mp/mp_socket.h"

namespace mp_socket_test {

using qv7mp::Addr;
using qv7mp::LocalIf;

constexpr std::uint32_t ip4(int a, int b, int c, int d) {
  return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(b) << 16) |
         (static_cast<std::uint32_t>(c) << 8) | static_cast<std::uint32_t>(d);
}

TEST(MpAddr, PrintsDottedQuadAndPort) {
  EXPECT_EQ((Addr{ip4(127, 0, 0, 1), 50020}).str(), "127.0.0.1:50020");
  EXPECT_EQ((Addr{ip4(192, 168, 1, 20), 0}).ip_str(), "192.168.1.20");
  EXPECT_EQ(Addr{}.ip_str(), "0.0.0.0");
}

TEST(MpParseIpv4, AcceptsFourNumbersAndRefusesTheRest) {
  // Leading zeros are read as decimal, so "001.020" means 1.20. A blank on either side, a missing
  // or fifth number, a value above 255 and one too long for an integer are refused.
  struct Case {
    const char* text;
    bool ok;
    std::uint32_t ip;
  };
  const Case cases[] = {
      {"10.0.0.1", true, ip4(10, 0, 0, 1)},   {"255.255.255.255", true, 0xFFFFFFFFu},
      {"0.0.0.0", true, 0},                   {"192.168.001.020", true, ip4(192, 168, 1, 20)},
      {"10.0.0.1 ", false, 0},                {"10.0.0", false, 0},
      {"10.0.0.256", false, 0},               {"10.0.0.1.5", false, 0},
      {" 10.0.0.1", false, 0},                {"10..0.1", false, 0},
      {"", false, 0},                         {"10.0.0.99999999999999999999", false, 0},
      {"-1.0.0.1", false, 0},                 {"a.b.c.d", false, 0},
  };
  for (const Case& c : cases) {
    // A marker value shows that a refused text leaves the output alone; writing zero there would
    // pass for the address 0.0.0.0.
    std::uint32_t out = 0xDEADBEEFu;
    EXPECT_EQ(qv7mp::parse_ipv4(c.text, out), c.ok) << c.text;
    EXPECT_EQ(out, c.ok ? c.ip : 0xDEADBEEFu) << c.text;
  }
}

TEST(MpResolve, ReadsHostAndPortWithoutTheNetworkForDottedAddresses) {
  struct Case {
    const char* text;
    std::uint16_t default_port;
    bool ok;
    std::uint32_t ip;
    std::uint16_t port;
  };
  // Blanks around the host are dropped, even before the colon, and the port may have a blank and a
  // plus sign in front. A written port must lie in 1 to 65535, and an empty one does not fall back
  // to the default. A default of 0 is refused too, which stops "localhost" before it needs a
  // look-up.
  const Case cases[] = {
      {"192.168.1.20:50020", 50000, true, ip4(192, 168, 1, 20), 50020},
      {"192.168.1.20", 50000, true, ip4(192, 168, 1, 20), 50000},
      {"  192.168.1.20  ", 50000, true, ip4(192, 168, 1, 20), 50000},
      {"  192.168.1.20  :7", 50000, true, ip4(192, 168, 1, 20), 7},
      {"10.0.0.1: +80", 50000, true, ip4(10, 0, 0, 1), 80},
      {"192.168.1.20:", 50000, false, 0, 0},
      {"192.168.1.20:0", 50000, false, 0, 0},
      {"192.168.1.20:65536", 50000, false, 0, 0},
      {"192.168.1.20:12x", 50000, false, 0, 0},
      {"192.168.1.20:-5", 50000, false, 0, 0},
      {":50020", 50000, false, 0, 0},
      {"    ", 50000, false, 0, 0},
      {"", 50000, false, 0, 0},
      {"192.168.1.20", 0, false, 0, 0},
      {"localhost", 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    Addr out{1, 2};
    EXPECT_EQ(qv7mp::resolve(c.text, c.default_port, out), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(out, (Addr{c.ip, c.port})) << c.text;
    } else {
      EXPECT_EQ(out, (Addr{1, 2})) << c.text;
    }
  }
}

// Host names go to a look-up of the test's own, which records what it was asked: no query
// leaves the machine, and what resolve refuses before any look-up shows.
class MpResolveLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    qv7mp::set_host_lookup([this](const std::string& host, std::uint32_t& ip) {
      // Recorded before the answer is chosen, so names that are not found count as asked too.
      asked_.push_back(host);
      // The comparison is exact, so it also shows that capitals and the closing dot reach the
      // look-up unchanged.
      if (host != "gamebox" && host != "Game-Box.lan.") return false;
      ip = ip4(10, 0, 0, 9);
      return true;
    });
  }
  // The look-up holds a pointer to this fixture, so it has to be replaced before the fixture is
  // destroyed.
  void TearDown() override { qv7mp::set_host_lookup(nullptr); }

  std::vector<std::string> asked_;
};

TEST_F(MpResolveLookup, AHostNameIsLookedUpAndKeepsItsPort) {
  Addr out;
  ASSERT_TRUE(qv7mp::resolve("gamebox:1234", 50000, out));
  EXPECT_EQ(out, (Addr{ip4(10, 0, 0, 9), 1234}));
  ASSERT_TRUE(qv7mp::resolve("  Game-Box.lan.  ", 50000, out));
  EXPECT_EQ(out, (Addr{ip4(10, 0, 0, 9), 50000}));
  EXPECT_EQ(asked_, (std::vector<std::string>{"gamebox", "Game-Box.lan."})) << "blanks dropped first";
  out = Addr{1, 2};
  EXPECT_FALSE(qv7mp::resolve("nobody.lan", 50000, out));
  EXPECT_EQ(out, (Addr{1, 2})) << "a failed look-up writes nothing";
  EXPECT_TRUE(qv7mp::resolve("192.168.1.20", 50000, out));
  // The three are "gamebox", "Game-Box.lan." and "nobody.lan"; the dotted address added none.
  EXPECT_EQ(asked_.size(), 3u) << "a dotted address is never looked up";
}

TEST_F(MpResolveLookup, WhatCannotBeAHostNameIsRefusedWithoutALookUp) {
  const std::string label63(63, 'a');
  // Three labels of 63, three dots and 62 more letters make 254, one above the longest name
  // accepted.
  const std::string long_name = label63 + "." + label63 + "." + label63 + "." + std::string(62, 'a');  // 254
  for (const std::string& text :
       {std::string("bad host"), std::string("bad host:50020"), std::string("no_such_host"), std::string("-lead.lan"),
        std::string("trail-.lan"), std::string("a..b"), std::string(".lan"), std::string("lan.."),
        std::string("host.lan:"), std::string("10.0.0.256"), std::string("10.0.0.1.5"), std::string("1234"),
        label63 + "a.lan", long_name, std::string("caf\xC3\xA9.lan"), std::string("tab\there")}) {
    Addr out{1, 2};
    EXPECT_FALSE(qv7mp::resolve(text, 50000, out)) << text;
    EXPECT_EQ(out, (Addr{1, 2})) << text;
  }
  // The text after the check is built only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(asked_.empty()) << asked_.front();
}

TEST(MpHostNameForm, LabelsOfLettersDigitsAndInnerHyphens) {
  const std::string label63(63, 'x');
  const std::string name253 = label63 + "." + label63 + "." + label63 + "." + std::string(61, 'x');
  ASSERT_EQ(name253.size(), 253u);
  for (const std::string& ok : {std::string("gamebox"), std::string("Game-Box.lan"), std::string("a1.b-2.c3"),
                                std::string("x.lan."), std::string("10.0.0.lan"), std::string("1e100"), label63,
                                name253, name253 + "."}) {
    EXPECT_TRUE(qv7mp::host_name_form(ok)) << ok;
  }
  for (const std::string& bad : {std::string(""), std::string("."), std::string("a b"), std::string("a_b"),
                                 std::string("-a"), std::string("a-"), std::string("a.-b"), std::string("a..b"),
                                 std::string("a.b.."), label63 + "x", name253 + "x", std::string("10.0.0.1"),
                                 std::string("host.42")}) {
    EXPECT_FALSE(qv7mp::host_name_form(bad)) << bad;
  }
}

TEST(MpClock, NeverGoesBackwards) {
  const std::uint64_t a = qv7mp::now_ms();
  const std::uint64_t b = qv7mp::now_ms();
  // Equal values are fine, because both calls can fall within the same millisecond.
  EXPECT_LE(a, b);
}

TEST(MpBroadcastTargets, DirectedBroadcastsPlusLoopbackAndAllOnes) {
  struct Case {
    std::vector<LocalIf> ifs;
    std::vector<std::uint32_t> want;
  };
  const Case cases[] = {
      {{}, {ip4(127, 0, 0, 1), 0xFFFFFFFFu}},
      {{{ip4(192, 168, 1, 7), ip4(255, 255, 255, 0), ""}}, {ip4(127, 0, 0, 1), ip4(192, 168, 1, 255), 0xFFFFFFFFu}},
      {{{ip4(192, 168, 1, 7), 0, ""}}, {ip4(127, 0, 0, 1), ip4(192, 168, 1, 255), 0xFFFFFFFFu}},
      {{{ip4(192, 168, 1, 7), 0xFFFFFFFFu, ""}}, {ip4(127, 0, 0, 1), 0xFFFFFFFFu}},
      {{{ip4(127, 0, 0, 1), ip4(255, 0, 0, 0), "lo"}, {0, 0, "x"}}, {ip4(127, 0, 0, 1), 0xFFFFFFFFu}},
      {{{ip4(10, 1, 2, 3), ip4(255, 0, 0, 0), ""}, {ip4(10, 9, 9, 9), ip4(255, 0, 0, 0), ""}},
       {ip4(10, 255, 255, 255), ip4(127, 0, 0, 1), 0xFFFFFFFFu}},
  };
  for (const Case& c : cases) EXPECT_EQ(qv7mp::broadcast_targets_of(c.ifs), c.want);
}

TEST(MpBroadcastTargets, TheMachinesOwnListHoldsTheFixedTwo) {
  // This asks the real machine, so the checks cover what must hold on any set of interfaces: the
  // two fixed targets, the order and the upper limit of 32.
  const std::vector<std::uint32_t> t = qv7mp::broadcast_targets();
  EXPECT_NE(std::find(t.begin(), t.end(), ip4(127, 0, 0, 1)), t.end());
  EXPECT_NE(std::find(t.begin(), t.end(), 0xFFFFFFFFu), t.end());
  EXPECT_TRUE(std::is_sorted(t.begin(), t.end()));
  EXPECT_LE(qv7mp::interfaces().size(), 32u);
}

TEST(MpIpv4List, CommaSeparatedAddressesSortedOnceEachAndTheRestLeftOut) {
  struct Case {
    const char* text;
    std::vector<std::uint32_t> want;
  };
  // An entry that is empty or no address is skipped without spoiling its neighbours: the third
  // text has five entries and yields two addresses.
  for (const Case& c : {Case{"127.0.0.1", {0x7F000001u}},
                        Case{" 192.168.1.255 , 127.0.0.1,127.0.0.1", {0x7F000001u, 0xC0A801FFu}},
                        Case{"10.0.0.1,,nowhere,10.0.0.256, 10.0.0.2", {0x0A000001u, 0x0A000002u}},
                        Case{"", {}}, Case{" , ", {}}}) {
    EXPECT_EQ(qv7mp::parse_ipv4_list(c.text), c.want) << c.text;
  }
}

TEST(MpUnicastEndpoint, OneHostWithAPort) {
  struct Case {
    Addr a;
    bool want;
  };
  for (const Case& c : {Case{{0x7F000001u, 50000}, true}, Case{{0x0A000005u, 1}, true},
                        Case{{0xDFFFFFFEu, 9}, true}, Case{{0xFFFFFFFFu, 0}, false},
                        Case{{0xFFFFFFFFu, 50001}, false}, Case{{0xE0000001u, 50001}, false},
                        Case{{0xF0000001u, 50001}, false}, Case{{0, 50001}, false},
                        Case{{0x00FFFFFFu, 50001}, false}, Case{{0x0A000005u, 0}, false}}) {
    EXPECT_EQ(qv7mp::unicast_endpoint(c.a), c.want) << c.a.str();
  }
}

TEST(MpRankLocal, HomeNetworksFirstTunnelsAndCellularLast) {
  struct Case {
    std::vector<LocalIf> ifs;
    std::vector<std::uint32_t> want;
  };
  const Case cases[] = {
      {{{ip4(10, 0, 0, 5), 0, ""}, {ip4(192, 168, 1, 7), 0, ""}}, {ip4(192, 168, 1, 7), ip4(10, 0, 0, 5)}},
      {{{ip4(100, 64, 1, 1), 0, ""}, {ip4(8, 8, 4, 4), 0, ""}}, {ip4(8, 8, 4, 4), ip4(100, 64, 1, 1)}},
      {{{ip4(192, 168, 9, 9), 0, "tun0"}, {ip4(10, 0, 0, 5), 0, ""}}, {ip4(10, 0, 0, 5), ip4(192, 168, 9, 9)}},
      {{{ip4(192, 168, 2, 2), 0, "rmnet0"}, {ip4(8, 8, 8, 8), 0, ""}}, {ip4(8, 8, 8, 8), ip4(192, 168, 2, 2)}},
      {{{ip4(169, 254, 1, 1), 0, ""}, {ip4(172, 16, 0, 1), 0, ""}, {ip4(172, 32, 0, 1), 0, ""}},
       {ip4(172, 16, 0, 1), ip4(172, 32, 0, 1), ip4(169, 254, 1, 1)}},
      {{{ip4(192, 168, 1, 7), 0, "eth0"}, {ip4(192, 168, 1, 7), 0, "wlan0"}}, {ip4(192, 168, 1, 7)}},
      {{{ip4(127, 0, 0, 1), 0, "lo"}, {0, 0, ""}}, {}},
      {{{ip4(192, 168, 1, 9), 0, ""}, {ip4(192, 168, 1, 3), 0, ""}}, {ip4(192, 168, 1, 3), ip4(192, 168, 1, 9)}},
  };
  for (const Case& c : cases) EXPECT_EQ(qv7mp::rank_local_ipv4s(c.ifs), c.want);
}

// A TCP server on 127.0.0.1 that accepts one stream.
class MpTcpServer {
 public:
  MpTcpServer() {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below. Tests running
    // side by side then do not fight over a fixed one.
    sa.sin_port = 0;
    ::bind(listen_, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    ::listen(listen_, 4);
    socklen_t len = sizeof sa;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&sa), &len);
    port_ = ntohs(sa.sin_port);
  }
  ~MpTcpServer() {
    close_peer();
    if (listen_ >= 0) ::close(listen_);
  }
  Addr addr() const { return Addr{ip4(127, 0, 0, 1), port_}; }
  // Blocks until a connection is waiting, so the tests call it after connect. The system queues
  // the connection on the listening socket, so one thread can do both in turn.
  void accept_one() { peer_ = ::accept(listen_, nullptr, nullptr); }
  void write(const std::string& s) {
    std::size_t done = 0;
    while (done < s.size()) {
      // send may take just part of the text, hence the loop. MSG_NOSIGNAL turns a connection
      // closed at the other end into an error return; without it the signal would end the test
      // program.
      const ssize_t n = ::send(peer_, s.data() + done, s.size() - done, MSG_NOSIGNAL);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
  }
  // Waits for one batch of at most 256 bytes. A closed connection and an error both give empty
  // text.
  std::string read_some() {
    char buf[256];
    const ssize_t n = ::recv(peer_, buf, sizeof buf, 0);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
  }
  void close_peer() {
    if (peer_ >= 0) ::close(peer_);
    // The destructor calls this again, and -1 keeps it from closing a number the system may since
    // have given to something else.
    peer_ = -1;
  }
  void close_listen() {
    ::close(listen_);
    listen_ = -1;
  }

 private:
  int listen_ = -1;
  int peer_ = -1;
  std::uint16_t port_ = 0;
};

// Polls until the stream reaches the state or a generous number of rounds has passed.
int mp_tcp_poll_until(qv7mp::TcpStream& s, int state) {
  // A failure ends the wait at once, even when another state was asked for. With a millisecond
  // between rounds, the wait lasts about two seconds or somewhat more.
  for (int i = 0; i < 2000; ++i) {
    const int got = s.poll();
    if (got == state || got == qv7mp::TcpStream::kFailed) return got;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return s.state();
}

TEST(MpTcpStream, SplitsLinesAndKeepsTheUnfinishedOne) {
  MpTcpServer server;
  qv7mp::TcpStream s;
  ASSERT_TRUE(s.connect(server.addr()));
  server.accept_one();
  ASSERT_EQ(mp_tcp_poll_until(s, 2), 2);
  // This holds three finished lines, "x", "y" and an empty one, and a "z" that has to wait for its
  // line feed.
  server.write("x\r\ny\n\nz");
  std::vector<std::string> lines;
  // TCP keeps no message borders, so the text may come in several pieces; the loop collects lines
  // until all three are there.
  for (int i = 0; i < 2000 && lines.size() < 3; ++i) {
    s.poll();
    std::string line;
    while (s.pop_line(line)) lines.push_back(line);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"x", "y", ""}));
  std::string left = "untouched";
  EXPECT_FALSE(s.pop_line(left));
  EXPECT_EQ(left, "untouched");
  EXPECT_EQ(s.buffered(), 1u);
  // One carriage return before the line feed belongs to the line end. The other one is content, so
  // the waiting "z" becomes "z" with a carriage return.
  server.write("\r\r\n");
  for (int i = 0; i < 2000 && !s.pop_line(left); ++i) {
    s.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(left, "z\r");
}

TEST(MpTcpStream, LinesBeforeAnOrderlyCloseStayReadable) {
  MpTcpServer server;
  qv7mp::TcpStream s;
  ASSERT_TRUE(s.connect(server.addr()));
  server.accept_one();
  server.write("one\ntwo\n");
  // The close follows the text directly, so the stream can meet both lines and the end of the
  // connection in the same poll. The end must not discard the lines.
  server.close_peer();
  EXPECT_EQ(mp_tcp_poll_until(s, 3), 3);
  EXPECT_EQ(s.error(), "server closed the connection");
  std::string a, b;
  EXPECT_TRUE(s.pop_line(a));
  EXPECT_TRUE(s.pop_line(b));
  EXPECT_EQ(a, "one");
  EXPECT_EQ(b, "two");
  EXPECT_EQ(s.poll(), 3);
  s.close();
  EXPECT_EQ(s.state(), 0);
  // close sets the state back to idle but keeps the error, so the owner can still show why the
  // connection ended.
  EXPECT_EQ(s.error(), "server closed the connection");
}

TEST(MpTcpStream, MoreThanAMebibyteWithoutALineFeedIsALineTooLong) {
  MpTcpServer server;
  qv7mp::TcpStream s;
  ASSERT_TRUE(s.connect(server.addr()));
  server.accept_one();
  ASSERT_EQ(mp_tcp_poll_until(s, 2), 2);
  // 1048577 is 1024 times 1024 plus one, the first length past a mebibyte.
  const std::string blob(1048577, 'a');
  // The writer blocks once the socket buffers are full, so it runs beside the reader.
  std::thread writer([&] { server.write(blob); });
  int state = 2;
  for (int i = 0; i < 20000 && state == 2; ++i) {
    state = s.poll();
    if (state == 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  server.close_peer();
  writer.join();
  EXPECT_EQ(state, 3);
  EXPECT_EQ(s.error(), "server sent a line too long");
  // On this failure the collected bytes are dropped, unlike whole lines before an orderly close,
  // which stay readable.
  EXPECT_EQ(s.buffered(), 0u);
}

// Two mebibytes of short lines sent as fast as the socket takes them, read by polls that take
// no line out for a while: whole lines waiting are no over-long line, and the stream stops
// reading past its limit until the owner has taken some.
TEST(MpTcpStream, AFastBurstOfShortLinesIsNoLineTooLong) {
  MpTcpServer server;
  qv7mp::TcpStream s;
  ASSERT_TRUE(s.connect(server.addr()));
  server.accept_one();
  ASSERT_EQ(mp_tcp_poll_until(s, 2), 2);
  const std::string line = "{\"t\":\"notice\",\"text\":\"burst\"}\n";
  std::string burst;
  while (burst.size() < 2 * qv7mp::TcpStream::kMaxBuffered) burst += line;
  // The burst is built from whole copies of one line, so the division is exact and gives the
  // number of lines to expect.
  const std::size_t lines = burst.size() / line.size();
  // The writer blocks once the socket buffers are full, so it runs beside the reader.
  std::thread writer([&] { server.write(burst); });
  // No line is taken out here, so the buffer grows until it passes the limit, the state changes or
  // the rounds run out.
  for (int i = 0; i < 20000 && s.buffered() <= qv7mp::TcpStream::kMaxBuffered && s.poll() == 2; ++i)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  EXPECT_EQ(s.state(), 2) << s.error();
  EXPECT_GT(s.buffered(), qv7mp::TcpStream::kMaxBuffered);
  // The stream may overshoot its limit by at most 4096 bytes, which bounds the memory a fast
  // server can use up.
  EXPECT_LE(s.buffered(), qv7mp::TcpStream::kMaxBuffered + 4096);
  std::size_t taken = 0;
  std::string got;
  // Lines are taken before each poll, because the stream reads again only after its buffer has
  // shrunk. The pause is kept for when nothing is buffered, so a long burst is not slowed down.
  for (int i = 0; i < 20000 && taken < lines && s.state() == 2; ++i) {
    while (s.pop_line(got)) {
      ASSERT_EQ(got + "\n", line);
      ++taken;
    }
    if (taken < lines && s.poll() == 2 && s.buffered() == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  writer.join();
  EXPECT_EQ(s.state(), 2) << s.error();
  EXPECT_EQ(taken, lines);
}

TEST(MpTcpStream, QueuedTextLeavesOnceConnectedAndConnectClearsTheError) {
  MpTcpServer server;
  qv7mp::TcpStream s;
  s.send("early\n");
  ASSERT_TRUE(s.connect(server.addr()));  // a later connect drops what was queued before it
  EXPECT_EQ(s.queued(), 0u);
  s.send("hello\n");
  server.accept_one();
  ASSERT_EQ(mp_tcp_poll_until(s, 2), 2);
  // One more poll after connecting gives the queued text its chance to leave.
  s.poll();
  EXPECT_EQ(s.queued(), 0u);
  EXPECT_EQ(server.read_some(), "hello\n");

  // A port nobody listens on: refused at once or on the first polls.
  MpTcpServer gone;
  // The address is noted while the server still listens; closing it afterwards leaves a port that
  // was free a moment ago and now refuses connections.
  const Addr dead = gone.addr();
  gone.close_listen();
  qv7mp::TcpStream r;
  // A refusal can show inside connect or only in a later poll, depending on the system, and each
  // way has its own error text. Both end in the failed state.
  if (r.connect(dead)) {
    EXPECT_EQ(mp_tcp_poll_until(r, 2), 3);
    EXPECT_EQ(r.error(), "could not connect");
  } else {
    EXPECT_EQ(r.error(), "connection refused");
  }
  EXPECT_EQ(r.state(), 3);
  r.close();
  EXPECT_FALSE(r.error().empty());
  // Nobody accepts this connection, but the server still listens and has room in its queue, so the
  // attempt can start.
  EXPECT_TRUE(r.connect(server.addr()));
  EXPECT_TRUE(r.error().empty());
}

}  // namespace mp_socket_test
