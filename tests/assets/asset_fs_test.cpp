#include "assets/asset_fs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/scratch_dir.h"

namespace {

using namespace qv7assets;
using namespace qv7fixtures;

std::vector<uint8_t> text(const std::string& s) { return {s.begin(), s.end()}; }

// A small game folder: loose archives under names of mixed case, nested archives inside
// them (one patch archive nested in the archive it comes ahead of), and a damaged archive.
struct GameFolder {
  ScratchDir dir;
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

std::vector<std::string> names_of(const AssetFS& fs) {
  std::vector<std::string> out;
  for (size_t i = 0; i < fs.size(); ++i) out.push_back(fs.archive_name(i));
  return out;
}

TEST(AssetFS, OpensLooseAndNestedArchivesInSearchOrder) {
  GameFolder g;
  AssetFS fs(g.dir.path(), *theater_chain("TEMPERATE"));
  EXPECT_EQ(names_of(fs), (std::vector<std::string>{"language.mix", "expandmd01.mix", "qv7md.mix",
                                                    "qv7.mix", "cache.mix", "localmd.mix",
                                                    "tarrock.mix", "cameo.mix", "isotemp.mix"}));
  EXPECT_EQ(fs.expansion_position(), 2u);
}

TEST(AssetFS, FirstArchiveInOrderWins) {
  GameFolder g;
  AssetFS fs(g.dir.path(), *theater_chain("TEMPERATE"));
  const MixFile* archive = nullptr;
  std::string name;
  const MixEntry* e = fs.find("SHARED.SHP", &archive, &name);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(name, "qv7md.mix");
  EXPECT_EQ(archive->read(*e), text("expansion"));

  std::vector<uint8_t> bytes;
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
  EXPECT_EQ(fs.find("shared.shp", nullptr, nullptr, true), nullptr);
  EXPECT_EQ(fs.find("gtpowr.shp", nullptr, nullptr, true), nullptr);
  EXPECT_NE(fs.find("gtpowr.shp", nullptr, nullptr, false), nullptr);
}

TEST(AssetFS, WithoutTheExpansionEveryArchiveIsBeforeIt) {
  GameFolder g(false);
  AssetFS fs(g.dir.path(), *theater_chain("TEMPERATE"));
  EXPECT_EQ(fs.expansion_position(), fs.size());
  std::string name;
  EXPECT_NE(fs.find("shared.shp", nullptr, &name, true), nullptr);
  EXPECT_EQ(name, "qv7.mix");
}

TEST(AssetFS, FindArtTriesExtensionsThenBasesThenArchives) {
  GameFolder g;
  AssetFS fs(g.dir.path(), *theater_chain("TEMPERATE"));
  const std::vector<std::string> bases = {"gtpowr", "ggpowr"};
  std::vector<uint8_t> bytes;
  EXPECT_EQ(find_art(fs, bases, {".tem", ".shp"}, &bytes, false), "ggpowr.tem");
  EXPECT_EQ(bytes, text("tem"));
  EXPECT_EQ(find_art(fs, bases, {".shp", ".tem"}, &bytes, false), "gtpowr.shp");
  EXPECT_EQ(bytes, text("shp"));
  EXPECT_EQ(find_art(fs, bases, {".shp"}, nullptr, true), "");
  EXPECT_EQ(find_art(fs, {"none"}, {".shp"}, &bytes, false), "");
  EXPECT_EQ(bytes, text("shp"));  // unchanged on a miss
}

TEST(AssetFS, ArchiveListPutsTheExpansionAheadOfTheBaseGame) {
  auto names = asset_archive_names(*theater_chain("SNOW"));
  auto at = [&](const std::string& n) {
    return std::find(names.begin(), names.end(), n) - names.begin();
  };
  EXPECT_LT(at("expandmd01.mix"), at("qv7md.mix"));
  EXPECT_LT(at("expandmd99.mix"), at("expandmd01.mix"));
  EXPECT_LT(at("qv7md.mix"), at("qv7.mix"));
  EXPECT_LT(at("cachemd.mix"), at("cache.mix"));
  EXPECT_LT(at("qv7.mix"), at("isosnow.mix"));
  EXPECT_LT(at("isosnow.mix"), at("snow.mix"));
  EXPECT_EQ(std::count(names.begin(), names.end(), "qv7md.mix"), 1);
}

}  // namespace
