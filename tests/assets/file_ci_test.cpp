/*
 * Checks that a file can be looked up in a folder without regard to case, giving the folder path
 * joined with the name as spelled on disk, or an empty string for a miss. Each test works in its
 * own scratch folder, whose path already ends in a separator. The later tests cover the listing
 * kept between lookups. It is reused while the folder's modification time stays put and lies well
 * in the past, and the folder is listed again otherwise.
 */
#include "assets/file_ci.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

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
  // A folder that does not exist counts as a plain miss: an empty result and no exception.
  EXPECT_EQ(qv7assets::find_file_ci(dir.path() + "nofolder/", "a.mix"), "");
}

TEST(FileCi, SkipsFolders) {
  qv7fixtures::ScratchDir dir;
  std::filesystem::create_directory(dir.path() + "Cache.mix");
  EXPECT_EQ(qv7assets::find_file_ci(dir.path(), "cache.mix"), "");
  // Even the exact spelling misses, so the entry's kind decides here and not the comparison of
  // names.
  EXPECT_EQ(qv7assets::find_file_ci(dir.path(), "Cache.mix"), "");
}

TEST(FileCi, OnlyBareNamesInsideTheFolder) {
  qv7fixtures::ScratchDir dir;
  qv7fixtures::write_file(dir.path() + "a.mix", {1});
  // A name with a path part gives an empty result, although the folder does hold an a.mix.
  EXPECT_EQ(qv7assets::find_file_ci(dir.path(), "../a.mix"), "");
  EXPECT_EQ(qv7assets::find_file_ci(dir.path(), "x/a.mix"), "");
  EXPECT_EQ(qv7assets::find_file_ci(dir.path(), ".."), "");
  EXPECT_EQ(qv7assets::find_file_ci(dir.path(), ""), "");
}

// Sets the folder's modification time `seconds_ago` into the past, as an installed game folder's.
void age_folder(const std::string& dir, int seconds_ago) {
  namespace fs = std::filesystem;
  // The file clock's own now() keeps the subtraction in the epoch that last_write_time expects.
  fs::last_write_time(dir, fs::file_time_type::clock::now() - std::chrono::seconds(seconds_ago));
}

TEST(FileCi, ASettledFolderIsListedOnceForManyLookups) {
  qv7fixtures::ScratchDir dir;
  qv7fixtures::write_file(dir.path() + "QV7.MIX", {1});
  // Ageing has to follow the write, because creating a file sets the folder's time to the present
  // again.
  age_folder(dir.path(), 3600);
  // The count keeps running across tests, so only the difference from this point is meaningful.
  const size_t before = qv7assets::folder_listing_count();
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(qv7assets::find_file_ci(dir.path(), "qv7.mix"), dir.path() + "QV7.MIX");
    EXPECT_EQ(qv7assets::find_file_ci(dir.path(), "absent" + std::to_string(i) + ".mix"), "");
  }
  // 50 hits and 50 misses with different names cost one listing, so a miss must be answered from
  // the kept listing too.
  EXPECT_EQ(qv7assets::folder_listing_count() - before, 1u);
}

// Adding, renaming and removing files moves the folder's time: the next lookup sees the change.
TEST(FileCi, ChangesToASettledFolderAreSeen) {
  qv7fixtures::ScratchDir dir;
  qv7fixtures::write_file(dir.path() + "old.mix", {1});
  age_folder(dir.path(), 3600);
  EXPECT_EQ(qv7assets::find_file_ci(dir.path(), "NEW.MIX"), "");
  qv7fixtures::write_file(dir.path() + "New.Mix", {2});
  EXPECT_EQ(qv7assets::find_file_ci(dir.path(), "NEW.MIX"), dir.path() + "New.Mix");
  // The folder settles again at a time well apart from the first 3600 seconds, so the next lookup
  // keeps a listing that the rename below has to invalidate.
  age_folder(dir.path(), 3000);
  EXPECT_EQ(qv7assets::find_file_ci(dir.path(), "OLD.MIX"), dir.path() + "old.mix");
  std::filesystem::rename(dir.path() + "old.mix", dir.path() + "Renamed.mix");
  EXPECT_EQ(qv7assets::find_file_ci(dir.path(), "OLD.MIX"), "");
  EXPECT_EQ(qv7assets::find_file_ci(dir.path(), "renamed.MIX"), dir.path() + "Renamed.mix");
}

// A folder changed a moment ago may change again within the same tick of a coarse file system
// clock, its time staying put: such a folder is not trusted to the kept listing.
TEST(FileCi, ARecentlyChangedFolderIsListedAgain) {
  namespace fs = std::filesystem;
  qv7fixtures::ScratchDir dir;
  qv7fixtures::write_file(dir.path() + "a.mix", {1});
  const fs::file_time_type stamp = fs::last_write_time(dir.path());
  EXPECT_EQ(qv7assets::find_file_ci(dir.path(), "B.MIX"), "");
  qv7fixtures::write_file(dir.path() + "b.mix", {2});
  // Putting the old time back hides the new file from a comparison of times. Only the recency of
  // that time can make the lookup list the folder again.
  fs::last_write_time(dir.path(), stamp);
  EXPECT_EQ(qv7assets::find_file_ci(dir.path(), "B.MIX"), dir.path() + "b.mix");
}

}  // namespace
