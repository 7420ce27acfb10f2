/*
 * Checks how a selected map is loaded together with its theater, and how rules and ground decide
 * the land type of cells. LoadAssetsTest writes a folder, opens its qv7.mix and passes both to
 * load_assets, then compares the loaded bundle or the error text. The other tests call single
 * steps on their own: the buildable flags, the overlay land table and resolve_land_types, with
 * small rules, tilesets and maps made for the purpose. In those maps a cell is changed by
 * appending a second entry for its position, since the later entry counts.
 */
#include "game/assets/map_bundle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "assets/mix_id.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/sdl_log_capture.h"
#include "tests/fixtures/theater_writer.h"
#include "tests/fixtures/tmp_writer.h"
#include "tests/game/test_folder.h"

namespace map_bundle_test {

using qv7assets::LandType;
using qv7assets::MixFile;
using qv7engine::Assets;
using qv7engine::MapSelection;
using qv7gametest::TestFolder;
using qv7gametest::text;

// The name is empty, so the entry is looked up by id; selections that give a name pass 0 as the
// id.
const MapSelection kDefault{qv7engine::kDefaultMapArchive, qv7engine::kDefaultMapId, ""};

// Writes the folder and loads the selected map from it.
class LoadAssetsTest : public ::testing::Test {
 protected:
  // Each load starts from an empty folder.
  Assets load(const TestFolder& folder, const MapSelection& selection = kDefault) {
    // A member erased from the TestFolder would otherwise still be on disk from the load before,
    // and its absence would go untested.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) std::filesystem::remove_all(entry);
    qv7gametest::write_folder(folder, dir_.path());
    // This object ends with the call while the returned bundle is used afterwards, so the bundle
    // has to own or share what it needs of the archive.
    const MixFile main = MixFile::open_path(dir_.path() + "qv7.mix");
    return qv7engine::load_assets(dir_.path(), main, selection);
  }
  // Gives the text of the exception, or "no error" if the load succeeds, so an unexpected success
  // shows as a mismatch.
  std::string error(const TestFolder& folder, const MapSelection& selection = kDefault) {
    try {
      load(folder, selection);
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "no error";
  }
  // The standard folder with its map replaced. The file name is the one whose id is kDefaultMapId,
  // so the default selection and a selection by name both reach it.
  static TestFolder with_map(const std::string& theater) {
    TestFolder f = qv7gametest::standard_folder();
    f.members["mapsmd03.mix"] = {{"sov07tmd.map", text(qv7gametest::small_map(theater))}};
    return f;
  }
  qv7fixtures::ScratchDir dir_;
};

TEST_F(LoadAssetsTest, TheDefaultMapWithItsTheaterAndTheRulesLandTables) {
  // The default selection carries only an id; this ties it to the file name under which with_map()
  // stores its map.
  ASSERT_EQ(qv7assets::mix_id("sov07tmd.map"), qv7engine::kDefaultMapId);
  std::string log;
  // The lambda ends the capture before the checks begin, so the text holds just what the load
  // logged.
  Assets a = [&] {
    qv7fixtures::SdlLogCapture capture;
    Assets loaded = load(qv7gametest::standard_folder());
    log = capture.text();
    return loaded;
  }();
  EXPECT_EQ(a.map.width, 8);
  EXPECT_EQ(a.map.height, 8);
  ASSERT_NE(a.chain, nullptr);
  EXPECT_EQ(a.chain->name, "TEMPERATE");
  EXPECT_EQ(a.iso_palette[1].r, 40);  // isotem.pal of cache.mix
  EXPECT_EQ(a.theater.templates().size(), 3u);
  EXPECT_EQ(a.theater.extension(), "tem");
  EXPECT_EQ(a.theater.extra_archives().size(), 2u);  // temperat.mix, generic.mix
  EXPECT_NE(a.theater.tmp_for_tile(1), nullptr);
  EXPECT_EQ(log, "[assets] theater=TEMPERATE size=8x8 cells=" + std::to_string(a.map.cells.size()) +
                     " templates=3\n");
  // [OverlayTypes] GAWALL (Land=Wall), TIB01 (ore, NoUseTileLandType), BRIDGE1 (Land=Road).
  ASSERT_EQ(a.overlay_land.size(), 3u);
  // Wall is imposed by itself and the ore through NoUseTileLandType. BRIDGE1 has neither reason,
  // so its Road is not imposed and the entry is -1.
  EXPECT_EQ(a.overlay_land[0].land, 4);
  EXPECT_EQ(a.overlay_land[1].land, 5);
  EXPECT_TRUE(a.overlay_land[1].veviziri);
  EXPECT_EQ(a.overlay_land[2].land, -1);
  EXPECT_TRUE(a.buildable[static_cast<size_t>(LandType::Water)]);  // Buildable=yes
  EXPECT_TRUE(a.buildable[static_cast<size_t>(LandType::Rough)]);
  EXPECT_FALSE(a.buildable[static_cast<size_t>(LandType::Rock)]);
}

TEST_F(LoadAssetsTest, TheaterNameInLowerCaseLoadsAndIsLoggedAsWritten) {
  qv7fixtures::SdlLogCapture capture;
  Assets a = load(with_map("temperate"), {"mapsmd03.mix", 0, "sov07tmd.map"});
  // The log repeats the map's own spelling, while the chain is found without regard to case and
  // carries its upper-case name.
  EXPECT_NE(capture.text().find("[assets] theater=temperate size=8x8"), std::string::npos);
  EXPECT_EQ(a.chain->name, "TEMPERATE");
}

TEST_F(LoadAssetsTest, FailuresSayWhatIsMissingWhere) {
  // Each folder lacks one thing, so that the message can be tied to it. Clearing a list leaves a
  // nested archive without members, while erasing removes the archive itself, and the two are
  // reported differently.
  TestFolder no_palette = qv7gametest::standard_folder();
  no_palette.nested["qv7.mix"]["cache.mix"].clear();
  TestFolder no_ini = qv7gametest::standard_folder();
  no_ini.nested["qv7.mix"]["local.mix"].clear();
  TestFolder no_tiles = qv7gametest::standard_folder();
  no_tiles.nested["qv7.mix"].erase("isotemp.mix");
  TestFolder no_maps = qv7gametest::standard_folder();
  no_maps.members.erase("mapsmd03.mix");

  // A map selected by id is reported by its id in hexadecimal, one selected by name by that name.
  EXPECT_EQ(error(qv7gametest::standard_folder(), {"mapsmd03.mix", 0x12345678, ""}),
            "map entry not found in mapsmd03.mix: id 0x12345678");
  EXPECT_EQ(error(qv7gametest::standard_folder(), {"mapsmd03.mix", 0, "x.map"}),
            "map entry not found in mapsmd03.mix: x.map");
  EXPECT_EQ(error(no_maps), "cannot open file: " + dir_.path() + "mapsmd03.mix");
  // A map that cannot be played names the map and its fault, not an archive to replace.
  EXPECT_EQ(error(with_map("LUNAR")),
            "THE MAP id 0x133a0cb2 in mapsmd03.mix CANNOT BE PLAYED: the theater LUNAR has no multiplayer maps.");
  // Selected by name, the map is called by it; the LUNAR case above went by id and so gives the id
  // and the archive. LUNAR is a known theater without multiplayer maps, Mars is not known at all.
  EXPECT_EQ(error(with_map("Mars"), {"mapsmd03.mix", 0, "sov07tmd.map"}),
            "THE MAP sov07tmd.map CANNOT BE PLAYED: unknown theater Mars.");
  TestFolder no_size = qv7gametest::standard_folder();
  no_size.members["mapsmd03.mix"] = {{"sov07tmd.map", text("[Map]\nTheater=TEMPERATE\n")}};
  EXPECT_EQ(error(no_size, {"mapsmd03.mix", 0, "sov07tmd.map"}),
            "THE MAP sov07tmd.map CANNOT BE PLAYED: [Map] Size is not four integers.");
  TestFolder no_theater = qv7gametest::standard_folder();
  // The Theater key stands under [Lighting], so a search that ignored sections would wrongly
  // accept SNOW.
  no_theater.members["mapsmd03.mix"] = {{"sov07tmd.map", text("[Lighting]\nTheater=SNOW\n[Map]\nSize=0,0,8,8\n")}};
  EXPECT_EQ(error(no_theater, {"mapsmd03.mix", 0, "sov07tmd.map"}),
            "THE MAP sov07tmd.map CANNOT BE PLAYED: it names no theater.");
  // The other failures name the game file to replace: the map's archive, or the archive the
  // theater's files are nested in.
  EXPECT_EQ(error(no_palette), "qv7.mix: isotem.pal not found in cache.mix");
  EXPECT_EQ(error(no_ini), "qv7.mix: temperat.ini not found in local.mix");
  // The tile archive itself is absent, so the archive reader's own message follows the file name.
  EXPECT_EQ(error(no_tiles), "qv7.mix: mix: nested entry not found: isotemp.mix");
}

TEST_F(LoadAssetsTest, ATemperateMapNeedsNoExpansionArchive) {
  TestFolder f = qv7gametest::standard_folder();
  // The default map is in mapsmd03.mix and its TEMPERATE files are nested in qv7.mix, so the load
  // can still succeed.
  f.members.erase("qv7md.mix");
  Assets a = load(f);
  EXPECT_EQ(a.chain->name, "TEMPERATE");
  // Without the expansion's rules: no overlay table, the default buildable land.
  EXPECT_TRUE(a.overlay_land.empty());
  EXPECT_EQ(a.buildable, qv7engine::kDefaultBuildable);
}

TEST_F(LoadAssetsTest, ASnowMapTakesItsIniFromTheExpansionAndItsPaletteFromTheBaseCache) {
  Assets a = load(with_map("SNOW"));
  EXPECT_EQ(a.chain->name, "SNOW");
  EXPECT_EQ(a.iso_palette[1].r, 80);  // isosno.pal of cache.mix in qv7.mix
  EXPECT_EQ(a.theater.extension(), "sno");
  EXPECT_EQ(a.theater.extra_archives().size(), 2u);  // snow.mix, generic.mix of qv7.mix
  TestFolder no_ini = with_map("SNOW");
  no_ini.nested["qv7md.mix"]["localmd.mix"].clear();
  // The error names the expansion and not qv7.mix, because that is where the SNOW ini is nested.
  EXPECT_EQ(error(no_ini), "qv7md.mix: snowmd.ini not found in localmd.mix");
  TestFolder no_expansion = with_map("SNOW");
  no_expansion.members.erase("qv7md.mix");
  // What a TEMPERATE map can do without stops a SNOW map, which needs the ini from there.
  EXPECT_EQ(error(no_expansion), "cannot open file: " + dir_.path() + "qv7md.mix");
}

TEST_F(LoadAssetsTest, MissingTheaterAndGenericArchivesAreSkipped) {
  TestFolder f = qv7gametest::standard_folder();
  f.nested["qv7.mix"].erase("generic.mix");
  // The count falls from 2 to 1 here and to 0 below. The load still succeeds, whereas a missing
  // isotemp.mix makes it fail.
  EXPECT_EQ(load(f).theater.extra_archives().size(), 1u);
  f.nested["qv7.mix"].erase("temperat.mix");
  EXPECT_EQ(load(f).theater.extra_archives().size(), 0u);
}

// The buildable flags that a rules text gives, starting from the defaults.
std::array<bool, qv7assets::kLandTypeCount> buildable_after(const std::string& rules) {
  qv7fixtures::ScratchDir dir;
  TestFolder f;
  f.members["qv7md.mix"] = {{"rulesmd.ini", text(rules)}};
  qv7gametest::write_folder(f, dir.path());
  // The other parts stay empty, as only the flags are looked at. The defaults must be set first,
  // because the rules change only the lands they mention.
  Assets a{.map = {},
           .iso_palette = {},
           .theater = qv7engine::Theater(MixFile{}, "", "tem"),
           .chain = nullptr,
           .overlay_land = {},
           .buildable = qv7engine::kDefaultBuildable};
  qv7engine::place_load_overlay_rules(dir.path(), a);
  return a.buildable;
}

TEST(PlaceLoadOverlayRules, BuildableLandFromTheRules) {
  struct Case {
    const char* rules;
    LandType land;
    bool buildable;
  };
  // An empty value, or one with nothing before the comment sign, keeps the default, so Rough stays
  // true. In "no ; comment" the part from the semicolon on is dropped and "no" counts.
  const Case cases[] = {
      {"[Clear]\nBuildable=no ; comment\n", LandType::Clear, false},
      {"[Rough]\nBuildable=\n", LandType::Rough, true},
      {"[Rough]\nBuildable=; no\n", LandType::Rough, true},
      {"[Water]\nBuildable=true\n", LandType::Water, true},
      {"[Road]\nBuildable=1\n", LandType::Road, true},
      {"[Road]\nBuildable=maybe\n", LandType::Road, false},
      {"[Weeds]\nBuildable=Yes\n", LandType::Weeds, true},
  };
  for (const Case& c : cases) {
    auto flags = buildable_after(c.rules);
    EXPECT_EQ(flags[static_cast<size_t>(c.land)], c.buildable) << c.rules;
    // A section must not touch the flag of another land, so the rest are compared with the
    // defaults.
    for (size_t t = 0; t < flags.size(); ++t) {
      if (t == static_cast<size_t>(c.land)) continue;
      EXPECT_EQ(flags[t], qv7engine::kDefaultBuildable[t]) << c.rules << t;
    }
  }
}

TEST(OverlayLandTable, WhichOverlaysImposeTheirLand) {
  const std::map<std::pair<std::string, std::string>, std::string> rules = {
      {{"WALL", "Land"}, "Wall"},
      {{"ROUGH", "Land"}, "Rough"},
      {{"ROUGHNOUSE", "Land"}, "Rough"},
      {{"ROUGHNOUSE", "NoUseTileLandType"}, "yes"},
      {{"ORE", "Veviziri"}, "yes"},
      {{"ORENOUSE", "Veviziri"}, " true"},
      {{"ORENOUSE", "NoUseTileLandType"}, "Y"},
      {{"RAIL", "Land"}, "Rail Road"},
      {{"LAVA", "Land"}, "Lava"},
      {{"LAVA", "NoUseTileLandType"}, "1"},
      {{"PLAIN", "Veviziri"}, "   "},
  };
  // A missing key gives an empty text, so the table builder sees absent and empty keys alike.
  const qv7engine::RulesLookup lookup = [&](std::string_view section, std::string_view key) -> std::string {
    auto it = rules.find({std::string(section), std::string(key)});
    return it == rules.end() ? "" : it->second;
  };
  const std::vector<std::string> names = {"WALL", "ROUGH", "ROUGHNOUSE", "ORE", "ORENOUSE", "RAIL", "LAVA", "PLAIN"};
  const std::vector<qv7engine::OverlayLand> table = qv7engine::overlay_land_table(names, lookup);
  // Wall (4) and Rail Road (9) are imposed as they are. Rough gives -1 alone and 7 with
  // NoUseTileLandType; the unknown name Lava with that key gives 0. ORE is flagged but imposes
  // nothing, ORENOUSE gives 5. A value of blanks leaves the flag off, while " true", "Y" and "1"
  // count as yes.
  const std::pair<int32_t, bool> expected[] = {{4, false}, {-1, false}, {7, false}, {-1, true},
                                               {5, true},  {9, false},  {0, false}, {-1, false}};
  // Guards the indexing below, where entry i of the table belongs to names[i].
  ASSERT_EQ(table.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(table[i].land, expected[i].first) << names[i];
    EXPECT_EQ(table[i].veviziri, expected[i].second) << names[i];
  }
}

// A tileset of a clear template (one cell whose image says rough ground) and a water template
// missing from the archive.
qv7engine::Theater land_theater() {
  qv7fixtures::TmpSource clear;
  qv7fixtures::TmpCellSource cell;
  cell.header.terrain_type = 0xE0 | 14;  // rough; the high bits are not the land's
  cell.image.assign(60 * 30, 1);
  clear.cells.push_back(cell);
  // Only the clear template is stored, while the ini lists two tilesets of one tile each: tile 0
  // is clear, tile 1 is water without an image, and higher numbers are outside the table.
  MixFile iso = MixFile::open_bytes(qv7fixtures::write_mix({{"clear01.tem", qv7fixtures::make_tmp(clear)}}));
  return qv7engine::Theater(std::move(iso),
                            qv7fixtures::make_theater_ini({{"Clear", "clear", 1, {}}, {"Water", "water", 1, {}}},
                                                          {{"WaterSet", 1}}),
                            "tem");
}

// Each cell is at level 0, the last field. The default tile 99 is in no tileset and resolves to
// clear ground, a neutral base for the tests.
qv7assets::MapFile flat_map(int w, int h, uint32_t tile = 99) {
  qv7assets::MapFile m;
  m.width = w;
  m.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) m.cells.push_back({x, y, tile, 0, 0});
  return m;
}

// Cells are stored row by row: (4, 2) in a map 6 wide is index 2 * 6 + 4 = 16.
LandType at(const std::vector<LandType>& land, int w, int x, int y) { return land[static_cast<size_t>(y * w + x)]; }

TEST(ResolveLandTypes, TheTemplateImageFirstThenTheTilesetClass) {
  qv7engine::Theater theater = land_theater();
  qv7assets::MapFile m = flat_map(4, 1);
  m.cells.push_back({0, 0, 0, 0, 0});  // the template's image: rough
  m.cells.push_back({1, 0, 0, 5, 0});  // sub-tile beyond the template: the tileset's class, clear
  m.cells.push_back({2, 0, 1, 0, 0});  // water template missing: the tileset's class
  m.cells.push_back({-1, 0, 1, 0, 9});  // outside the map: ignored
  // In a map 4 wide x runs from 0 to 3, so this entry is one past the end of the result and must
  // write nothing.
  m.cells.push_back({4, 0, 1, 0, 9});
  const std::vector<LandType> land = qv7engine::resolve_land_types(m, theater, 4, 1);
  ASSERT_EQ(land.size(), 4u);
  EXPECT_EQ(land[0], LandType::Rough);
  EXPECT_EQ(land[1], LandType::Clear);
  EXPECT_EQ(land[2], LandType::Water);
  EXPECT_EQ(land[3], LandType::Clear);  // tile 99 is outside the table
}

TEST(ResolveLandTypes, LowGroundBelowACliffBecomesRock) {
  struct Case {
    int dx, dy, level;
    LandType expected;
  };
  // The cell tested is (2, 2) at level 0, and dx, dy lead from it to the one raised cell. At
  // offset (1, 1) a difference of 4 levels makes rock and 3 does not. The directions matter: (1,
  // 0), (0, 1) and (-1, -1) leave the ground clear even at level 9, while (2, 2) reaches two cells
  // away.
  const Case cases[] = {
      {1, 1, 4, LandType::Rock},  {1, 1, 3, LandType::Clear}, {1, 0, 9, LandType::Clear},
      {0, -1, 4, LandType::Rock}, {-1, 0, 4, LandType::Rock}, {1, -1, 4, LandType::Rock},
      {-1, 1, 4, LandType::Rock}, {2, 2, 4, LandType::Rock},  {-1, -1, 9, LandType::Clear},
      {0, 1, 9, LandType::Clear},
  };
  qv7engine::Theater theater = land_theater();
  for (const Case& c : cases) {
    qv7assets::MapFile m = flat_map(6, 6);
    // Replaces the flat cell at that position: offset (2, 2) raises cell (4, 4). The tile stays
    // 99, so only the level differs.
    m.cells.push_back({2 + c.dx, 2 + c.dy, 99, 0, static_cast<uint8_t>(c.level)});
    const std::vector<LandType> land = qv7engine::resolve_land_types(m, theater, 6, 6);
    EXPECT_EQ(at(land, 6, 2, 2), c.expected) << c.dx << "," << c.dy << " level " << c.level;
  }
}

TEST(ResolveLandTypes, RockMarksDoNotSpreadAndOnlyLowKindsTurn) {
  qv7engine::Theater theater = land_theater();
  qv7assets::MapFile m = flat_map(6, 6);
  m.cells.push_back({3, 3, 99, 0, 8});
  m.cells.push_back({4, 2, 0, 0, 0});  // rough ground whose (x-1, y+1) is the high cell
  const std::vector<LandType> land = qv7engine::resolve_land_types(m, theater, 6, 6);
  EXPECT_EQ(at(land, 6, 2, 2), LandType::Rock);
  EXPECT_EQ(at(land, 6, 1, 1), LandType::Rock);   // (x+2, y+2) is the high cell
  EXPECT_EQ(at(land, 6, 0, 0), LandType::Clear);  // not next to a high cell, next to a marked one
  EXPECT_EQ(at(land, 6, 4, 3), LandType::Rock);   // (x-1, y)
  EXPECT_EQ(at(land, 6, 4, 2), LandType::Rough);  // only clear, water, beach and ice turn
  // A width of 0 gives an empty result and no error, although the map holds cells.
  EXPECT_TRUE(qv7engine::resolve_land_types(m, theater, 0, 6).empty());
}

}  // namespace map_bundle_test
