/*
 * Drives PrivateChannel and GlobalChannel without a socket. Incoming packets are built by hand and
 * passed to receive, while outgoing ones are handed to a callback that stores them in a Wire for
 * comparison. Time is a plain number given to service, so resends, timeouts and response times
 * come out the same on each run. An acknowledgement takes effect in two steps: receive accepts it,
 * and a later service call retires the packet, so tests call service before they look at the send
 * queue.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/byte_order.h"
#include "net/channel.h"

namespace channel_test {

using namespace qv7::net;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kMagic = 0xAA04;
const PeerAddr kPeer{NetAddr{0x7F000001u, 4000}, 0};

// Records everything a channel sends.
struct Wire {
  std::vector<std::pair<PeerAddr, Bytes>> sent;
  // The returned callback captures this, so the Wire must outlive it and stay where it is. It
  // reports each send as successful.
  SendFn fn() {
    return [this](const PeerAddr& to, const std::uint8_t* b, std::size_t n) {
      // Copies the bytes, so a record doesn't depend on the channel's buffer after the call
      // returns.
      sent.emplace_back(to, Bytes(b, b + n));
      return true;
    };
  }
};

// Header layout: magic in bytes 0-1, code in byte 2, id in bytes 4-7, numbers little-endian and
// the rest zero. The tests use code 0 for data that wants an acknowledgement, 1 for data that
// doesn't, and 2 for the acknowledgement itself. header must be at least 8, or the id would be
// written past the end. Private packets use 14 bytes and global ones 16.
Bytes channel_test_packet(std::uint16_t magic, std::uint8_t code, std::uint32_t id, Bytes payload,
                          std::size_t header = 14) {
  Bytes p(header, 0);
  store_u16le(p.data(), magic);
  p[2] = code;
  store_u32le(p.data() + 4, id);
  p.insert(p.end(), payload.begin(), payload.end());
  return p;
}

TEST(PrivateChannelReceive, DeliversInIdOrderAndAcknowledgesOnArrival) {
  PrivateChannel ch(1, kPeer, kMagic);
  Wire w;
  // Id 0 comes last, so 1 and 2 must be held until the gap before them closes.
  for (std::uint32_t id : {1u, 2u, 0u}) {
    const Bytes p = channel_test_packet(kMagic, 0, id, {static_cast<std::uint8_t>(id + 10)});
    ASSERT_TRUE(ch.receive(p.data(), p.size(), w.fn()));
    ASSERT_FALSE(w.sent.empty());
    // Comparing whole packets also proves that the acknowledgement has no payload and echoes the
    // id, even for an id that can't be delivered yet.
    EXPECT_EQ(w.sent.back().second, channel_test_packet(kMagic, 2, id, {}));
    ReceivedPacket out;
    if (id != 0) {
      EXPECT_FALSE(ch.pop_received(out));
    }
  }
  EXPECT_EQ(ch.received_upto(), 2u);
  ReceivedPacket out;
  // Payloads are id + 10, so 10, 11, 12 shows delivery by id and not by arrival (1, 2, 0).
  for (std::uint8_t want : {10, 11, 12}) {
    ASSERT_TRUE(ch.pop_received(out));
    EXPECT_EQ(out.payload, Bytes{want});
  }
  EXPECT_FALSE(ch.pop_received(out));
  // A repeat is acknowledged again and never delivered twice.
  const Bytes again = channel_test_packet(kMagic, 0, 1, {11});
  const std::size_t acks = w.sent.size();
  ASSERT_TRUE(ch.receive(again.data(), again.size(), w.fn()));
  EXPECT_EQ(w.sent.size(), acks + 1);
  EXPECT_FALSE(ch.pop_received(out));
}

TEST(PrivateChannelReceive, LastSlotIsKeptForTheNextPacketInOrder) {
  PrivateChannel ch(1, kPeer, kMagic);
  Wire w;
  // Nothing is popped here, so ids 0 to 30 all stay in the receive queue and leave room for one
  // more.
  for (std::uint32_t id = 0; id < 31; ++id) {
    const Bytes p = channel_test_packet(kMagic, 0, id, {});
    ASSERT_TRUE(ch.receive(p.data(), p.size(), w.fn()));
  }
  ASSERT_EQ(ch.received_upto(), 30u);
  const std::size_t acks = w.sent.size();
  // Id 32 would take the last place while 31 is still missing. Then 31 could not get in, and
  // nothing after 30 could be delivered.
  const Bytes skip = channel_test_packet(kMagic, 0, 32, {});
  EXPECT_FALSE(ch.receive(skip.data(), skip.size(), w.fn()));
  EXPECT_EQ(w.sent.size(), acks);  // no acknowledgement: the sender resends later
  const Bytes unacked = channel_test_packet(kMagic, 1, 0, {});
  EXPECT_FALSE(ch.receive(unacked.data(), unacked.size(), w.fn()));
  // Two packets have been refused by now, but the counter rises by just one.
  EXPECT_EQ(ch.dropped(), 1u);
  const Bytes next = channel_test_packet(kMagic, 0, 31, {});
  EXPECT_TRUE(ch.receive(next.data(), next.size(), w.fn()));
  EXPECT_EQ(ch.received_upto(), 31u);
}

TEST(PrivateChannelReceive, ShortAndForeignMagicPacketsAreRefused) {
  PrivateChannel ch(1, kPeer, kMagic);
  Wire w;
  const Bytes bad = channel_test_packet(0x1111, 0, 0, {});
  EXPECT_FALSE(ch.receive(bad.data(), bad.size(), w.fn()));
  EXPECT_EQ(ch.bad_magic(), 1u);
  // 13 bytes is one short of the header. The magic is wrong here too, yet bad_magic stays at 1, so
  // length is judged before magic.
  EXPECT_FALSE(ch.receive(bad.data(), 13, w.fn()));
  EXPECT_EQ(ch.bad_magic(), 1u);
  EXPECT_TRUE(w.sent.empty());
}

TEST(ChannelService, UnacknowledgedPacketIsSentOnceAndRetired) {
  PrivateChannel ch(1, kPeer, kMagic);
  Wire w;
  const std::uint8_t b[2] = {1, 2};
  ASSERT_TRUE(ch.send(b, 2, false));
  EXPECT_TRUE(ch.service(10, w.fn()));
  EXPECT_EQ(w.sent.size(), 1u);
  EXPECT_EQ(w.sent[0].second, channel_test_packet(kMagic, 1, 0, {1, 2}));
  // The second call sends nothing more, even ten ticks later, and the queue is empty afterwards.
  EXPECT_TRUE(ch.service(20, w.fn()));
  EXPECT_EQ(w.sent.size(), 1u);
  EXPECT_EQ(ch.send_queued(), 0u);
}

TEST(ChannelService, ResendsEveryThirdTickAndFailsAfterTheTimeout) {
  PrivateChannel ch(1, kPeer, kMagic);
  Wire w;
  const std::uint8_t b[1] = {1};
  ASSERT_TRUE(ch.send(b, 1, true));
  std::vector<std::uint32_t> ticks;
  std::uint32_t failed_at = 0;
  for (std::uint32_t now = 100; now <= 170; ++now) {
    const std::size_t before = w.sent.size();
    const bool ok = ch.service(now, w.fn());
    if (w.sent.size() > before) ticks.push_back(now);
    // Keeps the first failing tick only. Zero can mean "not failed yet" because the clock starts
    // at 100.
    if (!ok && failed_at == 0) failed_at = now;
  }
  ASSERT_GE(ticks.size(), 3u);
  EXPECT_EQ(ticks[0], 100u);
  EXPECT_EQ(ticks[1], 103u);
  EXPECT_EQ(ticks[2], 106u);
  // 163 is 63 ticks after the first send and is itself a resend tick (100 + 21 * 3).
  EXPECT_EQ(failed_at, 163u);
  // A failed private packet stays queued and keeps being resent.
  EXPECT_EQ(ch.send_queued(), 1u);
  // The last resend tick within the loop is 100 + 23 * 3 = 169, after the failure at 163; the next
  // would be 172.
  EXPECT_EQ(ticks.back(), 169u);
}

TEST(ChannelService, RetryLimitFailsOnTheSendBeyondIt) {
  GlobalChannel g(kMagic, 8);
  // A zero resend delay lets the loop send on successive ticks, and the largest timeout keeps
  // elapsed time out of play, so only the limit of 40 can cause the failure.
  g.set_timing(ChannelTiming{0, 40, 0xFFFFFFFFu});
  Wire w;
  const std::uint8_t b[1] = {1};
  ASSERT_TRUE(g.send(b, 1, true, &kPeer, PeerAddr{}));
  int sends = 0;
  bool failed = false;
  // The bound of 100 ends the loop even if the channel never reports a failure.
  for (std::uint32_t now = 0; !failed && now < 100; ++now) {
    failed = !g.service(now, w.fn());
    // Read after service, so a packet sent by the failing call is counted as well: 41 sends
    // against a limit of 40.
    sends = static_cast<int>(w.sent.size());
  }
  EXPECT_TRUE(failed);
  EXPECT_EQ(sends, 41);
  EXPECT_EQ(g.send_queued(), 0u);  // a failed global packet is retired
  // Reading the failed peers also empties the list, which is why the second call returns nothing.
  EXPECT_EQ(g.take_failed(), std::vector<PeerAddr>{kPeer});
  EXPECT_TRUE(g.take_failed().empty());
}

TEST(ChannelService, ResponseTimeIsAMeanThenAMovingAverage) {
  PrivateChannel ch(1, kPeer, kMagic);
  for (int i = 0; i < 256; ++i) ch.rtt_sample(10);
  EXPECT_EQ(ch.rtt_avg(), 10u);
  // From here each sample moves the sum by (sample - average); 10*256 - 10 + 266 = 2816 = 11*256.
  EXPECT_EQ(ch.rtt_sample(266), 11u);
  // 257 samples went in, but the count stops at 256, which keeps the divisor of the moving average
  // fixed.
  EXPECT_EQ(ch.rtt_count(), 256u);
  EXPECT_EQ(ch.rtt_max(), 266u);
}

TEST(ChannelService, AcknowledgedPacketGivesAResponseSample) {
  PrivateChannel ch(1, kPeer, kMagic);
  Wire w;
  const std::uint8_t b[1] = {1};
  ASSERT_TRUE(ch.send(b, 1, true));
  ch.service(50, w.fn());
  const Bytes ack = channel_test_packet(kMagic, 2, 0, {});
  ASSERT_TRUE(ch.receive(ack.data(), ack.size(), w.fn()));
  // receive is given no time, so the sample is taken from the service clock: sent at 50, retired
  // at 54, giving 4.
  ch.service(54, w.fn());
  EXPECT_EQ(ch.send_queued(), 0u);
  EXPECT_EQ(ch.rtt_avg(), 4u);
}

TEST(GlobalChannelReceive, DuplicatesAreSuppressedWithinTheRing) {
  const int limit = 4;
  GlobalChannel g(0x5555, limit);
  Wire w;
  const PeerAddr a{NetAddr{0x7F000001u, 1}, 0};
  auto feed = [&](std::uint32_t id) {
    // The sender's magic differs from the manager's own 0x5555 and is still accepted, unlike on a
    // private channel.
    const Bytes p = channel_test_packet(0x1236, 0, id, {1}, 16);
    // A duplicate also returns true; only the number of popped packets tells it from a new one.
    EXPECT_TRUE(g.receive(p.data(), p.size(), a, w.fn()));
    ReceivedPacket out;
    int got = 0;
    while (g.pop_received(out)) ++got;
    g.service(0, w.fn());
    return got;
  };
  EXPECT_EQ(feed(7), 1);
  EXPECT_EQ(feed(7), 0);
  ASSERT_FALSE(w.sent.empty());
  const Bytes& ack = w.sent.back().second;
  ASSERT_EQ(ack.size(), 16u);
  EXPECT_EQ(ack[2], 2);
  EXPECT_EQ(load_u16le(ack.data() + 14), 0x5555);  // the acknowledging manager's magic
  // With a limit of 4 this feeds ids 100 to 107, eight new ones, enough to push 7 out.
  for (std::uint32_t id = 100; id < 100 + 2 * limit; ++id) EXPECT_EQ(feed(id), 1);
  EXPECT_EQ(feed(7), 1);  // pushed out of the ring: new again
}

TEST(GlobalChannelSend, PendingAndDrop) {
  GlobalChannel g(kMagic, 8);
  const std::uint8_t b[1] = {1};
  ASSERT_TRUE(g.send(b, 1, true, &kPeer, PeerAddr{}));
  EXPECT_TRUE(g.pending_to(kPeer));
  g.drop_pending_to(kPeer);
  EXPECT_FALSE(g.pending_to(kPeer));
  // No destination: sent once to the fallback without an acknowledgement.
  ASSERT_TRUE(g.send(b, 1, true, nullptr, kPeer));
  // The send asked for an acknowledgement, but with no destination there is no peer to wait for,
  // so nothing is pending.
  EXPECT_FALSE(g.pending_to(kPeer));
  Bytes big(456, 0);
  EXPECT_FALSE(g.send(big.data(), big.size(), false, nullptr, kPeer));
}

// Global ids are shared by every destination: another address acknowledging the id of a
// packet that went elsewhere retires nothing.
TEST(GlobalChannelReceive, OnlyTheDestinationAcknowledges) {
  GlobalChannel g(kMagic, 8);
  Wire w;
  const PeerAddr other{NetAddr{0x7F000001u, 4001}, 0};
  const std::uint8_t b[1] = {1};
  ASSERT_TRUE(g.send(b, 1, true, &kPeer, PeerAddr{}));
  g.service(0, w.fn());
  // Id 0 matches the first packet a new channel sends.
  const Bytes ack = channel_test_packet(0x1236, 2, 0, {}, 16);
  // The result is true even from the wrong address, so the proof is that the packet is still
  // pending after the next service call.
  EXPECT_TRUE(g.receive(ack.data(), ack.size(), other, w.fn()));
  g.service(1, w.fn());
  EXPECT_TRUE(g.pending_to(kPeer));
  EXPECT_TRUE(g.receive(ack.data(), ack.size(), kPeer, w.fn()));
  g.service(2, w.fn());
  EXPECT_FALSE(g.pending_to(kPeer));
  EXPECT_EQ(g.send_queued(), 0u);
}

}  // namespace channel_test
