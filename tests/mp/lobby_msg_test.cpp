/*
 * Checks the byte layout of the lobby messages and how their readers treat short, oversized or odd
 * input. Encoders fill a body of fixed size that begins with a four-byte type, using BodyWriter,
 * and decoders read the fields back in the same order. Both ends of a connection depend on these
 * offsets, so several tests look at single bytes and not just at a round trip. Some decoders
 * refuse a damaged body and leave their output alone, while others read missing bytes as zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mp/lobby_msg.h"

namespace lobby_msg_test {

using namespace qv7mp;

TEST(LobbyMsg, FixedFieldWritesExactlyItsWidth) {
  BodyWriter w(6);
  // The writer starts behind the type, so going back to 0 overwrites it and lets the offsets below
  // count from the start of the body.
  w.seek(0);
  // A width of 20 keeps 19 characters and a closing zero. Shorter text is padded with zeros, so
  // the next field still starts 20 bytes on.
  w.fixed("abcdefghijklmnopqrstuvwxy", 20);
  EXPECT_EQ(w.pos(), 20u);
  w.fixed("abc", 20);
  EXPECT_EQ(w.pos(), 40u);
  w.fixed("zzz", 0);
  EXPECT_EQ(w.pos(), 40u);
  // A character that would straddle the last kept byte is left out whole.
  w.fixed("abcdefghijklmnopqr\xc3\xa9", 20);
  const Body b = w.take();
  ASSERT_EQ(b.size(), kBodySize);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 19), "abcdefghijklmnopqrs");
  EXPECT_EQ(b[19], 0);
  EXPECT_EQ(std::string(b.begin() + 20, b.begin() + 23), "abc");
  for (int i = 23; i < 40; ++i) EXPECT_EQ(b[static_cast<size_t>(i)], 0) << i;
  EXPECT_EQ(std::string(b.begin() + 40, b.begin() + 58), "abcdefghijklmnopqr");
  EXPECT_EQ(b[58], 0);
}

TEST(LobbyMsg, WriterPastTheEndNeitherGrowsNorFails) {
  BodyWriter w(9);
  // Two bytes of the value still fit, at 453 and 454. The rest is dropped, yet the position moves
  // the full four bytes to 457.
  w.seek(453);
  w.u32(0x04030201u);
  EXPECT_EQ(w.pos(), 457u);
  const Body b = w.take();
  ASSERT_EQ(b.size(), kBodySize);
  EXPECT_EQ(b[453], 1);
  EXPECT_EQ(b[454], 2);
}

TEST(LobbyMsg, ReaderCountsMissingBytesAsZero) {
  const Body b = {1, 0, 0, 0, 0x11, 0x22, 0x33};
  BodyReader r(b);
  // Reading starts behind the type and takes the low byte first: 0x11, 0x22 give 0x2211. The next
  // read finds one byte of four and sets the failed mark.
  EXPECT_EQ(r.u16(), 0x2211);
  EXPECT_FALSE(r.failed());
  EXPECT_EQ(r.u32(), 0x33u);  // the low byte present is kept
  EXPECT_TRUE(r.failed());
  EXPECT_EQ(r.u8(), 0);

  // An empty fixed field still consumes its whole width.
  Body f(30, 0);
  f[4] = 0;
  f[5] = 'x';
  f[24] = 'n';
  f[25] = 'e';
  BodyReader fr(f);
  EXPECT_EQ(fr.fixed(20), "");
  // The field is empty because its first byte is zero. The 'x' behind it is skipped, and 4 + 20 =
  // 24 is where the next field begins.
  EXPECT_EQ(fr.pos(), 24u);
  EXPECT_EQ(fr.fixed(20), "ne");  // cut short by the end
  EXPECT_TRUE(fr.failed());
}

TEST(LobbyMsg, JoinLaysOutItsFields) {
  MpIdentity id;
  id.name = " Ann,the=great:one_longer ";
  id.player_id = 0x0102030405060708ull;
  id.protocol = 2;
  id.sim_version = 0xAABBCCDDu;
  id.rules_crc = 0x11223344u;
  id.version = "1.2.3";
  id.platform = 3;
  // The first 16 bytes include the leading space, so trimming afterwards leaves 15 characters.
  // Trimming first would have kept one more letter.
  const Body b = encode_join(id);  // cleaned to 16 bytes first, then trimmed
  ASSERT_EQ(b.size(), kBodySize);
  EXPECT_EQ(body_type(b), 6u);
  EXPECT_EQ(b[4], 2);
  EXPECT_EQ(b[6], 0xDD);
  EXPECT_EQ(b[10], 0x44);
  // The player id takes bytes 14 to 21 with the low byte first, followed by the name at 22, the
  // version at 42 and the platform at 66.
  EXPECT_EQ(b[14], 0x08);
  EXPECT_EQ(b[21], 0x01);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[22])), "Ann_the_great_o");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[42])), "1.2.3");
  EXPECT_EQ(b[66], 3);
  const JoinMsg j = decode_join(b);
  EXPECT_EQ(j.protocol, 2);
  EXPECT_EQ(j.sim_version, 0xAABBCCDDu);
  EXPECT_EQ(j.rules_crc, 0x11223344u);
  EXPECT_EQ(j.player_id, id.player_id);
  EXPECT_EQ(j.name, "Ann_the_great_o");
  EXPECT_EQ(j.version, "1.2.3");
  EXPECT_EQ(j.platform, 3);
}

TEST(LobbyMsg, OptionsChunks) {
  struct Case {
    size_t length;
    std::vector<size_t> chunks;
  } cases[] = {{0, {0}}, {443, {443}}, {444, {443, 1}}, {1000, {443, 443, 114}}};
  for (const Case& c : cases) {
    std::string text;
    for (size_t i = 0; i < c.length; ++i) text += static_cast<char>('a' + i % 26);
    const std::vector<Body> bodies = options_bodies(7, text);
    ASSERT_EQ(bodies.size(), c.chunks.size()) << c.length;
    std::string joined;
    for (size_t i = 0; i < bodies.size(); ++i) {
      ASSERT_EQ(bodies[i].size(), kBodySize);
      OptionsChunkMsg m;
      ASSERT_TRUE(decode_options_chunk(bodies[i], m));
      EXPECT_EQ(m.revision, 7u);
      EXPECT_EQ(m.index, i);
      EXPECT_EQ(m.count, bodies.size());
      EXPECT_EQ(m.text.size(), c.chunks[i]);
      joined += m.text;
    }
    EXPECT_EQ(joined, text);
  }
  // At most 255 chunks are made. One byte of text more than they hold gives an empty list instead
  // of cut options.
  EXPECT_TRUE(options_bodies(1, std::string(255 * 443, 'x')).size() == 255);
  EXPECT_TRUE(options_bodies(1, std::string(255 * 443 + 1, 'x')).empty());
}

// A refused chunk must leave the caller's message as it was, which the kept text shows for each
// bad body.
TEST(LobbyMsg, ChunkReaderRefuses) {
  Body good = options_bodies(3, "abc")[0];
  OptionsChunkMsg keep;
  keep.text = "kept";
  std::vector<Body> bad;
  Body b = good;
  // 0x01BC is 444, one more than a chunk may carry.
  b[10] = 0xBC;  // length 444
  b[11] = 0x01;
  bad.push_back(b);
  b = good;
  b[8] = 1;  // index equals count
  bad.push_back(b);
  bad.push_back(Body(good.begin(), good.begin() + 11));  // header cut
  bad.push_back(Body(good.begin(), good.begin() + 14));  // text cut
  for (const Body& x : bad) {
    OptionsChunkMsg m = keep;
    EXPECT_FALSE(decode_options_chunk(x, m));
    EXPECT_EQ(m.text, "kept");
  }
}

TEST(LobbyMsg, ChatCutsNameAndText) {
  ChatPacket p;
  p.name = std::string(50, 'n');
  p.text = std::string(150, 't');
  p.sender_color = -1;
  p.game_hash = 0xC8C6C527u;
  const Body b = encode_chat(p);
  ASSERT_EQ(b.size(), kBodySize);
  EXPECT_EQ(body_type(b), 12u);
  ChatPacket back;
  ASSERT_TRUE(decode_chat(b, back));
  // The name is cut to 42 bytes and the text to 111.
  EXPECT_EQ(back.name, std::string(42, 'n'));
  EXPECT_EQ(back.text, std::string(111, 't'));
  EXPECT_EQ(back.sender_color, -1);
  EXPECT_EQ(back.game_hash, 0xC8C6C527u);

  // The 42-byte name is not cut inside a character.
  p.name = std::string(41, 'n') + "\xc3\xa9";
  p.text = "\xf0\x9f\x98\x80 ok \xc3\xa9";
  ASSERT_TRUE(decode_chat(encode_chat(p), back));
  EXPECT_EQ(back.name, std::string(41, 'n'));
  EXPECT_EQ(back.text, "? ok \xc3\xa9");

  ChatPacket untouched;
  untouched.text = "same";
  Body other = b;
  other[0] = 13;
  EXPECT_FALSE(decode_chat(other, untouched));
  EXPECT_FALSE(decode_chat(Body(b.begin(), b.begin() + 279), untouched));
  EXPECT_EQ(untouched.text, "same");
}

TEST(LobbyMsg, GameNameHash) {
  EXPECT_EQ(game_name_hash("abc"), 0x636261u);
  // The first four letters, low byte first, are 0x64636261. Doubled that is 0xC8C6C4C2, and adding
  // the last letter 0x65 gives the expected value.
  EXPECT_EQ(game_name_hash("abcde"), 0xC8C6C527u);
  EXPECT_EQ(game_name_hash(""), 0u);
}

TEST(LobbyMsg, StartTakesAtMostEightEntries) {
  std::vector<std::pair<std::int32_t, std::uint64_t>> entries;
  for (int i = 0; i < 10; ++i) entries.emplace_back(i, 1000u + static_cast<unsigned>(i));
  const Body b = encode_start(5, 0xABCDEF01u, entries);
  // The count byte says 10, but the reader takes no more than eight entries, one for each place in
  // a lobby.
  EXPECT_EQ(b[12], 10);
  StartMsg m = decode_start(b);
  EXPECT_EQ(m.revision, 5u);
  EXPECT_EQ(m.seed, 0xABCDEF01u);
  ASSERT_EQ(m.entries.size(), 8u);
  EXPECT_EQ(m.entries[7], std::make_pair(7, std::uint64_t{1007}));
  // An entry cut by the end ends the list.
  m = decode_start(Body(b.begin(), b.begin() + 13 + 9 * 2 + 5));
  EXPECT_EQ(m.entries.size(), 2u);
}

TEST(LobbyMsg, AwayIsClampedAndShortBodiesGoAway) {
  AwayMsg a = decode_away(encode_away(false, 1000));
  EXPECT_FALSE(a.back);
  EXPECT_EQ(a.seconds, 300);
  a = decode_away(encode_away(true, 0));
  EXPECT_TRUE(a.back);
  // With its fields missing the message reads as going away for zero seconds, not as coming back.
  a = decode_away(Body{65, 0, 0, 0});
  EXPECT_FALSE(a.back);
  EXPECT_EQ(a.seconds, 0);
}

TEST(LobbyMsg, RemovedAndRejectTexts) {
  auto [reason, version] = decode_removed(encode_removed(RejectReason::Version, "2.0"));
  EXPECT_EQ(reason, RejectReason::Version);
  EXPECT_EQ(version, "2.0");
  std::tie(reason, version) = decode_removed(Body{8, 0, 0, 0});
  EXPECT_EQ(reason, RejectReason::None);
  // The reason byte is present and kept, but a text field cut short counts as no version at all.
  std::tie(reason, version) = decode_removed(Body{8, 0, 0, 0, 1, 'a', 'b'});
  EXPECT_EQ(reason, RejectReason::Version);
  EXPECT_EQ(version, "");  // cut within the text field

  // An unknown version of one's own shows as "?". If the host's version is missing, the general
  // text for the reason is used instead.
  EXPECT_EQ(reject_message(RejectReason::Version, "", "2.0"),
            "Different game version: yours is ?, the host's is 2.0. Both players need the same version.");
  EXPECT_EQ(reject_message(RejectReason::Version, "1.0", ""), reject_text(RejectReason::Version));
  EXPECT_EQ(reject_message(RejectReason::Full, "1.0", "2.0"), "The game is full.");
  EXPECT_EQ(std::string(reject_text(RejectReason::Platform)),
            "The host plays on another platform (Windows / Android). Mixed-platform games need the host's "
            "\"Cross-platform (experimental)\" option.");
  // An unknown reason gives an empty string, not a null pointer.
  EXPECT_STREQ(reject_text(static_cast<RejectReason>(9)), "");
  EXPECT_STREQ(reject_text(RejectReason::None), "");
}

TEST(LobbyMsg, SimpleAndSlotRequestBodies) {
  const Body leave = simple(10);
  ASSERT_EQ(leave.size(), kBodySize);
  EXPECT_EQ(body_type(leave), 10u);
  for (size_t i = 1; i < leave.size(); ++i) ASSERT_EQ(leave[i], 0);
  EXPECT_EQ(body_type(Body{1, 0, 0}), 0u);
  EXPECT_EQ(body_type(Body{12, 0, 0, 1}), 0x0100000Cu);  // not a Chat: bytes 1 to 3 count

  const SlotRequestMsg q = decode_slot_request(encode_slot_request({3, -1, 9, 2}));
  EXPECT_EQ(q.country, 3);
  EXPECT_EQ(q.color, -1);
  // The message carries team 9 unchanged, as limiting the values is left to the host.
  EXPECT_EQ(q.team, 9);
  EXPECT_EQ(q.start, 2);
  const Body ready = encode_ready(true, false);
  EXPECT_EQ(ready[4], 1);
  EXPECT_EQ(ready[5], 0);
  EXPECT_EQ(encode_accept(6)[4], 6);
}

}  // namespace lobby_msg_test
