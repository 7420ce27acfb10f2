/*
 * Runs the whole startup load against a game folder written to disk and checks the archives,
 * rules, art, string tables and map it returns, the errors it throws and the text that describes
 * the result. load_game_data() takes no path but reads the process-wide install folder, so each
 * test first writes its folder and points the install folder at it. Tests of failures begin with
 * the standard folder and change one or two archives, so the error can have no other cause.
 */
#include "game/assets/startup_load.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "app/game_file_error.h"
#include "app/paths.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/game/test_folder.h"

namespace startup_load_test {

class LoadGameDataTest : public ::testing::Test {
 protected:
  // Writes the files first and then makes their directory the install folder; a load before this
  // call would read whichever folder was set last.
  void use(const qv7gametest::TestFolder& folder) {
    qv7gametest::write_folder(folder, dir_.path());
    qv7engine::set_install_dir(dir_.path());
  }
  qv7fixtures::ScratchDir dir_;
};

TEST_F(LoadGameDataTest, OpensTheArchivesRulesArtStringsAndTheDefaultMap) {
  use(qv7gametest::standard_folder());
  const qv7engine::GameData data = qv7engine::load_game_data();
  // Checks that each name is present, not where it stands, so archives may be added or reordered
  // without breaking this test.
  for (const char* name : {"langmd.mix", "language.mix", "qv7md.mix", "qv7.mix", "cache.mix", "localmd.mix",
                           "local.mix", "isotemp.mix", "temperat.mix", "generic.mix"})
    EXPECT_NE(std::find(data.archives.begin(), data.archives.end(), name), data.archives.end()) << name;
  EXPECT_TRUE(data.rules.has("OverlayTypes"));
  EXPECT_EQ(data.art.get("GAPOWR", "Foundation"), "2x2");
  // The order matters to the checks below: the expansion's table comes first, then the base
  // game's.
  ASSERT_EQ(data.strings.size(), 2u);
  EXPECT_EQ(data.strings[0].first, "qv7md.csf");
  EXPECT_EQ(data.strings[0].second.size(), 2u);
  EXPECT_EQ(data.strings[1].first, "qv7.csf");
  ASSERT_TRUE(data.assets);
  EXPECT_EQ(data.assets->map.width, 8);
  EXPECT_EQ(data.assets->chain->name, "TEMPERATE");
}

TEST_F(LoadGameDataTest, OneStringTableIsEnoughButNoneIsAnError) {
  qv7gametest::TestFolder folder = qv7gametest::standard_folder();
  // The archive stays in the folder but has no members, so what is missing is the string table and
  // not the archive.
  folder.members["langmd.mix"].clear();
  use(folder);
  EXPECT_EQ(qv7engine::load_game_data().strings.size(), 1u);

  // The second load gets a directory of its own, so no file of the first folder can be found by
  // it.
  qv7fixtures::ScratchDir other;
  folder.members["language.mix"].clear();
  qv7gametest::write_folder(folder, other.path());
  qv7engine::set_install_dir(other.path());
  try {
    qv7engine::load_game_data();
    // FAIL returns from the test without throwing here, so the handler below sees only what the
    // load itself threw.
    FAIL() << "loaded without string tables";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "string tables not found in the game archives: qv7md.csf, qv7.csf");
  }
}

TEST_F(LoadGameDataTest, ADamagedStringTableNamesTheArchiveItCameFrom) {
  qv7gametest::TestFolder folder = qv7gametest::standard_folder();
  // Seven bytes of plain text stand in the table's place: the member is found, and it is the
  // decoding that fails.
  folder.members["language.mix"] = {{"qv7.csf", {'n', 'o', 't', ' ', 'c', 's', 'f'}}};
  use(folder);
  try {
    qv7engine::load_game_data();
    FAIL() << "loaded a damaged string table";
  } catch (const qv7engine::GameFileError& e) {
    EXPECT_EQ(e.file(), "language.mix");
    EXPECT_EQ(std::string(e.what()).rfind("language.mix: csf: ", 0), 0u) << e.what();
  }
}

TEST_F(LoadGameDataTest, WhatLoadedIsDescribedForThePlaceholder) {
  use(qv7gametest::standard_folder());
  const std::vector<std::string> lines = qv7engine::describe_game_data(qv7engine::load_game_data());
  auto has = [&](const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l == text; });
  };
  EXPECT_TRUE(has("GAME FOLDER: " + dir_.path()));
  EXPECT_TRUE(has("MAP: mapsmd03.mix 0x133a0cb2, 8x8"));
  EXPECT_TRUE(has("THEATER: TEMPERATE, 3 TILE TEMPLATES"));
  EXPECT_TRUE(has("STRING TABLES: qv7md.csf (2 LABELS), qv7.csf (1 LABELS)"));
  const auto count = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("ARCHIVES: ", 0) == 0; });
  // The next check reads the line after this one, so a missing count line has to stop the test
  // here.
  ASSERT_NE(count, lines.end());
  // The names follow the count, a few to a line.
  EXPECT_NE(std::next(count)->find("langmd.mix, language.mix"), std::string::npos) << *std::next(count);
}

TEST_F(LoadGameDataTest, MissingRulesFailTheLoad) {
  qv7gametest::TestFolder folder = qv7gametest::standard_folder();
  std::erase_if(folder.members["qv7md.mix"], [](const auto& m) { return m.name == "rulesmd.ini"; });
  use(folder);
  EXPECT_THROW(qv7engine::load_game_data(), std::runtime_error);
}

}  // namespace startup_load_test
