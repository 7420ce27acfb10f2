/*
 * Checks which file load_ore_art takes for each ore and gem slot, in what order it searches the
 * nested archives, and what happens when a sprite, palette or archive is missing or damaged. The
 * tests build a main archive in memory, set the theater with ChainScope and read the outcome from
 * the flags and the log line. A sprite's frame count serves as its label. load_ore_sprite is also
 * called alone, to look at the archives it remembers between calls.
 */
#include "game/assets/ore_art.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/game/assets/ore_art_fixture.h"
#include "tests/fixtures/log_capture.h"

namespace ore_art_test {

using namespace qv7engine;
using qv7gametest::ChainScope;
using qv7gametest::main_of;
using qv7gametest::Nested;
using qv7gametest::sprite_of_frames;

// Pads to two digits, so "tib", 5 and ".tem" give "tib05.tem".
std::string numbered(const char* stem, int n, const char* ext) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%02d%s", stem, n, ext);
  return buf;
}

// Every ore and gem sprite in the temperate theater archive (tibNN with NN + 1 frames, gemNN
// with NN frames) and the theater palette in "cache.mix".
Nested full_temperate() {
  Nested n;
  for (int i = 1; i <= 20; ++i) n["temperat.mix"].emplace_back(numbered("tib", i, ".tem"), sprite_of_frames(i + 1));
  for (int k = 1; k <= 12; ++k) n["temperat.mix"].emplace_back(numbered("gem", k, ".tem"), sprite_of_frames(k));
  // Gives the tile archive a member that is no ore sprite, so the search has to pass through it
  // before it reaches temperat.mix.
  n["isotemp.mix"].emplace_back("clear01.tem", std::vector<uint8_t>(8, 0));
  n["cache.mix"].emplace_back("temperat.pal", qv7gametest::palette_with_red(200));
  return n;
}

// The main archive is a temporary that is gone once load_ore_art returns, so the table must keep
// its sprites usable without it.
OreArt load_logged(const Nested& n, std::string& log) {
  qv7fixtures::capture_log();
  OreArt art = load_ore_art(main_of(n));
  log = qv7fixtures::captured_log();
  return art;
}

TEST(OreArt, LoadsEveryOreAndGemSpriteAndTheTheaterPalette) {
  ChainScope chain("TEMPERATE");
  std::string log;
  OreArt art = load_logged(full_temperate(), log);
  EXPECT_EQ(log, "[ore] art files loaded=32 pal=temperat.pal tib01=2f tib02=3f gem01=1f\n");
  for (int i = 0; i < kOreSlots; ++i) {
    EXPECT_TRUE(art.tib_ok[size_t(i)]) << i;
    // Slot i holds number i + 1: slot 0 is tib01 with 2 frames, slot 19 is tib20 with 21. The gems
    // end at slot 11, and later slots stay empty with 0 frames.
    EXPECT_EQ(art.tib[size_t(i)].frame_count(), i + 2) << i;
    EXPECT_EQ(art.gem_ok[size_t(i)], i < 12) << i;
    EXPECT_EQ(art.gem[size_t(i)].frame_count(), i < 12 ? i + 1 : 0) << i;
  }
  EXPECT_TRUE(art.pal_ok);
  EXPECT_EQ(art.pal[1].r, 200);
  EXPECT_TRUE(art.any_ok);
  // The table moves without copying its sprites.
  OreArt moved = std::move(art);
  EXPECT_EQ(moved.tib[19].frame_count(), 21);
}

TEST(OreArt, TheaterExtensionInBothArchivesComesBeforeShp) {
  ChainScope chain("TEMPERATE");
  Nested n;
  // tib01: ".tem" in the theater archive (second candidate) beats ".shp" in the tile archive
  // (third). tib02: only as ".shp" in the theater archive, the fourth candidate.
  n["isotemp.mix"] = {{"tib01.shp", sprite_of_frames(5)}};
  n["temperat.mix"] = {{"tib01.tem", sprite_of_frames(7)}, {"tib02.shp", sprite_of_frames(4)}};
  std::string log;
  const OreArt art = load_logged(n, log);
  EXPECT_EQ(art.tib[0].frame_count(), 7);
  EXPECT_EQ(art.tib[1].frame_count(), 4);
  EXPECT_TRUE(art.tib_ok[1]);
  EXPECT_FALSE(art.tib_ok[2]);
  EXPECT_EQ(log, "[ore] art files loaded=2 pal=FALLBACK tib01=7f tib02=4f gem01=absentf\n");
}

TEST(OreArt, WithoutCacheMixTheSpritesStayAndThePaletteFallsBack) {
  ChainScope chain("TEMPERATE");
  struct Case {
    const char* what;
    void (*change)(Nested&);
  };
  // Three ways to lose temperat.pal: its archive is gone, the archive holds only another palette,
  // or the file is too short. The other palette is not taken instead.
  const Case cases[] = {
      {"no cache.mix", [](Nested& n) { n.erase("cache.mix"); }},
      {"no theater palette",
       [](Nested& n) { n["cache.mix"] = {{"palette.pal", qv7gametest::palette_with_red(8)}}; }},
      {"short palette", [](Nested& n) { n["cache.mix"] = {{"temperat.pal", std::vector<uint8_t>(100, 1)}}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each case, since change() alters it in place.
    Nested n = full_temperate();
    c.change(n);
    std::string log;
    const OreArt art = load_logged(n, log);
    EXPECT_FALSE(art.pal_ok);
    EXPECT_TRUE(art.any_ok);
    EXPECT_TRUE(art.tib_ok[19]);
    EXPECT_EQ(log, "[ore] art files loaded=32 pal=FALLBACK tib01=2f tib02=3f gem01=1f\n");
  }
}

TEST(OreArt, NoSpriteAnywhere) {
  ChainScope chain("TEMPERATE");
  Nested n = full_temperate();
  // Both archives must go, as either could serve sprites. cache.mix stays, which shows that any_ok
  // speaks of sprites and not of the palette.
  n.erase("temperat.mix");
  n.erase("isotemp.mix");
  std::string log;
  const OreArt art = load_logged(n, log);
  EXPECT_FALSE(art.any_ok);
  EXPECT_TRUE(art.pal_ok);
  for (int i = 0; i < kOreSlots; ++i) EXPECT_FALSE(art.tib_ok[size_t(i)] || art.gem_ok[size_t(i)]) << i;
  EXPECT_EQ(log, "[ore] art files loaded=0 pal=temperat.pal tib01=absentf tib02=absentf gem01=absentf\n");
}

TEST(OreArt, ADamagedFileEndsTheSearchForThatSprite) {
  ChainScope chain("TEMPERATE");
  Nested n = full_temperate();
  // A damaged tib01 in the tile archive hides the good one of the theater archive.
  n["isotemp.mix"].emplace_back("tib01.tem", qv7gametest::damaged_sprite());
  std::string log;
  const OreArt art = load_logged(n, log);
  EXPECT_FALSE(art.tib_ok[0]);
  EXPECT_EQ(art.tib[0].frame_count(), 0);
  EXPECT_TRUE(art.tib_ok[1]);
  // The first candidate that exists decides, even if it cannot be read, so one of the 32 files is
  // lost.
  EXPECT_EQ(log, "[ore] art files loaded=31 pal=temperat.pal tib01=absentf tib02=3f gem01=1f\n");
}

TEST(OreArt, FollowsTheArtChainsTheater) {
  Nested n;
  n["snow.mix"] = {{"tib01.sno", sprite_of_frames(3)}, {"gem01.shp", sprite_of_frames(6)}};
  n["temperat.mix"] = {{"tib02.tem", sprite_of_frames(9)}};
  n["cache.mix"] = {{"snow.pal", qv7gametest::palette_with_red(4)}};
  {
    ChainScope chain("SNOW");
    std::string log;
    const OreArt art = load_logged(n, log);
    // tib02 exists only in temperat.mix, which is not searched under SNOW, and gem01 is found by
    // its .shp name.
    EXPECT_EQ(log, "[ore] art files loaded=2 pal=snow.pal tib01=3f tib02=absentf gem01=6f\n");
  }
  {
    // An expansion-only theater takes the temperate art.
    ChainScope chain("DESERT");
    std::string log;
    load_logged(n, log);
    // cache.mix holds snow.pal but no temperat.pal, so the palette falls back although the
    // temperate tib02 is found.
    EXPECT_EQ(log, "[ore] art files loaded=1 pal=FALLBACK tib01=absentf tib02=9f gem01=absentf\n");
  }
}

TEST(LoadOreSprite, AnArchiveThatFailsToOpenIsRememberedAndSkipped) {
  ChainScope chain("TEMPERATE");
  // "isotemp.mix" is not an archive; the theater archive still serves.
  std::vector<qv7fixtures::MixMember> top = {{"isotemp.mix", {9, 9, 9}}};
  const qv7assets::MixFile main = qv7assets::MixFile::open_bytes(
      qv7gametest::archive_of({{"temperat.mix", {{"tib05.tem", sprite_of_frames(2)}}}}, top));
  OreArchives archives{main, {}};
  qv7assets::ShpFile sprite = qv7assets::ShpFile::load(sprite_of_frames(8));
  // tib04 is in neither archive, so the search tries both and leaves an entry for each.
  EXPECT_FALSE(load_ore_sprite(archives, "tib04", sprite));
  EXPECT_EQ(sprite.frame_count(), 8);  // unchanged
  // Must come before the subscript below, which would itself create an empty entry and so pass for
  // an archive that was never tried.
  ASSERT_EQ(archives.opened.count("isotemp.mix"), 1u);
  EXPECT_FALSE(archives.opened["isotemp.mix"].has_value());
  EXPECT_TRUE(archives.opened["temperat.mix"].has_value());
  // Uses the same remembered archives again: the failed entry is passed over and temperat.mix
  // still delivers.
  EXPECT_TRUE(load_ore_sprite(archives, "tib05", sprite));
  EXPECT_EQ(sprite.frame_count(), 2);
}

}  // namespace ore_art_test
