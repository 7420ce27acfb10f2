/*
 * Checks the readers that find a game file inside qv7md.mix and the cached archive sets that serve
 * palettes and sprites for the current theater. The tests write small archives to a scratch
 * folder, call the engine on them and compare text, log lines, sprite widths or palette entries.
 * The global g_art_chain picks the theater for the art lookups, so tests set it through a scope
 * object or reset it. AssetFsTest also drops the cached sets around each test, because a set built
 * by the first asset call is kept until a reset, even if the folder changes.
 */
#include "game/assets/game_data_access.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/game_file_error.h"
#include "app/paths.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/sdl_log_capture.h"
#include "tests/game/test_folder.h"

namespace game_data_access_test {

using qv7engine::g_art_chain;
using qv7fixtures::MixMember;
using qv7gametest::Members;
using qv7gametest::TestFolder;
using qv7gametest::text;

std::string as_string(const std::vector<uint8_t>& b) { return {b.begin(), b.end()}; }

// Sets the art chain for one test and restores it afterwards.
class ArtChainScope {
 public:
  // A null theater leaves the global null, the state in which art_chain() answers with TEMPERATE.
  explicit ArtChainScope(const char* theater) : old_(g_art_chain) {
    g_art_chain = theater ? qv7assets::theater_chain(theater) : nullptr;
  }
  // Runs also when a failed ASSERT leaves the test early, so the theater does not leak into the
  // next test.
  ~ArtChainScope() { g_art_chain = old_; }
  ArtChainScope(const ArtChainScope&) = delete;
  ArtChainScope& operator=(const ArtChainScope&) = delete;

 private:
  const qv7assets::TheaterChain* old_;
};

// An expansion archive with the given top-level members and nested archives.
std::string write_expansion(const qv7fixtures::ScratchDir& dir, const Members& top,
                            const std::map<std::string, Members>& nested, const char* file_name = "qv7md.mix") {
  TestFolder f;
  // Both kinds of members go under the same file name, so they end up in one archive.
  f.members[file_name] = top;
  f.nested[file_name] = nested;
  qv7gametest::write_folder(f, dir.path());
  return dir.path();
}

// The message expected when neither the top level nor a nested archive yields the file;
// load_aimd_or_empty quotes it in its log line too.
std::string not_found(const std::string& name) { return name + " not found in qv7md.mix (top level or nested)"; }

// Gives the reader's message, or "no error" if it returns normally, so an unexpected success shows
// as a text mismatch.
std::string error_of(const std::string& dir, const std::string& name) {
  try {
    qv7engine::read_qv7md_file(dir, name);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no error";
}

TEST(ReadQv7mdFile, TheTopLevelComesBeforeTheNestedArchives) {
  qv7fixtures::ScratchDir dir;
  write_expansion(dir, {{"rulesmd.ini", text("top")}}, {{"localmd.mix", {{"rulesmd.ini", text("local")}}}});
  EXPECT_EQ(as_string(qv7engine::read_qv7md_file(dir.path(), "rulesmd.ini")), "top");
}

TEST(ReadQv7mdFile, TheFirstNestedArchiveInOrderHoldingTheFileWins) {
  qv7fixtures::ScratchDir dir;
  // Members of an archive are stored in id order, not in the search order.
  write_expansion(dir, {},
                  {{"tarrmd.mix", {{"x.ini", text("tarr")}}},
                   {"expandmd99.mix", {{"x.ini", text("patch")}}},
                   {"cachemd.mix", {{"x.ini", text("cache")}}}});
  // Neither alphabetical order, with cachemd.mix first, nor the order written above would give
  // "patch"; the search order does.
  EXPECT_EQ(as_string(qv7engine::read_qv7md_file(dir.path(), "x.ini")), "patch");
}

TEST(ReadQv7mdFile, AbsentAndDamagedCandidatesAreSkipped) {
  qv7fixtures::ScratchDir dir;
  // No localmd.mix and no patches; cachemd.mix is not an archive at all.
  write_expansion(dir, {{"cachemd.mix", text("not an archive")}}, {{"tarrmd.mix", {{"x.ini", text("tarr")}}}});
  // The damaged cachemd.mix must not raise an error out of the reader; tarrmd.mix still answers.
  EXPECT_EQ(as_string(qv7engine::read_qv7md_file(dir.path(), "x.ini")), "tarr");
}

TEST(ReadQv7mdFile, AnEmptyTopLevelEntryIsNotFoundEvenWhenNestedOnesHoldTheFile) {
  qv7fixtures::ScratchDir dir;
  // The top-level x.ini exists with zero bytes. It ends the search, and its empty contents count
  // as not found, so "local" must not come back.
  write_expansion(dir, {{"x.ini", {}}}, {{"localmd.mix", {{"x.ini", text("local")}}}});
  EXPECT_EQ(error_of(dir.path(), "x.ini"), not_found("x.ini"));
}

TEST(ReadQv7mdFile, FailuresNameTheFileOrTheArchive) {
  qv7fixtures::ScratchDir dir;
  // Nothing is written yet, so the archive itself cannot be opened and the message gives its path.
  EXPECT_EQ(error_of(dir.path(), "x.ini"), "cannot open file: " + dir.path() + "qv7md.mix");
  write_expansion(dir, {{"y.ini", text("y")}}, {{"localmd.mix", {{"z.ini", text("z")}}}});
  EXPECT_EQ(error_of(dir.path(), "x.ini"), not_found("x.ini"));
}

TEST(ReadQv7mdFile, ADamagedArchiveIsNamedAsTheGameFileThatFailed) {
  qv7fixtures::ScratchDir dir;
  // The member must be longer than the size the file is cut to below: of its 4000 bytes fewer than
  // 1000 remain, while the index at the front still announces them all.
  write_expansion(dir, {{"rulesmd.ini", text(std::string(4000, 'r'))}}, {});
  std::filesystem::resize_file(dir.path() + "qv7md.mix", 1000);  // the entry now runs past the end
  try {
    qv7engine::read_qv7md_file(dir.path(), "rulesmd.ini");
    // Without this line a reader that returned short data would pass, since the checks are all in
    // the handler.
    FAIL() << "read a truncated archive";
  } catch (const qv7engine::GameFileError& e) {
    EXPECT_EQ(e.file(), "qv7md.mix");
    EXPECT_EQ(std::string(e.what()), "qv7md.mix: " + e.reason()) << e.what();
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(e.reason().rfind("mix: ", 0), 0u) << e.reason();
  }
}

TEST(ReadQv7mdFile, TheArchiveNameIsMatchedWithoutRegardToCase) {
  qv7fixtures::ScratchDir dir;
  // Only the upper-case name is on disk, so an exact lookup of qv7md.mix would fail on a
  // case-sensitive file system.
  write_expansion(dir, {{"rulesmd.ini", text("[General]\nName=up\n")}}, {}, "QV7MD.MIX");
  EXPECT_EQ(qv7engine::load_ini_from_qv7md(dir.path(), "rulesmd.ini").get("General", "Name"), "up");
}

TEST(SharedIniFromQv7md, ParsedOnceAndReadAgainWhenTheArchiveIsRewritten) {
  qv7fixtures::ScratchDir dir;
  write_expansion(dir, {{"rulesmd.ini", text("[A]\nX=1\n")}}, {});
  const auto first = qv7engine::shared_ini_from_qv7md(dir.path(), "rulesmd.ini");
  EXPECT_EQ(first->get("A", "X"), "1");
  // Equal pointers mean that the parsed document was handed out again; a different pointer means a
  // new read.
  EXPECT_EQ(qv7engine::shared_ini_from_qv7md(dir.path(), "rulesmd.ini"), first);
  // Another entry of the same archive is a document of its own.
  write_expansion(dir, {{"rulesmd.ini", text("[A]\nX=1\n")}, {"artmd.ini", text("[B]\nY=2\n")}}, {});
  // The rewrite changed the archive's size: the rules are read again, not served stale.
  const auto again = qv7engine::shared_ini_from_qv7md(dir.path(), "rulesmd.ini");
  EXPECT_NE(again, first);
  EXPECT_EQ(again->get("A", "X"), "1");
  EXPECT_EQ(qv7engine::shared_ini_from_qv7md(dir.path(), "artmd.ini")->get("B", "Y"), "2");
  // Same size, new contents: the write time tells them apart.
  write_expansion(dir, {{"rulesmd.ini", text("[A]\nX=7\n")}, {"artmd.ini", text("[B]\nY=2\n")}}, {});
  // X=1 became X=7, so the length is unchanged and a check of the size alone would serve the old
  // document.
  EXPECT_EQ(qv7engine::shared_ini_from_qv7md(dir.path(), "rulesmd.ini")->get("A", "X"), "7");
  // A missing archive fails as the reader does.
  qv7fixtures::ScratchDir empty;
  EXPECT_THROW(qv7engine::shared_ini_from_qv7md(empty.path(), "rulesmd.ini"), std::runtime_error);
}

TEST(LoadAimdOrEmpty, ReadsTheFileOrLogsAndGivesAnEmptyIni) {
  qv7fixtures::ScratchDir dir;
  write_expansion(dir, {{"rulesmd.ini", text("[A]\nB=1\n")}}, {});
  qv7fixtures::SdlLogCapture capture;
  const qv7assets::Ini none = qv7engine::load_aimd_or_empty(dir.path());
  // The reader's own message stands in the brackets, so the log keeps the cause of the failure.
  EXPECT_EQ(capture.text(), "[ai-team] aimd.ini unavailable (" + not_found("aimd.ini") + ")\n");
  EXPECT_TRUE(none.section_names().empty());

  write_expansion(dir, {}, {{"localmd.mix", {{"aimd.ini", text("[TaskForces]\n0=A\n")}}}});
  EXPECT_EQ(qv7engine::load_aimd_or_empty(dir.path()).get("TaskForces", "0"), "A");
}

TEST(ArtChain, TemperateUnlessTheMatchIsOnABaseGameTheater) {
  // The first name is the match's theater, the second the one its art comes from. SNOW and URBAN
  // keep their own; the others here borrow TEMPERATE.
  const std::pair<const char*, const char*> cases[] = {
      {nullptr, "TEMPERATE"}, {"DESERT", "TEMPERATE"}, {"NEWURBAN", "TEMPERATE"},
      {"LUNAR", "TEMPERATE"}, {"SNOW", "SNOW"},         {"URBAN", "URBAN"},
  };
  for (const auto& [match, art] : cases) {
    ArtChainScope scope(match);
    ASSERT_NE(qv7engine::art_chain(), nullptr);
    EXPECT_EQ(qv7engine::art_chain()->name, art) << (match ? match : "no match");
  }
}

TEST(ArtChain, AResetForgetsTheMatchsTheater) {
  // Set without a scope object, because the reset under test is what has to clear it.
  g_art_chain = qv7assets::theater_chain("SNOW");
  EXPECT_EQ(qv7engine::art_chain()->name, "SNOW");
  qv7engine::reset_art_chain();
  EXPECT_EQ(g_art_chain, nullptr);
  EXPECT_EQ(qv7engine::art_chain()->name, "TEMPERATE");
}

// The standard folder as the game folder of this process, with extra members in qv7.mix's
// nested archives. Each test starts and ends without a match's theater or a cached archive set.
class AssetFsTest : public ::testing::Test {
 protected:
  // The chain and the archive sets belong to the process, not to the fixture, so an earlier test
  // could leave either behind.
  void SetUp() override {
    qv7engine::reset_art_chain();
    qv7engine::reset_asset_fs();
  }
  // Runs before dir_ is destroyed, so the sets are dropped ahead of the folder they were built
  // from.
  void TearDown() override {
    qv7engine::reset_art_chain();
    qv7engine::reset_asset_fs();
  }
  // Writes the files, then makes this the install folder. It does not drop a set already built:
  // after a second call, reset_asset_fs() is needed to see the new files.
  void use(TestFolder folder) {
    qv7gametest::write_folder(folder, dir_.path());
    qv7engine::set_install_dir(dir_.path());
  }
  qv7fixtures::ScratchDir dir_;
};

TEST_F(AssetFsTest, OneArchiveSetPerTheaterBuiltOnce) {
  use(qv7gametest::standard_folder());
  ArtChainScope temperate("TEMPERATE");
  // Each thread writes a slot of its own and the slots are read after both joins, so the array
  // needs no lock.
  const qv7assets::AssetFS* seen[2] = {};
  std::thread a([&] { seen[0] = &qv7engine::asset_fs(); });
  std::thread b([&] { seen[1] = &qv7engine::asset_fs(); });
  a.join();
  b.join();
  EXPECT_EQ(seen[0], seen[1]);
  // Needs no second scope: temperate puts the old value back at the end.
  g_art_chain = qv7assets::theater_chain("SNOW");
  const qv7assets::AssetFS& snow = qv7engine::asset_fs();
  EXPECT_NE(&snow, seen[0]);
  EXPECT_NE(snow.find("isosnow.mix"), nullptr);
  g_art_chain = qv7assets::theater_chain("DESERT");  // art as for TEMPERATE
  // The first set was kept while SNOW was in use: sets are held per theater, and switching does
  // not replace them.
  EXPECT_EQ(&qv7engine::asset_fs(), seen[0]);
}

TEST_F(AssetFsTest, TheArchiveSetIsKeptUntilAReset) {
  use(qv7gametest::standard_folder());
  const qv7assets::AssetFS* first = &qv7engine::asset_fs();
  // No chain is set, so "late" stands for latetem.pal, which is added only further down.
  EXPECT_EQ(qv7engine::asset_art_palette("late"), nullptr);
  // The same folder with a new palette: the kept archive set does not see it.
  TestFolder f = qv7gametest::standard_folder();
  f.nested["qv7.mix"]["temperat.mix"].emplace_back("latetem.pal", qv7gametest::marked_palette(50));
  use(f);
  EXPECT_EQ(&qv7engine::asset_fs(), first);
  EXPECT_EQ(qv7engine::asset_art_palette("late"), nullptr);
  qv7engine::reset_asset_fs();
  auto pal = qv7engine::asset_art_palette("late");
  ASSERT_NE(pal, nullptr);
  // The mark 50 reads back as 200, four times the stored value.
  EXPECT_EQ((*pal)[1].r, 200);
}

TEST_F(AssetFsTest, PaletteNamesTakeTheTheatersExtension) {
  use(qv7gametest::standard_folder());
  EXPECT_EQ(qv7engine::asset_art_palette(""), nullptr);
  EXPECT_EQ(qv7engine::asset_art_palette("nosuch"), nullptr);
  {
    ArtChainScope snow("SNOW");
    // Letter case in the name does not matter: "Anim" with "sno" added finds animsno.pal, as
    // "ANIM" finds animtem.pal below.
    auto pal = qv7engine::asset_art_palette("Anim");
    ASSERT_NE(pal, nullptr);
    EXPECT_EQ((*pal)[1].r, 160);  // animsno.pal
  }
  ArtChainScope temperate(nullptr);
  auto pal = qv7engine::asset_art_palette("ANIM");
  ASSERT_NE(pal, nullptr);
  EXPECT_EQ((*pal)[1].r, 120);  // animtem.pal
}

TEST_F(AssetFsTest, DamagedPaletteIsNull) {
  TestFolder f = qv7gametest::standard_folder();
  // The file is found, but 100 bytes cannot hold 256 entries of three bytes each.
  f.nested["qv7.mix"]["temperat.mix"].emplace_back("shorttem.pal", std::vector<uint8_t>(100, 1));
  use(f);
  ArtChainScope temperate("TEMPERATE");
  EXPECT_EQ(qv7engine::asset_art_palette("short"), nullptr);
}

TEST_F(AssetFsTest, SpritesTryTheTheaterExtensionFirstThenShp) {
  TestFolder f = qv7gametest::standard_folder();
  Members& theater = f.nested["qv7.mix"]["temperat.mix"];
  // The widths are labels: 20 for the .shp and 10 for the .tem show which file was decoded.
  theater.emplace_back("gapowr.shp", qv7gametest::sprite_of_width(20));
  theater.emplace_back("gapowr.tem", qv7gametest::sprite_of_width(10));
  theater.emplace_back("ggcnst.shp", qv7gametest::sprite_of_width(30));
  theater.emplace_back("broken.shp", text("xx"));
  use(f);
  ArtChainScope temperate("TEMPERATE");
  qv7assets::ShpFile sprite;
  EXPECT_EQ(qv7engine::asset_art_shp("GAPOWR", sprite), "gapowr.tem");
  EXPECT_EQ(sprite.width(), 10);
  // A theater-dependent name falls back to its generic variant.
  EXPECT_EQ(qv7engine::asset_art_shp("GTCNST", sprite), "ggcnst.shp");
  EXPECT_EQ(sprite.width(), 30);
  // Missing or undecodable: nothing found and the sprite keeps what it held.
  EXPECT_EQ(qv7engine::asset_art_shp("NOSUCH", sprite), "");
  EXPECT_EQ(qv7engine::asset_art_shp("BROKEN", sprite), "");
  EXPECT_EQ(sprite.width(), 30);
}

TEST_F(AssetFsTest, BuildingSpritesUseOnlyTheNameVariants) {
  TestFolder f = qv7gametest::standard_folder();
  f.nested["qv7.mix"]["snow.mix"].emplace_back("gtcnst.shp", qv7gametest::sprite_of_width(40));
  f.nested["qv7.mix"]["snow.mix"].emplace_back("nabarr.shp", qv7gametest::sprite_of_width(50));
  f.members["expandmd01.mix"] = {{"gabarr.shp", qv7gametest::sprite_of_width(60)}};
  use(f);
  ArtChainScope snow("SNOW");
  qv7assets::ShpFile sprite;
  // Under SNOW the variants of GTCNST are gacnst and ggcnst; the plain name is only an art
  // sprite's last resort.
  EXPECT_FALSE(qv7engine::asset_building_shp("GTCNST", sprite, false));
  EXPECT_EQ(qv7engine::asset_art_shp("GTCNST", sprite), "gtcnst.shp");
  // Before the expansion: only the archives ahead of qv7md.mix (the patches here).
  EXPECT_TRUE(qv7engine::asset_building_shp("NABARR", sprite, false));
  EXPECT_EQ(sprite.width(), 50);
  // nabarr.shp lies in snow.mix of qv7.mix, behind the expansion, so the limited search misses it
  // and the sprite keeps its width of 50.
  EXPECT_FALSE(qv7engine::asset_building_shp("NABARR", sprite, true));
  EXPECT_EQ(sprite.width(), 50);
  EXPECT_TRUE(qv7engine::asset_building_shp("GABARR", sprite, true));
  EXPECT_EQ(sprite.width(), 60);
}

TEST(ToLower, OnlyTheLettersAToZChange) {
  EXPECT_EQ(qv7engine::to_lower("GAPOWR"), "gapowr");
  // The characters next to both letter ranges are included: @ and [ around A to Z, ` and { around
  // a to z. The two bytes above 0x7F are letters in Latin-1 and must stay as they are.
  EXPECT_EQ(qv7engine::to_lower("@AZ[`az{09_\xC4\xE4"), "@az[`az{09_\xC4\xE4");
}

}  // namespace game_data_access_test
