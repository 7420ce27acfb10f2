/*
 * Drives NetGame pairs through an in-memory hub on a clock that the tests advance by hand, so long
 * stalls and timeouts cost no real time. Duo wires two games to the same hub and clock, and its
 * run() steps them in turn until both have played the wanted frames. The frame and order tests go
 * through run(), while the removal and message tests call the games directly and read the result
 * from the same or the opposite side. The stall test builds a lone game whose peer never answers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "net/loopback_hub.h"
#include "net/net_game.h"

namespace net_game_test {

using namespace qv7::net;
using qv7engine::Command;

// Players differ in the first number alone: player 0 gets 0x0A000001 and player 1 gets 0x0A000002.
PeerAddr game_addr(int p) { return PeerAddr{NetAddr{0x0A000001u + static_cast<std::uint32_t>(p), 7}, 0}; }

// Two network games on a hub without loss; `a` is player 0, `b` player 1.
struct Duo {
  // Declared first because the hub and both managers read it through lambdas that hold `this`. A
  // Duo must therefore stay where it was built, and the games, declared last, are destroyed before
  // the managers they were made with.
  std::uint32_t clock = 0;
  LoopbackHub hub{[this] { return clock; }, 9};
  NetManager ma{hub.create(game_addr(0)), [this] { return clock; }, 0xAA04};
  NetManager mb{hub.create(game_addr(1)), [this] { return clock; }, 0xAA04};
  std::unique_ptr<NetGame> a, b;

  // One config serves both games, so the three fields that differ are overwritten before `b` is
  // made. A host of -1 makes neither the timing master, and a third id in `players` has no peer
  // entry or game behind it.
  explicit Duo(int host = 0, int hash_every = 1, std::vector<int> players = {0, 1}) {
    NetGameConfig c;
    c.players = players;
    c.host_id = host;
    c.hash_every = hash_every;
    c.self_id = 0;
    c.timing_master = host == 0;
    c.peers = {NetPeer{1, game_addr(1), "Bea"}};
    a = std::make_unique<NetGame>(ma, c);
    c.self_id = 1;
    c.timing_master = host == 1;
    c.peers = {NetPeer{0, game_addr(0), "Al"}};
    b = std::make_unique<NetGame>(mb, c);
  }
  // Steps both until each ran `frames` frames; the Commands each got, by frame.
  void run(int frames, std::vector<Command>* got_a = nullptr, const NetGame::CrcProvider& provider = {}) {
    int ran_a = 0, ran_b = 0;
    // A game that reached its count is not stepped again, so neither overshoots. The round limit
    // turns a lasting stall into a failed check instead of a hang.
    for (int round = 0; round < 100000 && (ran_a < frames || ran_b < frames); ++round) {
      std::vector<Command> out;
      if (ran_a < frames && a->step(provider, out) == NetGame::Step::Run) {
        ++ran_a;
        if (got_a) got_a->insert(got_a->end(), out.begin(), out.end());
      }
      if (ran_b < frames && b->step(provider, out) == NetGame::Step::Run) ++ran_b;
      clock += 20;
    }
    // A fatal failure here returns from run() alone; the calling test goes on.
    ASSERT_EQ(ran_a, frames);
    ASSERT_EQ(ran_b, frames);
  }
};

TEST(NetGameStep, ProviderRunsEveryHashEveryFrames) {
  Duo d(0, 15);
  // 31 frames are numbers 0 to 30, so the last one just reaches the third multiple of 15.
  d.run(31, nullptr, [] { return 0x600Du; });
  EXPECT_EQ(d.a->provider_calls(), 3u);  // frames 0, 15 and 30
  EXPECT_EQ(NetGame::step_name(7), std::string("?"));
  EXPECT_EQ(NetGame::step_name(NetGame::Step::ScenarioMismatch), std::string("scenario-mismatch"));
}

TEST(NetGameStep, AnOrderForMoreUnitsThanAPacketQueueHoldsArrivesWhole) {
  Duo d;
  Command c;
  c.type = qv7engine::EventType::MegaMission;
  c.mission = 2;
  c.navcom = qv7engine::Target::cell(5, 5);
  for (int i = 0; i < 200; ++i) c.whom.push_back(qv7engine::Target{1, i});
  ASSERT_TRUE(d.a->issue(c));
  // Of the 200 targets 128 are taken at once, which leaves 72 waiting.
  EXPECT_EQ(d.a->backlog(), 72u);
  std::vector<Command> got;
  d.run(60, &got);
  std::size_t units = 0;
  // The order may come back split over several Commands, so the units are summed instead of
  // expecting one Command.
  for (const Command& g : got) {
    EXPECT_EQ(g.house, 0);
    units += g.whom.size();
  }
  EXPECT_EQ(units, 200u);
  EXPECT_EQ(d.a->backlog(), 0u);
}

TEST(NetGameRemoval, RemovePlayerRulesAndTheLowestHumanAsMaster) {
  Duo hosted(0, 1, {0, 1, 2});
  EXPECT_TRUE(hosted.b->removeplayer_allowed(1, 1));   // leaving by oneself
  EXPECT_FALSE(hosted.b->removeplayer_allowed(2, 1));  // another non-host player
  EXPECT_TRUE(hosted.b->removeplayer_allowed(2, 0));   // the host
  EXPECT_FALSE(hosted.b->removeplayer_allowed(5, 0));  // outside the match
  // Without a host the lowest id, 0, takes over the right to remove others.
  Duo hostless(-1, 1, {0, 1, 2});
  EXPECT_EQ(hostless.a->master_id(), 0);
  EXPECT_EQ(hostless.b->master_id(), 0);
  EXPECT_FALSE(hostless.b->removeplayer_allowed(2, 1));
  EXPECT_TRUE(hostless.b->removeplayer_allowed(2, 0));
}

TEST(NetGameRemoval, ExitHandshakeAndDrop) {
  Duo d;
  EXPECT_TRUE(d.a->poll_exit());  // nothing requested
  EXPECT_TRUE(d.a->is_remote(1));
  EXPECT_FALSE(d.a->is_remote(0));
  EXPECT_EQ(d.a->house_of(game_addr(1)), 1);
  EXPECT_EQ(d.a->house_of(PeerAddr{game_addr(1).addr, 3}), -1);
  d.a->drop_player(1);
  EXPECT_FALSE(d.a->is_remote(1));
  const auto removed = d.a->take_removed();
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0].first, 1);
  // Taking the list empties it, so each removal is reported once.
  EXPECT_TRUE(d.a->take_removed().empty());
}

TEST(NetGameRemoval, AStallAtFrameZeroWithinTheHoldKeepsWaiting) {
  std::uint32_t clock = 0;
  LoopbackHub hub([&] { return clock; }, 9);
  NetManager m(hub.create(game_addr(0)), [&] { return clock; }, 0xAA04);
  NetGameConfig c;
  c.players = {0, 1};
  c.peers = {NetPeer{1, game_addr(1), ""}};
  c.hold_ms = 60000;
  NetGame g(m, c);
  std::vector<Command> out;
  // Runs well past 38.4 s, where a limit counted from the start would already have ended the wait.
  for (; clock < 90000; clock += 500) ASSERT_EQ(g.step(nullptr, out), NetGame::Step::Stall) << clock;
  // The give-up limit (2400 ticks, 38.4 s) counts from the end of the hold.
  NetGame::Step s = NetGame::Step::Stall;
  // The clock moves on before the condition is tested, so it ends 500 ms after the step that timed
  // out.
  for (; clock < 200000 && s == NetGame::Step::Stall; clock += 500) s = g.step(nullptr, out);
  EXPECT_EQ(s, NetGame::Step::Timeout);
  EXPECT_GE(clock, 60000u + 38400u);
}

TEST(NetGameMessages, ChatBeaconAwayFromPeersOnly) {
  Duo d;
  d.a->send_chat("Al", "h\xC3\xA9llo", 5);
  BeaconMsg beacon;
  beacon.x = 300;
  beacon.player = 9;  // replaced by the sender's id
  d.a->send_beacon(beacon);
  d.a->send_away(false, 90);
  // A stranger on the hub sends a chat too.
  NetManager stranger(d.hub.create(PeerAddr{NetAddr{0x0B000001u, 7}, 0}), [&d] { return d.clock; }, 0xAA04);
  ChatMessage m;
  m.name = "Mallory";
  m.text = u"hi";
  const MsgBytes body = encode_chat(m);
  const PeerAddr to = game_addr(1);
  // This chat is well formed and reaches `b`, but its sender is not in the peer table, so `b` must
  // report one chat, not two.
  stranger.send_global(body.data(), body.size(), false, &to);
  stranger.service();
  std::vector<NetChat> chats;
  std::vector<AwayNotice> aways;
  std::vector<BeaconMsg> beacons;
  d.clock += 16;
  d.b->poll_global(chats, aways, beacons);
  ASSERT_EQ(chats.size(), 1u);
  EXPECT_EQ(chats[0].player, 0);
  EXPECT_EQ(chats[0].name, "Al");  // the peer table's name
  EXPECT_EQ(chats[0].text, "h\xC3\xA9llo");
  EXPECT_EQ(chats[0].value1, 5);
  ASSERT_EQ(beacons.size(), 1u);
  EXPECT_EQ(beacons[0].player, 0);
  EXPECT_EQ(beacons[0].x, 300);
  EXPECT_EQ(beacons[0].name, "Al");
  ASSERT_GE(aways.size(), 1u);  // sent twice; the second is the acknowledged copy
  EXPECT_EQ(aways[0].player, 0);
  EXPECT_EQ(aways[0].seconds, 90u);
}

TEST(NetGameMessages, ChatToALeftPlayerReachesNobody) {
  Duo d;
  d.a->drop_player(1);
  const std::vector<int> to{1};
  // `b` still counts `a` as a peer, so its empty list shows that `a` sent nothing to the dropped
  // player.
  d.a->send_chat("Al", "x", 0, &to);
  std::vector<NetChat> chats;
  std::vector<AwayNotice> aways;
  d.clock += 16;
  d.b->poll_global(chats, aways);
  EXPECT_TRUE(chats.empty());
}

TEST(NetGameConfigClamps, TimingValuesStayInTheRangesATimingEventAllows) {
  EXPECT_EQ(net_clamped_timing(5, 10), (std::pair<std::uint32_t, std::uint32_t>{5, 10}));
  // The second value is capped at 250, and below it is raised to a multiple of the first: 12
  // becomes 15 for 5, and 30 once 40 is cut to 30.
  EXPECT_EQ(net_clamped_timing(5, 256), (std::pair<std::uint32_t, std::uint32_t>{5, 250}));
  EXPECT_EQ(net_clamped_timing(0, 0), (std::pair<std::uint32_t, std::uint32_t>{1, 1}));
  EXPECT_EQ(net_clamped_timing(40, 12), (std::pair<std::uint32_t, std::uint32_t>{30, 30}));
  EXPECT_EQ(net_clamped_timing(5, 12), (std::pair<std::uint32_t, std::uint32_t>{5, 15}));
  EXPECT_EQ(net_default_hash_every(true), 15);
  EXPECT_EQ(net_default_hash_every(false), 1);
}

}  // namespace net_game_test
