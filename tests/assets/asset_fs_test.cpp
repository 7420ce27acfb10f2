/*
 * Checks the order in which AssetFS searches archives and how that order decides which copy of a
 * file is found. GameFolder writes a small set of loose and nested archives, and the tests open it
 * with a theater's archive chain, then compare archive names, entries and bytes. Several file
 * names occur in two archives with different contents, so the bytes read tell which archive
 * answered. Other tests start from an empty AssetFS and add archives held in memory, where the
 * order of the add calls is the search order.
 */
#include "assets/asset_fs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/scratch_dir.h"

namespace asset_fs_test {

using namespace qv7assets;
using namespace qv7fixtures;

// Turns a string into its bytes without a terminating zero, so contents can be compared exactly.
std::vector<uint8_t> text(const std::string& s) { return {s.begin(), s.end()}; }

// A small game folder: loose archives under names of mixed case, nested archives inside
// them (one patch archive nested in the archive it comes ahead of), and a damaged archive.
struct GameFolder {
  // File names are appended to path() without a separator, so the fixture relies on path() ending
  // in one.
  ScratchDir dir;
  // Passing false leaves out QV7MD.MIX and with it the two archives nested inside; the damaged
  // langmd.mix is written either way.
  GameFolder(bool with_expansion = true) {
    write_file(dir.path() + "Language.MIX",
               write_mix({{"cameo.mix", write_mix({{"tankicon.shp", text("icon")}}), {}},
                          {"lang.txt", text("language")}}));
    write_file(dir.path() + "langmd.mix", {1, 2, 3});  // damaged: skipped
    if (with_expansion) {
      write_file(dir.path() + "QV7MD.MIX",
                 write_mix({{"expandmd01.mix", write_mix({{"patched.ini", text("patch")}}), {}},
                            {"localmd.mix", write_mix({{"menu.ini", text("menu")}}), {}},
                            {"patched.ini", text("unpatched")},
                            {"shared.shp", text("expansion")}}));
    }
    write_file(dir.path() + "qv7.mix",
               write_mix({{"cache.mix", write_mix({{"palette.pal", text("pal")}}), {}},
                          {"tarrock.mix", write_mix({{"gtpowr.shp", text("shp")}}), {}},
                          {"isotemp.mix", write_mix({{"ggpowr.tem", text("tem")}}), {}},
                          {"shared.shp", text("base")}}));
  }
};

// Index order is search order, so the result can be compared with the expected order directly.
std::vector<std::string> names_of(const AssetFS& fs) {
  std::vector<std::string> out;
  for (size_t i = 0; i < fs.size(); ++i) out.push_back(fs.archive_name(i));
  return out;
}

TEST(AssetFS, OpensLooseAndNestedArchivesInSearchOrder) {
  GameFolder g;
  AssetFS fs(g.dir.path(), *theater_chain("TEMPERATE"));
  // Names come out in lower case whatever the file on disk is called, and langmd.mix is absent.
  // Nesting does not set the position: cameo.mix lies inside language.mix, the first archive, but
  // is searched eighth.
  EXPECT_EQ(names_of(fs), (std::vector<std::string>{"language.mix", "expandmd01.mix", "qv7md.mix",
                                                    "qv7.mix", "cache.mix", "localmd.mix",
                                                    "tarrock.mix", "cameo.mix", "isotemp.mix"}));
  // The position is the index of qv7md.mix itself, behind language.mix at 0 and expandmd01.mix at
  // 1.
  EXPECT_EQ(fs.expansion_position(), 2u);
}

TEST(AssetFS, FirstArchiveInOrderWins) {
  GameFolder g;
  AssetFS fs(g.dir.path(), *theater_chain("TEMPERATE"));
  const MixFile* archive = nullptr;
  std::string name;
  // shared.shp is in qv7md.mix at index 2 and in qv7.mix at index 3, so the lower index answers.
  // The entry is read through the archive that find reports, since it describes a place in that
  // archive.
  const MixEntry* e = fs.find("SHARED.SHP", &archive, &name);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(name, "qv7md.mix");
  EXPECT_EQ(archive->read(*e), text("expansion"));

  std::vector<uint8_t> bytes;
  // The patch archive is searched ahead of the archive that contains it, so its copy hides the
  // "unpatched" one.
  ASSERT_TRUE(fs.read("patched.ini", bytes));
  EXPECT_EQ(bytes, text("patch"));
  ASSERT_TRUE(fs.read("tankicon.shp", bytes));
  EXPECT_EQ(bytes, text("icon"));
  EXPECT_FALSE(fs.read("nothing.shp", bytes));
  EXPECT_EQ(fs.find("nothing.shp", &archive, &name), nullptr);
}

TEST(AssetFS, BeforeExpansionSearchesOnlyTheArchivesAheadOfIt) {
  GameFolder g;
  AssetFS fs(g.dir.path(), *theater_chain("TEMPERATE"));
  std::string name;
  EXPECT_NE(fs.find("patched.ini", nullptr, &name, true), nullptr);
  EXPECT_EQ(name, "expandmd01.mix");
  // The limit is exclusive: shared.shp is in the expansion archive itself and is still not found.
  // The output pointers may be null.
  EXPECT_EQ(fs.find("shared.shp", nullptr, nullptr, true), nullptr);
  EXPECT_EQ(fs.find("gtpowr.shp", nullptr, nullptr, true), nullptr);
  EXPECT_NE(fs.find("gtpowr.shp", nullptr, nullptr, false), nullptr);
}

TEST(AssetFS, WithoutTheExpansionEveryArchiveIsBeforeIt) {
  GameFolder g(false);
  AssetFS fs(g.dir.path(), *theater_chain("TEMPERATE"));
  // With no expansion the position equals the archive count, so a search limited to what lies
  // before it covers the whole list.
  EXPECT_EQ(fs.expansion_position(), fs.size());
  std::string name;
  EXPECT_NE(fs.find("shared.shp", nullptr, &name, true), nullptr);
  EXPECT_EQ(name, "qv7.mix");
}

// Archives added one by one after lookups: the table grows many times over, an archive added
// later never takes a name from an earlier one, a name only it holds is found, and a copy answers
// from its own archives.
TEST(AssetFS, ArchivesAddedLaterKeepTheFirstHolderOfEachName) {
  AssetFS fs;
  // Looking up before the first add, and again after it, makes sure that later adds extend a table
  // already in use.
  EXPECT_EQ(fs.find("a.shp"), nullptr);
  fs.add("first.mix", MixFile::open_bytes(write_mix({{"a.shp", text("first a")}})));
  EXPECT_NE(fs.find("a.shp"), nullptr);
  // Each round adds 52 members, 2080 in all. "a.shp" and "b.shp" repeat every time, while the f
  // names are unique to their archive.
  for (int n = 0; n < 40; ++n) {
    std::vector<MixMember> members = {{"a.shp", text("later a")}, {"b.shp", text("later b " + std::to_string(n))}};
    for (int i = 0; i < 50; ++i) members.emplace_back("f" + std::to_string(n) + "_" + std::to_string(i), text("x"));
    fs.add("later" + std::to_string(n) + ".mix", MixFile::open_bytes(write_mix(members)));
  }
  const AssetFS copy = fs;
  for (const AssetFS* f : {static_cast<const AssetFS*>(&fs), &copy}) {
    std::vector<uint8_t> bytes;
    std::string name;
    const MixFile* archive = nullptr;
    ASSERT_TRUE(f->read("A.SHP", bytes));
    EXPECT_EQ(bytes, text("first a"));
    ASSERT_TRUE(f->read("b.shp", bytes));
    EXPECT_EQ(bytes, text("later b 0"));
    const MixEntry* e = f->find("f39_49", &archive, &name);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(name, "later39.mix");
    // first.mix has index 0, so later39.mix has index 40. Comparing addresses with f's own archive
    // shows that the copy does not point into the original.
    EXPECT_EQ(archive, &f->archive(40));
    EXPECT_EQ(archive->read(*e), text("x"));
    EXPECT_EQ(f->find("f40_0"), nullptr);
  }
}

// Two entries under one id in the same archive: the archive's own choice stands.
TEST(AssetFS, RepeatedIdInOneArchiveAnswersAsTheArchiveDoes) {
  // The third value sets the id of y.shp to that of x.shp, giving two entries under one id. The
  // expectation comes from mix.find, so the test does not fix which of the two wins, just that
  // both lookups agree.
  const MixFile mix = MixFile::open_bytes(write_mix({{"x.shp", text("one")}, {"y.shp", text("two"), mix_id("x.shp")}}));
  AssetFS fs;
  fs.add("dup.mix", mix);
  const MixFile* archive = nullptr;
  const MixEntry* e = fs.find("x.shp", &archive);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(archive->read(*e), mix.read(*mix.find("x.shp")));
}

TEST(AssetFS, FindArtTriesExtensionsThenBasesThenArchives) {
  GameFolder g;
  AssetFS fs(g.dir.path(), *theater_chain("TEMPERATE"));
  const std::vector<std::string> bases = {"gtpowr", "ggpowr"};
  std::vector<uint8_t> bytes;
  // Extensions are the outer loop: ggpowr.tem wins although gtpowr is the first base and its .shp
  // lies in an earlier archive. Swapping the extensions turns the result round.
  EXPECT_EQ(find_art(fs, bases, {".tem", ".shp"}, &bytes, false), "ggpowr.tem");
  EXPECT_EQ(bytes, text("tem"));
  EXPECT_EQ(find_art(fs, bases, {".shp", ".tem"}, &bytes, false), "gtpowr.shp");
  EXPECT_EQ(bytes, text("shp"));
  // gtpowr.shp lies behind the expansion, so the limited search returns an empty name. The byte
  // output may be null.
  EXPECT_EQ(find_art(fs, bases, {".shp"}, nullptr, true), "");
  EXPECT_EQ(find_art(fs, {"none"}, {".shp"}, &bytes, false), "");
  EXPECT_EQ(bytes, text("shp"));  // unchanged on a miss
}

TEST(AssetFS, ArchiveListPutsTheExpansionAheadOfTheBaseGame) {
  auto names = asset_archive_names(*theater_chain("SNOW"));
  // Gives a name's index, or the list size when it is missing, so a missing name on the left of a
  // comparison fails.
  auto at = [&](const std::string& n) {
    return std::find(names.begin(), names.end(), n) - names.begin();
  };
  EXPECT_LT(at("expandmd01.mix"), at("qv7md.mix"));
  // Higher-numbered patch archives come first, so 99 overrides 01.
  EXPECT_LT(at("expandmd99.mix"), at("expandmd01.mix"));
  EXPECT_LT(at("qv7md.mix"), at("qv7.mix"));
  EXPECT_LT(at("cachemd.mix"), at("cache.mix"));
  EXPECT_LT(at("qv7.mix"), at("isosnow.mix"));
  EXPECT_LT(at("isosnow.mix"), at("snow.mix"));
  EXPECT_EQ(std::count(names.begin(), names.end(), "qv7md.mix"), 1);
}

}  // namespace asset_fs_test
