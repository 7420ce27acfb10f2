/*
 * Covers the lobby's state and the one-line text that carries it. encode_options writes a fixed
 * header with the map field, then the fields of the seated players, then a tail of key=value pairs
 * whose slots string tells which seats those players take. decode_options must rebuild the model
 * from that line or refuse it without changing its target. The remaining tests cover name
 * cleaning, the start check and the slot queries, which work on the model alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mp/mp_lobby_model.h"

namespace mp_lobby_model_test {

using namespace qv7mp;

// After the header up to "x.map:d1", a human takes eight fields from the name to the hexadecimal
// tag, with the slot index 0 and the flags 7 before the tag. A computer takes five, starting with
// its difficulty. In the slots string H is a human, A a computer, O open and C closed.
constexpr const char* kExampleLine =
    "0,1,1,10000,10,1,1,1,1,1,1,0,0,500,1,0,x.map:d1,Ann,-2,-2,-1,-1,0,7,1a2b,2,-2,-2,-1,-1,tl=10,max=4,"
    "slots=HAOOOOOO";

// The model behind kExampleLine. Fields not set here keep their defaults, which is where the
// -2,-2,-1,-1 of both players comes from.
MpLobbyModel example_model() {
  MpLobbyModel m;
  MpSlot& ann = m.slots[0];
  ann.kind = SlotKind::Human;
  ann.name = "Ann";
  ann.host = 1;
  ann.ready = 1;
  ann.has_map = 1;
  ann.tag = 0x1a2b;
  m.slots[1].kind = SlotKind::Computer;
  m.slots[1].difficulty = 2;
  m.map.file = "x.map";
  m.map.digest = "d1";
  m.map.size = 500;
  m.map.max_players = 4;
  return m;
}

// Eight seated players of every kind and odd values, as a host could hold them.
MpLobbyModel full_model() {
  MpLobbyModel m;
  for (int i = 0; i < kMpSlots; ++i) {
    MpSlot& s = m.slots[static_cast<size_t>(i)];
    // Even slots are human, odd ones computers. The human flags vary from all set in slot 0 to
    // none set in slot 6, which lacks the map.
    if (i % 2 == 0) {
      s.kind = SlotKind::Human;
      s.name = "Player" + std::to_string(i);
      s.ready = i % 4 == 0;
      s.host = i == 0;
      s.has_map = i != 6;
      s.tag = 0xdeadbe00u + static_cast<unsigned>(i);
    } else {
      s.kind = SlotKind::Computer;
      // Slots 1, 3, 5 and 7 get 1, 0, 2 and 1, so the three levels all occur.
      s.difficulty = i % 3;
    }
    s.country = i - 1;
    s.color = 7 - i;
    s.team = i % 3 - 1;
    s.start = i == 3 ? -1 : i;
  }
  m.options.game_speed = 6;
  // Negative credits and the tech level 99 below must survive the round trip, so neither may be
  // clamped.
  m.options.credits = -5;
  m.options.unit_count = 0;
  m.options.short_game = 0;
  m.options.crates = 0;
  m.options.tech_level = 99;
  m.options.ai_takes_over = 1;
  m.options.cross_platform = 1;
  m.options.full_hash = 1;
  m.options.hash_every = 15;
  m.options.frame_send_rate = 3;
  m.options.max_ahead = 24;
  m.map = {"big.map", "abc123", 8, 123456, 0};
  // Above the signed 32-bit maximum, so the seed has to be read back as unsigned.
  m.seed = 4000000000u;
  m.mode = 3;
  return m;
}

TEST(MpLobbyModel, ExampleLineIsExactAndReadsBack) {
  const MpLobbyModel m = example_model();
  EXPECT_EQ(encode_options(m), kExampleLine);
  MpLobbyModel back;
  ASSERT_TRUE(decode_options(kExampleLine, back));
  EXPECT_EQ(back, m);
}

TEST(MpLobbyModel, FullModelRoundTripsWithItsMatchValues) {
  const MpLobbyModel m = full_model();
  const std::string text = encode_options(m);
  // The example line has none of these four keys, as its model holds their defaults; here they all
  // differ from the defaults.
  EXPECT_NE(text.find(",fh=1,he=15,fsr=3,ma=24"), std::string::npos) << text;
  MpLobbyModel back;
  ASSERT_TRUE(decode_options(text, back)) << text;
  // Fields the text does not carry come back as the defaults.
  MpLobbyModel want = m;
  // A computer's fields hold no name, flags or tag, and a human's hold no difficulty, so the
  // expected model gives these up before the comparison.
  for (MpSlot& s : want.slots) {
    if (s.kind == SlotKind::Computer) {
      s.name.clear();
      s.ready = 0;
      s.host = 0;
      s.has_map = 1;
      s.tag = 0;
    } else {
      s.difficulty = 1;
    }
  }
  EXPECT_EQ(back, want);
}

TEST(MpLobbyModel, AllOpenSlotsGoStraightToTheTail) {
  MpLobbyModel m;
  m.map.file = "a.map";
  const std::string text = encode_options(m);
  EXPECT_EQ(text, "0,1,1,10000,10,1,1,1,1,1,1,0,0,0,1,0,a.map:,tl=10,max=8,slots=OOOOOOOO");
  MpLobbyModel back;
  // A leftover value in the target must vanish: decoding replaces the whole model rather than
  // merging into it.
  back.seed = 77;
  ASSERT_TRUE(decode_options(text, back));
  EXPECT_EQ(back, m);
}

TEST(MpLobbyModel, SanitizeName) {
  struct Case {
    std::string in;
    // The limit counts bytes, not characters. Fifteen letters plus a two-byte character would make
    // 17, so that character goes; fourteen plus two fill 16 exactly. Two three-byte characters
    // need six, so a limit of 5 keeps one. Comma, colon and equals sign become underscores, since
    // they divide the option line.
    std::uint64_t max;
    std::string want;
  } cases[] = {
      {"a,b:c=d", 16, "a_b_c_d"},
      {"abcdefghijklmnopqrst", 16, "abcdefghijklmnop"},
      {" Ann ", 16, "Ann"},
      {"A\tnn", 16, "Ann"},
      {"   ", 16, ""},
      {"x\x7fy", 16, "xy"},
      // A character that does not fit whole is left out, not split.
      {"abcdefghijklmno\xc3\xa9", 16, "abcdefghijklmno"},
      {"abcdefghijklmn\xc3\xa9z", 16, "abcdefghijklmn\xc3\xa9"},
      {"\xe2\x82\xac\xe2\x82\xac", 5, "\xe2\x82\xac"},
      // A stray high byte passes as one byte.
      {"a\xffz", 16, "a\xffz"},
      {"abc", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(sanitize_name(c.in, c.max), c.want) << c.in;
}

TEST(MpLobbyModel, DecodeReadsTheTail) {
  // The second header field is 9, and the loop expects a game speed of 6, so that field is
  // clamped. The tech level in the tail is not: 99 comes through. max is held to 1 to 8, reads
  // "4x" as 4 and falls back to 8 when empty, and the unknown key zz is ignored.
  const std::string head = "0,9,1,10000,10,1,1,1,1,1,1,0,0,0,1,0,a.map:d,";
  struct Case {
    std::string tail;
    std::int32_t max;
    std::int32_t tech;
  } cases[] = {
      {"tl=99,max=0,slots=OOOOOOOO", 1, 99},
      {"tl=10,max=12,slots=OOOOOOOO", 8, 10},
      {"tl=10,max=,slots=OOOOOOOO", 8, 10},
      {"zz=3,tl=10,max=4x,slots=OOOOOOOO", 4, 10},
      // The occurrence nearer the front wins.
      {"max=3,tl=10,max=5,slots=OOOOOOOO", 3, 10},
  };
  for (const Case& c : cases) {
    MpLobbyModel m;
    ASSERT_TRUE(decode_options(head + c.tail, m)) << c.tail;
    EXPECT_EQ(m.map.max_players, c.max) << c.tail;
    EXPECT_EQ(m.options.tech_level, c.tech) << c.tail;
    EXPECT_EQ(m.options.game_speed, 6);
  }
}

TEST(MpLobbyModel, MatchValuesAreClampedAndDefaultWhenAbsent) {
  const std::string base = "0,1,1,10000,10,1,1,1,1,1,1,0,0,0,1,0,a.map:d,tl=10,max=8,slots=OOOOOOOO";
  MpLobbyModel m;
  ASSERT_TRUE(decode_options(base, m));
  EXPECT_EQ(m.options.full_hash, 0);
  EXPECT_EQ(m.options.hash_every, 1);
  EXPECT_EQ(m.options.frame_send_rate, 5);
  EXPECT_EQ(m.options.max_ahead, 10);
  // The target is reused from the decode above. 7 becomes 1, 5000 becomes 1000, and 0 and -3 both
  // rise to 1. The keys follow slots here, so slots need not end the line.
  ASSERT_TRUE(decode_options(base + ",fh=7,he=5000,fsr=0,ma=-3", m));
  EXPECT_EQ(m.options.full_hash, 1);
  EXPECT_EQ(m.options.hash_every, 1000);
  EXPECT_EQ(m.options.frame_send_rate, 1);
  EXPECT_EQ(m.options.max_ahead, 1);
}

TEST(MpLobbyModel, RejectsLeaveTheModelUntouched) {
  // Positions are looked up in this string and applied to fresh copies of the same text, so the
  // offsets match. A replacement must keep its length in step with the text it removes.
  const std::string ok = kExampleLine;
  const std::vector<std::string> bad = {
      "",
      "1,2,3",
      ok + ",",                                                                    // a comma after the last key
      std::string(kExampleLine).replace(ok.find("slots=HAOOOOOO"), 14, "slots=HAXOOOOO"),  // unknown letter
      std::string(kExampleLine).replace(ok.find("slots=HAOOOOOO"), 14, "slots=HAOOOOO"),   // seven letters
      std::string(kExampleLine).replace(ok.find(",0,7,1a2b"), 9, ",8,7,1a2b"),    // slot index 8
      std::string(kExampleLine).replace(ok.find(",0,7,1a2b"), 9, ",1,7,1a2b"),    // points at an A slot
      std::string(kExampleLine).replace(ok.find("x.map:d1"), 8, "x.mapd1"),       // map field without colon
      std::string(kExampleLine).replace(ok.find(",-1,tl="), 7, ",-1,5,tl="),      // one field too many
      std::string(kExampleLine).replace(ok.find(",-1,tl="), 7, ",tl="),           // one field too few
      std::string(kExampleLine).replace(0, 1, "x"),                               // header not a number
      std::string(kExampleLine).replace(0, 1, ""),                                // empty header field
      std::string(kExampleLine).replace(0, 1, "5 "),                              // trailing blank
      std::string(kExampleLine).replace(ok.find("1a2b"), 4, "1g2b"),              // tag not hexadecimal
  };
  // Twenty key=value fields and nothing else: the search for the start of the tail must stop at
  // the front of the line.
  std::string keys_only;
  for (int i = 0; i < 20; ++i) keys_only += (i ? ",k" : "k") + std::to_string(i) + "=1";
  // Differs from both the defaults and the example line, so even a partly written model would
  // show.
  const MpLobbyModel before = full_model();
  for (const std::string& text : bad) {
    MpLobbyModel m = before;
    EXPECT_FALSE(decode_options(text, m)) << text;
    EXPECT_EQ(m, before) << text;
  }
  MpLobbyModel m = before;
  EXPECT_FALSE(decode_options(keys_only, m));  // no field left after the tail
  EXPECT_EQ(m, before);
  // Without "tl" and "max" the line still reads, with their defaults.
  ASSERT_TRUE(decode_options(std::string(kExampleLine).replace(ok.find("tl=10,max=4,"), 12, ""), m));
  EXPECT_EQ(m.map.max_players, 8);
  EXPECT_EQ(m.options.tech_level, 10);
}

TEST(MpLobbyModel, DecodePlacesComputersAndClampsTheirLevel) {
  MpLobbyModel m;
  // Computers carry no slot index. Their groups go to the A letters in order: the first five
  // fields to slot 1, the next five to slot 3. Difficulties -4 and 9 are clamped to 0 and 2.
  ASSERT_TRUE(decode_options("0,1,1,10000,10,0,2,1,1,1,1,0,0,0,3,0,m:,-4,1,2,3,4,9,-2,-2,-1,-1,tl=1,max=8,slots=CAOACOOO", m));
  EXPECT_EQ(m.slots[0].kind, SlotKind::Closed);
  EXPECT_EQ(m.slots[1].kind, SlotKind::Computer);
  EXPECT_EQ(m.slots[1].difficulty, 0);
  EXPECT_EQ(m.slots[1].country, 1);
  EXPECT_EQ(m.slots[1].team, 4);
  EXPECT_EQ(m.slots[3].kind, SlotKind::Computer);
  EXPECT_EQ(m.slots[3].difficulty, 2);
  EXPECT_EQ(m.slots[4].kind, SlotKind::Closed);
  EXPECT_EQ(m.options.short_game, 0);
  // The checked flags come out as 0 or 1 although the header also holds a 2 and a 3.
  EXPECT_EQ(m.options.super_weapons, 1);
  EXPECT_EQ(m.map.map_flag, 1);
}

TEST(MpLobbyModel, CanStartOrder) {
  MpLobbyModel m;
  m.slots[0].kind = SlotKind::Human;
  EXPECT_EQ(can_start(m), StartCheck::NoMap);  // even with one player
  m.map.file = "a.map";
  // The lone human is not ready either, so the player count is checked before readiness.
  EXPECT_EQ(can_start(m), StartCheck::TooFewPlayers);
  m.slots[0].host = 1;
  m.slots[1].kind = SlotKind::Computer;
  // Neither the host nor the computer is marked ready, and the start is still allowed.
  EXPECT_EQ(can_start(m), StartCheck::Ok);
  m.slots[2].kind = SlotKind::Human;
  m.slots[2].has_map = 1;
  EXPECT_EQ(can_start(m), StartCheck::NotReady);
  m.slots[2].ready = 1;
  EXPECT_EQ(can_start(m), StartCheck::Ok);
  m.slots[2].has_map = 0;
  EXPECT_EQ(can_start(m), StartCheck::MissingMap);
  // An earlier unready slot is reported before a later slot without the map.
  m.slots[1].kind = SlotKind::Human;
  m.slots[1].has_map = 1;
  EXPECT_EQ(can_start(m), StartCheck::NotReady);
  m.map.max_players = 2;
  // Slot 1 is still unready, so too many players is reported ahead of the slot checks.
  EXPECT_EQ(can_start(m), StartCheck::TooManyPlayers);
  EXPECT_STREQ(start_check_text(StartCheck::TooFewPlayers), "You need at least two players to start the game!");
  // A value outside the enumeration gives an empty string, not a null pointer.
  EXPECT_STREQ(start_check_text(static_cast<StartCheck>(9)), "");
}

TEST(MpLobbyModel, SlotQueries) {
  MpLobbyModel m;
  m.map.max_players = 2;
  m.slots[0].kind = SlotKind::Human;
  m.slots[1].kind = SlotKind::Computer;
  // Only the first max_players slots are searched, so slots 2 to 7 do not count although they are
  // open.
  EXPECT_EQ(first_open_slot(m), -1);
  m.map.max_players = 0;
  EXPECT_EQ(first_open_slot(m), -1);
  m.map.max_players = 8;
  EXPECT_EQ(first_open_slot(m), 2);
  m.slots[1].color = 3;
  // The last argument is a slot to leave out, so a player's own color does not block that player.
  // A negative color means none chosen and has no owner.
  EXPECT_EQ(color_owner(m, 3, 1), -1);
  EXPECT_EQ(color_owner(m, 3, 0), 1);
  EXPECT_EQ(color_owner(m, -2, 5), -1);
  m.slots[2].color = 4;  // an open slot holds nothing
  EXPECT_EQ(color_owner(m, 4, 0), -1);
  m.slots[0].start = 2;
  EXPECT_EQ(start_owner(m, 2, 1), 0);
  EXPECT_EQ(start_owner(m, 2, 0), -1);
  EXPECT_EQ(human_count(m), 1);
  // Computers count as players but not as humans.
  EXPECT_EQ(player_count(m), 2);
}

}  // namespace mp_lobby_model_test
