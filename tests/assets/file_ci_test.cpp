#include "assets/file_ci.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/scratch_dir.h"

namespace {

TEST(FileCi, FindsNamesWithoutRegardToCase) {
  qv7fixtures::ScratchDir dir;
  qv7fixtures::write_file(dir.path() + "QV7MD.Mix", {1});
  qv7fixtures::write_file(dir.path() + "language.mix", {2});
  EXPECT_EQ(qv7assets::find_file_ci(dir.path(), "qv7md.mix"), dir.path() + "QV7MD.Mix");
  EXPECT_EQ(qv7assets::find_file_ci(dir.path(), "LANGUAGE.MIX"), dir.path() + "language.mix");
  EXPECT_EQ(qv7assets::find_file_ci(dir.path(), "language.mix"), dir.path() + "language.mix");
  EXPECT_EQ(qv7assets::find_file_ci(dir.path(), "absent.mix"), "");
  EXPECT_EQ(qv7assets::find_file_ci(dir.path() + "nofolder/", "a.mix"), "");
}

TEST(FileCi, SkipsFolders) {
  qv7fixtures::ScratchDir dir;
  std::filesystem::create_directory(dir.path() + "Cache.mix");
  EXPECT_EQ(qv7assets::find_file_ci(dir.path(), "cache.mix"), "");
  EXPECT_EQ(qv7assets::find_file_ci(dir.path(), "Cache.mix"), "");
}

TEST(FileCi, OnlyBareNamesInsideTheFolder) {
  qv7fixtures::ScratchDir dir;
  qv7fixtures::write_file(dir.path() + "a.mix", {1});
  EXPECT_EQ(qv7assets::find_file_ci(dir.path(), "../a.mix"), "");
  EXPECT_EQ(qv7assets::find_file_ci(dir.path(), "x/a.mix"), "");
  EXPECT_EQ(qv7assets::find_file_ci(dir.path(), ".."), "");
  EXPECT_EQ(qv7assets::find_file_ci(dir.path(), ""), "");
}

}  // namespace
