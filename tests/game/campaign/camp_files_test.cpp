/*
 * Exercises the campaign's file access and its player rules against small archives written to
 * disk. Most tests build a scratch folder with a main archive, whose nested "local.mix" holds the
 * rules and the battle list, and one map archive for each of two sides. They then load ini data
 * through the camp functions by file name alone and check values that could come from just one
 * archive. The player rules test goes one step further: it puts a map's text into the folder and
 * checks which country, tech level and type list come out of map and rules together.
 */
#include "game/campaign/camp_files.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/campaign/camp_player_rules.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/scratch_dir.h"

namespace camp_files_test {

using qv7fixtures::MixMember;
using Strings = std::vector<std::string>;

std::vector<uint8_t> bytes_of(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Each type list has one entry, so the order of the merged list can be checked exactly. Two
// countries share the side Vuv, with Russians numbered before Confederation, so a choice by side
// alone has two candidates and must settle on the first.
const char* kBaseRules =
    "[Countries]\n1=Americans\n2=Russians\n3=Confederation\n[Americans]\nSide=DIZ\n[Russians]\nSide=Vuv\n"
    "[Confederation]\nSide=Vuv\n[InfantryTypes]\n1=E1\n[VehicleTypes]\n1=HTNK\n[AircraftTypes]\n1=ORCA\n"
    "[BuildingTypes]\n1=GAPOWR\n";

// A game folder: the main archive with "local.mix", and the first side's and the second side's
// map archives.
struct CampFolder {
  qv7fixtures::ScratchDir dir;
  // Ends in a slash because file names are appended to it directly, here and in the calls under
  // test.
  std::string data() const { return dir.path() + "/"; }

  CampFolder(const std::string& first_side_map, const std::string& second_side_map) {
    // The inner archive has to be built first, since its bytes become a member of "qv7.mix". The
    // battle list names ALL1 but holds no [ALL1] section, which the tables test below relies on.
    const std::vector<uint8_t> local =
        qv7fixtures::write_mix({MixMember("rules.ini", bytes_of(kBaseRules)), MixMember("battle.ini", bytes_of("[Battles]\n1=ALL1\n"))});
    qv7fixtures::write_file(data() + "qv7.mix", qv7fixtures::write_mix({MixMember("local.mix", local)}));
    qv7fixtures::write_file(data() + "Maps01.mix",
                            qv7fixtures::write_mix({MixMember("all01t.map", bytes_of(first_side_map))}));
    // The spelling of both map archive names is the one MapArchiveByName expects, so a file system
    // that tells case apart finds them too.
    qv7fixtures::write_file(data() + "MAPS02.MIX",
                            qv7fixtures::write_mix({MixMember("sov01t.map", bytes_of(second_side_map))}));
  }
  qv7assets::MixFile main() const { return qv7assets::MixFile::open_path(data() + "qv7.mix"); }
};

TEST(CampFiles, TextAndListRules) {
  EXPECT_EQ(qv7engine::camp::trim_comment("   HTNK  ; the tank"), "HTNK");
  EXPECT_EQ(qv7engine::camp::trim_comment(";HTNK"), "");
  // Entries 2 and 3 are empty once blanks and the note are cut away, and empty values are left out
  // of the list.
  const qv7assets::Ini ini = qv7assets::Ini::parse("[List]\n1=HTNK\n2=   \n3=;note\n");
  EXPECT_EQ(qv7engine::camp::list_values(ini, "List"), Strings{"HTNK"});
  // Positions count from zero and case is ignored, so "htnk" matches the second name and gives 1;
  // -1 means not found.
  EXPECT_EQ(qv7engine::camp::index_of({"E1", "HTNK"}, "htnk"), 1);
  EXPECT_EQ(qv7engine::camp::index_of({}, "htnk"), -1);
}

TEST(CampFiles, MapArchiveByName) {
  // An "md" right before the extension outweighs the prefix: sov07tmd goes to mapsmd03.mix, though
  // sov01t goes to MAPS02.MIX. The bare name "MD.MAP" does not count as such a map and gets
  // Maps01.mix.
  const struct {
    const char* map;
    const char* mix;
  } cases[] = {{"SOV01T.MAP", "MAPS02.MIX"}, {"all01t.map", "Maps01.mix"}, {"sov07tmd.map", "mapsmd03.mix"},
               {"ALL01UMD.MAP", "mapsmd03.mix"}, {"MD.MAP", "Maps01.mix"}};
  for (const auto& c : cases) EXPECT_EQ(qv7engine::camp::mix_for_map(c.map), c.mix) << c.map;
}

TEST(CampFiles, LocalRulesAndMaps) {
  CampFolder folder("[Basic]\nPlayer=Hero\n", "[Basic]\nPlayer=Villain\n");
  const qv7assets::MixFile main = folder.main();
  EXPECT_EQ(qv7engine::camp::load_qv7_local_ini(main, "battle.ini").get("Battles", "1"), "ALL1");
  // An absent file gives an ini without the section instead of an error, unlike an absent map
  // further down.
  EXPECT_FALSE(qv7engine::camp::load_qv7_local_ini(main, "absent.ini").has("Battles"));
  EXPECT_EQ(qv7engine::camp::load_qv7_rules_ini(folder.data(), main).get("Russians", "Side"), "Vuv");
  // Written after the first rules lookup, with "main" still open. The second lookup must therefore
  // look at the folder again and prefer the expansion archive, where rules.ini is a direct member
  // and not inside "local.mix".
  qv7fixtures::write_file(folder.data() + "expand01.mix",
                          qv7fixtures::write_mix({MixMember("rules.ini", bytes_of("[Russians]\nSide=Other\n"))}));
  EXPECT_EQ(qv7engine::camp::load_qv7_rules_ini(folder.data(), main).get("Russians", "Side"), "Other");
  // The request is in upper case while the member is stored as "sov01t.map", so the lookup inside
  // the archive ignores case.
  EXPECT_EQ(qv7engine::camp::load_map_ini(folder.data(), "SOV01T.MAP").get("Basic", "Player"), "Villain");
  try {
    // Maps01.mix exists but has no such member. The error repeats the map name as the caller wrote
    // it.
    qv7engine::camp::load_map_ini(folder.data(), "ALL02T.MAP");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "campaign map not found: ALL02T.MAP");
  }
}

TEST(CampPlayerRules, CountrySideAndTypes) {
  // Without a country in the map, the first rules country on the given side is taken, or Americans
  // when no side matches. Rebels is on no rules list, so its parent stands in, but only if both
  // are on the same side: Vuv matches Confederation, DIZ does not and leads to Americans, even
  // though the caller passed Vuv. TechLevel falls back to 10 when it is missing or not a number.
  const struct {
    const char* map;
    const char* side;
    const char* country;
    int tech;
  } cases[] = {
      {"[Basic]\nPlayer=Hero\n", "Vuv", "Russians", 10},
      {"[Basic]\nPlayer=Hero\n", "DIZ", "Americans", 10},
      {"[Basic]\nPlayer=Hero\n", "other", "Americans", 10},
      {"[Basic]\nPlayer=Hero\n[Hero]\nCountry=Rebels\nTechLevel=4\n[Rebels]\nSide=Vuv\nParentCountry=Confederation\n",
       "DIZ", "Confederation", 4},
      {"[Basic]\nPlayer=Hero\n[Hero]\nCountry=Rebels\n[Rebels]\nSide=DIZ\nParentCountry=Confederation\n", "Vuv",
       "Americans", 10},
      // A listed country is taken whatever its side; a map country without its own side takes the
      // rules' side of that name.
      {"[Basic]\nPlayer=Hero\n[Hero]\nCountry=russians\n[russians]\nSide=DIZ\n", "DIZ", "russians", 10},
      {"[Basic]\nPlayer=Hero\n[Hero]\nCountry=Confederation\nTechLevel=x\n", "DIZ", "Confederation", 10},
  };
  for (const auto& c : cases) {
    // The map reuses key 1, which HTNK holds in the rules; both must survive the merge.
    CampFolder folder(std::string(c.map) + "[VehicleTypes]\n1=MAPTNK\n", "");
    const qv7engine::camp::PlayerRules rules =
        qv7engine::camp::campaign_player_rules(folder.data(), folder.main(), "ALL01T.MAP", c.side);
    EXPECT_EQ(rules.country, c.country) << c.map;
    EXPECT_EQ(rules.tech_level, c.tech) << c.map;
    // The order follows the lists: infantry, vehicles, aircraft, buildings, with the map's vehicle
    // after the one from the rules.
    EXPECT_EQ(rules.types, (Strings{"E1", "HTNK", "MAPTNK", "ORCA", "GAPOWR"}));
    EXPECT_TRUE(qv7engine::camp::allowed_type(rules, "maptnk"));
    EXPECT_FALSE(qv7engine::camp::allowed_type(rules, "APOC"));
  }
  // Rules that were never filled restrict nothing, so the type refused above is allowed here.
  EXPECT_TRUE(qv7engine::camp::allowed_type(qv7engine::camp::PlayerRules{}, "APOC"));
}

// The tables come from "local.mix"; a missing file leaves its part empty, a missing "local.mix"
// is the archive reader's error.
TEST(CampFiles, TablesFromTheLocalArchive) {
  const CampFolder folder("[Basic]\n", "[Basic]\n");
  const qv7engine::CampaignTables t = qv7engine::camp::load_tables(folder.main());
  ASSERT_EQ(t.battles.size(), 0u);  // ALL1 has no section of its own
  EXPECT_TRUE(t.stages.empty());
  // An unknown mission gives a record marked as not found, so callers have to check the flag.
  EXPECT_FALSE(t.mission("ALL01T.MAP").found);

  qv7fixtures::ScratchDir bare;
  // The archive is valid and has a member, so opening it succeeds and the error can only come from
  // the nested lookup.
  qv7fixtures::write_file(bare.path() + "/qv7.mix", qv7fixtures::write_mix({MixMember("other.ini", bytes_of("[A]\n"))}));
  try {
    qv7engine::camp::load_tables(qv7assets::MixFile::open_path(bare.path() + "/qv7.mix"));
    ADD_FAILURE() << "no local archive";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "mix: nested entry not found: local.mix");
  }
}

}  // namespace camp_files_test
