// Finding a movie by the name the scenario data gives: name forms, the order of the folders and
// archives, and the candidates that are passed over.
#include "game/movies/movie_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "render/pres_log.h"
#include "tests/game/movies/movie_folder.h"

namespace movie_file_test {

using qv7engine::find_movie;
using qv7engine::MovieFile;
using qv7fixtures::write_file;
using qv7fixtures::write_mix;
using qv7test::MovieFolder;
using qv7test::small_movie;

// A name may come with or without its extension and in any case. What is stored is the lower-case
// stem, while the source keeps the spelling found on disk.
TEST(MovieLookup, NameFormsLookForOneFileAndStoreTheStem) {
  MovieFolder f;
  std::filesystem::create_directories(f.game.path() + "Movies");
  write_file(f.game.path() + "Movies/INTRO.BIK", small_movie());
  // The extension is cut only when something stands before it: ".bik" is itself the stem, so the
  // file looked for is ".bik.bik".
  write_file(f.movies.path() + ".bik.bik", small_movie());
  write_file(f.movies.path() + "a.bik", small_movie());
  struct Case {
    const char* name;
    const char* stem;
    const char* file;
  };
  for (const Case& c : {Case{"INTRO", "intro", "Movies/INTRO.BIK"}, Case{"intro.bik", "intro", "Movies/INTRO.BIK"},
                        Case{"Intro.Bik", "intro", "Movies/INTRO.BIK"}, Case{".bik", ".bik", ""},
                        Case{"a.bik", "a", ""}}) {
    MovieFile m;
    ASSERT_TRUE(find_movie(c.name, m)) << c.name;
    EXPECT_EQ(m.name, c.stem) << c.name;
    ASSERT_NE(m.video, nullptr);
    // An empty file entry means only the stem and the loaded video are checked.
    if (c.file[0] != '\0') {
      EXPECT_EQ(m.source, f.game.path() + c.file);
    }
  }
  MovieFile none;
  EXPECT_FALSE(find_movie("", none));
  EXPECT_FALSE(find_movie("outro", none));
  EXPECT_EQ(none.video, nullptr);
}

// The same name lies in three places, and removing the winner uncovers the next: the movie folder,
// then the game folder's loose file.
TEST(MovieLookup, TheMovieFolderWinsAndLooseFilesBeatArchives) {
  MovieFolder f;
  write_file(f.game.path() + "movies01.mix", write_mix({{"intro.bik", small_movie()}, {"outro.bik", small_movie()}}));
  write_file(f.game.path() + "intro.bik", small_movie());
  write_file(f.movies.path() + "intro.bik", small_movie());
  MovieFile m;
  ASSERT_TRUE(find_movie("intro", m));
  EXPECT_EQ(m.source, f.movies.path() + "intro.bik");
  std::filesystem::remove(f.movies.path() + "intro.bik");
  ASSERT_TRUE(find_movie("intro", m));
  EXPECT_EQ(m.source, f.game.path() + "intro.bik");
  ASSERT_TRUE(find_movie("OUTRO", m));
  // A movie inside an archive is named by the archive's path, a colon and the member's name.
  EXPECT_EQ(m.source, f.game.path() + "movies01.mix:outro.bik");
}

// One bad candidate lies in each of three folders that are searched before the archives. The
// lookup must go on past all of them, not stop at the first file with the right name.
TEST(MovieLookup, ShortEmptyAndForeignCandidatesArePassedOver) {
  MovieFolder f;
  std::vector<uint8_t> short_file = small_movie();
  short_file.resize(43);
  write_file(f.movies.path() + "intro.bik", short_file);
  std::vector<uint8_t> foreign = small_movie();
  // Only the first byte differs, so the file has its full length and is refused for its signature.
  foreign[0] = 'X';
  write_file(f.game.path() + "intro.bik", foreign);
  std::filesystem::create_directories(f.game.path() + "Movies");
  qv7fixtures::BinkMovieInput empty;
  empty.frames = 0;
  empty.keyframes = {};
  write_file(f.game.path() + "Movies/intro.bik", qv7fixtures::write_bink(empty));  // a movie of no frames
  write_file(f.game.path() + "movmd01.mix", write_mix({{"intro.bik", small_movie()}}));
  MovieFile m;
  ASSERT_TRUE(find_movie("intro", m));
  EXPECT_EQ(m.source, f.game.path() + "movmd01.mix:intro.bik");
  EXPECT_EQ(m.bink->frames, 3);
  // From the heads alone the same candidates are passed over.
  EXPECT_TRUE(qv7engine::movie_opens("intro"));
  // With the archive gone only the refused files are left, and both lookups must say no.
  std::filesystem::remove(f.game.path() + "movmd01.mix");
  EXPECT_FALSE(qv7engine::movie_opens("intro"));
  EXPECT_FALSE(find_movie("intro", m));
}

// The archive's name must begin the right way, in any case: "mymovies.mix" holds the word but does
// not start with it. Both lookups have to agree on every row.
TEST(MovieLookup, OnlyMovieArchivesOfTheGameFolderAreSearched) {
  struct Case {
    const char* archive;
    size_t pad_to;  // 0: the archive as written
    bool found;
  };
  for (const Case& c : {Case{"movies01.mix", 0, true}, Case{"MOVIES.MIX", 0, true}, Case{"movmd03.mix", 0, true},
                        Case{"language.mix", 0, false}, Case{"mymovies.mix", 0, false},
                        Case{"movies02.mix", 63, false}}) {
    // A new folder for each case keeps an earlier archive from answering for a later one.
    MovieFolder f;
    std::vector<uint8_t> mix = write_mix({{"intro.bik", small_movie()}});
    if (c.pad_to) {
      // A 63-byte archive: too small to be one, whatever it holds.
      mix = write_mix({{"intro.bik", std::vector<uint8_t>(63 - 4 - 6 - 12, 'B')}});
      // The member is 41 bytes long, and this confirms that the whole archive comes to exactly 63.
      ASSERT_EQ(mix.size(), c.pad_to);
    }
    write_file(f.game.path() + c.archive, mix);
    MovieFile m;
    EXPECT_EQ(find_movie("intro", m), c.found) << c.archive;
    EXPECT_EQ(qv7engine::movie_opens("intro"), c.found) << c.archive;
  }
}

// Loose files in the movie folder count, but an archive there does not, even under a valid name.
TEST(MovieLookup, ArchivesInsideOtherFoldersAreNotOpened) {
  MovieFolder f;
  write_file(f.movies.path() + "movies01.mix", write_mix({{"intro.bik", small_movie()}}));
  MovieFile m;
  EXPECT_FALSE(find_movie("intro", m));
  EXPECT_FALSE(qv7engine::movie_opens("intro"));
}

// An empty list or an empty name logs nothing. The search ends at the first movie found, so
// "Later" leaves no line and two remain: Missing and Gone.
TEST(MovieLookup, AnyMovieLogsEachMissingNameUntilOneIsFound) {
  MovieFolder f;
  write_file(f.movies.path() + "intro.bik", small_movie());
  qv7engine::g_pres_log.clear();
  const bool keep = qv7engine::g_pres_log_on;
  qv7engine::g_pres_log_on = true;
  EXPECT_FALSE(qv7engine::any_movie({}));
  EXPECT_TRUE(qv7engine::g_pres_log.empty());
  EXPECT_FALSE(qv7engine::any_movie({"", "Missing"}));
  EXPECT_TRUE(qv7engine::any_movie({"Gone", "INTRO", "Later"}));
  // The switch is put back before the ASSERT, which would leave the test at once on failure.
  qv7engine::g_pres_log_on = keep;
  ASSERT_EQ(qv7engine::g_pres_log.size(), 2u);
  EXPECT_NE(qv7engine::g_pres_log[0].find("movie Missing unavailable (skipped)"), std::string::npos);
  EXPECT_NE(qv7engine::g_pres_log[1].find("movie Gone unavailable (skipped)"), std::string::npos);
  qv7engine::g_pres_log.clear();
}

// A refusal is told as the candidate's file, a colon and the reason. The same text must come from
// find_movie, movie_opens and the log.
TEST(MovieLookup, EachPassedOverCandidateIsNamedWithItsFileAndReason) {
  const bool keep = qv7engine::g_pres_log_on;
  qv7engine::g_pres_log_on = true;
  for (const qv7test::RefusedCase& c : qv7test::refused_cases()) {
    MovieFolder f;
    const std::string refused = qv7test::write_refused(f, c.kind, "intro") + ": " + c.reason;
    MovieFile m;
    EXPECT_FALSE(find_movie("intro", m)) << c.reason;
    EXPECT_EQ(m.refused, refused);
    // The movies page's check passes over the same candidate for the same reason.
    std::string why;
    EXPECT_FALSE(qv7engine::movie_opens("intro", &why)) << c.reason;
    EXPECT_EQ(why, refused);
    // Emptied here so that the count below covers any_movie alone.
    qv7engine::g_pres_log.clear();
    EXPECT_FALSE(qv7engine::any_movie({"Intro"}));
    // A name with no candidate at all gives one line; a refused candidate adds a second with its
    // file and reason.
    ASSERT_EQ(qv7engine::g_pres_log.size(), 2u) << c.reason;
    EXPECT_NE(qv7engine::g_pres_log[0].find("movie Intro unavailable (skipped)"), std::string::npos);
    EXPECT_NE(qv7engine::g_pres_log[1].find("movie Intro refused (" + refused + ")"), std::string::npos)
        << qv7engine::g_pres_log[1];
  }
  qv7engine::g_pres_log_on = keep;
  qv7engine::g_pres_log.clear();
}

TEST(MovieLookup, ArchiveNamesAndFolders) {
  for (const char* yes : {"movies01.mix", "movmd03.mix", "movies.mix"})
    EXPECT_TRUE(qv7engine::movie_archive_name(yes)) << yes;
  // Both ends count: "movies01.bik" starts correctly but has the wrong extension, and "movmd" has
  // none.
  for (const char* no : {"language.mix", "mymovies.mix", "movies01.bik", "movmd"})
    EXPECT_FALSE(qv7engine::movie_archive_name(no)) << no;
  MovieFolder f;
  const std::vector<std::string> dirs = qv7engine::movie_folders();
  // Only the first four folders and their order are fixed; more may follow.
  ASSERT_GE(dirs.size(), 4u);
  EXPECT_EQ(dirs[0], f.movies.path());
  EXPECT_EQ(dirs[1], f.game.path());
  // Both spellings are listed, so either folder is found where file names are case-sensitive.
  EXPECT_EQ(dirs[2], f.game.path() + "Movies/");
  EXPECT_EQ(dirs[3], f.game.path() + "movies/");
  // Only ASCII letters are lowered; a byte above 127 passes through unchanged.
  EXPECT_EQ(qv7engine::movie_lower("A.BiK\xC4"), "a.bik\xC4");
}

}  // namespace movie_file_test
