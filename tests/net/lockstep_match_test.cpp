// Engines of one match stay in step through the netcode: on an in-process hub that loses,
// repeats and delays datagrams, and over UDP on the loopback address through the stand-in
// relay. Every frame's World is compared across the engines.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "net/byte_order.h"
#include "net/loopback_hub.h"
#include "net/udp_datagram_io.h"
#include "net/wire.h"
#include "tests/build_config.h"
#include "tests/net/lockstep_harness.h"
#include "tests/net/relay_stand_in.h"

namespace lockstep_match_test {

using namespace qv7::net;
using qv7::net::testing::HandOver;
using qv7::net::testing::HarnessEngine;

// Sanitized builds run much slower, so they play fewer frames.
const int kFrames = qv7test::sanitized() ? 300 : 1500;
const int kLongFrames = qv7test::sanitized() ? 2000 : 10000;
constexpr std::uint16_t kMagic = 0xAA04;

PeerAddr match_addr(int player) { return PeerAddr{NetAddr{0x0A000001u + static_cast<std::uint32_t>(player), 5000}, 0}; }

// Three engines on one hub.
struct HubMatch {
  // The hub and the managers read this clock through lambdas that hold `this`, so a HubMatch must
  // stay where it was built. The hub's fixed seed makes its losses the same on each run.
  std::uint32_t clock = 0;
  LoopbackHub hub{[this] { return clock; }, 0x5EED};
  HarnessEngine engines[3];

  explicit HubMatch(const HandOver& h) {
    for (int p = 0; p < 3; ++p) {
      HarnessEngine& e = engines[p];
      e.house = p;
      // The manager comes first because the game is built on a reference to it.
      e.manager = std::make_unique<NetManager>(hub.create(match_addr(p)), [this] { return clock; }, kMagic);
      std::vector<NetPeer> peers;
      for (int q = 0; q < 3; ++q) {
        if (q != p) peers.push_back(NetPeer{q, match_addr(q), ""});
      }
      e.game = std::make_unique<NetGame>(*e.manager, qv7::net::testing::harness_config(h, p, peers));
    }
  }
  // Each round is worth 20 ms of clock. The limit of 400 rounds a frame turns a match that hangs
  // into a failed test.
  int play(int frames) {
    return qv7::net::testing::harness_play({&engines[0], &engines[1], &engines[2]}, frames,
                                           [this] { clock += 20; }, 400 * frames);
  }
};

// ASSERT leaves this function only, so the caller goes on after a difference. Stopping at the
// first unequal frame shows where the engines parted, as the later ones would differ as well.
void expect_same_worlds(const HarnessEngine& a, const HarnessEngine& b) {
  ASSERT_EQ(a.digests.size(), b.digests.size());
  for (std::size_t f = 0; f < a.digests.size(); ++f) {
    ASSERT_EQ(a.digests[f], b.digests[f]) << "frame " << f;
  }
}

// Three engines on a hub that loses, repeats and delays datagrams play `frames` frames.
void play_lossy_match(int frames) {
  HubMatch m{HandOver{}};
  m.hub.set_loss(0.05);
  m.hub.set_duplicate(0.05);
  // Delays of 0 to 90 ms let a datagram overtake an earlier one, as one round is 20 ms.
  m.hub.set_delay(0, 90);
  m.play(frames);
  for (const HarnessEngine& e : m.engines) {
    ASSERT_TRUE(e.finished(frames)) << "house " << e.house << ": " << NetGame::step_name(e.last);
    EXPECT_EQ(e.rejected_commands, 0);
  }
  expect_same_worlds(m.engines[0], m.engines[1]);
  expect_same_worlds(m.engines[0], m.engines[2]);
  EXPECT_GT(m.hub.dropped(), 0u);
  // The orders travelled: the units left their corners.
  EXPECT_NE(m.engines[0].world.units_[0].cell_x, 4);
  // Five tanks a house in order make unit 5 the first of house 1, which started in column 34.
  EXPECT_NE(m.engines[0].world.units_[5].cell_x, 34);
  // The host's timing events ran on every engine at one frame: all run with the same values.
  const LockstepSession& host = m.engines[0].game->session();
  EXPECT_EQ(host.max_ahead(), 15u);  // raised from 10 by a timing event
  // Equal values matter because they decide at which frame an order runs.
  for (const HarnessEngine& e : m.engines) {
    EXPECT_EQ(e.game->session().max_ahead(), host.max_ahead());
    EXPECT_EQ(e.game->session().fps(), host.fps());
    EXPECT_EQ(e.game->session().frame_send_rate(), host.frame_send_rate());
  }
}

TEST(LockstepMatch, ThreeEnginesOnALossyHubStayInStepEveryFrame) { play_lossy_match(kFrames); }

// The same match played long, through many timing changes and checksum comparisons.
TEST(LockstepMatchLong, TenThousandFramesOnALossyHub) { play_lossy_match(kLongFrames); }

// Plays the match twice, once with the stranger's datagrams and once without, and compares player
// 0's World after each frame.
TEST(LockstepMatch, DatagramsFromOutsideTheSessionChangeNothing) {
  HubMatch quiet{HandOver{}};
  HubMatch attacked{HandOver{}};
  // A stranger replays frame packets that claim to come from player 1, to player 0.
  LoopbackHub::Endpoint& stranger = attacked.hub.create(PeerAddr{NetAddr{0x0B000001u, 5000}, 0});
  const int frames = kFrames / 3;
  int round = 0;
  // 14 bytes that the manager reads, 14 of frame header and 25 of event. The offsets below follow
  // from this: the header starts at 14 and the event's type stands at 28.
  std::vector<std::uint8_t> packet(14 + 14 + 25, 0);
  qv7::net::testing::harness_play(
      {&attacked.engines[0], &attacked.engines[1], &attacked.engines[2]}, frames,
      [&] {
        attacked.clock += 20;
        if (++round % 7 != 0) return;
        FrameHeader h;
        h.player = 1;
        // With a delay of 10 this reports player 0's own current frame, so the header's numbers
        // are plausible and only the address is foreign.
        h.frame = attacked.engines[0].game->session().frame() + 10;
        h.delay = 10;
        h.write(packet.data() + 14);
        store_u16le(packet.data(), kMagic);
        packet[2] = 1;
        // A new number each time, so that the packets aren't taken for repeats of one another.
        store_u32le(packet.data() + 4, static_cast<std::uint32_t>(round));
        packet[28] = EV_MEGAMISSION;
        packet[29] = 1;
        std::vector<std::uint8_t> datagram;
        build_datagram(packet.data(), packet.size(), datagram);
        stranger.send(match_addr(0), datagram.data(), datagram.size());
      },
      400 * frames);
  quiet.play(frames);
  ASSERT_TRUE(attacked.engines[0].finished(frames));
  expect_same_worlds(attacked.engines[0], quiet.engines[0]);
  // Shows that the datagrams did arrive and were turned away by the manager. Equal Worlds alone
  // would also result if none had been delivered.
  EXPECT_GT(attacked.engines[0].manager->unroutable(), 0u);
}

TEST(LockstepMatch, ADivergedWorldEndsTheMatchOutOfSyncWithTheRecord) {
  HubMatch m{HandOver{}};
  const int diverge_at = 100;
  bool diverged = false;
  for (int round = 0; round < 400 * 200; ++round) {
    bool ended = false;
    for (HarnessEngine& e : m.engines) {
      // With 100 digests, frames 0 to 99 have run alike on all engines, so the first difference is
      // in the state that frame 100 starts from.
      if (!diverged && e.house == 2 && e.digests.size() == static_cast<std::size_t>(diverge_at)) {
        e.world.units_[0].strength -= 1;  // one engine parts from the others
        diverged = true;
      }
      // tick() stands first so that it runs even after another engine has ended in this round. The
      // other way round, || would skip it.
      ended = !e.tick(200) || ended;
    }
    if (ended) break;
    m.clock += 20;
  }
  int out_of_sync = 0;
  for (const HarnessEngine& e : m.engines) {
    if (e.last != NetGame::Step::OutOfSync) continue;
    ++out_of_sync;
    const DesyncRecord& d = e.game->session().desync();
    EXPECT_NE(d.own_crc, d.peer_crc);
    // Checksums travel with the frame packets, so the difference is noticed some frames later, but
    // the record must name a frame close to the change.
    EXPECT_GE(d.frame, static_cast<std::uint32_t>(diverge_at));
    EXPECT_LE(d.frame, static_cast<std::uint32_t>(diverge_at + 20));
    // House 2 sees the others as different from itself, so its own record may name either of them.
    if (e.house != 2) {
      EXPECT_EQ(d.player, 2);
    }
  }
  // One is enough: an engine may end in another way once its peer has stopped.
  EXPECT_GE(out_of_sync, 1);
}

// The peers never learn each other's address. Both send to the relay, and the tunnel ids tell them
// apart.
TEST(LockstepMatch, TwoEnginesOverUdpThroughTheStandInRelay) {
  qv7::net::testing::RelayStandIn relay;
  ASSERT_TRUE(relay.open());
  std::uint32_t clock = 0;
  UdpDatagramIO io[2];
  HarnessEngine engines[2];
  HandOver h;
  h.players = {0, 1};
  h.mode = 4;
  h.max_ahead = 15;
  const std::uint32_t ids[2] = {101, 202};
  for (int p = 0; p < 2; ++p) {
    ASSERT_TRUE(io[p].open_relay(0, 0x7F000001u, relay.address(), ids[p], nullptr));
    // The relay has to know the port behind each id before the first datagram, and local_port() is
    // known only once the socket is open.
    relay.register_client(ids[p], NetAddr{0x7F000001u, io[p].socket().local_port()});
  }
  for (int p = 0; p < 2; ++p) {
    engines[p].house = p;
    engines[p].manager = std::make_unique<NetManager>(io[p], [&clock] { return clock; }, kMagic);
    // Both engines use the relay's address for their peer; the id of the other engine is what
    // differs.
    const NetPeer other{1 - p, PeerAddr{relay.address(), ids[1 - p]}, ""};
    engines[p].game = std::make_unique<NetGame>(*engines[p].manager, qv7::net::testing::harness_config(h, p, {other}));
  }
  const int frames = kFrames / 3;
  int round = 0;
  qv7::net::testing::harness_play({&engines[0], &engines[1]}, frames,
                                  [&] {
                                    relay.pump();
                                    clock += 20;
                                    // Every 100 rounds is every 2000 ms of the test's clock.
                                    if (++round % 100 == 0) {
                                      io[0].send_keep_alive();
                                      io[1].send_keep_alive();
                                    }
                                  },
                                  400 * frames);
  ASSERT_TRUE(engines[0].finished(frames)) << NetGame::step_name(engines[0].last);
  ASSERT_TRUE(engines[1].finished(frames)) << NetGame::step_name(engines[1].last);
  expect_same_worlds(engines[0], engines[1]);
  EXPECT_GT(relay.forwarded(), 0);
  // No datagram was turned down, so both ids were registered properly.
  EXPECT_EQ(relay.refused(), 0);
}

}  // namespace lockstep_match_test
