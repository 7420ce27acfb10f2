/*
 * Checks that load_p5_art takes the pips, palette and crate from the right archives and falls back
 * or gives up as intended. Folder describes the archives of a small game, a case's change function
 * damages or removes one of them, and load() builds the rest, runs the loader and returns the art
 * with the log text. Each archive's sprite has its own frame count, so the count found in the
 * result tells which source was used. The crate also depends on the current art chain, which a
 * ChainScope has to set before load() runs.
 */
#include "game/assets/p5_art.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/game/assets/ore_art_fixture.h"

namespace p5_art_test {

using namespace qv7engine;
using qv7gametest::ChainScope;
using qv7gametest::Nested;
using qv7gametest::sprite_of_frames;

// A game folder: the main archive in memory, the expansion's archive (when given) on disk.
struct Folder {
  // The base pips have 20 frames and the expansion's have 16, so pips=20 in the log means that the
  // fallback was taken.
  Nested main = {{"tarrock.mix", {{"pips.shp", sprite_of_frames(20)}}},
                 {"cache.mix", {{"palette.pal", qv7gametest::palette_with_red(64)}}},
                 {"isotemp.mix", {{"clear01.tem", {0}}}},
                 {"temperat.mix", {{"crate.tem", sprite_of_frames(3)}}}};
  Nested expansion = {{"tarrmd.mix", {{"pips.shp", sprite_of_frames(16)}}}};
  // When false, no qv7md.mix is written at all; that differs from erasing tarrmd.mix, which leaves
  // an expansion archive without pips.
  bool write_expansion = true;
  std::vector<qv7fixtures::MixMember> main_top;  // raw members of the main archive
};

struct Loaded {
  P5Art art;
  std::string log;
};

// The main archive is a local that ends with this call, yet the tests read the sprites afterwards,
// so the returned art must not depend on it.
Loaded load(const Folder& f) {
  qv7fixtures::ScratchDir dir;
  if (f.write_expansion) qv7fixtures::write_file(dir.path() + "qv7md.mix", qv7gametest::archive_of(f.expansion));
  const qv7assets::MixFile main = qv7assets::MixFile::open_bytes(qv7gametest::archive_of(f.main, f.main_top));
  // Capture begins once both archives are built and opened, which leaves the loader's own output
  // as the text the tests compare in full.
  qv7fixtures::capture_log();
  Loaded out{load_p5_art(dir.path(), main), ""};
  out.log = qv7fixtures::captured_log();
  return out;
}

TEST(P5Art, TheExpansionsPipsThePaletteAndTheTheaterCrate) {
  ChainScope chain("TEMPERATE");
  const Loaded l = load(Folder{});
  EXPECT_EQ(l.log, "[p5-art] pips=16 palette.pal=yes crate=yes\n");
  EXPECT_TRUE(l.art.pips_ok);
  EXPECT_EQ(l.art.pips.frame_count(), 16);
  EXPECT_TRUE(l.art.palette_ok);
  EXPECT_EQ(l.art.palette[1].r, 64);
  EXPECT_TRUE(l.art.crate_ok);
  EXPECT_EQ(l.art.crate.frame_count(), 3);
  EXPECT_EQ(g_p5_art, nullptr);  // only the match sets it
}

TEST(P5Art, PipsFallBackToTheBaseGame) {
  ChainScope chain("TEMPERATE");
  struct Case {
    const char* what;
    void (*change)(Folder&);
    std::string log;
  };
  const Case cases[] = {
      {"no tarrmd.mix", [](Folder& f) { f.expansion.erase("tarrmd.mix"); },
       "[p5-art] pips=20 palette.pal=yes crate=yes\n"},
      {"no expansion archive", [](Folder& f) { f.write_expansion = false; },
       "[p5-art] pips=20 palette.pal=yes crate=yes\n"},
      {"damaged expansion pips",
       [](Folder& f) { f.expansion["tarrmd.mix"] = {{"pips.shp", qv7gametest::damaged_sprite()}}; },
       "[p5-art] pips=20 palette.pal=yes crate=yes\n"},
      {"no pips anywhere",
       [](Folder& f) {
         f.expansion.erase("tarrmd.mix");
         f.main.erase("tarrock.mix");
       },
       "[p5-art] pips=0 palette.pal=yes crate=yes\n"},
      {"no palette", [](Folder& f) { f.main.erase("cache.mix"); }, "[p5-art] pips=16 palette.pal=no crate=yes\n"},
      {"damaged palette", [](Folder& f) { f.main["cache.mix"] = {{"palette.pal", {1, 2}}}; },
       "[p5-art] pips=16 palette.pal=no crate=yes\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder f;
    c.change(f);
    const Loaded l = load(f);
    EXPECT_EQ(l.log, c.log);
    // The flag must agree with the sprite in each case: 16 or 20 frames go with true, and the case
    // without pips gives 0 and false.
    EXPECT_EQ(l.art.pips_ok, l.art.pips.frame_count() > 0);
  }
}

TEST(P5Art, TheCrateSearchStopsAtTheFirstArchiveThatFails) {
  ChainScope chain("TEMPERATE");
  struct Case {
    const char* what;
    void (*change)(Folder&);
    bool ok;
    int frames;
  };
  const Case cases[] = {
      {"tile archive first",
       [](Folder& f) { f.main["isotemp.mix"] = {{"crate.tem", sprite_of_frames(5)}}; }, true, 5},
      {"tile archive missing", [](Folder& f) { f.main.erase("isotemp.mix"); }, false, 0},
      {"tile archive damaged",
       [](Folder& f) {
         // The well-formed nested archive goes first, so the two raw bytes added next are the only
         // isotemp.mix left to find.
         f.main.erase("isotemp.mix");
         f.main_top.emplace_back("isotemp.mix", std::vector<uint8_t>{7, 7});
       },
       false, 0},
      {"damaged crate first",
       [](Folder& f) { f.main["isotemp.mix"] = {{"crate.tem", qv7gametest::damaged_sprite()}}; }, false, 0},
      {"only as shp", [](Folder& f) { f.main["temperat.mix"] = {{"crate.shp", sprite_of_frames(3)}}; }, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder f;
    c.change(f);
    const Loaded l = load(f);
    EXPECT_EQ(l.art.crate_ok, c.ok);
    EXPECT_EQ(l.art.crate.frame_count(), c.frames);
    EXPECT_EQ(l.log, std::string("[p5-art] pips=16 palette.pal=yes crate=") + (c.ok ? "yes" : "no") + "\n");
  }
}

TEST(P5Art, TheCrateFollowsTheArtChain) {
  Folder f;
  // An empty tile archive is enough here, but it has to exist: the cases above show that a missing
  // one ends the search before the theater archive is reached.
  f.main["isosnow.mix"] = {};
  f.main["snow.mix"] = {{"crate.sno", sprite_of_frames(6)}};
  {
    ChainScope chain("SNOW");
    EXPECT_EQ(load(f).art.crate.frame_count(), 6);
  }
  {
    ChainScope chain(nullptr);  // before any match: temperate
    EXPECT_EQ(load(f).art.crate.frame_count(), 3);
  }
}

}  // namespace p5_art_test
