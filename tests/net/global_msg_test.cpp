/*
 * Checks the chat, away, kick-vote and beacon messages and the text conversion by encoding known
 * values and decoding them again. Each case also passes limits, such as overlong text, a short
 * length or a wrong id, and expects a cut or a refusal. The cases share no state, so they can run
 * in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "net/global_msg.h"

namespace global_msg_test {

using namespace qv7::net;

TEST(GlobalMessages, ChatCutsAtItsLimitsAndRoundTrips) {
  ChatMessage m;
  // Both texts are longer than the message holds: 50 letters come back as 42 and 200 characters as
  // 111, without an error.
  m.name = std::string(50, 'n');
  m.text.resize(200, u'x');
  m.value1 = -7;
  m.value2 = 9;
  const MsgBytes b = encode_chat(m);
  ASSERT_EQ(b.size(), 455u);
  EXPECT_EQ(b[46], 0);
  ChatMessage back;
  ASSERT_TRUE(decode_chat(b.data(), b.size(), back));
  EXPECT_EQ(back.name, std::string(42, 'n'));
  EXPECT_EQ(back.text.size(), 111u);
  EXPECT_EQ(back.value1, -7);
  EXPECT_EQ(back.value2, 9);
  // The buffer is intact and only the stated length is short, so the refusal comes from the
  // length.
  EXPECT_FALSE(decode_chat(b.data(), 279, back));
}

TEST(GlobalMessages, AwayKickAndBeaconBodies) {
  MsgBytes away = encode_away(AwayNotice{false, 3, 90});
  AwayNotice a;
  ASSERT_TRUE(decode_away(away.data(), away.size(), a));
  EXPECT_FALSE(a.back);
  EXPECT_EQ(a.seconds, 90u);
  // The second byte of the id weighs 256, so 65 becomes 321.
  away[1] = 1;  // the id reads as 321
  EXPECT_FALSE(decode_away(away.data(), away.size(), a));

  KickVote v;
  // Of the 26 letters 19 come back.
  v.name = "abcdefghijklmnopqrstuvwxyz";
  const MsgBytes kv = encode_kick_vote(v);
  KickVote vb;
  ASSERT_TRUE(decode_kick_vote(kv.data(), kv.size(), vb));
  EXPECT_EQ(vb.name, "abcdefghijklmnopqrs");

  BeaconMsg label;
  label.kind = msg_format::kBeaconLabel;
  label.slot = 1;
  label.player = 2;
  label.label = u"hello";
  const MsgBytes lb = encode_beacon_msg(label);
  ASSERT_EQ(lb.size(), 455u);
  BeaconMsg back;
  ASSERT_TRUE(decode_beacon_msg(lb.data(), lb.size(), back));
  EXPECT_EQ(back.label, u"hello");
  EXPECT_EQ(back.player, 2);
  EXPECT_FALSE(decode_beacon_msg(lb.data(), 304, back));

  BeaconMsg place;
  place.x = 1000;
  place.y = -5;
  place.slot = 3;
  const MsgBytes pb = encode_beacon_msg(place);
  ASSERT_EQ(pb.size(), 61u);
  EXPECT_FALSE(decode_beacon_msg(pb.data(), pb.size(), back));
  EXPECT_EQ(back.x, 1000);  // filled although refused
  EXPECT_EQ(back.y, -5);
}

TEST(GlobalMessages, TextConversion) {
  const std::string e_acute = "\xC3\xA9";
  EXPECT_EQ(utf8_to_u16(e_acute), std::u16string(1, char16_t{0xE9}));
  EXPECT_EQ(u16_to_utf8(utf8_to_u16(e_acute)), e_acute);
  // A lead byte without its continuation becomes one question mark.
  EXPECT_EQ(utf8_to_u16("a\xC3"), u"a?");
  // The four-byte character gives a single question mark, not one for each byte, and the "z"
  // behind it survives.
  EXPECT_EQ(utf8_to_u16("\xF0\x9F\x98\x80z"), u"?z");
  EXPECT_EQ(utf8_to_u16("\x80"), u"?");
  EXPECT_EQ(u16_to_utf8(std::u16string(1, char16_t{0xD83D})), "?");
  EXPECT_EQ(u16_to_utf8(u"\u20AC"), "\xE2\x82\xAC");
}

}  // namespace global_msg_test
