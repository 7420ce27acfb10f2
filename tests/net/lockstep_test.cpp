/*
 * Tests LockstepSession by itself, without a World. Most cases build a session on an in-process
 * hub with a hand-moved clock, feed it packets or events written by hand, and read its gate,
 * queues and counters. A frame goes through begin_frame, poll until it says run, then end_frame,
 * and the order matters. Packets either go straight into process_packet or travel through the
 * peer's manager when the receiving path is part of the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "net/loopback_hub.h"
#include "net/lockstep.h"

namespace lockstep_test {

using namespace qv7::net;

// One address for each player number, starting at 10.0.0.1.
PeerAddr lockstep_addr(int p) { return PeerAddr{NetAddr{0x0A000001u + static_cast<std::uint32_t>(p), 1}, 0}; }

// One session under test (player 0) and a hand-driven peer (player 1) on a hub without loss.
struct Pair {
  // The order of the members counts: the managers are built on the hub, and the hub reads the
  // clock. The session comes last and is destroyed first, while the manager it uses still exists.
  std::uint32_t clock = 0;
  LoopbackHub hub{[this] { return clock; }, 3};
  NetManager mine{hub.create(lockstep_addr(0)), [this] { return clock; }, 0xAA04};
  NetManager theirs{hub.create(lockstep_addr(1)), [this] { return clock; }, 0xAA04};
  std::unique_ptr<LockstepSession> s;

  // Connections are made before the session. An empty player list becomes {0, 1}, and the session
  // is player 0 whatever the config says.
  explicit Pair(LockstepConfig c = {}) {
    mine.create_connection(1, lockstep_addr(1));
    theirs.create_connection(0, lockstep_addr(0));
    c.self_id = 0;
    if (c.players.empty()) c.players = {0, 1};
    s = std::make_unique<LockstepSession>(mine, c);
  }
  // A packet from player 1 straight into process_packet.
  int feed(std::uint8_t kind, std::uint32_t frame, std::uint8_t delay, std::uint16_t count, std::uint32_t crc = 0,
           int sender_byte = 1) {
    // The session is always told that the packet came from player 1. sender_byte changes just the
    // header, which lets a test make the two disagree.
    std::uint8_t b[14];
    FrameHeader h;
    h.kind = kind;
    h.player = static_cast<std::uint8_t>(sender_byte);
    h.frame = frame;
    h.delay = delay;
    h.count = count;
    h.crc = crc;
    h.write(b);
    return s->process_packet(1, b, sizeof b);
  }
};

TEST(LockstepWaits, TimeoutsByMode) {
  const WaitTimeouts relay = wait_timeouts(4);
  EXPECT_EQ(relay.sync_interval, 120);
  EXPECT_EQ(relay.slow_threshold, 1800);
  EXPECT_EQ(relay.slow_floor, 720);
  EXPECT_EQ(relay.give_up, 7200);
  const WaitTimeouts lan = wait_timeouts(3);
  EXPECT_EQ(lan.sync_interval, 60);
  EXPECT_EQ(lan.slow_threshold, 900);
  EXPECT_EQ(lan.slow_floor, 420);
  EXPECT_EQ(lan.give_up, 2400);
  // Mode 1 has a give-up time of its own, between those of modes 3 and 4.
  EXPECT_EQ(wait_timeouts(1).give_up, 3600);
}

TEST(LockstepAlone, RunsEveryFrameAtOnce) {
  std::uint32_t clock = 0;
  LoopbackHub hub([&] { return clock; }, 1);
  NetManager m(hub.create(lockstep_addr(0)), [&] { return clock; }, 0xAA04);
  LockstepConfig c;
  c.players = {0};
  LockstepSession s(m, c);
  // With no peer to wait for the gate is open before the first frame, and each poll runs at once.
  EXPECT_TRUE(s.gate_open());
  for (int f = 0; f < 20; ++f) {
    s.begin_frame(7);
    ASSERT_EQ(s.poll(), LockstepSession::kRun) << f;
    s.end_frame();
  }
  EXPECT_EQ(s.frame(), 20u);
}

TEST(LockstepSync, WaitsForEveryPeerAndRefusesAnotherKey) {
  Pair p;
  // The value given at the first frame becomes the session key, and a peer's FRAMESYNC must carry
  // the same one in its crc.
  p.s->begin_frame(0x1234);
  EXPECT_EQ(p.s->session_key(), 0x1234u);
  EXPECT_EQ(p.s->poll(), LockstepSession::kStall);
  EXPECT_EQ(p.feed(EV_FRAMESYNC, 10, 10, 0, 0x1234), 1);
  EXPECT_EQ(p.feed(EV_FRAMESYNC, 10, 10, 0, 0x9999), LockstepSession::kMismatch);
}

TEST(LockstepSync, MismatchThroughPollIsSticky) {
  Pair p;
  p.s->begin_frame(0x1234);
  std::uint8_t b[14];
  FrameHeader h;
  h.kind = EV_FRAMESYNC;
  h.player = 1;
  h.crc = 0x4321;
  h.write(b);
  // Sent through the peer's manager and not through feed(), so that poll() itself has to receive
  // the packet and pass the result on.
  p.theirs.send_private(b, 14, false, 0);
  p.theirs.service();
  EXPECT_EQ(p.s->poll(), LockstepSession::kMismatch);
  // No new packet has come, so the result is remembered.
  EXPECT_EQ(p.s->poll(), LockstepSession::kMismatch);
}

TEST(LockstepGate, MaxAheadBoundsTheFramesAPeerReportAllows) {
  LockstepConfig c;
  c.max_ahead = 10;
  c.frame_send_rate = 1;
  c.start_frame = 45;
  c.late_start = 1;
  Pair p(c);
  p.s->initial_reset();
  p.feed(EV_FRAMEINFO, 50, 10, 0);  // reports frame 40
  EXPECT_EQ(p.s->peers().at(1).last_frame, 40);
  EXPECT_TRUE(p.s->gate_open());  // frames up to 49 may run: 45 < 40 + 10
  // 49 - 10 is 39, less than the 40 already known. A late or reordered packet mustn't lower a
  // peer's progress.
  p.feed(EV_FRAMEINFO, 49, 10, 0);  // reports 39: nothing moves back
  EXPECT_EQ(p.s->peers().at(1).last_frame, 40);
}

TEST(LockstepGate, DeclaredEventsNotYetArrivedStallAndTheCountWraps) {
  Pair p;
  // The packet declares 7 events and brings none. Running on would execute a frame without orders
  // the peer has already issued.
  p.feed(EV_FRAMEINFO, 50, 10, 7);
  EXPECT_TRUE(p.s->peers().at(1).missing_events());
  EXPECT_FALSE(p.s->gate_open());
  // The 16-bit count wraps: 65535 declared, then 2; received 65538 events meets it.
  PeerState s;
  // 65538 - 65536 is 2, so the full count agrees with the 16-bit one.
  s.declared = 2;
  s.received = 65538;
  EXPECT_FALSE(s.missing_events());
  // 65537 wraps to 1, one short of the declared 2.
  s.received = 65537;
  EXPECT_TRUE(s.missing_events());
  s.declared = 65535;
  s.received = 65536;  // past the declared count after the wrap: nothing missing
  EXPECT_FALSE(s.missing_events());
}

TEST(LockstepPackets, RejectsForgedSenderAndFarFutureFrames) {
  Pair p;
  // A frame so far ahead would open the gate for thousands of frames. The whole packet is refused,
  // so last_frame and declared stay untouched.
  EXPECT_EQ(p.feed(EV_FRAMEINFO, 50000, 10, 3), 0);
  EXPECT_EQ(p.s->peers().at(1).last_frame, -1);
  EXPECT_EQ(p.s->peers().at(1).declared, 0);
  EXPECT_EQ(p.feed(EV_FRAMEINFO, 20, 10, 3, 0, 2), 0);  // header names player 2
  EXPECT_EQ(p.s->counters().packets_rejected, 2);
  // Unknown player and short packets are ignored silently.
  std::uint8_t b[14] = {};
  EXPECT_EQ(p.s->process_packet(5, b, 14), 0);
  // One byte less than the 14 of a frame header.
  EXPECT_EQ(p.s->process_packet(1, b, 13), 0);
  EXPECT_EQ(p.s->counters().packets_rejected, 2);
}

TEST(LockstepPackets, EventsNamingAnotherPlayerAreDropped) {
  Pair p;
  EventEncoder enc;
  std::uint8_t b[558];
  FrameHeader h;
  h.player = 1;
  h.frame = 10;
  h.delay = 10;
  h.write(b);
  // The event names player 0, but the compressed form takes its player from the packet, so it
  // counts as one of player 1.
  std::deque<Event> q{ev::whom(EV_SELL, 0, {1, 6})};
  std::vector<Event> sent;
  int n = 0;
  const std::size_t len = enc.add_compressed(q, b, sizeof b, 14, 10, 10, 1, 0, sent, 100, n);
  EXPECT_EQ(p.s->process_packet(1, b, len), 1);
  EXPECT_EQ(p.s->peers().at(1).received, 1u);
  EXPECT_EQ(p.s->due_size(), 2u);  // its FRAMEINFO and the sale
  // A compressed item cannot name another player inside one packet; a raw one can.
  LockstepConfig c;
  c.protocol = 0;
  Pair raw(c);
  // Raw items are 111 bytes each: the header fills the first and the event the second.
  std::uint8_t r[111 * 2] = {};
  h.write(r);
  Event other = ev::whom(EV_SELL, 0, {1, 6});
  other.frame = 10;
  other.to_raw(r + 111);
  EXPECT_EQ(raw.s->process_packet(1, r, sizeof r), 1);
  // The packet itself is accepted and only the event is dropped, without adding to the received
  // count.
  EXPECT_EQ(raw.s->counters().events_rejected, 1);
  EXPECT_EQ(raw.s->peers().at(1).received, 0u);
}

TEST(LockstepExecute, OtherEventsFirstThenMissionsPerPlayerAscending) {
  std::uint32_t clock = 0;
  LoopbackHub hub([&] { return clock; }, 1);
  NetManager m(hub.create(lockstep_addr(0)), [&] { return clock; }, 0xAA04);
  LockstepConfig c;
  c.players = {0};
  // With max-ahead 1 and a send rate of 1, orders queued in frame 0 leave in frame 1 and run in
  // frame 2.
  c.max_ahead = 1;
  c.frame_send_rate = 1;
  c.protocol = 1;
  LockstepSession s(m, c);
  s.begin_frame(0);
  ASSERT_EQ(s.poll(), 0);
  ev::MegaMission mm;
  mm.whom = {1, 1};
  s.queue_local(ev::mega_mission(0, mm));
  mm.whom = {2, 1};
  s.queue_local(ev::mega_mission(0, mm));
  s.queue_local(ev::whom(EV_SELL, 0, {3, 6}));
  s.end_frame();
  s.begin_frame(0);  // frame 1 sends them for frame 2
  ASSERT_EQ(s.poll(), 0);
  EXPECT_TRUE(s.exec().empty());
  s.end_frame();
  s.begin_frame(0);
  ASSERT_EQ(s.poll(), 0);
  ASSERT_EQ(s.exec().size(), 3u);
  // The sale was queued last yet comes first. The two missions keep the order in which they were
  // queued.
  EXPECT_EQ(s.exec()[0].event.type, EV_SELL);
  EXPECT_EQ(ev::get_mega_mission(s.exec()[1].event).whom.id, 1u);
  EXPECT_EQ(ev::get_mega_mission(s.exec()[2].event).whom.id, 2u);
}

TEST(LockstepExecute, FullSendQueueRefusesTheEvent) {
  Pair p;
  // The queue takes 128 events. The next is refused by the return value and nothing already queued
  // is pushed out.
  for (int i = 0; i < 128; ++i) ASSERT_TRUE(p.s->queue_local(ev::make(EV_DESTRUCT, 0, 0)));
  EXPECT_FALSE(p.s->queue_local(ev::make(EV_DESTRUCT, 0, 0)));
  EXPECT_EQ(p.s->out_size(), 128u);
}

TEST(LockstepTiming, TimingEventsClampAndOpenARepairWindow) {
  Pair p;
  Event t = ev::timing(0, ev::Timing{25, 15, 5});
  // Max-ahead goes from 10 to 15, so the window runs from frame 100 to 100 + 15 = 115.
  t.frame = 100;
  p.s->execute_net_event(t);  // 10 -> 15 with rate 5 at frame 100
  EXPECT_EQ(p.s->repair_from(), 100);
  EXPECT_EQ(p.s->repair_until(), 115);
  EXPECT_EQ(p.s->max_ahead(), 15u);
  EXPECT_EQ(p.s->fps(), 25u);
  // Zeros are raised to 1, as a rate or max-ahead of 0 would leave no valid schedule.
  Event z = ev::timing(0, ev::Timing{0, 0, 0});
  p.s->execute_net_event(z);
  EXPECT_EQ(p.s->max_ahead(), 1u);
  EXPECT_EQ(p.s->frame_send_rate(), 1);
  EXPECT_EQ(p.s->fps(), 1u);
  // The upper limits: 999 becomes 60, 60000 becomes 255 and 200 becomes 30.
  Event big = ev::timing(0, ev::Timing{999, 60000, 200});
  p.s->execute_net_event(big);
  EXPECT_EQ(p.s->max_ahead(), 255u);
  EXPECT_EQ(p.s->frame_send_rate(), 30);
  EXPECT_EQ(p.s->fps(), 60u);
  Event pt = ev::process_time(7, 40);  // a player outside the match
  p.s->execute_net_event(pt);
  // -1 means no report yet: the unknown player's time wasn't credited to player 1.
  EXPECT_EQ(p.s->peers().at(1).process_time, -1);
}

TEST(LockstepRemoval, SlowestPeerLagAndUnknownRemoval) {
  std::uint32_t clock = 0;
  LoopbackHub hub([&] { return clock; }, 1);
  NetManager m(hub.create(lockstep_addr(0)), [&] { return clock; }, 0xAA04);
  m.create_connection(1, lockstep_addr(1));
  m.create_connection(2, lockstep_addr(2));
  LockstepConfig c;
  c.players = {0, 1, 2};
  c.late_start = 1;
  c.start_frame = 100;
  LockstepSession s(m, c);
  std::vector<std::pair<int, bool>> removed;
  s.set_on_removed([&](int p, bool a) { removed.emplace_back(p, a); });
  // Writes a FRAMESYNC in the name of the given player, which moves that peer's last known frame.
  auto report = [&](int player, std::uint32_t frame) {
    std::uint8_t b[14];
    FrameHeader h;
    h.kind = EV_FRAMESYNC;
    h.player = static_cast<std::uint8_t>(player);
    h.frame = frame;
    h.write(b);
    s.process_packet(player, b, 14);
  };
  report(1, 90);
  report(2, 105);
  // The session is at frame 100, so player 1 at 90 is 10 behind. Player 2 at 105 is ahead and adds
  // no lag.
  EXPECT_EQ(s.peer_lag_frames(), 10u);
  EXPECT_EQ(s.slowest_peer(), 1);
  // Player 7 isn't in the match, so the callback must stay silent.
  s.destroy_connection(7, true);
  EXPECT_TRUE(removed.empty());
  s.kick_slowest();
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0], (std::pair<int, bool>{1, true}));
  EXPECT_EQ(s.out_size(), 1u);  // REMOVEPLAYER announced
  // The removal took the manager's connection with it, and player 2's is left.
  EXPECT_EQ(m.connection_count(), 1);
  EXPECT_EQ(s.player_count(), 2);
}

TEST(LockstepRemoval, AnnouncedRemovalAtFrameZeroSendsNothing) {
  Pair p;
  // The announcement is asked for but not queued, since the session is still at frame 0. The peer
  // is removed all the same.
  p.s->destroy_connection(1, true);
  EXPECT_EQ(p.s->out_size(), 0u);
  EXPECT_FALSE(p.s->has_peer(1));
}

TEST(LockstepRemoval, ARemovedPeersEventsStillDueNeverRun) {
  // The last packet of a peer that left carries a checksum for a frame it never played; once
  // the peer is gone it is not compared, and nothing else of it runs.
  LockstepConfig c;
  c.late_start = 1;
  c.start_frame = 50;
  c.frame_send_rate = 1;
  c.check_from = 0;
  Pair p(c);
  p.s->initial_reset();
  std::uint8_t b[14];
  FrameHeader h;
  h.player = 1;
  h.frame = 50;
  h.delay = 10;
  // Frame 50 with delay 10 carries the checksum of frame 40. Checks are on from frame 0, so it
  // would be a mismatch if it were compared.
  h.crc = 0xBAD;
  h.write(b);
  ASSERT_EQ(p.s->process_packet(1, b, 14), 1);
  p.s->destroy_connection(1, false);
  EXPECT_TRUE(p.s->execute_dolist());
  // -1 means that no desync was recorded.
  EXPECT_EQ(p.s->desync().player, -1);
  EXPECT_TRUE(p.s->exec().empty());
}

TEST(LockstepExit, GivesUpAfterSixHundredTicks) {
  LockstepConfig c;
  c.late_start = 1;
  c.start_frame = 100;
  Pair p(c);  // the peer never reports a frame
  p.s->request_exit();
  EXPECT_FALSE(p.s->poll_exit());
  // A tick is 16 ms, so this is 9584 ms, one tick short. The next 16 ms make 600 ticks.
  p.clock += 599 * 16;
  EXPECT_FALSE(p.s->poll_exit());
  p.clock += 16;
  EXPECT_TRUE(p.s->poll_exit());
}

TEST(LockstepMaster, FrameRateFromTheSlowestMachineAndMaxAheadOfThreeSendPeriods) {
  std::uint32_t clock = 0;
  LoopbackHub hub([&] { return clock; }, 1);
  NetManager m(hub.create(lockstep_addr(0)), [&] { return clock; }, 0xAA04);
  LockstepConfig c;
  c.players = {0};
  c.timing_master = 1;
  c.game_speed = 2;  // caps the frame rate at 30
  c.max_ahead = 10;
  c.frame_send_rate = 5;
  LockstepSession s(m, c);
  for (int i = 0; i < 5; ++i) s.queue_local(ev::make(EV_DESTRUCT, 0, 0));
  // 300 frames reach well past frame 270, where the change takes effect.
  for (int f = 0; f < 300; ++f) {
    s.begin_frame(0);
    ASSERT_EQ(s.poll(), 0);
    s.note_process_time(40);  // 40 ms a frame: 25 frames a second
    s.end_frame();
  }
  // The TIMING of frame 256 left at 260 and ran at 270 on every player alike.
  EXPECT_EQ(s.fps(), 25u);
  // Three send periods of 5 frames.
  EXPECT_EQ(s.max_ahead(), 15u);
  EXPECT_EQ(s.frame_send_rate(), 5);
}

}  // namespace lockstep_test

namespace lockstep_test {

// Every kind of malformed packet a peer's robustness mode sends is rejected or survived.
TEST(LockstepGarbage, ReceiversRejectOrSurviveEachMode) {
  LockstepConfig c;
  c.late_start = 1;
  c.start_frame = 40;
  c.players = {0, 1, 2};
  std::uint32_t clock = 0;
  LoopbackHub hub([&] { return clock; }, 5);
  NetManager sender_m(hub.create(lockstep_addr(1)), [&] { return clock; }, 0xAA04);
  NetManager receiver_m(hub.create(lockstep_addr(0)), [&] { return clock; }, 0xAA04);
  sender_m.create_connection(0, lockstep_addr(0));
  receiver_m.create_connection(1, lockstep_addr(1));
  // Both sides get the same match and differ in self_id alone, so the sender's packets fit the
  // receiver except for what each mode spoils.
  LockstepConfig sc = c;
  sc.self_id = 1;
  LockstepSession sender(sender_m, sc);
  LockstepConfig rc = c;
  rc.self_id = 0;
  LockstepSession receiver(receiver_m, rc);
  for (int mode = 0; mode < 4; ++mode) sender.send_test_garbage(mode);
  receiver_m.service();
  // 0 rather than a mismatch: bad packets don't end the match.
  EXPECT_EQ(receiver.receive_some(), 0);
  // Modes 0 and 1 are refused whole; mode 2's timing and mode 3's order are queued as events
  // of the sender, for its frame.
  EXPECT_EQ(receiver.counters().packets_rejected, 2);
  EXPECT_TRUE(receiver.has_peer(1));
  // The absurd timing is clamped when it runs.
  Event t = ev::timing(1, ev::Timing{999, 60000, 200});
  receiver.execute_net_event(t);
  EXPECT_EQ(receiver.max_ahead(), 255u);
  EXPECT_EQ(receiver.frame_send_rate(), 30);
}

TEST(LockstepProtocolZero, ARisingClassSetsThePendingTiming) {
  std::uint32_t clock = 0;
  LoopbackHub hub([&] { return clock; }, 1);
  NetManager m(hub.create(lockstep_addr(0)), [&] { return clock; }, 0xAA04);
  LockstepConfig c;
  c.players = {0};
  c.p0_enabled = 1;
  LockstepSession s(m, c);
  // The three values fit a quarter rounded up: 33 / 4 is 8.25 and gives 9.
  EXPECT_EQ(p0_class_of(4), 1);
  EXPECT_EQ(p0_class_of(12), 3);
  EXPECT_EQ(p0_class_of(33), 9);
  Event r = ev::response_time2(0, ev::ResponseTime2{20, 5});
  s.protocol_zero_handle(r);
  // Class 5 gives max-ahead 20 at 60 frames a second, sent by the timing master.
  Event zero = ev::response_time2(0, ev::ResponseTime2{0, 9});
  s.protocol_zero_handle(zero);  // a report of 0 is ignored
  LockstepConfig mc = c;
  mc.timing_master = 1;
  LockstepSession master(m, mc);
  master.protocol_zero_handle(r);
  master.master_timing();  // frame 0 with a change pending
  // Exactly one event is queued for the pending change, although the zero report was given to the
  // other session.
  ASSERT_EQ(master.out_size(), 1u);
}

}  // namespace lockstep_test

namespace lockstep_test {

// A timing change that raises max-ahead from 10 to 15 at frame 100 moves a peer's events
// stamped for 101 to 114 to frame 115, on every player alike.
TEST(LockstepTiming, EventsInsideTheRepairWindowRunAtItsEnd) {
  LockstepConfig c;
  c.late_start = 1;
  c.start_frame = 100;
  c.protocol = 1;
  c.max_ahead = 10;
  c.frame_send_rate = 5;
  c.check_from = 100000;
  Pair p(c);
  // Builds a packet of player 1. The sale follows the header in compressed form, its type byte and
  // then five data bytes, and service() puts the packet on the hub.
  auto peer_send = [&](std::uint8_t kind, std::uint32_t frame, std::uint16_t count, bool with_sale) {
    std::vector<std::uint8_t> b(14);
    FrameHeader h;
    h.kind = kind;
    h.player = 1;
    h.frame = frame;
    h.delay = 10;
    h.count = count;
    h.write(b.data());
    if (with_sale) {
      const Event sale = ev::whom(EV_SELL, 1, {4, 6});
      b.push_back(EV_SELL);
      b.insert(b.end(), sale.data.begin(), sale.data.begin() + 5);
    }
    p.theirs.send_private(b.data(), b.size(), true, 0);
    p.theirs.service();
  };
  p.s->begin_frame(0);
  peer_send(EV_FRAMEINFO, 105, 0, true);  // the sale runs at 105
  int r = p.s->poll();  // everyone heard: the peer counts as at frame 0 until it reports again
  // Declares one event, which the sale has already met, so the gate has nothing to wait for.
  peer_send(EV_FRAMESYNC, 110, 1, false);
  // The number of polls is bounded, so a gate that never opens fails the test instead of hanging
  // it.
  for (int i = 0; i < 100 && r == LockstepSession::kStall; ++i) r = p.s->poll();
  ASSERT_EQ(r, LockstepSession::kRun);
  Event timing = ev::timing(0, ev::Timing{15, 15, 5});
  timing.frame = 100;
  p.s->execute_net_event(timing);
  p.s->end_frame();
  std::uint32_t sold_at = 0;
  for (std::uint32_t f = 101; f <= 116; ++f) {
    // f + 10 with a delay of 10 reports frame f, so the peer keeps level and the gate can open.
    peer_send(EV_FRAMESYNC, f + 10, 1, false);
    p.s->begin_frame(0);
    r = LockstepSession::kStall;
    for (int i = 0; i < 100 && r == LockstepSession::kStall; ++i) {
      p.clock += 16;
      p.theirs.service();
      r = p.s->poll();
    }
    ASSERT_EQ(r, LockstepSession::kRun) << f;
    for (const ExecItem& x : p.s->exec()) {
      if (x.event.type == EV_SELL) sold_at = p.s->frame();
    }
    p.s->end_frame();
  }
  // The sale was stamped 105, inside the window, and so moves to its end at 100 + 15.
  EXPECT_EQ(sold_at, 115u);
  EXPECT_EQ(p.s->counters().postponed, 1);
}

}  // namespace lockstep_test

namespace lockstep_test {

TEST(LockstepSendRate, OnlyMultiplesOfTheRateSendAndStampsRoundUp) {
  std::uint32_t clock = 0;
  LoopbackHub hub([&] { return clock; }, 1);
  NetManager m(hub.create(lockstep_addr(0)), [&] { return clock; }, 0xAA04);
  LockstepConfig c;
  c.players = {0};
  c.max_ahead = 10;
  c.frame_send_rate = 5;
  LockstepSession s(m, c);
  std::vector<int> sent_by_frame;
  std::uint32_t sold_at = 0;
  for (std::uint32_t f = 0; f <= 16; ++f) {
    // Queued just after the send of frame 0, so it has to wait for the next multiple of 5.
    if (f == 1) s.queue_local(ev::whom(EV_SELL, 0, {2, 6}));
    const int before = s.counters().packets_sent;
    s.begin_frame(0);
    ASSERT_EQ(s.poll(), 0);
    // A rise of the counter between begin_frame and the end of poll marks a frame that sent.
    if (s.counters().packets_sent != before) sent_by_frame.push_back(static_cast<int>(f));
    for (const ExecItem& x : s.exec()) {
      if (x.event.type == EV_SELL) sold_at = f;
    }
    s.end_frame();
  }
  EXPECT_EQ(sent_by_frame, (std::vector<int>{0, 5, 10, 15}));
  EXPECT_EQ(sold_at, 15u);  // sent at 5 for 5 + 10
}

TEST(LockstepChecksums, AMismatchBeforeChecksStartIsOnlyMarked) {
  LockstepConfig c;
  c.late_start = 1;
  c.start_frame = 50;
  c.frame_send_rate = 1;
  Pair p(c);  // checks start 256 frames after the synchronisation
  p.s->initial_reset();
  std::uint8_t b[14];
  FrameHeader h;
  h.player = 1;
  h.frame = 50;
  h.delay = 10;
  h.crc = 0xBAD;
  h.write(b);
  // The packet is accepted in both sessions, as the checksum is compared only when the due list
  // runs.
  ASSERT_EQ(p.s->process_packet(1, b, 14), 1);
  EXPECT_TRUE(p.s->execute_dolist());
  EXPECT_EQ(p.s->desync().player, -1);

  LockstepConfig checked = c;
  // The same bytes now fall in the checked range, and the mismatch stops the list.
  checked.check_from = 0;
  Pair q(checked);
  q.s->initial_reset();
  ASSERT_EQ(q.s->process_packet(1, b, 14), 1);
  EXPECT_FALSE(q.s->execute_dolist());
  EXPECT_EQ(q.s->desync().player, 1);
  // 50 - 10: the record names the frame the checksum belongs to, not the one the packet was
  // stamped for.
  EXPECT_EQ(q.s->desync().frame, 40u);
  EXPECT_EQ(q.s->desync().peer_crc, 0xBADu);
}

}  // namespace lockstep_test
