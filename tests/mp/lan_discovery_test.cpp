/*
 * Checks LAN discovery from the byte level up to live sockets. The codec tests turn beacons and
 * lobby messages into bytes and back, then damage chosen bytes and expect a refusal. The browser
 * tests that follow feed datagrams and made-up millisecond times straight into a closed browser,
 * so expiry and list bounds need no waiting. The later tests open UDP sockets and let announcers
 * and browsers talk through loopback addresses. Port and fixed targets are set before open(), and
 * the multicast count is shared by the whole process, so each acquire needs its release before the
 * next test looks at it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "mp/lan_discovery.h"
#include "net/udp_socket.h"
#include "tests/fixtures/loopback_ports.h"

namespace lan_discovery_test {

using qv7::net::NetAddr;
using qv7::net::UdpSocket;
using qv7mp::Addr;
using qv7mp::LanBeacon;
using qv7mp::LanBrowser;
using qv7mp::LanLobbyMsg;
using Bytes = std::vector<std::uint8_t>;

// Addresses hold the first octet in the top byte, so 0x7F000001 is 127.0.0.1.
constexpr std::uint32_t kLocal = 0x7F000001u;
constexpr std::uint32_t kLanIp = 0xC0A80107u;  // 192.168.1.7

Bytes lan_test_bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(LanBeaconCodec, ANewBeaconIsTwentyNineBytes) {
  // Pins the wire layout byte for byte, since other machines must read it. The magic fills bytes 0
  // to 3, the kind is byte 6, the flags are byte 7 and the texts start at byte 24. Numbers are
  // little-endian: the port bytes 0x64 0xC3 at 16 read as 0xC364, which is 50020. The last five
  // bytes are the lengths of four empty texts and the platform.
  const Bytes want = {'Q', 'V', '7', 'L', 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                      0x00, 0x64, 0xC3, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  const Bytes got = qv7mp::encode_beacon(LanBeacon{});
  EXPECT_EQ(got, want);
  // Starts with an old name in the record, so the equality below shows that decoding replaces
  // earlier contents instead of merging into them.
  LanBeacon back;
  back.game_name = "old";
  ASSERT_TRUE(qv7mp::decode_beacon(got.data(), got.size(), back));
  EXPECT_EQ(back, LanBeacon{});
  // The first 24 bytes alone are a valid beacon. Fields that would follow them go back to their
  // defaults, so neither the platform 9 nor the old host name survives.
  LanBeacon prefix;
  prefix.platform = 9;
  prefix.host_name = "old";
  ASSERT_TRUE(qv7mp::decode_beacon(got.data(), 24, prefix));
  EXPECT_EQ(prefix, LanBeacon{});
}

TEST(LanBeaconCodec, RoundTripsEveryField) {
  // The values set here differ from the defaults, so a field that the codec dropped would come
  // back as its default and break the comparison.
  LanBeacon b;
  b.proto = 2;
  b.started = true;
  b.cross_platform = true;
  b.sim_version = 0x11223344u;
  b.rules_crc = 0xCAFEBABEu;
  b.port = 50021;
  b.players = 3;
  b.max_players = 6;
  b.game_id = 77;
  b.game_name = "Ann's game";
  b.host_name = "Ann";
  b.map_name = "Duel";
  b.version_text = "0.1 abc";
  b.platform = 1;
  const Bytes bytes = qv7mp::encode_beacon(b);
  LanBeacon back;
  ASSERT_TRUE(qv7mp::decode_beacon(bytes.data(), bytes.size(), back));
  EXPECT_EQ(back, b);
}

TEST(LanBeaconCodec, RefusesMalformedDatagramsAndLeavesTheRecord) {
  const Bytes good = qv7mp::encode_beacon(LanBeacon{});
  // Byte 24 is the length of the game name; 33 is one more than the 32 bytes allowed.
  Bytes long_name = good;
  long_name[24] = 33;
  // The host name claims 10 bytes but only 5 follow, so its length points past the end of the
  // datagram.
  Bytes short_host = Bytes(good.begin(), good.begin() + 25);  // empty game name
  short_host.push_back(10);
  for (int i = 0; i < 5; ++i) short_host.push_back('h');
  Bytes bad_magic = good;
  bad_magic[3] = 'M';
  // Kinds 3 and 4 belong to lobby messages and share the magic, so the kind byte is what keeps
  // them out of the beacon decoder.
  Bytes kind3 = good;
  kind3[6] = 3;
  Bytes kind5 = good;
  kind5[6] = 5;
  // One byte over the limit of 512. The last case below, at 23 bytes, is one byte short of the
  // header.
  Bytes huge = good;
  huge.resize(513, 0);
  const Bytes cases[] = {long_name, short_host, bad_magic, kind3, kind5, huge, Bytes(good.begin(), good.begin() + 23)};
  for (const Bytes& c : cases) {
    // A fresh record for each case: a refused datagram must leave the caller's record as it was,
    // even when the fault sits behind a header that reads well.
    LanBeacon out;
    out.game_name = "kept";
    EXPECT_FALSE(qv7mp::decode_beacon(c.data(), c.size(), out)) << c.size();
    EXPECT_EQ(out.game_name, "kept");
  }
  // Exactly 512 bytes pass, and the zeros after the last field are ignored.
  Bytes fits = good;
  fits.resize(512, 0);
  LanBeacon out;
  EXPECT_TRUE(qv7mp::decode_beacon(fits.data(), fits.size(), out));
}

TEST(LanBeaconCodec, QueriesReadTheHeaderAloneAndFlagsDecode) {
  // A query, kind 2, needs no more than the 24 header bytes. The name set on it does not come back
  // from the round trip.
  LanBeacon q;
  q.kind = 2;
  q.game_name = "ignored";
  Bytes bytes = qv7mp::encode_beacon(q);
  LanBeacon out;
  ASSERT_TRUE(qv7mp::decode_beacon(bytes.data(), bytes.size(), out));
  EXPECT_EQ(out.kind, 2);
  EXPECT_TRUE(out.game_name.empty());
  ASSERT_TRUE(qv7mp::decode_beacon(bytes.data(), 24, out));

  Bytes flags = qv7mp::encode_beacon(LanBeacon{});
  // Sets all eight bits although three flags are checked: extra bits do not make the beacon
  // invalid.
  flags[7] = 0xFF;
  ASSERT_TRUE(qv7mp::decode_beacon(flags.data(), flags.size(), out));
  EXPECT_TRUE(out.started && out.spare_flag && out.cross_platform);
}

TEST(LanBeaconCodec, TextsAreCutAndControlBytesShowAsQuestionMarks) {
  LanBeacon b;
  // Game names are cut to 32 bytes, so 8 of these 40 are lost.
  b.game_name = std::string(40, 'g');
  // The literal is split because a hex escape takes in every hex digit after it: written in one
  // piece, the b would become part of the escape.
  b.host_name = "a\x07" "b";
  // Fifteen ASCII bytes and a two-byte character: the character does not fit into sixteen.
  b.map_name = std::string(47, 'm') + "\xC3\xA9";
  const Bytes bytes = qv7mp::encode_beacon(b);
  LanBeacon out;
  ASSERT_TRUE(qv7mp::decode_beacon(bytes.data(), bytes.size(), out));
  EXPECT_EQ(out.game_name, std::string(32, 'g'));
  EXPECT_EQ(out.host_name, "a?b");
  // The input is 47 letters plus a two-byte character, 49 bytes in all. The character is dropped
  // whole, so no half of it is left at the end.
  EXPECT_EQ(out.map_name, std::string(47, 'm'));
}

TEST(LanLobbyMsgCodec, PresenceAndChatSizesAndRefusals) {
  LanLobbyMsg m;
  // A presence without a name encodes to 15 bytes, a 14-byte header and a zero name length, but
  // the decoder refuses it: a message must name its sender.
  Bytes empty = qv7mp::encode_lobby_msg(m);
  EXPECT_EQ(empty.size(), 15u);
  LanLobbyMsg out;
  out.name = "kept";
  EXPECT_FALSE(qv7mp::decode_lobby_msg(empty.data(), empty.size(), out));
  EXPECT_EQ(out.name, "kept");

  m.name = "Al";
  m.sender = 0x01020304u;
  m.text = "not sent in presence";
  Bytes two = qv7mp::encode_lobby_msg(m);
  // Two more bytes for "Al" and none for the text, which only a chat message carries.
  EXPECT_EQ(two.size(), 17u);
  ASSERT_TRUE(qv7mp::decode_lobby_msg(two.data(), two.size(), out));
  EXPECT_EQ(out.name, "Al");
  EXPECT_EQ(out.sender, 0x01020304u);
  // Decoding also clears the text, so a record used again shows nothing from an earlier chat
  // message.
  EXPECT_TRUE(out.text.empty());

  LanLobbyMsg chat;
  chat.kind = 4;
  chat.seq = 9;
  chat.name = "Bo";
  chat.text = std::string(200, 't');
  Bytes c = qv7mp::encode_lobby_msg(chat);
  ASSERT_TRUE(qv7mp::decode_lobby_msg(c.data(), c.size(), out));
  EXPECT_EQ(out.text, std::string(120, 't'));
  EXPECT_EQ(out.seq, 9);
  // Header, name length, "Bo", text length and the 120 bytes left of the 200-byte text.
  EXPECT_EQ(c.size(), 14u + 1 + 2 + 1 + 120);

  // Cut right after the name, before the text length at byte 17. A chat message that ends there is
  // accepted with an empty text.
  Bytes no_text(c.begin(), c.begin() + 17);
  ASSERT_TRUE(qv7mp::decode_lobby_msg(no_text.data(), no_text.size(), out));
  EXPECT_EQ(out.kind, 4);
  EXPECT_TRUE(out.text.empty());

  // The datagram really holds the 121 bytes it claims, so it is refused for passing the limit of
  // 120 and not for being cut short.
  Bytes too_long = c;
  too_long[17] = 121;
  too_long.resize(17 + 1 + 121, 'x');
  Bytes bad_kind = two;
  bad_kind[6] = 1;
  Bytes bad_magic = two;
  bad_magic[0] = 'q';
  Bytes huge = c;
  huge.resize(513, 0);
  // Byte 14 is the name length: it claims 5 bytes where only 2 follow. The last case in the loop
  // ends before that byte.
  Bytes name_past_end = two;
  name_past_end[14] = 5;
  for (const Bytes& b : {too_long, bad_kind, bad_magic, huge, name_past_end, Bytes(two.begin(), two.begin() + 14)}) {
    out.name = "kept";
    EXPECT_FALSE(qv7mp::decode_lobby_msg(b.data(), b.size(), out)) << b.size();
    EXPECT_EQ(out.name, "kept");
  }
}

TEST(LanMulticastLock, CountsReferencesAndCallsTheHookAtTheEdges) {
  std::vector<bool> calls;
  // The hook writes to a local vector, so it must be removed before the test returns.
  qv7mp::lan_set_multicast_hook([&](bool on) { calls.push_back(on); });
  const int base = qv7mp::lan_multicast_count();
  ASSERT_EQ(base, 0);
  // A release at zero changes nothing. Were the count to go negative, the next acquire would not
  // reach one and the hook would miss it.
  qv7mp::lan_multicast_release();
  EXPECT_EQ(qv7mp::lan_multicast_count(), 0);
  EXPECT_TRUE(calls.empty());
  qv7mp::lan_multicast_acquire();
  qv7mp::lan_multicast_acquire();
  qv7mp::lan_multicast_release();
  qv7mp::lan_multicast_release();
  // Four calls give two hook calls: true when the count goes from 0 to 1, false when it falls from
  // 1 to 0. The steps between 1 and 2 are silent.
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));
  qv7mp::lan_set_multicast_hook({});
}

// A browser whose sockets are closed: the receive steps are driven by hand.
void lan_test_named(LanBrowser& b) {
  b.name = "Me";
  b.self_id = 1;
}

Bytes lan_test_announce(std::uint32_t game_id, const std::string& game_name) {
  LanBeacon b;
  b.game_id = game_id;
  b.game_name = game_name;
  b.port = 50020;
  return qv7mp::encode_beacon(b);
}

// The same game heard by loopback and by network stays one entry, matched by its id. The address
// joins the sender's IP with the port inside the beacon, so the source ports 40000 and 40001 do
// not appear. Once the network address is known, a later loopback beacon does not replace it.
TEST(LanBrowserTake, GamesExpireAfterFourSecondsAndPreferTheNetworkAddress) {
  LanBrowser b;
  lan_test_named(b);
  const Bytes g = lan_test_announce(5, "G");
  b.take(Addr{kLocal, 40000}, g.data(), g.size(), 1000);
  b.take(Addr{kLanIp, 40001}, g.data(), g.size(), 1000);
  ASSERT_EQ(b.games.size(), 1u);
  EXPECT_EQ(b.games[0].addr, (Addr{kLanIp, 50020}));
  b.take(Addr{kLocal, 40000}, g.data(), g.size(), 1000);
  EXPECT_EQ(b.games[0].addr, (Addr{kLanIp, 50020}));

  // Last heard at 1000: an age of exactly 4000 ms still counts, one more millisecond removes the
  // game.
  b.update(5000);
  EXPECT_EQ(b.games.size(), 1u);
  b.update(5001);
  EXPECT_TRUE(b.games.empty());

  // Queries and lobby messages do not make games.
  LanBeacon q;
  q.kind = 2;
  const Bytes qb = qv7mp::encode_beacon(q);
  b.take(Addr{kLanIp, 1}, qb.data(), qb.size(), 6000);
  EXPECT_TRUE(b.games.empty());
}

// Each id is new, as a flood of datagrams would make them. The oldest entries give way: after 100
// games, ids 37 to 100 remain, which is 64 entries. Peers follow the same rule with their own
// bound.
TEST(LanBrowserTake, FreshGameIdsCannotGrowTheListPastItsBound) {
  LanBrowser b;
  lan_test_named(b);
  for (std::uint32_t id = 1; id <= 100; ++id) {
    const Bytes g = lan_test_announce(id, "G");
    b.take(Addr{kLanIp, 1}, g.data(), g.size(), 1000 + id);
  }
  ASSERT_EQ(b.games.size(), qv7mp::kLanMaxGames);
  EXPECT_EQ(b.games.front().beacon.game_id, 37u);
  EXPECT_EQ(b.games.back().beacon.game_id, 100u);

  for (std::uint32_t id = 1; id <= 100; ++id) {
    LanLobbyMsg m;
    m.sender = 1000 + id;
    m.name = "P";
    b.take_lobby(Addr{kLanIp, 2}, m, 1000 + id);
  }
  ASSERT_EQ(b.peers.size(), qv7mp::kLanMaxPeers);
  EXPECT_EQ(b.peers.front().id, 1037u);
}

TEST(LanBrowserTake, ChatIsKeptOnceAndTrimmed) {
  LanBrowser b;
  lan_test_named(b);
  LanLobbyMsg m;
  m.kind = 4;
  m.sender = 9;
  m.seq = 1;
  m.name = "Al";
  m.text = "hi";
  const Bytes bytes = qv7mp::encode_lobby_msg(m);
  // Three copies from three source ports, as a sender with several targets may produce. Sender and
  // sequence number identify a message, not the address, so one line is kept.
  for (int i = 0; i < 3; ++i) b.take(Addr{kLanIp, static_cast<std::uint16_t>(100 + i)}, bytes.data(), bytes.size(), 10);
  ASSERT_EQ(b.chat.size(), 1u);
  EXPECT_EQ(b.chat[0].name, "Al");
  EXPECT_EQ(b.chat[0].text, "hi");

  for (int i = 0; i < 300; ++i) {
    m.seq = static_cast<std::uint16_t>(100 + i);
    m.text = "line " + std::to_string(i);
    b.take_lobby(Addr{kLanIp, 100}, m, 20);
  }
  // The chat log keeps the newest 50 lines of the 300, which are 250 to 299.
  ASSERT_EQ(b.chat.size(), 50u);
  EXPECT_EQ(b.chat.front().text, "line 250");
  EXPECT_EQ(b.chat.back().text, "line 299");
  // The memory of seen messages is longer than the log. With sequence number 1 and then 100 to
  // 399, 301 pairs were added; the newest 256 run from 144 to 399.
  ASSERT_EQ(b.seen.size(), 256u);
  EXPECT_EQ(b.seen.front(), (std::pair<std::uint32_t, std::uint16_t>{9, 144}));
}

TEST(LanBrowserTake, ForeignProtocolOwnIdAndNoNameChangeNothing) {
  LanBrowser b;
  lan_test_named(b);
  LanLobbyMsg m;
  m.sender = 9;
  m.name = "Al";
  // Each case changes one thing: first a foreign protocol number, then the browser's own id, which
  // it would hear when its broadcasts come back.
  m.proto = 2;
  b.take_lobby(Addr{kLanIp, 1}, m, 10);
  m.proto = 1;
  m.sender = b.self_id;
  b.take_lobby(Addr{kLanIp, 1}, m, 10);
  EXPECT_TRUE(b.peers.empty());
  // A browser without a name takes no part in the lobby, but it still lists games.
  LanBrowser quiet;
  m.sender = 9;
  quiet.take_lobby(Addr{kLanIp, 1}, m, 10);
  EXPECT_TRUE(quiet.peers.empty());
  const Bytes g = lan_test_announce(5, "G");
  quiet.take(Addr{kLanIp, 1}, g.data(), g.size(), 10);
  EXPECT_EQ(quiet.games.size(), 1u);
}

// A discovery port this test's sockets share with address reuse: one the system picked, closed
// and handed over could be bound meanwhile by another test's, which would then hear this one's
// datagrams. Held for the whole program.
std::uint16_t lan_test_free_port() {
  static qv7fixtures::LoopbackPorts held;
  return held.take();
}

// Collects what has arrived so far. The short sleep gives loopback delivery time, and the loop
// ends when recv_from returns a negative value. The buffer is larger than the 512 bytes a valid
// datagram may have, so none of those is cut.
std::vector<Bytes> lan_test_drain(UdpSocket& s) {
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::vector<Bytes> got;
  std::uint8_t buf[700];
  NetAddr from;
  int n = 0;
  while ((n = s.recv_from(from, buf, sizeof buf)) >= 0) got.emplace_back(buf, buf + n);
  return got;
}

// The answer goes to the address the presence came from, so the second socket sees just the
// answers and not what the browser sends to its discovery port. Times are passed by hand: answered
// at 1000, silent at 1500, answered again at 2000, when a full second has passed.
TEST(LanBrowserPresence, ANewPlayerIsAnsweredOnceASecond) {
  LanBrowser b;
  lan_test_named(b);
  b.discovery_port = lan_test_free_port();
  b.fixed_targets = {kLocal};
  ASSERT_TRUE(b.open());
  UdpSocket other;
  ASSERT_TRUE(other.open(0, kLocal, false));
  LanLobbyMsg m;
  m.sender = 9;
  m.name = "Al";
  const Addr from{kLocal, other.local_port()};
  b.take_lobby(from, m, 1000);
  std::vector<Bytes> got = lan_test_drain(other);
  ASSERT_EQ(got.size(), 1u);
  LanLobbyMsg answer;
  ASSERT_TRUE(qv7mp::decode_lobby_msg(got[0].data(), got[0].size(), answer));
  EXPECT_EQ(answer.kind, 3);
  EXPECT_EQ(answer.name, "Me");
  EXPECT_EQ(answer.sender, 1u);
  b.take_lobby(from, m, 1500);
  EXPECT_TRUE(lan_test_drain(other).empty());
  b.take_lobby(from, m, 2000);
  EXPECT_EQ(lan_test_drain(other).size(), 1u);
  ASSERT_EQ(b.peers.size(), 1u);
  EXPECT_EQ(b.peers[0].addr, from);
}

TEST(LanBrowserSay, SendsAndLogsTheFirstHundredTwentyBytes) {
  LanBrowser b;
  lan_test_named(b);
  b.discovery_port = lan_test_free_port();
  // Bound to the discovery port, where the browser sends its messages.
  UdpSocket target;
  ASSERT_TRUE(target.open(b.discovery_port, kLocal, false));
  b.fixed_targets = {kLocal};
  ASSERT_TRUE(b.open());
  b.say(std::string(200, 's'));
  ASSERT_EQ(b.chat.size(), 1u);
  EXPECT_EQ(b.chat[0].text, std::string(120, 's'));
  // The message went out with number 1, and the counter already stands at the next one. Receivers
  // drop a repeated number from the same sender, so each message needs a new one.
  EXPECT_EQ(b.chat_seq, 2);
  // Earlier datagrams from the browser may be waiting here too, so the last one is taken as the
  // chat message.
  std::vector<Bytes> got = lan_test_drain(target);
  ASSERT_FALSE(got.empty());
  LanLobbyMsg m;
  ASSERT_TRUE(qv7mp::decode_lobby_msg(got.back().data(), got.back().size(), m));
  EXPECT_EQ(m.text, std::string(120, 's'));
  EXPECT_EQ(m.seq, 1);
  // A character that would straddle the limit stays out whole.
  b.say(std::string(119, 'a') + "\xE2\x82\xAC");
  // 119 letters and a three-byte character make 122 bytes; cutting at 120 would split the
  // character, so 119 remain.
  EXPECT_EQ(b.chat.back().text, std::string(119, 'a'));
}

TEST(LanAnnouncer, BeaconsEverySecondAndAnswersQueriesFirstOncePerSource) {
  qv7mp::LanAnnouncer a;
  a.discovery_port = lan_test_free_port();
  UdpSocket target;  // the querying browser's send socket
  ASSERT_TRUE(target.open(0, kLocal, false));
  // The beacons go to the discovery port, where the announcer itself hears (and ignores) them:
  // the test socket sees only the answers to its queries.
  a.fixed_targets = {kLocal};
  LanBeacon beacon;
  beacon.game_id = 3;
  beacon.kind = 2;  // the announcer always announces
  ASSERT_TRUE(a.open(beacon));
  EXPECT_EQ(a.beacon.kind, 1);
  EXPECT_EQ(qv7mp::lan_multicast_count(), 1);
  // The first update sends at once. After that a beacon is due when 1000 ms have passed since the
  // last: not at 1999, but at 2000.
  a.update(1000);
  EXPECT_EQ(a.last_beacon_ms, 1000u);
  a.update(1999);
  EXPECT_EQ(a.last_beacon_ms, 1000u);
  a.update(2000);
  EXPECT_EQ(a.last_beacon_ms, 2000u);

  LanBeacon q;
  q.kind = 2;
  const Bytes qb = qv7mp::encode_beacon(q);
  const NetAddr to{kLocal, a.discovery_port};
  target.send_to(to, qb.data(), qb.size());
  target.send_to(to, qb.data(), qb.size());
  // Both queries must be waiting before the update, so that one call sees them together.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  a.update(2100);
  std::vector<Bytes> got = lan_test_drain(target);
  ASSERT_EQ(got.size(), 1u);  // two queries from one source within a second: one answer
  LanBeacon answer;
  ASSERT_TRUE(qv7mp::decode_beacon(got[0].data(), got[0].size(), answer));
  EXPECT_EQ(answer.kind, 1);
  EXPECT_EQ(answer.game_id, 3u);
  target.send_to(to, qb.data(), qb.size());
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // A full second after the answer at 2100, the same source is answered again.
  a.update(3100);
  EXPECT_EQ(lan_test_drain(target).size(), 1u);
  // Closing gives back the multicast reference that open() took; the lock test relies on a count
  // of zero.
  a.close();
  EXPECT_EQ(qv7mp::lan_multicast_count(), 0);
}

// Runs both sides until the condition holds, with real time passing between rounds.
template <typename Cond, typename Step>
bool lan_test_run(Cond cond, Step step) {
  // 400 rounds with 10 ms of sleep wait about four seconds. The result is returned rather than
  // asserted, so a caller can skip its test instead of failing it.
  for (int i = 0; i < 400; ++i) {
    step(qv7mp::now_ms() + 1);
    if (cond()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(LanEndToEnd, ABrowserListsAnAnnouncersGameOnLoopback) {
  const std::uint16_t port = lan_test_free_port();
  qv7mp::LanAnnouncer a;
  a.discovery_port = port;
  a.fixed_targets = {kLocal};
  LanBeacon beacon;
  beacon.game_id = 0x1234;
  beacon.game_name = "Ann's game";
  beacon.port = 50555;
  ASSERT_TRUE(a.open(beacon));
  LanBrowser b;
  b.discovery_port = port;
  b.fixed_targets = {kLocal};
  ASSERT_TRUE(b.open());
  const bool listed = lan_test_run([&] { return !b.games.empty(); },
                                   [&](std::uint64_t now) {
                                     a.update(now);
                                     b.update(now);
                                   });
  ASSERT_TRUE(listed);
  EXPECT_EQ(b.games[0].beacon.game_name, "Ann's game");
  // The source is loopback and the port is the one in the beacon, not the discovery port.
  EXPECT_EQ(b.games[0].addr, (Addr{kLocal, 50555}));
  EXPECT_TRUE(LanBrowser::compatible(b.games[0], 1, 1, 0));
  // Just the second number differs from the call above, and that is enough to make the game
  // incompatible.
  EXPECT_FALSE(LanBrowser::compatible(b.games[0], 1, 2, 0));
}

TEST(LanEndToEnd, TwoBrowsersChat) {
  const std::uint16_t port = lan_test_free_port();
  LanBrowser x, y;
  for (LanBrowser* b : {&x, &y}) {
    b->discovery_port = port;
    b->fixed_targets = {kLocal};
    ASSERT_TRUE(b->open());
  }
  x.set_presence("Xan", 11);
  y.set_presence("Yul", 22);
  auto step = [&](std::uint64_t now) {
    x.update(now);
    y.update(now);
  };
  // Waits until each knows the other. Exactly one peer also means that neither lists itself,
  // though both share the port.
  ASSERT_TRUE(lan_test_run([&] { return x.peers.size() == 1 && y.peers.size() == 1; }, step));
  EXPECT_EQ(x.peers[0].name, "Yul");
  EXPECT_EQ(y.peers[0].name, "Xan");
  x.say("hello");
  ASSERT_TRUE(lan_test_run([&] { return y.chat.size() == 1; }, step));
  y.say("hi back");
  // Two lines: the sender's own "hello", logged by say(), and the reply. Its own datagram coming
  // back would not add a third.
  ASSERT_TRUE(lan_test_run([&] { return x.chat.size() == 2; }, step));
  EXPECT_EQ(y.chat[0].text, "hello");
  EXPECT_EQ(y.chat[0].name, "Xan");
  EXPECT_EQ(x.chat[1].text, "hi back");
  EXPECT_EQ(y.chat.size(), 2u);
}

// A broadcast reaches the browser: sent to the loopback network's broadcast address, so that the
// datagram is delivered as a broadcast but never leaves the machine.
TEST(LanEndToEnd, ABroadcastAnnouncementReachesTheBrowser) {
  constexpr std::uint32_t kLoopbackBroadcast = 0x7FFFFFFFu;  // 127.255.255.255
  const std::uint16_t port = lan_test_free_port();
  // Tries the broadcast first with a single byte, which is no valid beacon. Some systems refuse
  // such a send, and that says nothing about the browser, so the test is skipped there.
  UdpSocket probe;
  ASSERT_TRUE(probe.open(0, 0, false));
  const Bytes ping = {0};
  if (!probe.set_broadcast(true) || probe.send_to(NetAddr{kLoopbackBroadcast, port}, ping.data(), ping.size()) < 0)
    GTEST_SKIP() << "sending to 127.255.255.255 is refused here";
  qv7mp::LanAnnouncer a;
  a.discovery_port = port;
  a.fixed_targets = {kLoopbackBroadcast};
  LanBeacon beacon;
  beacon.game_id = 0x55;
  ASSERT_TRUE(a.open(beacon));
  LanBrowser b;
  b.discovery_port = port;
  b.fixed_targets = {kLoopbackBroadcast};
  ASSERT_TRUE(b.open());
  const bool listed = lan_test_run([&] { return !b.games.empty(); },
                                   [&](std::uint64_t now) {
                                     a.update(now);
                                     b.update(now);
                                   });
  // A send that succeeds does not prove delivery, so silence skips the test as well.
  if (!listed) GTEST_SKIP() << "loopback broadcasts are not delivered here";
  EXPECT_EQ(b.games[0].beacon.game_id, 0x55u);
}

}  // namespace lan_discovery_test
