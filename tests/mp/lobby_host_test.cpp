/*
 * Exercises LobbyHost, which seats joining players, applies their requests to the lobby model and
 * finally builds the session. Some tests send real bodies through a Probe on a test network and
 * pump time forward, which lets them check what the host answers. Others call handle directly with
 * a sender, a time and sometimes a message id, which gives exact control over timing and order.
 * Either way the outcome is read from the host's public state: model, peers, chat and revision.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mp/lobby_host.h"
#include "tests/mp/lobby_test_net.h"

namespace lobby_host_test {

using namespace qv7mp;
using namespace lobby_test_net;

// A raw peer of the host: sends the bodies a test makes and keeps what the host sends it.
struct Probe {
  // The channel is built on the net passed to the constructor, so that net must outlive the probe.
  LobbyChannel ch;
  std::uint64_t host;
  std::vector<Body> got;
  Probe(MpNet& net, std::uint64_t host_peer) : ch(net), host(host_peer) {}
  // Queues a body for the host. Its effect shows after the host has been updated, so tests call
  // pump before they check anything.
  void send(const Body& b, std::uint32_t t) { ch.send(host, b, true, t); }
  void poll(std::uint32_t t) {
    std::vector<LobbyChannel::In> in;
    std::vector<std::uint64_t> failed;
    ch.poll(t, in, failed);
    for (auto& m : in) got.push_back(m.data);
  }
  // Counts over everything received since the probe was made, so a test that wants new messages
  // compares with an earlier count.
  int count(LobbyMsgType type) const {
    int n = 0;
    for (const Body& b : got) n += body_type(b) == static_cast<std::uint32_t>(type);
    return n;
  }
};

// Member order matters: host_net refers into net and host is built on host_net, so net has to come
// first. The host is Ann in slot 0 of a four-player map, which leaves three places to join.
struct HostFixture : ::testing::Test {
  TestNet net;
  MpNet& host_net = net.add(1);
  LobbyHost host{host_net, identity("Ann", 0xAAAA00000001ull), four_player_map()};
  std::vector<std::unique_ptr<Probe>> probes;

  // Probes are held by pointer so that a returned reference stays valid when a later call makes
  // the vector grow.
  Probe& probe(std::uint32_t n) {
    probes.push_back(std::make_unique<Probe>(net.add(n), peer_id(kHostIp, kPort)));
    return *probes.back();
  }
  // Moves the shared clock in 10 ms steps, updating the host before the probes in each step.
  // pump(200) makes 20 steps, which leaves time for messages to travel and be answered.
  void pump(std::uint32_t ms) {
    for (std::uint32_t done = 0; done < ms; done += 10) {
      net.t += 10;
      host.update(net.t);
      for (auto& p : probes) p->poll(net.t);
    }
  }
  // Peer number n sits n - 1 addresses after the host, so id_of(1) is the host itself and id_of(2)
  // belongs to probe(2).
  std::uint64_t id_of(std::uint32_t n) const { return peer_id(kHostIp - 1 + n, kPort); }
};

TEST_F(HostFixture, ConstructionSeatsTheHost) {
  const MpSlot& s = host.model.slots[0];
  EXPECT_EQ(s.kind, SlotKind::Human);
  EXPECT_EQ(s.name, "Ann");
  EXPECT_EQ(s.ready, 1);
  EXPECT_EQ(s.host, 1);
  // The tag is the low 32 bits of the player id: 0xAAAA00000001 gives 1.
  EXPECT_EQ(s.tag, 1u);
  EXPECT_EQ(host.local_slot, 0);
  EXPECT_EQ(host.revision, 1u);
}

TEST_F(HostFixture, JoinIsAcceptedAndRepeatedJoinKeepsTheSlot) {
  std::vector<std::string> logged;
  host.log = [&](const std::string& s) { logged.push_back(s); };
  Probe& p = probe(2);
  p.send(encode_join(identity("", 0xB0B)), net.t);
  pump(200);
  ASSERT_EQ(host.peers.size(), 1u);
  EXPECT_EQ(host.peers.begin()->first, id_of(2));
  EXPECT_EQ(host.model.slots[1].name, "Player");  // an empty nickname
  EXPECT_EQ(host.model.slots[1].has_map, 0);
  EXPECT_EQ(host.model.slots[1].tag, 0xB0Bu);
  EXPECT_TRUE(has_line(host.chat, "Player joined the game."));
  EXPECT_EQ(p.count(LobbyMsgType::Accept), 1);
  EXPECT_GE(p.count(LobbyMsgType::OptionsChunk), 1);
  const int chunks = p.count(LobbyMsgType::OptionsChunk);
  // A client whose Accept went missing may ask again. The host repeats the Accept and the options
  // but adds no second seat and no second log line.
  p.send(encode_join(identity("", 0xB0B)), net.t);
  pump(200);
  EXPECT_EQ(host.peers.size(), 1u);
  EXPECT_EQ(p.count(LobbyMsgType::Accept), 2);
  EXPECT_GT(p.count(LobbyMsgType::OptionsChunk), chunks);
  EXPECT_EQ(human_count(host.model), 2);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0], "Player joined from 10.0.0.2:50020");

  // A kick frees the slot, tells the removed player why and leaves a chat line.
  host.kick(1);
  pump(200);
  EXPECT_TRUE(host.peers.empty());
  EXPECT_TRUE(has_line(host.chat, "Player was removed from the game."));
  EXPECT_EQ(host.model.slots[1].kind, SlotKind::Open);
  ASSERT_EQ(p.count(LobbyMsgType::Removed), 1);
  for (const Body& b : p.got) {
    if (body_type(b) == static_cast<std::uint32_t>(LobbyMsgType::Removed)) {
      EXPECT_EQ(decode_removed(b).first, RejectReason::Kicked);
      EXPECT_EQ(decode_removed(b).second, "");
    }
  }
  EXPECT_EQ(logged.size(), 1u);  // a kick is not logged
}

// Two separate limits apply: the chat line appears once per player and reason, while the reply to
// the sender is held to one per second.
TEST_F(HostFixture, RefusalsAreAnnouncedOnceAndAnsweredOnceASecond) {
  Probe& p = probe(2);
  MpIdentity old = identity("Bob", 0xB0B);
  old.sim_version = 99;
  // Five refused joins arrive within the same second, so they produce one chat line and one
  // Removed.
  for (int i = 0; i < 5; ++i) p.send(encode_join(old), net.t);
  pump(200);
  EXPECT_TRUE(host.peers.empty());
  EXPECT_EQ(count_lines(host.chat, "Bob could not join: different game version (theirs: 1.0)."), 1);
  EXPECT_EQ(p.count(LobbyMsgType::Removed), 1);
  // After more than a second the sender gets a second answer, but the chat stays quiet because
  // this refusal was already announced.
  pump(1000);
  p.send(encode_join(old), net.t);
  pump(200);
  EXPECT_EQ(p.count(LobbyMsgType::Removed), 2);
  EXPECT_EQ(count_lines(host.chat, "Bob could not join: different game version (theirs: 1.0)."), 1);

  MpIdentity data = identity("Bob", 0xB0B);
  // A different reason for the same player is announced anew, once for the two joins.
  data.rules_crc = 1;
  p.send(encode_join(data), net.t);
  p.send(encode_join(data), net.t);
  pump(200);
  EXPECT_EQ(count_lines(host.chat, "Bob could not join: different game data (rulesmd / artmd / aimd.ini)."), 1);

  MpIdentity anon = identity("", 0xC0C);
  anon.protocol = 3;
  anon.version = "";
  // An empty name becomes "A player" and an empty version "?", so the line still reads well.
  host.handle(id_of(9), encode_join(anon), net.t);
  EXPECT_TRUE(has_line(host.chat, "A player could not join: different game version (theirs: ?)."));
}

TEST_F(HostFixture, OtherPlatformNeedsCrossPlatform) {
  std::vector<std::string> logged;
  host.log = [&](const std::string& s) { logged.push_back(s); };
  MpIdentity phone = identity("Cy", 0xC1);
  phone.platform = 2;
  host.handle(id_of(3), encode_join(phone), net.t);
  host.handle(id_of(3), encode_join(phone), net.t);
  const std::string line = "Cy (Android) tried to join: turn on \"Cross-platform (exp.)\" to admit other platforms.";
  EXPECT_EQ(count_lines(host.chat, line), 1);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0], "Cy (Android) refused: other platform");
  phone.platform = 9;  // no name: the part is left out
  // A new player id is needed here, because the host has already announced 0xC1 and would stay
  // silent about it.
  phone.player_id = 0xC2;
  host.handle(id_of(4), encode_join(phone), net.t);
  EXPECT_TRUE(has_line(host.chat, "Cy tried to join: turn on \"Cross-platform (exp.)\" to admit other platforms."));
  MpOptions o = host.model.options;
  o.cross_platform = 1;
  host.set_options(o);
  // With the option on, the platform number no longer matters: the same identity that was refused
  // with platform 9 gets a seat.
  host.handle(id_of(3), encode_join(phone), net.t);
  EXPECT_EQ(host.peers.size(), 1u);
}

TEST_F(HostFixture, RefusalMemoriesAndChatStayBounded) {
  MpIdentity old = identity("X", 0);
  old.sim_version = 1;
  MpIdentity phone = identity("Y", 0);
  phone.platform = 3;
  for (std::uint64_t i = 0; i < 300; ++i) {
    old.player_id = i;
    phone.player_id = i;
    host.handle(id_of(2), encode_join(old), net.t);
    host.handle(id_of(2), encode_join(phone), net.t);
    // The same player comes again from a fresh address. That fills the memory of answered
    // addresses, while the memory of announced players does not grow a second time.
    host.handle(id_of(static_cast<std::uint32_t>(10 + i)), encode_join(old), net.t);
  }
  EXPECT_EQ(host.refusals_told.size(), kRefusalMemory);
  EXPECT_EQ(host.platform_told.size(), kRefusalMemory);
  EXPECT_EQ(host.refusals_answered.size(), kRefusalMemory);
  // Ids 0 to 299 went in and the oldest were dropped first. With 44 in front, ids 44 to 299
  // remain, which is 256 entries.
  EXPECT_EQ(host.refusals_told.front().first, 44u);  // the oldest went out
  EXPECT_EQ(host.chat.size(), kChatLinesMax);

  for (int i = 0; i < 300; ++i) host.say("line " + std::to_string(i));
  ASSERT_EQ(host.chat.size(), 50u);
  EXPECT_EQ(host.chat.front().text, "line 250");
  EXPECT_EQ(host.chat.back().text, "line 299");
  EXPECT_EQ(host.chat.back().name, "Ann");
}

TEST_F(HostFixture, FullAndStartedRefusals) {
  for (std::uint32_t n = 2; n <= 4; ++n) host.handle(id_of(n), encode_join(identity("P", n)), net.t);
  EXPECT_EQ(host.peers.size(), 3u);
  // Ann and three joiners fill the four places, so the fifth player is turned away without a chat
  // line.
  host.handle(id_of(5), encode_join(identity("Late", 5)), net.t);
  EXPECT_EQ(host.peers.size(), 3u);
  EXPECT_EQ(host.chat.back().text, "P joined the game.");  // no announcement for Full
}

TEST_F(HostFixture, ClientDroppedAfterFifteenSecondsOfSilence) {
  host.update(1000);
  host.handle(id_of(2), encode_join(identity("Bob", 2)), 1000);
  ASSERT_EQ(host.peers.size(), 1u);
  // Last heard at 1000, the client has been silent for exactly 15000 ms here and stays. The limit
  // must be exceeded, so 16001 is the first time that drops it.
  host.update(16000);
  EXPECT_EQ(host.peers.size(), 1u);
  host.update(16001);
  EXPECT_TRUE(host.peers.empty());
  EXPECT_TRUE(has_line(host.chat, "Bob timed out."));
  EXPECT_EQ(host.model.slots[1].kind, SlotKind::Open);
}

TEST_F(HostFixture, AwayClientIsExcusedForAtMostThreeHundredSeconds) {
  host.update(1000);
  host.handle(id_of(2), encode_join(identity("Bob", 2)), 1000);
  // The requested 1000 seconds are cut to 300, so the excuse ends at 1000 + 300 * 1000 = 301000.
  host.handle(id_of(2), encode_away(false, 1000), 1000);
  EXPECT_EQ(host.peers.at(id_of(2)).away_until, 301000u);
  EXPECT_TRUE(has_line(host.chat, "Bob is away (300 s)."));
  host.handle(id_of(2), encode_away(false, 5), 2000);  // a second notice changes nothing
  EXPECT_EQ(host.peers.at(id_of(2)).away_until, 301000u);
  host.update(301000);
  EXPECT_EQ(host.peers.size(), 1u);
  // The fifteen seconds of silence count from the end of the excuse: 301000 + 15000 = 316000 is
  // still allowed and one millisecond more is not.
  host.update(316000);
  EXPECT_EQ(host.peers.size(), 1u);
  host.update(316001);
  EXPECT_TRUE(host.peers.empty());
}

TEST_F(HostFixture, BackResendsTheOptions) {
  Probe& p = probe(2);
  p.send(encode_join(identity("Bob", 2)), net.t);
  pump(300);
  p.send(encode_away(false, 90), net.t);
  pump(300);
  ASSERT_EQ(host.peers.size(), 1u);
  EXPECT_NE(host.peers.begin()->second.away_until, 0u);
  const int before = p.count(LobbyMsgType::OptionsChunk);
  // Coming back clears the excuse and sends the options again, as the player may have missed
  // changes while away.
  p.send(encode_away(true, 0), net.t);
  pump(300);
  EXPECT_EQ(host.peers.begin()->second.away_until, 0u);
  EXPECT_TRUE(has_line(host.chat, "Bob is back."));
  EXPECT_GT(p.count(LobbyMsgType::OptionsChunk), before);
}

TEST_F(HostFixture, SlotRequestsRespectOtherPlayers) {
  Probe& p = probe(2);
  p.send(encode_join(identity("Bob", 2)), net.t);
  pump(200);
  // Arguments after the slot are country, colour, team and start, so Ann now holds colour 3 and
  // start 2.
  host.set_slot(0, 1, 3, -1, 2);
  // Each field is judged by itself: country 4 is taken, team 9 is lowered to 3, and the colour and
  // start are refused without spoiling the rest.
  p.send(encode_slot_request({4, 3, 9, 5}), net.t);
  pump(300);
  const MpSlot& bob = host.model.slots[1];
  EXPECT_EQ(bob.color, -2);  // colour 3 is Ann's
  EXPECT_EQ(bob.start, -1);  // start 5 does not exist on a 4-player map
  EXPECT_EQ(bob.team, 3);
  EXPECT_EQ(bob.country, 4);
  // The notice about a taken colour goes to the player who asked and stays out of the host's own
  // chat.
  int taken = 0;
  for (const Body& b : p.got) {
    ChatPacket c;
    if (decode_chat(b, c) && c.text == "The requested color is already taken.") ++taken;
  }
  EXPECT_EQ(taken, 1);
  EXPECT_FALSE(has_line(host.chat, "The requested color is already taken."));

  p.send(encode_slot_request({-1, 12, -4, 2}), net.t);  // 12 asks for 7; start 2 is Ann's
  pump(300);
  EXPECT_EQ(bob.color, 7);
  EXPECT_EQ(bob.start, -1);
  // Values below the allowed range rise to the lowest one: country -1 becomes -2 and team -4
  // becomes -1.
  EXPECT_EQ(bob.country, -2);
  EXPECT_EQ(bob.team, -1);
  p.send(encode_slot_request({-1, 7, -1, 1}), net.t);  // the colour it holds: no message
  pump(300);
  EXPECT_EQ(bob.start, 1);
  taken = 0;
  for (const Body& b : p.got) {
    ChatPacket c;
    if (decode_chat(b, c) && c.text == "The requested color is already taken.") ++taken;
  }
  EXPECT_EQ(taken, 1);

  // The host's own edit brings a start that is too high into range, whereas a client's request for
  // such a start leaves the old one in place.
  host.set_slot(1, 0, 0, 1, 5);  // start 5 on a 4-player map becomes 3
  EXPECT_EQ(bob.start, 3);
  host.model.slots[1].ready = 1;
  host.set_slot(1, 0, 3, 1, 0);  // Ann holds colour 3: Bob keeps his
  EXPECT_EQ(bob.color, 0);
  // The edit cancels Bob's ready state even though its colour was refused.
  EXPECT_EQ(bob.ready, 0);
}

// The flags in encode_ready are ready first, then has_map. The revision moves when a report
// differs from what the seat holds, so repeating known flags costs no new revision.
TEST_F(HostFixture, ReadyTakesBothFlags) {
  host.handle(id_of(2), encode_join(identity("Bob", 2)), net.t);
  const std::uint32_t rev = host.revision;
  host.handle(id_of(2), encode_ready(false, false), net.t);
  EXPECT_EQ(host.revision, rev);  // the flags it already has: nothing happens
  host.handle(id_of(2), encode_ready(true, false), net.t);
  EXPECT_EQ(host.model.slots[1].ready, 0);  // not ready without the map
  // The revision still moves on, although the seat stays not ready.
  EXPECT_EQ(host.revision, rev + 1);
  host.handle(id_of(2), encode_ready(true, true), net.t);
  EXPECT_EQ(host.model.slots[1].ready, 1);
  EXPECT_EQ(host.model.slots[1].has_map, 1);
  EXPECT_EQ(host.revision, rev + 2);
  // Type 19 is the Ready message. Without its two flag bytes it counts as neither ready nor having
  // the map.
  host.handle(id_of(2), Body{19, 0, 0, 0}, net.t);  // missing bytes read 0
  EXPECT_EQ(host.model.slots[1].ready, 0);
  EXPECT_EQ(host.model.slots[1].has_map, 0);
}

// The channel's message ids order a player's requests: each part of the seat keeps what the
// newest request carrying it said, whatever order the copies arrive in.
TEST_F(HostFixture, EachPartOfASeatFollowsTheNewestRequest) {
  host.handle(id_of(2), encode_join(identity("Bob", 2)), net.t);
  const MpSlot& bob = host.model.slots[1];
  // The last argument is the message id that orders Bob's requests.
  host.handle(id_of(2), encode_ready(false, true), net.t, 10);
  // Ready (id 12) is taken before the colour pick (id 11) sent just before it.
  host.handle(id_of(2), encode_ready(true, true), net.t, 12);
  // A pick normally cancels ready. This one is older than the Ready with id 12, so it sets the
  // colour and leaves ready alone.
  host.handle(id_of(2), encode_slot_request({-2, 2, -1, -1}), net.t, 11);
  EXPECT_EQ(bob.color, 2);  // the pick is the newest colour
  EXPECT_EQ(bob.ready, 1);  // but Ready was pressed after it
  // A resent copy of the first report (id 10) changes nothing.
  host.handle(id_of(2), encode_ready(false, true), net.t, 10);
  EXPECT_EQ(bob.ready, 1);
  // An older pick (id 9) arriving last is stale for the whole seat.
  host.handle(id_of(2), encode_slot_request({-2, 3, -1, -1}), net.t, 9);
  EXPECT_EQ(bob.color, 2);
  EXPECT_EQ(bob.ready, 1);
  // A newer pick (id 14) un-readies; the map report sent before it (id 13) arrives after it
  // and still says the player has the new map, but not that it is ready.
  host.handle(id_of(2), encode_slot_request({-2, 4, -1, -1}), net.t, 14);
  // No map report newer than id 12 has been seen, so has_map follows this one and drops to 0. The
  // ready flag was last decided by pick 14, which is newer than 13.
  host.handle(id_of(2), encode_ready(true, false), net.t, 13);
  EXPECT_EQ(bob.color, 4);
  EXPECT_EQ(bob.ready, 0);
  EXPECT_EQ(bob.has_map, 0);
  host.handle(id_of(2), encode_ready(true, true), net.t, 15);
  EXPECT_EQ(bob.ready, 1);
  EXPECT_EQ(bob.has_map, 1);
  // Ids are compared modulo 2^32: for a player whose sender counted past the top, 0 follows
  // 0xFFFFFFFF.
  host.handle(id_of(3), encode_join(identity("Cid", 3)), net.t);
  const MpSlot& cid = host.model.slots[2];
  // A second player is used because after Bob's id 15 the id 0xFFFFFFFF would count as 16 steps
  // behind.
  host.handle(id_of(3), encode_slot_request({-2, 5, -1, -1}), net.t, 0xFFFFFFFFu);
  // Seen modulo 2^32, 0 is one step after 0xFFFFFFFF, so this pick is newer. The next one is a
  // step behind it and changes nothing.
  host.handle(id_of(3), encode_slot_request({-2, 6, -1, -1}), net.t, 0);
  host.handle(id_of(3), encode_slot_request({-2, 7, -1, -1}), net.t, 0xFFFFFFFFu);
  EXPECT_EQ(cid.color, 6);
}

// A Join replayed from another address with a seated player's id and name holds no seat: the
// seat stays the first address's, the lobby stays open to real joiners, and the player takes
// the seat from a new address once the first one has left.
TEST_F(HostFixture, OnePlayerIdHoldsOneSeat) {
  host.handle(id_of(2), encode_join(identity("Bob", 2)), net.t);
  host.handle(id_of(3), encode_join(identity("Bob", 2)), net.t);
  host.handle(id_of(4), encode_join(identity("Bob", 2)), net.t);
  EXPECT_EQ(host.peers.size(), 1u);
  EXPECT_EQ(human_count(host.model), 2);
  host.handle(id_of(5), encode_join(identity("Cid", 5)), net.t);
  ASSERT_EQ(host.peers.count(id_of(5)), 1u);  // not "The game is full."
  // Slot 2 is the next free one after Bob's. Had the two repeated joins taken places, the
  // four-player map would be full by now.
  EXPECT_EQ(host.peers.at(id_of(5)).slot, 2);
  int bobs = 0;
  for (const MpSlot& s : host.model.slots) bobs += s.kind == SlotKind::Human && s.tag == 2u;
  EXPECT_EQ(bobs, 1);

  host.handle(id_of(2), simple(static_cast<std::uint32_t>(LobbyMsgType::Leave)), net.t);
  host.handle(id_of(3), encode_join(identity("Bob", 2)), net.t);
  ASSERT_EQ(host.peers.count(id_of(3)), 1u);
  // Bob at his new address and Cid.
  EXPECT_EQ(host.peers.size(), 2u);
}

TEST_F(HostFixture, SetMapCompactsThePlayers) {
  MpLobbyModel eight;
  eight.map.file = "eight.map";
  // Closing slots 1 to 4 makes the two joiners land in 5 and 6, leaving gaps in front of them for
  // the map change to close.
  for (int i = 1; i <= 4; ++i) eight.slots[static_cast<std::size_t>(i)].kind = SlotKind::Closed;
  LobbyHost h{host_net, identity("Ann", 1), eight};
  h.handle(id_of(5), encode_join(identity("E", 5)), 0);
  h.handle(id_of(6), encode_join(identity("F", 6)), 0);
  ASSERT_EQ(h.peers.at(id_of(5)).slot, 5);
  ASSERT_EQ(h.peers.at(id_of(6)).slot, 6);
  for (int i = 1; i <= 3; ++i) h.set_slot_kind(i, SlotKind::Open, 1);
  h.model.slots[5].has_map = 1;
  h.model.slots[6].start = 6;

  MpMap two{"two.map", "d2", 2, 10, 1};
  // Three humans do not fit on two places, so the change is refused and the old map stays.
  EXPECT_FALSE(h.set_map(two));
  EXPECT_EQ(h.model.map.file, "eight.map");

  MpMap four{"four.map", "d4", 4, 10, 1};
  // The players move down in their old order, from 5 and 6 to 1 and 2. Their peer records have to
  // move with them, or later requests would change the wrong seat.
  ASSERT_TRUE(h.set_map(four));
  EXPECT_EQ(h.model.slots[1].name, "E");
  EXPECT_EQ(h.model.slots[2].name, "F");
  EXPECT_EQ(h.model.slots[3].kind, SlotKind::Open);
  for (int i = 4; i < 8; ++i) EXPECT_EQ(h.model.slots[static_cast<std::size_t>(i)].kind, SlotKind::Closed) << i;
  // The clients must report the new map again, while the host keeps has_map. F's start 6 does not
  // exist on four places and goes back to -1.
  EXPECT_EQ(h.model.slots[1].has_map, 0);
  EXPECT_EQ(h.model.slots[2].start, -1);
  EXPECT_EQ(h.model.slots[0].has_map, 1);
  EXPECT_EQ(h.peers.at(id_of(5)).slot, 1);
  EXPECT_EQ(h.peers.at(id_of(6)).slot, 2);

  // Back to a larger map: the closed places open again.
  ASSERT_TRUE(h.set_map(MpMap{"six.map", "", 6, 1, 1}));
  EXPECT_EQ(h.model.slots[4].kind, SlotKind::Open);
  EXPECT_EQ(h.model.slots[5].kind, SlotKind::Open);
  EXPECT_EQ(h.model.slots[6].kind, SlotKind::Closed);
}

TEST_F(HostFixture, SlotKindsModesAndKick) {
  host.handle(id_of(2), encode_join(identity("Bob", 2)), net.t);
  // Difficulty 7 is brought down to 2, the highest level.
  host.set_slot_kind(2, SlotKind::Computer, 7);
  EXPECT_EQ(host.model.slots[2].kind, SlotKind::Computer);
  EXPECT_EQ(host.model.slots[2].difficulty, 2);
  host.set_slot_kind(2, SlotKind::Human, 1);  // a computer cannot become human
  EXPECT_EQ(host.model.slots[2].kind, SlotKind::Computer);
  host.model.slots[1].team = 2;
  host.model.slots[1].ready = 1;
  // With both flags false the mode admits neither computers nor teams: the computer's slot opens
  // and Bob's team is cleared. Bob must ready up again, while the host stays ready.
  host.set_mode(2, false, false);
  EXPECT_EQ(host.model.mode, 2);
  EXPECT_EQ(host.model.slots[2].kind, SlotKind::Open);
  EXPECT_EQ(host.model.slots[1].team, -1);
  EXPECT_EQ(host.model.slots[1].ready, 0);
  EXPECT_EQ(host.model.slots[0].ready, 1);
  EXPECT_EQ(host.peer_of_slot(1), id_of(2));
  host.set_slot_kind(1, SlotKind::Closed, 0);  // a human is kicked first
  EXPECT_TRUE(host.peers.empty());
  EXPECT_TRUE(has_line(host.chat, "Bob was removed from the game."));
  EXPECT_EQ(host.model.slots[1].kind, SlotKind::Closed);
  // 0 means that no peer sits in the slot.
  EXPECT_EQ(host.peer_of_slot(1), 0u);
}

TEST_F(HostFixture, StartChecksAndBuildsTheSession) {
  // The host alone is not enough for a match, but a computer in slot 1 counts as the second
  // player.
  EXPECT_EQ(host.start(5), StartCheck::TooFewPlayers);
  EXPECT_FALSE(host.started);
  host.set_slot_kind(1, SlotKind::Computer, 0);
  host.update(2000);
  EXPECT_EQ(host.start(77), StartCheck::Ok);
  EXPECT_TRUE(host.started);
  EXPECT_EQ(host.model.seed, 77u);
  const std::uint32_t rev = host.revision;
  // A repeated start reports Ok without doing anything, so the seed stays 77, as the session shows
  // below.
  EXPECT_EQ(host.start(78), StartCheck::Ok);  // nothing again
  EXPECT_EQ(host.revision, rev);
  host.set_options(MpOptions{});  // edits do nothing once started
  EXPECT_EQ(host.revision, rev);
  // start marks the lobby as started, and the session itself is built during a later update.
  EXPECT_FALSE(host.session_built);
  host.update(2010);  // no peers: built at once
  ASSERT_TRUE(host.session_built);
  EXPECT_EQ(host.session.seed, 77u);
  EXPECT_EQ(host.session.host, 1);
  EXPECT_EQ(host.session.local_slot, 0);
  EXPECT_EQ(host.session.players.size(), 2u);
  // A join after the start gets no seat, even though the map has free places.
  host.handle(id_of(2), encode_join(identity("Late", 2)), 2020);
  EXPECT_TRUE(host.peers.empty());
}

}  // namespace lobby_host_test
