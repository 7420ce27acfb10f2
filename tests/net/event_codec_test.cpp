/*
 * Packs queues of events into packets and decodes them again, checking lengths and single bytes
 * along the way. The group tests mostly go through Link, whose encoder and decoder both remember
 * groups of orders, so packets are unpacked in the order they were packed. A packet starts with a
 * 14-byte header, which decodes as a FRAMEINFO event of its own; that is why the decoded counts
 * are one above the orders sent. The raw format tested at the end gives each event a full 111-byte
 * record instead.
 */
#include "net/event_codec.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <deque>
#include <vector>

namespace event_codec_test {

using namespace qv7::net;
using Packet = std::array<std::uint8_t, 558>;

// Orders with the same dest and mission can share a group, while `unit` sets the member; the
// defaults make orders that group. Player 0 is only a placeholder here: pack stamps player 2 and
// frame 40.
Event codec_test_order(std::uint32_t unit, std::uint32_t dest = 900, std::uint8_t mission = 3) {
  ev::MegaMission m;
  m.whom = TargetRef{unit, 1};
  m.mission = mission;
  m.dest = TargetRef{dest, 4};
  return ev::mega_mission(0, m);
}

// One sender and one receiver with compressed packets from player 2.
struct Link {
  EventEncoder enc;
  EventDecoder dec;
  Packet packet{};
  std::vector<Event> sent;

  // Packs the queue into one packet; returns its length.
  std::size_t pack(std::deque<Event>& q, std::uint32_t local_frame, int max_events = 1000) {
    // The header is written first and the orders follow at offset 14; the returned length counts
    // both. The encoder takes what it packs off `q`, so orders left over can go into a further
    // packet.
    FrameHeader h;
    h.player = 2;
    h.frame = 40;
    h.write(packet.data());
    int written = 0;
    return enc.add_compressed(q, packet.data(), packet.size(), 14, max_events, 40, 2, local_frame, sent,
                              16384, written);
  }
  std::vector<Event> unpack(std::size_t len) {
    std::vector<Event> out;
    EXPECT_GE(dec.extract(packet.data(), len, out, 16384), 0);
    return out;
  }
};

TEST(StampFrame, RoundsUpToTheSendRateUnderProtocolTwo) {
  // 100 + 10 = 110 rounds up to 112, the next multiple of 4. Protocol 0 leaves 110, a rate of 0
  // means no rounding, and 102 + 10 = 112 is already a multiple and stays.
  EXPECT_EQ(stamp_frame(100, 10, 4, 2), 112u);
  EXPECT_EQ(stamp_frame(100, 10, 4, 0), 110u);
  EXPECT_EQ(stamp_frame(100, 10, 0, 2), 110u);
  EXPECT_EQ(stamp_frame(102, 10, 4, 2), 112u);
}

TEST(FrameHeaderLayout, WritesAndReadsFourteenBytes) {
  FrameHeader h{EV_FRAMEINFO, 0, 3, 0x01020304, 0xA1B2C3D4, 0xBEEF, 15};
  std::uint8_t b[14];
  h.write(b);
  EXPECT_EQ(b[0], 28);
  EXPECT_EQ(b[3], 0x04);
  EXPECT_EQ(b[7], 0xD4);
  EXPECT_EQ(b[11], 0xEF);
  EXPECT_EQ(b[13], 15);
  FrameHeader r;
  r.read(b);
  EXPECT_EQ(r.crc, 0xA1B2C3D4u);
  EXPECT_EQ(r.count, 0xBEEF);
  // The header is the first 14 bytes of a raw FRAMEINFO event.
  const Event fi = ev::frame_info(3, 0x01020304, {0xA1B2C3D4, 0xBEEF, 15});
  std::uint8_t raw[111];
  fi.to_raw(raw);
  EXPECT_EQ(0, std::memcmp(raw, b, 14));
}

TEST(CompressedGroups, ThreeUnitsPackAsOneGroupThenAsACacheReference) {
  Link link;
  std::deque<Event> q{codec_test_order(1), codec_test_order(2), codec_test_order(3)};
  const std::size_t len = link.pack(q, 10);
  // 25 bytes for the head plus 5 for each of the two further members.
  EXPECT_EQ(len - 14, 35u);
  EXPECT_EQ(link.packet[14], EV_MEGAMISSION);
  EXPECT_EQ(link.packet[15], 3);
  std::vector<Event> got = link.unpack(len);
  ASSERT_EQ(got.size(), 4u);  // the packet's own FRAMEINFO and the three orders
  EXPECT_EQ(got[0].type, EV_FRAMEINFO);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const ev::MegaMission m = ev::get_mega_mission(got[i + 1]);
    EXPECT_EQ(m.whom.id, i + 1);
    EXPECT_EQ(m.dest.id, 900u);
    EXPECT_EQ(got[i + 1].frame, 40u);
    EXPECT_EQ(got[i + 1].player, 2);
  }
  ASSERT_EQ(link.sent.size(), 3u);
  EXPECT_EQ(link.sent[0].frame, 40u);

  std::deque<Event> again{codec_test_order(1), codec_test_order(2), codec_test_order(3)};
  const std::size_t len2 = link.pack(again, 11);
  // The repeated group costs only its 25-byte head, with a count of 0 to say that the members come
  // from the cache the decoder filled with the first packet.
  EXPECT_EQ(len2 - 14, 25u);
  EXPECT_EQ(link.packet[15], 0);
  got = link.unpack(len2);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(ev::get_mega_mission(got[3]).whom.id, 3u);
}

TEST(CompressedGroups, MembersTakeTheHeadsExtraAndOrdersThatDifferSplit) {
  Link link;
  Event b = codec_test_order(2);
  b.data[17] = 0x44;  // extra differs: still joins
  b.data[22] = 1;
  std::deque<Event> q{codec_test_order(1), b, codec_test_order(3, 901), codec_test_order(4, 901, 5)};
  const std::size_t len = link.pack(q, 10);
  std::vector<Event> got = link.unpack(len);
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[2].data[17], 0);  // the head's extra
  EXPECT_FALSE(ev::get_mega_mission(got[2]).extra_flag);
  EXPECT_EQ(ev::get_mega_mission(got[3]).dest.id, 901u);
  EXPECT_EQ(ev::get_mega_mission(got[4]).mission, 5);
  // Orders 1 and 2 share a group (25 + 5); order 3 differs in dest and order 4 in mission, so each
  // stands alone with 25.
  EXPECT_EQ(len - 14, 25u + 5 + 25 + 25);
}

TEST(CompressedGroups, AFullPacketSplitsTheGroupAndCachesWhatWasWritten) {
  Link link;
  std::deque<Event> q;
  for (std::uint32_t u = 1; u <= 130; ++u) q.push_back(codec_test_order(u));
  const std::size_t len = link.pack(q, 10);
  // 14 + 25 + 5 * 103 = 554; the 105th member would overrun 558.
  EXPECT_EQ(len, 554u);
  EXPECT_EQ(q.size(), 26u);
  std::vector<Event> got = link.unpack(len);
  ASSERT_EQ(got.size(), 105u);
  const std::size_t len2 = link.pack(q, 11);
  got = link.unpack(len2);
  ASSERT_EQ(got.size(), 27u);
  EXPECT_EQ(ev::get_mega_mission(got[1]).whom.id, 105u);
  EXPECT_EQ(ev::get_mega_mission(got[26]).whom.id, 130u);
  // The first group is cached with exactly its 104 members.
  std::deque<Event> again;
  for (std::uint32_t u = 1; u <= 104; ++u) again.push_back(codec_test_order(u));
  EXPECT_EQ(link.pack(again, 12) - 14, 25u);
  // 14 + 25 = 39 bytes are enough to bring back 104 members and the FRAMEINFO.
  got = link.unpack(39);
  EXPECT_EQ(got.size(), 105u);
}

TEST(CompressedGroups, EmptySlotFirstThenTheOldest) {
  EventEncoder enc;
  std::array<std::uint8_t, 40> head{};
  std::array<std::uint8_t, 5> ref{};
  std::vector<int> slots;
  for (std::uint32_t g = 0; g < 10; ++g) {
    head[0] = static_cast<std::uint8_t>(g + 1);
    // 30 is the length of a two-member group, 25 + 5. A miss returns false, stores the group and
    // writes its slot to head[6]. The rising last argument gives the groups their ages.
    std::uint8_t count = 2;
    std::size_t pos = 30;
    EXPECT_FALSE(enc.cache_lookup(count, pos, head.data(), ref.data(), true, 100 + g));
    slots.push_back(head[6]);
  }
  // Eight slots fill in order; the ninth group then replaces slot 0, stored at 100, and the tenth
  // replaces slot 1, stored at 101.
  EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 0, 1}));
  head[0] = 10;  // the group stored last sits in slot 1
  std::uint8_t count = 2;
  std::size_t pos = 30;
  EXPECT_TRUE(enc.cache_lookup(count, pos, head.data(), ref.data(), true, 200));
  EXPECT_EQ(count, 0);
  EXPECT_EQ(pos, 25u);
  EXPECT_EQ(head[6], 1);
}

TEST(CompressedItems, ResponseTimeAddPlayerAndDamage) {
  Link link;
  std::deque<Event> q{ev::response_time(0, 9), ev::add_player(0, {1, 2, 3}), ev::sell_cell(0, {5, 6})};
  const std::size_t len = link.pack(q, 1);
  // The added player takes 5 bytes plus its blob of 3, so the 7 bytes left for it further down are
  // one short.
  EXPECT_EQ(len, 14u + 2 + 8 + 5);
  std::vector<Event> got = link.unpack(len);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[1].data[6], 9);
  EXPECT_EQ(got[2].blob, (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(got[3].cell(0), (CellXY{5, 6}));
  // A blob running past the end ends decoding without the event.
  got = link.unpack(14 + 2 + 7);
  EXPECT_EQ(got.size(), 2u);
  // More events than allowed.
  std::vector<Event> out;
  EXPECT_EQ(link.dec.extract(link.packet.data(), len, out, 2), -1);
}

TEST(CompressedItems, SyncHeaderAloneAndBareFrameInfo) {
  EventDecoder dec;
  std::uint8_t b[14] = {};
  FrameHeader h;
  h.kind = EV_FRAMESYNC;
  h.write(b);
  std::vector<Event> out;
  EXPECT_EQ(dec.extract(b, 14, out, 100), 0);
  h.kind = EV_FRAMEINFO;
  h.frame = 5;
  h.write(b);
  EXPECT_EQ(dec.extract(b, 14, out, 100), 1);
  EXPECT_EQ(out[0].type, EV_FRAMEINFO);
  EXPECT_EQ(out[0].frame, 5u);
  EXPECT_EQ(dec.extract(b, 13, out, 100), 0);
}

TEST(CompressedItems, ASenderByteOfNineTakesSingleOrdersOnly) {
  Link link;
  std::deque<Event> q{codec_test_order(1, 1), codec_test_order(2, 2), codec_test_order(3, 2)};
  const std::size_t len = link.pack(q, 1);
  link.packet[2] = 9;
  std::vector<Event> got = link.unpack(len);
  EXPECT_EQ(got.size(), 2u);  // the FRAMEINFO and the single order; the group stops decoding
}

TEST(RawEvents, RoundTripWithBlobAndSyncBlocks) {
  std::deque<Event> q{ev::whom(EV_SELL, 0, {4, 1}), ev::add_player(0, {9, 9, 9, 9})};
  std::array<std::uint8_t, 558> p{};
  FrameHeader h;
  h.player = 1;
  h.frame = 7;
  h.write(p.data());
  std::vector<Event> sent;
  int written = 0;
  const std::size_t len = encode_raw_events(q, p.data(), p.size(), 111, 10, 7, 1, sent, 100, written);
  EXPECT_EQ(written, 2);
  // Three records of 111 bytes, the first holding the header, and the 4 blob bytes after the last
  // make 337. `written` counts the two orders but not the header.
  EXPECT_EQ(len, 111u * 3 + 4);
  std::vector<Event> got;
  ASSERT_EQ(decode_raw_events(p.data(), len, got, 100), 3);
  EXPECT_EQ(got[0].type, EV_FRAMEINFO);
  EXPECT_EQ(got[1].type, EV_SELL);
  EXPECT_EQ(got[1].frame, 7u);
  EXPECT_EQ(got[1].player, 1);
  EXPECT_EQ(got[2].blob.size(), 4u);
  EXPECT_TRUE(got[2].wire_equal(sent[1], false));
  got.clear();
  EXPECT_EQ(decode_raw_events(p.data(), len - 1, got, 100), 2);  // the blob no longer fits
  got.clear();
  EXPECT_EQ(decode_raw_events(p.data(), len, got, 2), -1);
  // The first order's type byte sits at 111. As a FRAMESYNC its record is stepped over without
  // giving an event, and the added player after it still decodes.
  p[111] = EV_FRAMESYNC;
  got.clear();
  EXPECT_EQ(decode_raw_events(p.data(), len, got, 100), 2);
}

}  // namespace event_codec_test
