/*
 * Checks how a list of multiplayer maps is built from list text, an archive of map files and an
 * optional title table. The helpers supply one shared data set, which the tests pass straight to
 * build_map_catalog or write into a scratch folder for load_df_map_catalog. Orders are compared as
 * file names, so files_of reduces a result to those. Theaters are covered apart from sorting:
 * build_map_catalog leaves them empty, and they are checked after a folder load followed by
 * filter_lobby_theaters.
 */
#include <gtest/gtest.h>

#include "mp/map_catalog.h"
#include "tests/fixtures/csf_writer.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/scratch_dir.h"

namespace map_catalog_test {

using namespace qv7engine;
using qv7fixtures::MixMember;

std::vector<uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

// GONE is listed but has no file in map_members, so it must drop out. ISLE alone lacks the mode
// "standard". Seven entries therefore give five maps for "standard" and six for the empty mode.
const char* const kList =
    "[MultiMaps]\n1=ALPHA\n2=BIG\n3=CAPS\n4=BETA\n5=ALPHA2\n6=ISLE\n7=GONE\n"
    "[ALPHA]\nDescription=MAP:Alpha\nMinPlayers=2\nMaxPlayers=2\nGameMode=standard\n"
    "[BIG]\nDescription=MAP:Big\nMinPlayers=2\nMaxPlayers=8\nGameMode=standard,teams\n"
    "[CAPS]\nDescription=MAP:Caps\nMinPlayers=2\nMaxPlayers=4\nGameMode=standard\n"
    "[BETA]\nDescription=MAP:Beta\nMinPlayers=2\nMaxPlayers=4\nGameMode=standard\n"
    "[ALPHA2]\nDescription=MAP:Alpha2\nMinPlayers=2\nMaxPlayers=4\nGameMode=standard\n"
    "[ISLE]\nDescription=MAP:Isle\nMinPlayers=2\nMaxPlayers=2\nGameMode=naval\n"
    "[GONE]\nDescription=MAP:Gone\nMinPlayers=2\nMaxPlayers=2\nGameMode=standard\n";

// The bodies vary the theater line on purpose: blanks or a tab around the equals sign, a trailing
// comment, CRLF line ends, other letter case, and for caps.map a line that stands under the wrong
// section.
std::vector<MixMember> map_members() {
  return {{"alpha.map", bytes_of("[Map]\nTheater = Temperate\n")},
          {"big.map", bytes_of("[Map]\nTheater=newurban ; the city\n")},
          {"caps.map", bytes_of("[Basic]\nTheater=DESERT\n[Map]\nSize=0,0,4,4\n")},
          {"beta.map", bytes_of("[Map]\nTheater=LUNAR\n")},
          {"alpha2.map", bytes_of("[MAP]\r\n  theater\t=\tsnow\r\n")},
          {"isle.map", bytes_of("[Map]\nTheater=SNOW\n")}};
}

// "alpha" and "Alpha" differ in case alone and so form the tie. The sharp s in Big's title lies
// outside ASCII. Isle and Gone have no title here.
std::vector<qv7fixtures::CsfLabel> titles() {
  return {{"MAP:Alpha", {u"alpha"}, ""},
          {"MAP:Caps", {u"Alpha"}, ""},
          {"MAP:Beta", {u"Beta"}, ""},
          {"MAP:Alpha2", {u"alpha2"}, ""},
          {"MAP:Big", {u"Gro\u00dfe Welt"}, ""}};
}

std::vector<std::string> files_of(const std::vector<MapEntry>& maps) {
  std::vector<std::string> out;
  for (const MapEntry& m : maps) out.push_back(m.file);
  return out;
}

TEST(MapCatalog, SortsByTitleIgnoringCaseAndKeepsListOrderForTies) {
  const auto archive = qv7assets::MixFile::open_bytes(qv7fixtures::write_mix(map_members()));
  const std::vector<uint8_t> csf = qv7fixtures::write_csf(titles());
  const auto strings = qv7assets::CsfStrings::load(csf.data(), csf.size());
  const auto maps = build_map_catalog(kList, archive, &strings, "standard");
  // Ignoring case, alpha and Alpha are equal, so list positions 1 and 3 decide between them;
  // alpha2, Beta and the title with G follow.
  EXPECT_EQ(files_of(maps), (std::vector<std::string>{"alpha.map", "caps.map", "alpha2.map", "beta.map", "big.map"}));
  EXPECT_EQ(maps[4].title, "Gro?e Welt");
  EXPECT_EQ(maps[4].name, "BIG");
  EXPECT_EQ(maps[4].max_players, 8);
  EXPECT_EQ(maps[4].modes, (std::vector<std::string>{"standard", "teams"}));
  EXPECT_EQ(maps[4].description, "MAP:Big");
  // The archive holds the theater lines, yet building the list does not fill the field.
  for (const MapEntry& m : maps) EXPECT_TRUE(m.theater.empty());
}

TEST(MapCatalog, EmptyModeKeepsEveryModeAndNoTableTitlesByName) {
  const auto archive = qv7assets::MixFile::open_bytes(qv7fixtures::write_mix(map_members()));
  const auto maps = build_map_catalog(kList, archive, nullptr, "");
  // Without a table the section names are the titles, so CAPS now sorts after BIG instead of tying
  // with ALPHA.
  EXPECT_EQ(files_of(maps),
            (std::vector<std::string>{"alpha.map", "alpha2.map", "beta.map", "big.map", "caps.map", "isle.map"}));
  EXPECT_EQ(maps[0].title, "ALPHA");
}

TEST(MapCatalog, TheaterOfTable) {
  // Section and key match in either case, and the value is cut at a semicolon, trimmed and
  // upper-cased. "[ Map ]" with inner blanks is a different section, a repeated [Map] is still
  // searched, and the last line needs no line end.
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {{"[Map]\nTheater=Temperate\n", "TEMPERATE"},
               {"[Map]\nTheater = Temperate \n", "TEMPERATE"},
               {"[map]\r\nTHEATER=newurban;comment\r\n", "NEWURBAN"},
               {"[Basic]\nTheater=SNOW\n", ""},
               {"[ Map ]\nTheater=SNOW\n", ""},
               {"[Map]\n;Theater=SNOW\nSize=1\n", ""},
               {"[Map]\nTheaterX=SNOW\n[Map]\nTheater=lunar", "LUNAR"},
               {"", ""},
               {"[Map]\nTheater=\n", ""}};
  for (const Case& c : cases) EXPECT_EQ(map_theater_of(c.text), c.want) << c.text;
}

// The match can be exact because map_theater_of delivers upper case. An empty theater counts as
// supported, which keeps maps without a theater line in the list.
TEST(MapCatalog, OnlyTheExactUpperCaseNamesAreUnsupported) {
  EXPECT_FALSE(lobby_theater_supported("DESERT"));
  EXPECT_FALSE(lobby_theater_supported("NEWURBAN"));
  EXPECT_FALSE(lobby_theater_supported("LUNAR"));
  EXPECT_TRUE(lobby_theater_supported("desert"));
  EXPECT_TRUE(lobby_theater_supported(""));
  EXPECT_TRUE(lobby_theater_supported("TEMPERATE"));
}

TEST(MapCatalog, LoadsFromTheFolderAndFiltersTheaters) {
  qv7fixtures::ScratchDir dir;
  // The later tests write this archive as multimd.mix, so the loader has to find both spellings.
  qv7fixtures::write_file(dir.path() + "MultiMD.mix", qv7fixtures::write_mix(map_members()));
  qv7fixtures::write_file(dir.path() + "langmd.mix",
                          qv7fixtures::write_mix({{"missionsmd.pkt", bytes_of(kList)},
                                                  {"qv7md.csf", qv7fixtures::write_csf(titles())}}));
  MapCatalog catalog = load_df_map_catalog(dir.path(), "standard");
  ASSERT_EQ(catalog.maps.size(), 5u);
  // The return value is the number of maps removed; five minus two leaves three, still in title
  // order.
  EXPECT_EQ(filter_lobby_theaters(catalog), 2);  // newurban and the lunar map
  EXPECT_EQ(files_of(catalog.maps), (std::vector<std::string>{"alpha.map", "caps.map", "alpha2.map"}));
  EXPECT_EQ(catalog.maps[0].theater, "TEMPERATE");
  EXPECT_EQ(catalog.maps[1].theater, "");  // its theater line stands in another section
  EXPECT_EQ(catalog.maps[2].theater, "SNOW");
  EXPECT_NE(catalog.archive.find("alpha.map"), nullptr);
}

TEST(MapCatalog, MissingOrDamagedStringTableOnlyCostsTheTitles) {
  qv7fixtures::ScratchDir dir;
  qv7fixtures::write_file(dir.path() + "multimd.mix", qv7fixtures::write_mix(map_members()));
  for (const std::vector<MixMember>& lang : {std::vector<MixMember>{{"missionsmd.pkt", bytes_of(kList)}},
                                             std::vector<MixMember>{{"missionsmd.pkt", bytes_of(kList)},
                                                                    {"qv7md.csf", bytes_of("junk")}}}) {
    // Replaces the archive of the previous pass, so both variants run in one folder: first no
    // table at all, then four bytes that are no table.
    qv7fixtures::write_file(dir.path() + "langmd.mix", qv7fixtures::write_mix(lang));
    const MapCatalog catalog = load_df_map_catalog(dir.path(), "standard");
    ASSERT_EQ(catalog.maps.size(), 5u);
    EXPECT_EQ(catalog.maps[0].title, "ALPHA");
  }
}

TEST(MapCatalog, MissingArchivesAndListFail) {
  qv7fixtures::ScratchDir dir;
  EXPECT_THROW(load_df_map_catalog(dir.path(), "standard"), std::runtime_error);
  qv7fixtures::write_file(dir.path() + "multimd.mix", qv7fixtures::write_mix(map_members()));
  qv7fixtures::write_file(dir.path() + "langmd.mix", qv7fixtures::write_mix({{"other.txt", bytes_of("x")}}));
  // Caught by hand because the message matters too: it must name the entry and the archive.
  try {
    load_df_map_catalog(dir.path(), "standard");
    FAIL() << "no map list";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "missionsmd.pkt not found in langmd.mix");
  }
}

}  // namespace map_catalog_test
