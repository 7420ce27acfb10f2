/*
 * Checks how lobby settings travel between an INI document and a LobbyState: lobby_load reads a
 * document over a set of defaults, and lobby_store writes a state back. Loading repairs what it
 * reads, clamping numbers, turning unusable colours and countries into -2 (random) and settling
 * colour clashes, while storing leaves unrelated content in the document alone. Most cases feed a
 * short text through load_text and look at the resulting rows.
 */
#include <gtest/gtest.h>

#include "app/ini_doc.h"
#include "mp/lobby_settings.h"

namespace lobby_settings_test {

using namespace qv7engine;

// A country number is an index into this list, so French is 2 and Germans is 3.
const std::vector<std::string> kCountries{"Americans", "Alliance", "French", "Germans"};

LobbyState load_text(const std::string& text, const LobbyRulesInfo& info = {}) {
  return lobby_load(IniDoc::parse(text), lobby_first_run(info), info, kCountries);
}

// Clamping also applies to values taken from the defaults, not just to those read from the
// document.
TEST(LobbySettings, EmptyDocumentGivesTheDefaultsClamped) {
  const LobbyState defaults = lobby_first_run({});
  EXPECT_EQ(lobby_load(IniDoc{}, defaults, {}, kCountries), defaults);
  LobbyState wild = defaults;
  wild.credits = 99999;
  wild.game_speed = -4;
  const LobbyState got = lobby_load(IniDoc{}, wild, {}, kCountries);
  EXPECT_EQ(got.credits, 10000);
  EXPECT_EQ(got.game_speed, 0);
}

// Each comma-separated token is one byte in hex. Blanks inside a token are dropped, a 0x prefix is
// accepted, and tokens outside 1 to ff add nothing: 0, -41, 100 (256) and 1ff (511) leave no byte
// behind.
TEST(LobbySettings, HandleDecodeTable) {
  struct Case {
    const char* text;
    std::string want;
  } cases[] = {{"61,62,63,", "abc"},
               {"4 2,0,1ff,x", "\x42"},
               {"0x41,,42", "AB"},
               {"", ""},
               {"-41,100,ff", "\xff"}};
  for (const Case& c : cases) EXPECT_EQ(lobby_handle_decode(c.text), c.want) << c.text;
  // A handle is cut to 19 bytes over the round trip, so 25 letters come back as 19.
  EXPECT_EQ(lobby_handle_decode(lobby_handle_encode(std::string(25, 'q'))), std::string(19, 'q'));
}

// Bytes above 7f must be encoded as unsigned values, c3 and a9 here, and small ones get no leading
// zero, so byte 1 becomes "1,".
TEST(LobbySettings, HandleEncodeKeepsEveryByte) {
  EXPECT_EQ(lobby_handle_encode("abc"), "61,62,63,");
  EXPECT_EQ(lobby_handle_encode(""), "");
  const std::string odd = "\xc3\xa9t\x01";
  EXPECT_EQ(lobby_handle_encode(odd), "c3,a9,74,1,");
  EXPECT_EQ(lobby_handle_decode(lobby_handle_encode(odd)), odd);
}

// ColorEx and SideEx override Color and Side when they are -2, and a ColorEx of -1 defers to
// Color. Side may be a name in any letter case or an index; 40 is beyond the list and becomes
// random, as does colour 12.
TEST(LobbySettings, ColourAndSideKeys) {
  EXPECT_EQ(load_text("[MultiPlayer]\nColorEx=-2\nColor=3\n").rows[0].color, -2);
  EXPECT_EQ(load_text("[MultiPlayer]\nColorEx=-1\nColor=3\n").rows[0].color, 3);
  EXPECT_EQ(load_text("[MultiPlayer]\nSide=gerMANS\n").rows[0].country, 3);
  EXPECT_EQ(load_text("[MultiPlayer]\nSide=2\n").rows[0].country, 2);
  EXPECT_EQ(load_text("[MultiPlayer]\nSide=40\n").rows[0].country, -2);
  EXPECT_EQ(load_text("[MultiPlayer]\nSideEx=-2\nSide=French\n").rows[0].country, -2);
  EXPECT_EQ(load_text("[MultiPlayer]\nColor=12\n").rows[0].color, -2);
}

// The fields are slot type, country and colour, and an open row's type is its computer level plus
// 4, so 5 gives level 1. Type 2 closes the row and discards its other fields. A blank or
// out-of-range field falls back to -2 by itself: "6,99,2" loses the country but keeps colour 2.
TEST(LobbySettings, SlotValuesTable) {
  struct Case {
    const char* value;
    LobbyRow want;
  } cases[] = {{"5", {1, -2, -2}},       {"2,1,1", {-1, -2, -2}}, {"6,-2,-2", {2, -2, -2}},
               {"4,3,5,9,9", {0, 3, 5}}, {"4, ,6", {0, -2, 6}},   {"6,99,2", {2, -2, 2}}};
  for (const Case& c : cases) {
    const LobbyState s = load_text(std::string("[Skirmish]\nSlot03=") + c.value + "\n");
    EXPECT_EQ(s.rows[3], c.want) << c.value;
  }
}

TEST(LobbySettings, RepeatedColoursGoToTheLowerRow) {
  const LobbyState s =
      load_text("[MultiPlayer]\nColor=2\n[Skirmish]\nSlot01=6,0,4\nSlot02=5,1,4\nSlot03=4,1,2\n");
  EXPECT_EQ(s.rows[1].color, 4);
  EXPECT_EQ(s.rows[2].color, -2);
  EXPECT_EQ(s.rows[3].color, -2);  // the player's colour
}

TEST(LobbySettings, NumbersAreClampedToTheRules) {
  struct Case {
    const char* text;
    int credits, speed;
  } cases[] = {{"Credits=99999\nGameSpeed=9\n", 10000, 6},
               {"Credits=10\nGameSpeed=-1\n", 5000, 0},
               {"Credits=7300\nGameSpeed=3\n", 7300, 3}};
  for (const Case& c : cases) {
    const LobbyState s = load_text(std::string("[Skirmish]\n") + c.text);
    EXPECT_EQ(s.credits, c.credits) << c.text;
    EXPECT_EQ(s.game_speed, c.speed) << c.text;
  }
  EXPECT_EQ(load_text("[Skirmish]\nUnitCount=44\n").unit_count, 10);
}

// The values chosen are in range and the colours distinct, since loading would otherwise alter
// them and the final comparison would fail. A random player colour is written as Color=0 with
// ColorEx=-2, and the closed row 7 as type 1.
TEST(LobbySettings, StoreThenLoadRoundTrips) {
  LobbyState s = lobby_first_run({});
  s.handle = "Ada";
  s.rows[0] = {-1, 2, -2};
  s.rows[2] = {0, 1, 6};
  s.rows[1] = {1, -2, 3};
  s.scen_file = "twinford.map";
  s.scen_index = 2;
  s.credits = 6200;
  s.crates = false;
  s.mcv_repacks = false;
  IniDoc doc;
  lobby_store(s, doc, kCountries);
  const std::string text = doc.serialize();
  EXPECT_NE(text.find("Color=0"), std::string::npos);
  EXPECT_NE(text.find("ColorEx=-2"), std::string::npos);
  EXPECT_NE(text.find("Side=French"), std::string::npos);
  EXPECT_NE(text.find("Slot01=5,-2,3"), std::string::npos);
  EXPECT_NE(text.find("Slot07=1,-2,-2"), std::string::npos);
  EXPECT_NE(text.find("Handle=41,64,61,"), std::string::npos);
  EXPECT_EQ(lobby_load(doc, lobby_first_run({}), {}, kCountries), s);
}

// An empty scen_file is not written, so the older ScenFile survives and the next load picks it up
// again.
TEST(LobbySettings, EmptyMapFileLeavesAnOlderOneAndOtherKeys) {
  IniDoc doc = IniDoc::parse("; mine\n[Skirmish]\nScenFile=old.map\n[Net]\nNickname=x\n");
  LobbyState s = lobby_first_run({});
  lobby_store(s, doc, kCountries);
  const std::string text = doc.serialize();
  EXPECT_NE(text.find("ScenFile=old.map"), std::string::npos);
  EXPECT_NE(text.find("Nickname=x"), std::string::npos);
  // A match at position 0 means the leading comment is still the first thing in the text.
  EXPECT_EQ(text.rfind("; mine", 0), 0u);
  EXPECT_EQ(lobby_load(doc, s, {}, kCountries).scen_file, "old.map");
}

// The list has four names, so country 7 has none to write and its number is stored instead.
TEST(LobbySettings, SideOutsideTheListIsStoredAsItsNumber) {
  LobbyState s = lobby_first_run({});
  s.rows[0].country = 7;
  IniDoc doc;
  lobby_store(s, doc, kCountries);
  EXPECT_EQ(doc.get("MultiPlayer", "Side"), "7");
}

}  // namespace lobby_settings_test
