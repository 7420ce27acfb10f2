#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "mp/mini_json.h"
#include "mp/server_link.h"
#include "net/udp_socket.h"
#include "tests/net/game_server_stand_in.h"

namespace server_link_test {

using qv7::net::testing::GameServerStandIn;
using qv7mp::ServerEvent;
using qv7mp::ServerLink;

// A link that reads lines as if its connection were under way, without a socket.
struct LinePipe {
  ServerLink link;
  // The state is set by hand because a link that is idle or failed ignores its lines.
  explicit LinePipe(int state = ServerLink::Connected) { link.state = state; }
  LinePipe& feed(const std::string& line) {
    link.on_line(line);
    return *this;
  }
};

// Pumps the server and the links until the condition holds or about two seconds pass.
bool pump_until(GameServerStandIn& server, std::vector<ServerLink*> links, const std::function<bool()>& done) {
  // Server and links share this thread, so neither may block, and each gets a turn in every round.
  // The condition is tested after the turn, so at least one round runs even if it already held. An
  // empty list of links moves the server alone and leaves the links' clocks and streams untouched.
  for (int round = 0; round < 2000; ++round) {
    server.pump();
    for (ServerLink* l : links) l->update(qv7mp::now_ms());
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// These values come back in the expected hello line: rules as eight hex digits, pid as sixteen,
// and sim in the room list.
qv7mp::ServerHello hello_of(const std::string& nick) {
  qv7mp::ServerHello h;
  h.proto = 2;
  h.ver = "0.1.0";
  h.sim = 7;
  h.rules = 0x1234abcd;
  h.pid = 0x0123456789abcdefull;
  h.nick = nick;
  return h;
}

// Looks at the newest event alone, so a wait on it needs the awaited event to be the last one of
// its round.
bool last_is(const ServerLink& l, int kind) { return !l.events.empty() && l.events.back().kind == kind; }

TEST(ServerLinkLines, HelloOkAloneMakesTheLinkReadyWithDefaults) {
  LinePipe p;
  // Old values are planted to show that hello_ok sets the fields it does not mention back to their
  // defaults.
  p.link.server_name = "old";
  p.link.v3_port = 9;
  p.feed("{\"t\":\"hello_ok\"}");
  EXPECT_EQ(p.link.state, ServerLink::Ready);
  EXPECT_EQ(p.link.server_name, "");
  EXPECT_EQ(p.link.motd, "");
  EXPECT_EQ(p.link.v3_port, 0);
  EXPECT_EQ(p.link.public_ip, "");
  ASSERT_EQ(p.link.events.size(), 1u);
  EXPECT_EQ(p.link.events.front().kind, ServerEvent::HelloOk);
}

TEST(ServerLinkLines, EachLineOnItsOwn) {
  // Each case feeds its lines in order to a fresh link and then checks it once, so a check can
  // also show what an earlier line left behind.
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::function<void(const ServerLink&)> check;
  };
  const std::string ok = "{\"t\":\"hello_ok\",\"server\":\"S\",\"motd\":\"hi\",\"v3_port\":50001,\"public_ip\":\"10.0.0.5\"}";
  const Case cases[] = {
      {"ignored lines", {"{\"t\":\"pong\"}", "{\"x\":1}", "[{\"t\":\"hello_ok\"}]", "", "{\"t\":5}", "not json"},
       [](const ServerLink& l) {
         // An unknown type, a missing or non-text type, an array and broken JSON are passed over;
         // none of them ends the link.
         EXPECT_TRUE(l.events.empty());
         EXPECT_EQ(l.state, ServerLink::Connected);
       }},
      {"empty rooms", {"{\"t\":\"rooms\",\"rooms\":[]}"},
       [](const ServerLink& l) {
         EXPECT_TRUE(l.rooms.empty());
         ASSERT_EQ(l.events.size(), 1u);
         EXPECT_EQ(l.events.back().kind, ServerEvent::Rooms);
       }},
      {"missing rooms", {"{\"t\":\"rooms\",\"rooms\":[{\"code\":\"A\"}]}", "{\"t\":\"rooms\"}"},
       [](const ServerLink& l) {
         // A rooms line without a list empties the list kept from the line before and still
         // reports an event, so a waiting owner gets its answer.
         EXPECT_TRUE(l.rooms.empty());
         ASSERT_EQ(l.events.size(), 2u);
         EXPECT_EQ(l.events.back().kind, ServerEvent::Rooms);
       }},
      {"rooms and a non-object element",
       {"{\"t\":\"rooms\",\"rooms\":[{\"code\":\"ABCDEF\",\"name\":\"N\",\"host\":\"H\",\"map\":\"M\",\"players\":2,"
        "\"max\":4,\"started\":true,\"pw\":1,\"sim\":-1,\"rules\":\"00ff\",\"plat\":1},7]}"},
       [](const ServerLink& l) {
         // The bare 7 still takes up a place, as a room with default fields.
         ASSERT_EQ(l.rooms.size(), 2u);
         const qv7mp::ServerRoom& r = l.rooms[0];
         EXPECT_EQ(r.code + r.name + r.host + r.map + r.rules, "ABCDEFNHM00ff");
         EXPECT_EQ(r.players, 2);
         EXPECT_EQ(r.max, 4);
         EXPECT_TRUE(r.started);
         // The flag was sent as the number 1, and only a JSON true counts as set. The sim of -1
         // does not fit an unsigned value and becomes 0.
         EXPECT_FALSE(r.pw);
         EXPECT_EQ(r.sim, 0u);
         EXPECT_EQ(r.plat, 1);
         EXPECT_EQ(l.rooms[1].code, "");
         EXPECT_EQ(l.rooms[1].max, 0);
       }},
      {"joined without v3_port", {ok, "{\"t\":\"joined\",\"code\":\"QWERTY\",\"cid\":3,\"host_nick\":\"Ann\",\"host_v3\":77}"},
       [](const ServerLink& l) {
         // The joined line names neither port nor address, so those from hello_ok stay in force.
         EXPECT_EQ(l.v3_port, 50001);
         EXPECT_EQ(l.public_ip, "10.0.0.5");
         const ServerEvent& e = l.events.back();
         EXPECT_EQ(e.kind, ServerEvent::Joined);
         EXPECT_EQ(e.code, "QWERTY");
         EXPECT_EQ(e.cid, 3);
         EXPECT_EQ(e.host_nick, "Ann");
         EXPECT_EQ(e.host_v3, 77u);
         EXPECT_EQ(e.relay_port, 0);
       }},
      {"joined with v3_port 0", {ok, "{\"t\":\"joined\",\"v3_port\":0,\"public_ip\":\"\",\"relay_token\":\"k\\u0001\"}"},
       [](const ServerLink& l) {
         // A field that is present overwrites, even with 0 or empty text, unlike one that is
         // missing.
         EXPECT_EQ(l.v3_port, 0);
         EXPECT_EQ(l.public_ip, "");
         // The token keeps its control byte: it has to go back exactly as given, while texts meant
         // for display are cleaned.
         EXPECT_EQ(l.events.back().relay_token, "k\x01");
       }},
      {"peer v3 out of range", {"{\"t\":\"peer\",\"v3\":-1,\"cid\":4294967298,\"nick\":\"Bo\"}", "{\"t\":\"peer\",\"v3\":4294967296}"},
       [](const ServerLink& l) {
         ASSERT_EQ(l.events.size(), 2u);
         EXPECT_EQ(l.events[0].kind, ServerEvent::Peer);
         EXPECT_EQ(l.events[0].peer_v3, 0u);
         // The cid is cut to its low 32 bits: 4294967298 is 2 to the power 32 plus 2, which leaves
         // 2. An id in v3 outside the 32-bit range becomes 0 instead.
         EXPECT_EQ(l.events[0].cid, 2);
         EXPECT_EQ(l.events[0].nick, "Bo");
         EXPECT_EQ(l.events[1].peer_v3, 0u);
       }},
      {"created, closed, error and notice",
       {"{\"t\":\"created\",\"code\":\"ZXCVBN\"}", "{\"t\":\"room_closed\",\"code\":\"ZXCVBN\"}",
        "{\"t\":\"error\",\"op\":\"join\",\"reason\":\"full\"}", "{\"t\":\"notice\",\"text\":\"bye\\u0007 now\"}"},
       [](const ServerLink& l) {
         ASSERT_EQ(l.events.size(), 4u);
         EXPECT_EQ(l.events[0].kind, ServerEvent::Created);
         EXPECT_EQ(l.events[0].code, "ZXCVBN");
         EXPECT_EQ(l.events[1].kind, ServerEvent::RoomClosed);
         EXPECT_EQ(l.events[2].kind, ServerEvent::Error);
         EXPECT_EQ(l.events[2].op + "/" + l.events[2].reason, "join/full");
         EXPECT_EQ(l.events[3].kind, ServerEvent::Notice);
         EXPECT_EQ(l.events[3].text, "bye now");
         // An error answers one request and leaves the connection up, unlike a reject.
         EXPECT_EQ(l.state, ServerLink::Connected);
       }},
      {"reject with a reason only", {"{\"t\":\"reject\",\"reason\":\"proto\"}", ok},
       [](const ServerLink& l) {
         // The hello_ok fed after the reject must not revive the link, and it adds no event
         // either.
         EXPECT_EQ(l.state, ServerLink::Failed);
         EXPECT_EQ(l.error, "The server refused the connection (proto)");
         ASSERT_EQ(l.events.size(), 1u);
         EXPECT_EQ(l.events[0].kind, ServerEvent::Reject);
         EXPECT_EQ(l.events[0].reason, "proto");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinePipe p;
    for (const std::string& line : c.lines) p.feed(line);
    c.check(p.link);
  }
}

TEST(ServerLinkLines, ServerTextsLoseControlBytesAndStopAt200Bytes) {
  // The name is 199 letters and a two-byte character, 201 bytes in all. Cutting at 200 would split
  // that character, so it goes as a whole and 199 bytes remain.
  const std::string long_name = std::string(199, 'a') + "\xC3\xA9";
  LinePipe p;
  p.feed("{\"t\":\"hello_ok\",\"server\":\"" + long_name + "\",\"motd\":\"line\\none\\r\\u007f!\"}");
  EXPECT_EQ(p.link.server_name, std::string(199, 'a'));
  EXPECT_EQ(p.link.motd, "lineone!");
  // Here the two-byte character ends exactly at byte 200 and stays, while the "c" after it is
  // dropped.
  EXPECT_EQ(qv7mp::clean_server_text(std::string(198, 'b') + "\xC3\xA9" + "c"), std::string(198, 'b') + "\xC3\xA9");
  // Control bytes are removed before the length is counted; otherwise 300 of them would use up the
  // limit and "ok" would be lost.
  EXPECT_EQ(qv7mp::clean_server_text(std::string(300, '\x01') + "ok"), "ok");
}

TEST(ServerLinkLines, TheRoomListKeepsTheFirst256) {
  std::string line = "{\"t\":\"rooms\",\"rooms\":[";
  // Each room carries its own index as its player count, so the first and last entries show which
  // part of the 300 was kept: 0 to 255.
  for (int k = 0; k < 300; ++k) line += (k ? ",{\"players\":" : "{\"players\":") + std::to_string(k) + "}";
  line += "]}";
  LinePipe p;
  p.feed(line);
  ASSERT_EQ(p.link.rooms.size(), qv7mp::kServerMaxRooms);
  EXPECT_EQ(p.link.rooms.front().players, 0);
  EXPECT_EQ(p.link.rooms.back().players, 255);
}

TEST(ServerLinkLines, NothingIsReadWhileIdleOrFailed) {
  for (int state : {ServerLink::Idle, ServerLink::Failed}) {
    LinePipe p(state);
    p.feed("{\"t\":\"hello_ok\"}");
    EXPECT_EQ(p.link.state, state);
    EXPECT_TRUE(p.link.events.empty());
  }
}

TEST(ServerLinkRequests, OnlyAReadyLinkWrites) {
  LinePipe p;
  p.link.create("room", 4, false, false, "map", 5);
  p.link.join("ABCDEF", 5, false);
  p.link.list();
  p.link.update_room(1, 4, "m", false);
  p.link.close_room();
  // Requests made too early are dropped, not stored for later.
  EXPECT_EQ(p.link.stream.queued(), 0u);
  p.link.state = ServerLink::Ready;
  p.link.list();
  // Exactly one line is waiting, which shows that becoming ready did not bring the dropped
  // requests back.
  EXPECT_EQ(p.link.stream.queued(), std::string("{\"t\":\"list\"}\n").size());
}

TEST(ServerLinkAddr, TunnelAddressAndHex64) {
  // The relay must be one host with a port; relay_problem says so otherwise.
  struct Case {
    const char* public_ip;
    std::int32_t v3_port;
    const char* want;
    bool usable;
  };
  // An address that is empty or not in dotted form gives way to the server's own, 192.168.1.2. The
  // port keeps its low 16 bits, so 70000 becomes 4464 and 65536 becomes 0. Broadcast, multicast
  // and zero addresses and port 0 are reported as unusable.
  const Case cases[] = {{"10.0.0.5", 50001, "10.0.0.5:50001", true},
                        {"", 50001, "192.168.1.2:50001", true},
                        {"relay.example", 50001, "192.168.1.2:50001", true},
                        {"10.0.0.5", 70000, "10.0.0.5:4464", true},
                        {"255.255.255.255", 0, "255.255.255.255:0", false},
                        {"255.255.255.255", 50001, "255.255.255.255:50001", false},
                        {"224.0.0.1", 50001, "224.0.0.1:50001", false},
                        {"10.0.0.5", 65536, "10.0.0.5:0", false},
                        {"0.0.0.0", 50001, "0.0.0.0:50001", false}};
  for (const Case& c : cases) {
    ServerLink link;
    // The server's port 50000 must not show up in any result, because the relay port comes from
    // v3_port alone.
    link.server = qv7mp::Addr{0xC0A80102u, 50000};
    link.public_ip = c.public_ip;
    link.v3_port = c.v3_port;
    EXPECT_EQ(link.tunnel_addr().str(), c.want) << c.public_ip << " " << c.v3_port;
    EXPECT_EQ(link.relay_problem(),
              c.usable ? std::string() : "The server named an unusable relay address (" + std::string(c.want) + ")")
        << c.public_ip << " " << c.v3_port;
  }
  EXPECT_EQ(qv7mp::hex64(1), "0000000000000001");
  EXPECT_EQ(qv7mp::hex64(~0ull), "ffffffffffffffff");
  EXPECT_EQ(qv7mp::hex64(0x0123456789abcdefull), "0123456789abcdef");
}

TEST(ServerLinkConnect, AServerTextThatDoesNotResolve) {
  // The link fails inside connect, so the caller learns of it from the return value and the error
  // text, and no event is queued. The error repeats the server text as it was typed.
  for (const char* host : {"127.0.0.1:notaport", "127.0.0.1:0", ""}) {
    ServerLink link;
    EXPECT_FALSE(link.connect(host, hello_of("Ann")));
    EXPECT_EQ(link.state, ServerLink::Failed);
    EXPECT_EQ(link.error, std::string("Cannot find server ") + host);
    EXPECT_TRUE(link.events.empty());
    // An update on a link that never had a connection must leave it failed and not start anything.
    link.update(1000);
    EXPECT_EQ(link.state, ServerLink::Failed);
  }
}

TEST(ServerLinkConnect, HelloCarriesTheRecordAndCreateBeforeHelloOkIsNeverSent) {
  GameServerStandIn server(3);
  ASSERT_TRUE(server.open());
  ServerLink link;
  ASSERT_TRUE(link.connect(server.address(), hello_of("Ann \"A\"")));
  EXPECT_EQ(link.state, ServerLink::Connecting);
  // Both requests come while the link is still connecting, so they have to be dropped, not sent
  // after the hello.
  link.create("Ann's game", 4, false, false, "Map", 99);
  link.join("ABCDEF", 99, false);
  ASSERT_TRUE(pump_until(server, {&link}, [&] { return link.state == ServerLink::Ready; }));
  ASSERT_TRUE(pump_until(server, {&link}, [&] { return server.received().size() >= 1; }));
  // The condition is true at once, so each call runs a single round. Twenty of them give a wrongly
  // kept request time to reach the server.
  for (int k = 0; k < 20; ++k) pump_until(server, {&link}, [] { return true; });
  ASSERT_EQ(server.received().size(), 1u);
  const std::string& line = server.received()[0];
  // The whole line is compared, including the order of its fields. The quotes in the nickname must
  // be escaped or they would end the JSON text early.
  EXPECT_EQ(line,
            "{\"t\":\"hello\",\"magic\":\"QV7N\",\"proto\":2,\"ver\":\"0.1.0\",\"sim\":7,\"rules\":\"1234abcd\","
            "\"plat\":1,\"pid\":\"0123456789abcdef\",\"nick\":\"Ann \\\"A\\\"\"}");
  EXPECT_TRUE(server.rooms().empty());
  EXPECT_EQ(link.server_name, "stand-in");
  EXPECT_EQ(link.motd, "Welcome");
  EXPECT_EQ(link.tunnel_addr(), (qv7mp::Addr{0x7F000001u, server.relay().address().port}));
}

TEST(ServerLinkConnect, TheErrorTable) {
  struct Case {
    const char* name;
    std::function<void(GameServerStandIn&, ServerLink&, qv7mp::ServerHello&)> arrange;
    std::string error;  // "@" stands for the server's address
    std::vector<int> events;
  };
  const Case cases[] = {
      {"silent for 8,001 ms",
       [](GameServerStandIn& s, ServerLink& l, qv7mp::ServerHello&) {
         s.set_silent(true);
         // The time-out reads the steady clock itself: the connect is moved into the past.
         l.connect_ms = qv7mp::now_ms() - 8001;
       },
       "The server did not answer (@)", {}},
      {"reject followed by a close",
       [](GameServerStandIn&, ServerLink&, qv7mp::ServerHello& h) { h.magic = "XXXX"; },
       "This server speaks another protocol.", {ServerEvent::Reject}},
      {"closed after hello_ok",
       [](GameServerStandIn& s, ServerLink&, qv7mp::ServerHello&) { s.close_after_next_line(); },
       "server closed the connection", {ServerEvent::HelloOk, ServerEvent::Disconnected}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameServerStandIn server(5);
    ASSERT_TRUE(server.open());
    ServerLink link;
    qv7mp::ServerHello h = hello_of("Ann");
    c.arrange(server, link, h);
    // arrange runs before connect, which sets a start time of its own. The moved time is therefore
    // saved here and put back once the connection stands; zero means the case does not use it.
    const std::uint64_t moved = link.connect_ms;
    ASSERT_TRUE(link.connect(server.address(), h));
    if (moved != 0) {
      // No link is in the list, so the server accepts the connection while the link itself stands
      // still and cannot time out yet.
      ASSERT_TRUE(pump_until(server, {}, [&] { return server.accepted() == 1; }));
      link.connect_ms = moved;
    }
    ASSERT_TRUE(pump_until(server, {&link}, [&] { return link.state == ServerLink::Failed; }));
    std::string want = c.error;
    // The system picks the server's port at run time, so the address can only be filled in here.
    if (const auto at = want.find('@'); at != std::string::npos) want.replace(at, 1, "127.0.0.1:" + std::to_string(server.port()));
    EXPECT_EQ(link.error, want);
    std::vector<int> kinds;
    for (const ServerEvent& e : link.events) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, c.events);
    if (!c.events.empty() && c.events[0] == ServerEvent::Reject) {
      // The player sees the same sentence whether the owner shows the link's error or the text of
      // the reject event.
      EXPECT_EQ(link.events[0].text, c.error);
    }
    if (moved != 0) {
      // After a time-out the link closes its stream itself. Left open, a late answer could still
      // arrive on a connection that was given up.
      EXPECT_EQ(link.stream.state(), qv7mp::TcpStream::kIdle);
    }
    // A failed link ignores its updates until the next connect; close keeps the events.
    link.update(qv7mp::now_ms());
    EXPECT_EQ(link.events.size(), c.events.size());
    link.close();
    EXPECT_EQ(link.state, ServerLink::Idle);
    // close clears the link's error, but the events stay so that the owner can still read what
    // happened.
    EXPECT_EQ(link.error, "");
    EXPECT_EQ(link.events.size(), c.events.size());
  }
}

// Pings ask for nothing, so a quiet server is no silent one; a request the server answers that
// finds no line after it for the answer time-out ends the link.
TEST(ServerLinkConnect, ARequestWithoutAnyLineAfterItEndsTheLink) {
  GameServerStandIn server(7);
  ASSERT_TRUE(server.open());
  ServerLink link;
  ASSERT_TRUE(link.connect(server.address(), hello_of("Ann")));
  ASSERT_TRUE(pump_until(server, {&link}, [&] { return link.state == ServerLink::Ready; }));
  server.set_silent(true);
  link.events.clear();
  for (int k = 0; k < 3; ++k) {
    // 10000 ms is just over the 9999 ms that must pass between pings, so each of the three rounds
    // has one due.
    link.last_ping_ms = qv7mp::now_ms() - 10000;  // a ping is due
    link.update(qv7mp::now_ms());
  }
  // Zero means that no answer is awaited. Pings must leave it so, or a server that sends nothing
  // between requests would be dropped.
  EXPECT_EQ(link.awaiting_since_ms, 0u);
  EXPECT_EQ(link.state, ServerLink::Ready);
  link.list();
  ASSERT_NE(link.awaiting_since_ms, 0u);
  // The time-out reads the steady clock itself: the request is moved into the past.
  link.awaiting_since_ms = qv7mp::now_ms() - link.answer_timeout_ms + 200;
  link.update(qv7mp::now_ms());
  EXPECT_EQ(link.state, ServerLink::Ready) << "not yet";
  // One millisecond past the limit is enough. The time passing before the update can only add to
  // it.
  link.awaiting_since_ms = qv7mp::now_ms() - link.answer_timeout_ms - 1;
  link.update(qv7mp::now_ms());
  EXPECT_EQ(link.state, ServerLink::Failed);
  EXPECT_EQ(link.error, "The server stopped answering (127.0.0.1:" + std::to_string(server.port()) + ")");
  EXPECT_TRUE(last_is(link, ServerEvent::Disconnected));
  EXPECT_EQ(link.stream.state(), qv7mp::TcpStream::kIdle);

  // A server that answers clears the wait with its first line.
  GameServerStandIn talking(8);
  ASSERT_TRUE(talking.open());
  ServerLink other;
  ASSERT_TRUE(other.connect(talking.address(), hello_of("Bob")));
  ASSERT_TRUE(pump_until(talking, {&other}, [&] { return other.state == ServerLink::Ready; }));
  other.list();
  // Any line from the server ends the wait, which goes back to zero without touching the state.
  ASSERT_TRUE(pump_until(talking, {&other}, [&] { return other.awaiting_since_ms == 0; }));
  EXPECT_EQ(other.state, ServerLink::Ready);
}

TEST(ServerLinkConnect, PingsMoreThan9999MsApart) {
  GameServerStandIn server(6);
  ASSERT_TRUE(server.open());
  ServerLink link;
  ASSERT_TRUE(link.connect(server.address(), hello_of("Ann")));
  ASSERT_TRUE(pump_until(server, {&link}, [&] { return link.state == ServerLink::Ready; }));
  // The times from here on are invented, so the test does not have to wait. 109999 is 9999 ms
  // after 100000, too early for a ping; 110000 is 10000 ms after it and sends one.
  link.last_ping_ms = 0;
  link.update(100000);
  EXPECT_EQ(link.last_ping_ms, 100000u);
  link.update(109999);
  link.update(110000);
  link.update(119999);
  // The link is kept out of this wait, since pump_until would update it with the real clock and
  // upset the invented times.
  ASSERT_TRUE(pump_until(server, {}, [&] { return server.pings() == 1; }));
  EXPECT_EQ(link.last_ping_ms, 110000u);
  link.update(120000);
  // A queued line leaves in the stream's next poll.
  link.update(120001);
  ASSERT_TRUE(pump_until(server, {}, [&] { return server.pings() == 2; }));
  EXPECT_EQ(link.last_ping_ms, 120000u);
  EXPECT_EQ(link.state, ServerLink::Ready);
}

// A host and a player on one stand-in: the player lists two rooms, joins the host's by its
// code, both hear of it, and the relay carries datagrams between their tunnel ids only.
TEST(ServerLinkEndToEnd, ListCreateAndJoinThroughTheStandIn) {
  GameServerStandIn server(42);
  ASSERT_TRUE(server.open());
  // A second room makes the player find the host's by its code, not by being the only one listed.
  const std::string planted = server.add_room("Other game", "Cy", "Canyon", 2, 4);
  ServerLink host, player;
  ASSERT_TRUE(host.connect(server.address(), hello_of("Ann")));
  ASSERT_TRUE(player.connect(server.address(), hello_of("Bo")));
  ASSERT_TRUE(pump_until(server, {&host, &player},
                         [&] { return host.state == ServerLink::Ready && player.state == ServerLink::Ready; }));

  host.create("Ann's game", 4, false, false, "Lakes", 1001);
  ASSERT_TRUE(pump_until(server, {&host}, [&] { return last_is(host, ServerEvent::Created); }));
  // The server chooses the code, so the host learns it from the created event; the steps below use
  // it to find the room.
  const std::string code = host.events.back().code;
  EXPECT_EQ(code.size(), 6u);
  EXPECT_EQ(server.rooms().count(code), 1u);

  player.list();
  ASSERT_TRUE(pump_until(server, {&player}, [&] { return last_is(player, ServerEvent::Rooms); }));
  ASSERT_EQ(player.rooms.size(), 2u);
  const qv7mp::ServerRoom* ours = nullptr;
  for (const qv7mp::ServerRoom& r : player.rooms) {
    if (r.code == code) ours = &r;
    else EXPECT_EQ(r.code, planted);
  }
  ASSERT_NE(ours, nullptr);
  EXPECT_EQ(ours->name, "Ann's game");
  EXPECT_EQ(ours->host, "Ann");
  EXPECT_EQ(ours->map, "Lakes");
  EXPECT_EQ(ours->players, 1);
  EXPECT_EQ(ours->max, 4);
  EXPECT_EQ(ours->sim, 7u);
  EXPECT_EQ(ours->rules, "1234abcd");

  player.join(code, 2002, false);
  // One join has two results: an answer to the player and a notice to the host. They may come in
  // different rounds, so the wait covers both.
  ASSERT_TRUE(pump_until(server, {&host, &player}, [&] {
    return last_is(player, ServerEvent::Joined) && last_is(host, ServerEvent::Peer);
  }));
  // Copied, because later rounds add events, and a growing list can move its elements and leave a
  // reference pointing at freed memory.
  const ServerEvent joined = player.events.back();
  EXPECT_EQ(joined.code, code);
  EXPECT_EQ(joined.host_nick, "Ann");
  EXPECT_EQ(joined.host_v3, 1001u);
  const ServerEvent peer = host.events.back();
  EXPECT_EQ(peer.nick, "Bo");
  EXPECT_EQ(peer.peer_v3, 2002u);
  // Both sides must be given the same cid, or the host could not tell which player an event is
  // about.
  EXPECT_EQ(peer.cid, joined.cid);
  EXPECT_EQ(server.rooms().at(code).players, 2);
  EXPECT_EQ(player.tunnel_addr(), (qv7mp::Addr{0x7F000001u, server.relay().address().port}));

  // The relay: each id is bound by its first datagram; a stranger's id is no member of the room.
  qv7::net::UdpSocket a, b, stranger;
  ASSERT_TRUE(a.open(0, 0x7F000001u, false));
  ASSERT_TRUE(b.open(0, 0x7F000001u, false));
  ASSERT_TRUE(stranger.open(0, 0x7F000001u, false));
  const qv7::net::NetAddr relay = server.relay().address();
  // A datagram starts with the sender's and receiver's ids, four bytes each with the low byte
  // first, so 1001 begins as E9 03 00 00. One payload byte follows, which makes nine in all.
  auto datagram = [](std::uint32_t src, std::uint32_t dst, std::uint8_t payload) {
    std::vector<std::uint8_t> d(9, payload);
    for (int k = 0; k < 4; ++k) {
      d[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(src >> (8 * k));
      d[static_cast<std::size_t>(4 + k)] = static_cast<std::uint8_t>(dst >> (8 * k));
    }
    return d;
  };
  // This goes out first so that the relay learns where id 1001 lives; until then it has no address
  // to forward to. The target is no member's id, so the datagram is not passed on.
  const auto ka = datagram(1001, 0xFFFFFFFEu, 0);
  a.send_to(relay, ka.data(), ka.size());
  const auto to_host = datagram(2002, 1001, 0x5A);
  b.send_to(relay, to_host.data(), to_host.size());
  const auto from_stranger = datagram(3003, 1001, 0x66);
  stranger.send_to(relay, from_stranger.data(), from_stranger.size());
  std::uint8_t buf[64];
  qv7::net::NetAddr from;
  int got = -1;
  // Links are left out here: the relay works on datagrams, and its members are known from the
  // create and join before.
  ASSERT_TRUE(pump_until(server, {}, [&] {
    got = a.recv_from(from, buf, sizeof buf);
    return got > 0;
  }));
  EXPECT_EQ(got, 9);
  // Byte 8 is the first one after the two ids. Its value shows that the player's datagram arrived
  // and not the stranger's.
  EXPECT_EQ(buf[8], 0x5A);
  ASSERT_TRUE(pump_until(server, {}, [&] { return server.relay().refused() >= 1; }));
  // A count of one means that neither the host's first datagram nor the stranger's was passed on.
  EXPECT_EQ(server.relay().forwarded(), 1);

  // The host's update reaches the room: once started, it takes nobody more.
  host.update_room(2, 3, "Lakes II", true);
  ASSERT_TRUE(pump_until(server, {&host}, [&] { return server.rooms().at(code).started; }));
  EXPECT_EQ(server.rooms().at(code).max, 3);
  EXPECT_EQ(server.rooms().at(code).map, "Lakes II");
  player.join(code, 2003, false);
  ASSERT_TRUE(pump_until(server, {&player}, [&] { return last_is(player, ServerEvent::Error); }));
  EXPECT_EQ(player.events.back().reason, "started");

  // The host closes its room: the player hears of it.
  host.close_room();
  ASSERT_TRUE(pump_until(server, {&host, &player}, [&] { return last_is(player, ServerEvent::RoomClosed); }));
  // The event names the room by its code, and the check below shows that the server has dropped it
  // from its list.
  EXPECT_EQ(player.events.back().code, code);
  EXPECT_EQ(server.rooms().count(code), 0u);
}

TEST(ServerLinkEndToEnd, JoinRefusals) {
  GameServerStandIn server(9);
  ASSERT_TRUE(server.open());
  const std::string full = server.add_room("Full", "Cy", "Canyon", 4, 4);
  ServerLink player;
  ASSERT_TRUE(player.connect(server.address(), hello_of("Bo")));
  ASSERT_TRUE(pump_until(server, {&player}, [&] { return player.state == ServerLink::Ready; }));
  // Both joins go through the same link, which shows that a refused join leaves it usable for the
  // next try.
  for (const std::string& code : {std::string("NOROOM"), full}) {
    player.join(code, 5, false);
    ASSERT_TRUE(pump_until(server, {&player}, [&] { return last_is(player, ServerEvent::Error); }));
    EXPECT_EQ(player.events.back().reason, code == full ? "full" : "no_room");
    // Without this the error from the first join would still be the last event, and the next wait
    // would end before the server had answered.
    player.events.clear();
  }
  EXPECT_EQ(player.state, ServerLink::Ready);
}

}  // namespace server_link_test
