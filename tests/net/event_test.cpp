/*
 * Checks the event type tables, the builders with their matching getters, the 111-byte raw record
 * and the comparison of two events as they travel. Byte n of an event's data sits at raw offset 7
 * + n, which links the offsets tested here to each other. Several tests set bytes by hand after
 * building an event, to show which ones count and which are ignored.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "net/event.h"

namespace event_test {

using namespace qv7::net;

TEST(EventTypes, NamesAndWireSizes) {
  EXPECT_STREQ(event_type_name(EV_MEGAMISSION), "MEGAMISSION");
  EXPECT_STREQ(event_type_name(EV_ABANDON_ALL), "ABANDON_ALL");
  EXPECT_STREQ(event_type_name(48), "RESPONSETIME2");
  EXPECT_STREQ(event_type_name(47), "?");
  EXPECT_STREQ(event_type_name(200), "?");
  EXPECT_EQ(event_wire_size(48, false), -1);
  // The flag decides whether type 48 has a size at all, while its name is known without it; 47 has
  // neither.
  EXPECT_EQ(event_wire_size(48, true), 2);
  EXPECT_EQ(event_wire_size(47, true), -1);
  EXPECT_EQ(event_wire_size(EV_MEGAFRAMEINFO, false), 104);
  EXPECT_EQ(event_wire_size(EV_PLACE, false), 16);
}

TEST(EventBuilders, RoundTripEveryStructure) {
  const ev::MegaMission mm{{7, 1}, 3, 0, {8, 2}, {9, 3}, {10, 4}, true};
  const ev::MegaMission back = ev::get_mega_mission(ev::mega_mission(2, mm));
  EXPECT_EQ(back.whom, mm.whom);
  EXPECT_EQ(back.dest, mm.dest);
  EXPECT_EQ(back.extra, mm.extra);
  EXPECT_TRUE(back.extra_flag);
  Event raw_flag = ev::mega_mission(2, mm);
  // The flag is read as nonzero, not as exactly 1, so 0x80 is true too.
  raw_flag.data[22] = 0x80;
  EXPECT_TRUE(ev::get_mega_mission(raw_flag).extra_flag);

  const ev::MegaMissionF mf{{1, 1}, 4, {2, 2}, {3, 3}, -5, 70000};
  const ev::MegaMissionF mfb = ev::get_mega_mission_f(ev::mega_mission_f(0, mf));
  // -5 checks that the sign survives, 70000 that more than 16 bits do.
  EXPECT_EQ(mfb.aux1, -5);
  EXPECT_EQ(mfb.aux2, 70000);
  EXPECT_EQ(mfb.dest, mf.dest);

  const ev::Place pl{1, 2, 3, CellXY{-3, 200}};
  const ev::Place plb = ev::get_place(ev::place(1, pl));
  EXPECT_EQ(plb.cell, pl.cell);
  EXPECT_EQ(plb.flag, 3u);
  EXPECT_EQ(ev::get_special_place(ev::special_place(1, {-9, {4, 5}})).value, -9);
  EXPECT_EQ(ev::get_animation(ev::animation(1, {1, 2, 3, 4})).anim2, 4u);
  const Event fi = ev::frame_info(3, 77, {0xCAFEBABE, 513, 15});
  EXPECT_EQ(fi.frame, 77u);
  EXPECT_EQ(ev::get_frame_info(fi).crc, 0xCAFEBABEu);
  EXPECT_EQ(ev::get_frame_info(fi).count, 513);
  EXPECT_EQ(ev::get_timing(ev::timing(1, {15, 40, 4})).max_ahead, 40);
  EXPECT_EQ(ev::get_response_time(ev::response_time(1, 9)), 9);
  EXPECT_EQ(ev::response_time(1, 9).data[6], 9);
  EXPECT_EQ(ev::get_address_change(ev::address_change(1, {2, 0x01020304})).value, 0x01020304u);
  EXPECT_EQ(ev::get_response_time2(ev::response_time2(1, {3, 4})).class_index, 4);
  const Event pr = ev::production(EV_ABANDON_ALL, 5, {1, 2, 3});
  EXPECT_EQ(pr.type, EV_ABANDON_ALL);
  EXPECT_EQ(pr.player, 5);
  EXPECT_EQ(pr.frame, 0u);
}

TEST(EventRaw, CellBytesAndAddPlayerLayout) {
  Event e;
  e.set_cell(0, CellXY{-1, 2});
  EXPECT_EQ(e.data[0], 0xFF);
  EXPECT_EQ(e.data[1], 0xFF);
  EXPECT_EQ(e.data[2], 0x02);
  EXPECT_EQ(e.data[3], 0x00);

  Event ap = ev::add_player(3, std::vector<std::uint8_t>(20, 0x77));
  ap.data[0] = 0x55;  // cleared on the wire
  ap.frame = 0x01020304;
  std::uint8_t raw[111];
  ap.to_raw(raw);
  EXPECT_EQ(raw[0], EV_ADDPLAYER);
  EXPECT_EQ(raw[2], 3);
  EXPECT_EQ(raw[3], 0x04);
  // data[0] to data[3] travel as zeros whatever they held, and the blob's length follows at 11,
  // low byte first.
  for (int i = 7; i <= 10; ++i) EXPECT_EQ(raw[i], 0) << i;
  EXPECT_EQ(raw[11], 20);
  EXPECT_EQ(raw[12], 0);
  Event back;
  // The raw record holds the blob's length but not its bytes, so from_raw must empty a blob left
  // from earlier use.
  back.blob = {1, 2, 3};
  back.from_raw(raw);
  EXPECT_TRUE(back.blob.empty());
  EXPECT_EQ(back.frame, 0x01020304u);
}

TEST(EventWireEqual, ComparesOnlyWhatTravels) {
  Event a = ev::whom(EV_SELL, 1, {5, 1});
  Event b = a;
  b.data[50] = 9;  // beyond the 5 payload bytes
  b.flags = 1;
  EXPECT_TRUE(a.wire_equal(b, false));
  b.data[4] = 2;
  EXPECT_FALSE(a.wire_equal(b, false));

  Event r1 = ev::response_time(1, 4);
  Event r2 = r1;
  // A response time sits in data[6], so a difference in data[0] does not count.
  r2.data[0] = 9;
  EXPECT_TRUE(r1.wire_equal(r2, false));
  r2.data[6] = 5;
  EXPECT_FALSE(r1.wire_equal(r2, false));

  Event p1 = ev::add_player(1, {1, 2});
  Event p2 = ev::add_player(1, {1, 3});
  EXPECT_FALSE(p1.wire_equal(p2, false));
  p2.blob = {1, 2};
  EXPECT_TRUE(p1.wire_equal(p2, false));

  Event unknown1 = ev::make(47, 1, 0);
  Event unknown2 = unknown1;
  // 103 is the last index: 111 raw bytes less the 7 before the data leave 104.
  unknown2.data[103] = 1;  // a type without a size compares every byte
  EXPECT_FALSE(unknown1.wire_equal(unknown2, true));
  Event t48 = ev::response_time2(1, {1, 2});
  Event t48b = t48;
  t48b.data[10] = 1;
  EXPECT_TRUE(t48.wire_equal(t48b, true));
  // With `true` type 48 has a size and byte 10 lies beyond it; with `false` it has none, so the
  // whole data is compared.
  EXPECT_FALSE(t48.wire_equal(t48b, false));
}

}  // namespace event_test
