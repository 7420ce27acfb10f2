/*
 * Drives a lobby client through joining, option updates, start, absence and the ways a lobby ends.
 * Most messages go straight into handle(), while pump() moves a simulated clock and carries the
 * client's own packets to a host-side channel that records them. No real host answers, so each
 * test plays that part itself. Joining needs both an Accept and a complete set of options, in
 * either order, and later messages are judged by the options revision the client holds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mp/lobby_client.h"
#include "tests/mp/lobby_test_net.h"

namespace lobby_client_test {

using namespace qv7mp;
using namespace lobby_test_net;

// Wider than 32 bits on purpose: the slot tag keeps just the low half, here 0xB, while the Join
// carries the whole id.
constexpr std::uint64_t kBobId = 0xB0B0000000Bull;

// The host's lobby with Ann hosting in slot 0 and Bob (this client) in `bob_slot`.
MpLobbyModel lobby_with_bob(int bob_slot, bool bob_has_map) {
  // Slot 0 belongs to Ann, so bob_slot must be another valid index. The tag is what lets the
  // client find its own slot in the model.
  MpLobbyModel m = four_player_map();
  m.slots[0].kind = SlotKind::Human;
  m.slots[0].name = "Ann";
  m.slots[0].host = 1;
  m.slots[0].ready = 1;
  MpSlot& b = m.slots[static_cast<std::size_t>(bob_slot)];
  b.kind = SlotKind::Human;
  b.name = "Bob";
  b.tag = static_cast<std::uint32_t>(kBobId);
  b.has_map = bob_has_map;
  return m;
}

// Builds one chunk by hand, so that tests can send chunks out of order or with wrong counts. After
// the four-byte type come the revision at 4, index at 8, count at 9 and text length at 10.
Body chunk_body(std::uint32_t revision, std::uint8_t index, std::uint8_t count, const std::string& text) {
  BodyWriter w(static_cast<std::uint32_t>(LobbyMsgType::OptionsChunk));
  w.u32(revision);
  w.u8(index);
  w.u8(count);
  w.u16(static_cast<std::uint16_t>(text.size()));
  w.bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  return w.take();
}

// Members are built in the order they are declared, so the network must stay first and the two
// endpoints before the channel and client that use them. The recorded bodies in at_host are never
// cleared, so the counts cover the whole test.
struct ClientFixture : ::testing::Test {
  TestNet net;
  MpNet& host_net = net.add(1);
  MpNet& client_net = net.add(2);
  LobbyChannel host_side{host_net};
  LobbyClient client{client_net, peer_id(kHostIp, kPort), identity("Bob", kBobId)};
  std::vector<Body> at_host;

  // Splits the encoded options into chunks and hands them over directly, so they arrive complete,
  // in order and without moving the clock.
  void options(std::uint32_t revision, const MpLobbyModel& m) {
    for (const Body& b : options_bodies(revision, encode_options(m))) client.handle(b, net.t);
  }
  // Advances in steps of 10 ms, updating the client before polling the host side, so timers fire
  // at a resolution of 10 ms.
  void pump(std::uint32_t ms) {
    for (std::uint32_t done = 0; done < ms; done += 10) {
      net.t += 10;
      client.update(net.t);
      std::vector<LobbyChannel::In> in;
      std::vector<std::uint64_t> failed;
      host_side.poll(net.t, in, failed);
      for (auto& m : in) at_host.push_back(m.data);
    }
  }
  int at_host_count(LobbyMsgType type) const {
    int n = 0;
    for (const Body& b : at_host) n += body_type(b) == static_cast<std::uint32_t>(type);
    return n;
  }
};

TEST_F(ClientFixture, FifteenJoinsThenNoAnswer) {
  // Stops one step short of 15 seconds: all fifteen Joins are out, but the client still waits for
  // an answer to the last.
  pump(15 * 1000 - 10);
  EXPECT_EQ(client.join_tries, 15);
  EXPECT_EQ(client.state, ClientState::Joining);
  EXPECT_EQ(at_host_count(LobbyMsgType::Join), 15);
  const JoinMsg j = decode_join(at_host.front());
  EXPECT_EQ(j.name, "Bob");
  EXPECT_EQ(j.player_id, kBobId);
  pump(1000);
  EXPECT_EQ(client.state, ClientState::Failed);
  EXPECT_EQ(client.reason, RejectReason::Lost);
  EXPECT_TRUE(has_line(client.chat, "No answer from the host."));
}

TEST_F(ClientFixture, AcceptBeforeOptionsWaitsForThem) {
  client.update(net.t);
  client.handle(encode_accept(9), net.t);  // above 7: ignored
  EXPECT_EQ(client.local_slot, -1);
  client.handle(encode_accept(2), net.t);
  EXPECT_EQ(client.state, ClientState::Joining);
  EXPECT_EQ(client.local_slot, 2);
  // The options complete the join. They mark Bob as lacking the map, which sets up the correction
  // below.
  options(3, lobby_with_bob(2, false));
  EXPECT_EQ(client.state, ClientState::Joined);
  EXPECT_EQ(client.revision, 3u);
  EXPECT_TRUE(has_line(client.chat, "Joined the game."));
  EXPECT_TRUE(client.has_map);
  pump(100);
  // The host thinks Bob lacks the map; Bob has it (no map check) and says so.
  ASSERT_EQ(at_host_count(LobbyMsgType::Ready), 1);
  for (const Body& b : at_host)
    if (body_type(b) == static_cast<std::uint32_t>(LobbyMsgType::Ready)) {
      // Byte 5 of the Ready body carries the has-map answer.
      EXPECT_EQ(b[5], 1);
    }
}

TEST_F(ClientFixture, AcceptAfterOptionsJoinsAtOnce) {
  client.map_check = [](const MpMap& m) { return m.digest == "other"; };
  options(2, lobby_with_bob(1, true));
  EXPECT_EQ(client.state, ClientState::Joining);
  client.handle(encode_accept(1), net.t);
  EXPECT_EQ(client.state, ClientState::Joined);
  EXPECT_FALSE(client.has_map);  // the page's check says no
}

TEST_F(ClientFixture, StaleAndBrokenChunksAreDropped) {
  client.handle(encode_accept(1), net.t);
  options(6, lobby_with_bob(1, true));
  ASSERT_EQ(client.revision, 6u);
  MpLobbyModel five = lobby_with_bob(1, true);
  five.options.credits = 5555;
  // Revision 5 is older than the 6 already held, so its credits must not show.
  options(5, five);
  EXPECT_EQ(client.revision, 6u);
  EXPECT_NE(client.model.options.credits, 5555);

  const std::string text = encode_options(five);
  client.handle(chunk_body(7, 0, 2, text.substr(0, 10)), net.t);
  EXPECT_EQ(client.pending_revision, 7u);
  client.handle(chunk_body(6, 0, 1, text), net.t);  // a late revision 6 starts over...
  EXPECT_TRUE(client.chunks.empty());               // ...and completes at once
  // Only revisions below the current one are stale. An equal one is applied again, which is why
  // the credits change while the number stays 6.
  EXPECT_EQ(client.revision, 6u);
  EXPECT_EQ(client.model.options.credits, 5555);
  client.handle(chunk_body(7, 1, 2, text.substr(10)), net.t);  // gathering for 7 starts over
  EXPECT_EQ(client.pending_revision, 7u);
  // Chunk 0 of revision 7 was thrown away when revision 6 came between, so only chunk 1 counts as
  // received.
  ASSERT_EQ(client.got.size(), 2u);
  EXPECT_FALSE(client.got[0]);
  EXPECT_TRUE(client.got[1]);

  Body bad = chunk_body(8, 0, 1, "x");
  // Overwrites the low and high byte of the text length with 0x01BC, far more than the single byte
  // that follows.
  bad[10] = 0xBC;  // 444
  bad[11] = 0x01;
  client.handle(bad, net.t);
  client.handle(chunk_body(8, 1, 1, "x"), net.t);  // index equals count
  EXPECT_EQ(client.pending_revision, 7u);
  client.handle(chunk_body(9, 0, 1, "not an options text"), net.t);
  EXPECT_EQ(client.revision, 6u);  // undecodable: the old model stays
}

TEST_F(ClientFixture, MovedSlotIsFoundByTag) {
  client.handle(encode_accept(3), net.t);
  options(2, lobby_with_bob(3, true));
  ASSERT_EQ(client.local_slot, 3);
  // No new Accept is sent: the host moved Bob, and the client finds the slot that carries its tag.
  options(3, lobby_with_bob(2, true));
  EXPECT_EQ(client.local_slot, 2);
}

TEST_F(ClientFixture, StartWaitsForItsOptions) {
  client.handle(encode_accept(1), net.t);
  options(4, lobby_with_bob(1, true));
  // The Start names revision 5 while the client holds 4. Starting now would build the session from
  // old options, here without the third player, so it is held until they arrive.
  client.handle(encode_start(5, 999, {{1, peer_id(kHostIp + 1, kPort)}, {2, 0x77}}), net.t);
  EXPECT_TRUE(client.start_pending);
  EXPECT_EQ(client.state, ClientState::Joined);
  MpLobbyModel five = lobby_with_bob(1, true);
  five.slots[2].kind = SlotKind::Human;
  five.slots[2].name = "Cy";
  options(5, five);
  EXPECT_EQ(client.state, ClientState::InGame);
  ASSERT_TRUE(client.session_built);
  EXPECT_EQ(client.model.seed, 999u);
  EXPECT_EQ(client.session.seed, 999u);
  EXPECT_EQ(client.session.local_slot, 1);
  // The other clients from the Start, not itself, then the host at slot 0.
  const SlotPeers want = {{2, 0x77}, {0, peer_id(kHostIp, kPort)}};
  EXPECT_EQ(client.session.peers, want);
  EXPECT_EQ(client.session.players.size(), 3u);
  EXPECT_EQ(client.session.players[0].peer, peer_id(kHostIp, kPort));
  // Leaving in game sends nothing but ends the client.
  pump(50);
  // The pump before this lets packets already under way arrive, so that the count changes only if
  // leaving sends something.
  const size_t sent = at_host.size();
  client.leave();
  pump(50);
  EXPECT_EQ(client.state, ClientState::Ended);
  EXPECT_EQ(at_host.size(), sent);
}

TEST_F(ClientFixture, AwayHostIsWaitedForItsTimePlusTheSilence) {
  client.handle(encode_accept(1), net.t);
  options(2, lobby_with_bob(1, true));
  pump(10);
  const std::uint32_t notice = net.t;
  client.handle(encode_away(false, 90), net.t);
  EXPECT_TRUE(has_line(client.chat, "The host is away (90 s)."));
  // Fixes the moment the host was last heard, so the limit can be counted exactly: 90 seconds away
  // plus 15 seconds of silence. At 105000 ms the client still waits, and within the next 20 ms it
  // gives up.
  client.last_heard = notice;
  pump(100000);
  EXPECT_EQ(client.state, ClientState::Joined);
  pump(5000);
  EXPECT_EQ(client.state, ClientState::Joined);
  pump(20);
  EXPECT_EQ(client.state, ClientState::Failed);
  EXPECT_TRUE(has_line(client.chat, "Connection to the host was lost."));
}

TEST_F(ClientFixture, RemovedLeaveAndChat) {
  client.handle(encode_accept(1), net.t);
  options(2, lobby_with_bob(1, true));
  ChatPacket c;
  c.name = "Ann";
  c.text = "hello";
  c.sender_color = 4;
  client.handle(encode_chat(c), net.t);
  ASSERT_FALSE(client.chat.empty());
  EXPECT_EQ(client.chat.back(), (ChatLine{"Ann", "hello", 4}));
  client.handle(encode_away(true, 0), net.t);  // back without away: nothing
  EXPECT_EQ(client.chat.back().text, "hello");
  // The detail text is the host's version; the client puts its own beside it and shows the same
  // sentence in the chat.
  client.handle(encode_removed(RejectReason::Version, "2.0"), net.t);
  EXPECT_EQ(client.state, ClientState::Ended);
  EXPECT_EQ(client.error, "Different game version: yours is 1.0, the host's is 2.0. Both players need the same version.");
  EXPECT_EQ(client.chat.back().text, client.error);
}

TEST_F(ClientFixture, HostLeaveEndsTheLobby) {
  client.handle(simple(static_cast<std::uint32_t>(LobbyMsgType::Leave)), net.t);
  EXPECT_EQ(client.state, ClientState::Ended);
  EXPECT_EQ(client.reason, RejectReason::HostClosed);
  // A host that closes the lobby is no error, so the text stays empty and the reason alone tells
  // what happened.
  EXPECT_TRUE(client.error.empty());
  EXPECT_STREQ(reject_text(client.reason), "The host closed the game.");
}

}  // namespace lobby_client_test
