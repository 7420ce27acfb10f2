/*
 * Covers the loading of infantry art: the sprites, the animation sets read from art sections, the
 * palette and the log lines written on the way. Most tests build a TestFolder, write it to a
 * scratch directory with use() and then call load_unit_assets or load_unit_shp, which look for
 * files through the install folder set there. Sprites differ in width, so the width of a result
 * tells which archive it came from. The art chain and the opened expansion archive are
 * process-wide state, which the fixture resets around each test.
 */
#include "game/assets/unit_assets.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/deferred_scene.h"
#include "app/paths.h"
#include "assets/ini.h"
#include "game/assets/game_data_access.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/log_lines.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/game/test_folder.h"

namespace unit_assets_test {

using qv7engine::SeqEntry;
using qv7engine::UnitAnimSeq;
using qv7fixtures::MixMember;
using qv7fixtures::has_line;
using qv7gametest::Members;
using qv7gametest::TestFolder;
using qv7gametest::text;

// Neither section has an Image key, so each type's image is its own section name and the sprites
// looked for are e1.shp and e2.shp.
constexpr const char* kRules = "[E1]\nSpeed=4\n[E2]\nSpeed=5\n";
// Only E1 has art, which leaves E2 to show the defaults. FireUp has a 0 in second place on
// purpose: the loader turns it into 1.
constexpr const char* kArt =
    "[E1]\nSequence=RifleSeq\n"
    "[RifleSeq]\nReady=0,1,1\nWalk=8,6,6\nFireUp=56,0,4\nDie1=88,6,0\n";

// Replaces the first member of that name or adds a new one. Replacing matters for rulesmd.ini,
// which the standard folder already has: a second copy would leave it open which one is read.
void put(Members& members, const std::string& name, std::vector<uint8_t> bytes) {
  for (MixMember& m : members)
    if (m.name == name) {
      m.data = std::move(bytes);
      return;
    }
  members.emplace_back(name, std::move(bytes));
}

// Removes each member of that name and does nothing when there is none, so a misspelt name goes
// unnoticed here and shows up only as a load that doesn't fail.
void drop(Members& members, const std::string& name) {
  std::erase_if(members, [&](const MixMember& m) { return m.name == name; });
}

// The standard folder with the infantry's rules and art, their sprites in "tarrock.mix" and the
// temperate unit palette.
TestFolder infantry_folder(const std::string& rules = kRules) {
  TestFolder f = qv7gametest::standard_folder();
  put(f.members["qv7md.mix"], "rulesmd.ini", text(rules));
  put(f.members["qv7md.mix"], "artmd.ini", text(kArt));
  f.nested["qv7.mix"]["tarrock.mix"] = {{"e1.shp", qv7gametest::sprite_of_width(24)},
                                        {"e2.shp", qv7gametest::sprite_of_width(26)}};
  // The stored red of 50 becomes 200 on loading, the value the tests look for.
  f.nested["qv7.mix"]["cache.mix"].emplace_back("unittem.pal", qv7gametest::marked_palette(50));
  return f;
}

// A folder made the game folder of this process, with the art chain of the theater before any
// match (TEMPERATE).
class UnitArtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The chain is saved so that TearDown can put it back. The expansion archive is kept open
    // between loads, so it is reset before and after each test; otherwise a sprite could come from
    // an earlier test's folder.
    old_chain_ = qv7engine::g_art_chain;
    qv7engine::g_art_chain = nullptr;
    qv7engine::reset_unit_shp_expansion();
  }
  void TearDown() override {
    qv7engine::g_art_chain = old_chain_;
    qv7engine::reset_unit_shp_expansion();
  }

  // The directory is a parameter because some tests switch between several folders. It has to
  // outlive the loads that follow, since the install folder is only a path to it.
  void use(const TestFolder& folder, const qv7fixtures::ScratchDir& dir) {
    qv7gametest::write_folder(folder, dir.path());
    qv7engine::set_install_dir(dir.path());
  }
  // Opens the archive from disk, so use() must have written that directory before this is called.
  qv7assets::MixFile main_archive(const qv7fixtures::ScratchDir& dir) const {
    return qv7assets::MixFile::open_path(dir.path() + "qv7.mix");
  }
  // Returns the message of the failed load, or "no error" when it succeeds, so a load that wrongly
  // succeeds shows as a readable mismatch. Only std::runtime_error is caught; another kind of
  // exception would end the test.
  std::string load_error(const qv7fixtures::ScratchDir& dir) {
    qv7fixtures::capture_log();
    std::string message = "no error";
    try {
      qv7engine::load_unit_assets(dir.path(), main_archive(dir));
    } catch (const std::runtime_error& e) {
      message = e.what();
    }
    qv7fixtures::captured_log();
    return message;
  }

  qv7fixtures::ScratchDir dir_;

 private:
  const qv7assets::TheaterChain* old_chain_ = nullptr;
};

TEST_F(UnitArtTest, LoadsBothStartingTypesWithTheirSpritesSetsAndThePalette) {
  use(infantry_folder(), dir_);
  qv7fixtures::capture_log();
  const qv7engine::UnitAssets art = qv7engine::load_unit_assets(dir_.path(), main_archive(dir_));
  const std::string log = qv7fixtures::captured_log();

  ASSERT_EQ(art.shps.size(), 2u);
  EXPECT_EQ(art.shps.at("E1").width(), 24);
  EXPECT_EQ(art.shps.at("E2").width(), 26);
  EXPECT_EQ(art.pal[1].r, 200);  // unittem.pal, not the tile palette
  EXPECT_EQ(art.e1.speed, 4);
  EXPECT_EQ(art.e2.speed, 5);
  EXPECT_EQ(art.e1.combat.image, "E1");
  EXPECT_EQ(art.e2.combat.image, "E2");
  ASSERT_EQ(art.anims.size(), 2u);
  // FireUp=56,0,4 comes out as 56, 1, 4 because a second value below 1 is raised to 1; the other
  // three sequences are taken as written.
  EXPECT_EQ(art.anims.at("E1"), (UnitAnimSeq{{0, 1, 1}, {8, 6, 6}, {56, 1, 4}, {88, 6, 0}}));
  EXPECT_EQ(art.anims.at("E2"), UnitAnimSeq{});  // E2 has no art section

  EXPECT_TRUE(has_line(log, "[shp] image=E1 file=tarrock.mix/e1.shp frames=1 canvas=24x4")) << log;
  EXPECT_TRUE(has_line(log, "[shp] image=E2 file=tarrock.mix/e2.shp frames=1 canvas=26x4")) << log;
  EXPECT_TRUE(has_line(log, "[anim] image=E1 fireup=56,1,4 die1=88,6")) << log;
  // The line for die1 has only its first two values, here the defaults 0 and 1.
  EXPECT_TRUE(has_line(log, "[anim] image=E2 fireup=0,1,0 die1=0,1")) << log;
}

TEST_F(UnitArtTest, ReportsItsLoadingStage) {
  use(infantry_folder(), dir_);
  qv7engine::LoadingScreen screen;  // no platform: nothing is drawn
  // The loader reports its progress through this global pointer. It points at a local, so it is
  // cleared below before the screen goes away.
  qv7engine::g_loading_screen = &screen;
  qv7fixtures::capture_log();
  qv7engine::load_unit_assets(dir_.path(), main_archive(dir_));
  qv7fixtures::captured_log();
  qv7engine::g_loading_screen = nullptr;
  EXPECT_EQ(screen.steps, 1);
  EXPECT_EQ(screen.last_step, "INFANTRY ART");
}

TEST_F(UnitArtTest, TypesSharingAnImageGiveOneSpriteAndOneSet) {
  // E2 takes E1's image, so both types ask for the same file. The maps are keyed by image and not
  // by type, which gives one entry in each, and e2.shp is not loaded.
  use(infantry_folder("[E1]\nSpeed=4\n[E2]\nImage=E1\n"), dir_);
  qv7fixtures::capture_log();
  const qv7engine::UnitAssets art = qv7engine::load_unit_assets(dir_.path(), main_archive(dir_));
  qv7fixtures::captured_log();
  EXPECT_EQ(art.shps.size(), 1u);
  EXPECT_EQ(art.shps.count("E1"), 1u);
  EXPECT_EQ(art.anims.size(), 1u);
  EXPECT_EQ(art.e2.combat.image, "E1");
}

TEST_F(UnitArtTest, EachMissingFileThrowsItsError) {
  struct Case {
    const char* what;
    void (*damage)(TestFolder&);
    const char* message;
  };
  // Each case damages one thing in an otherwise complete folder. The sprite case also shows that
  // the message keeps the spelling of the Image value, Rifle2, while the archive case stops
  // earlier, with the error for a nested archive that isn't there.
  const Case cases[] = {
      {"unit palette", [](TestFolder& f) { drop(f.nested["qv7.mix"]["cache.mix"], "unittem.pal"); },
       "unit palette not found in qv7.mix/cache.mix"},
      {"sprite",
       [](TestFolder& f) { put(f.members["qv7md.mix"], "rulesmd.ini", text("[E2]\nImage=Rifle2\n")); },
       "unit SHP not found in qv7.mix/tarrock.mix: Rifle2.shp"},
      {"sprite archive", [](TestFolder& f) { f.nested["qv7.mix"].erase("tarrock.mix"); },
       "mix: nested entry not found: tarrock.mix"},
      {"palette archive", [](TestFolder& f) { f.nested["qv7.mix"].erase("cache.mix"); },
       "mix: nested entry not found: cache.mix"},
      {"art", [](TestFolder& f) { drop(f.members["qv7md.mix"], "artmd.ini"); },
       "artmd.ini not found in qv7md.mix (top level or nested)"},
      {"rules", [](TestFolder& f) { drop(f.members["qv7md.mix"], "rulesmd.ini"); },
       "rulesmd.ini not found in qv7md.mix (top level or nested)"},
  };
  for (const Case& c : cases) {
    // A fresh directory for each case keeps files of the case before from standing in for the one
    // that was removed.
    qv7fixtures::ScratchDir dir;
    TestFolder f = infantry_folder();
    c.damage(f);
    use(f, dir);
    EXPECT_EQ(load_error(dir), c.message) << c.what;
  }
}

TEST_F(UnitArtTest, ASpriteOnlyInTheFallbackArchiveIsLoggedAsSpelled) {
  use(infantry_folder(), dir_);
  // The member is called zed.shp and the request says Zed: the lookup ignores case, but the log
  // repeats the name as it was asked for.
  const qv7assets::MixFile fallback =
      qv7assets::MixFile::open_bytes(qv7fixtures::write_mix({{"zed.shp", qv7gametest::sprite_of_width(30)}}));
  qv7fixtures::capture_log();
  const qv7assets::ShpFile shp = qv7engine::load_unit_shp(fallback, "Zed");
  EXPECT_EQ(qv7fixtures::captured_log(), "[shp] image=Zed file=Zed.shp frames=1 canvas=30x4\n");
  EXPECT_EQ(shp.width(), 30);
}

TEST_F(UnitArtTest, ADamagedSpriteOfTheArchiveSetOrTheFallbackLetsTheDecoderErrorThrough) {
  TestFolder f = infantry_folder();
  // BROKEN sits in the folder's tarrock.mix and Bad in the fallback archive, so the loop goes
  // through both places. In each, the damaged file must be reported and not skipped as if it were
  // absent.
  f.nested["qv7.mix"]["tarrock.mix"].emplace_back("broken.shp", text("xx"));
  use(f, dir_);
  const qv7assets::MixFile fallback =
      qv7assets::MixFile::open_bytes(qv7fixtures::write_mix({{"bad.shp", text("yy")}}));
  for (const char* image : {"BROKEN", "Bad"}) {
    try {
      qv7engine::load_unit_shp(fallback, image);
      // ADD_FAILURE lets the loop go on, so the second image is still tried when the first one
      // wrongly loads.
      ADD_FAILURE() << image << " loaded";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).rfind("shp: ", 0), 0u) << e.what();
    }
  }
}

// The expansion's sprite archive is reached only for a name the archive set lacks: here the set
// takes its "tarrmd.mix" from the string archive, which is searched first, and holds nothing.
TestFolder expansion_sprite_folder(std::vector<uint8_t> sprite) {
  TestFolder f = infantry_folder();
  f.nested["langmd.mix"]["tarrmd.mix"] = {};
  f.nested["qv7md.mix"]["tarrmd.mix"] = {{"newguy.shp", std::move(sprite)}};
  return f;
}

TEST_F(UnitArtTest, ASpriteOnlyInTheExpansionIsLoggedLowerCaseWithoutCanvas) {
  use(expansion_sprite_folder(qv7gametest::sprite_of_width(22)), dir_);
  // The fallback is an archive without members, so the expansion is the only place the sprite can
  // come from.
  const qv7assets::MixFile empty = qv7assets::MixFile::open_bytes(qv7fixtures::write_mix({}));
  qv7fixtures::capture_log();
  const qv7assets::ShpFile shp = qv7engine::load_unit_shp(empty, "NewGuy");
  EXPECT_EQ(qv7fixtures::captured_log(),
            "[shp] image=NewGuy file=tarrmd.mix/newguy.shp frames=1\n");
  EXPECT_EQ(shp.width(), 22);
}

// Damage is handled differently here than in the archive set or the fallback: the decoder's error
// is swallowed and the caller gets the ordinary "not found" message.
TEST_F(UnitArtTest, ADamagedExpansionSpriteCountsAsNotFound) {
  use(expansion_sprite_folder(text("zz")), dir_);
  const qv7assets::MixFile empty = qv7assets::MixFile::open_bytes(qv7fixtures::write_mix({}));
  try {
    qv7engine::load_unit_shp(empty, "NewGuy");
    ADD_FAILURE() << "loaded";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "unit SHP not found in qv7.mix/tarrock.mix: NewGuy.shp");
  }
}

// A game folder without the expansion archive leaves the expansion unopened; the folder the
// player points at next is searched.
TEST_F(UnitArtTest, TheExpansionArchiveIsOpenedAgainAfterAFailureAndPerGameFolder) {
  const qv7assets::MixFile empty = qv7assets::MixFile::open_bytes(qv7fixtures::write_mix({}));
  TestFolder without = expansion_sprite_folder(qv7gametest::sprite_of_width(22));
  // This takes the sprite archive out of the expansion but leaves qv7md.mix itself, so the first
  // load finds nothing to open.
  without.nested["qv7md.mix"].erase("tarrmd.mix");
  use(without, dir_);
  EXPECT_THROW(qv7engine::load_unit_shp(empty, "NewGuy"), std::runtime_error);

  qv7fixtures::ScratchDir second;
  use(expansion_sprite_folder(qv7gametest::sprite_of_width(22)), second);
  qv7fixtures::capture_log();
  // No reset is called between the loads. A failure that was remembered would make this one throw
  // as well.
  EXPECT_EQ(qv7engine::load_unit_shp(empty, "NewGuy").width(), 22);

  qv7fixtures::ScratchDir third;
  use(expansion_sprite_folder(qv7gametest::sprite_of_width(34)), third);
  // The width tells the folders apart: 34 belongs to the third one, while 22 would mean that the
  // second folder's archive was still in use.
  EXPECT_EQ(qv7engine::load_unit_shp(empty, "NewGuy").width(), 34);
  qv7fixtures::captured_log();
}

// Art of one image whose sequence section holds each form a value may take.
TEST(AnimFromArt, ReadsEachOfTheFourSequencesWithItsDefaults) {
  struct Case {
    const char* value;
    SeqEntry want;
  };
  // A missing value or one without leading digits becomes 0, and a second value below 1 becomes 1:
  // "7" gives 7, 1, 0 and "-3,-2,5" gives -3, 1, 5. The first value may stay negative, "2abc"
  // reads as 2, and a fourth field is ignored.
  const Case cases[] = {
      {"56,4,4", {56, 4, 4}},   {"56,0,4", {56, 1, 4}}, {"-3,-2,5", {-3, 1, 5}}, {"7", {7, 1, 0}},
      {"x,3,2", {0, 3, 2}},     {"+4,2abc,1", {4, 2, 1}}, {"1,2,3,E", {1, 2, 3}},
  };
  for (const Case& c : cases) {
    const qv7assets::Ini ini = qv7assets::Ini::parse("[GI]\nSequence=GISeq\n[GISeq]\nFireUp=" +
                                                     std::string(c.value) + "\nWalk=9,6,6\n");
    const qv7assets::Art art = qv7assets::Art::load(ini);
    qv7fixtures::capture_log();
    const UnitAnimSeq seq = qv7engine::anim_from_art(art, "GI");
    qv7fixtures::captured_log();
    EXPECT_EQ(seq.fire_up, c.want) << c.value;
    EXPECT_EQ(seq.walk, (SeqEntry{9, 6, 6}));
    // The section gives no Ready or Die1, so these keep their defaults although the two sequences
    // beside them were read.
    EXPECT_EQ(seq.ready, SeqEntry{});
    EXPECT_EQ(seq.die1, SeqEntry{});
  }
}

TEST(AnimFromArt, AnImageWithoutSequenceGetsTheDefaultsAndOneLine) {
  // The section exists but names no sequence. The Ready values in [Other] must not be picked up,
  // since nothing links that section to the image.
  const qv7assets::Ini ini = qv7assets::Ini::parse("[GI]\nCameo=GIICON\n[Other]\nReady=5,5,5\n");
  const qv7assets::Art art = qv7assets::Art::load(ini);
  qv7fixtures::capture_log();
  const UnitAnimSeq seq = qv7engine::anim_from_art(art, "GI");
  EXPECT_EQ(qv7fixtures::captured_log(), "[anim] image=GI fireup=0,1,0 die1=0,1\n");
  // The default is 0, 1, 0 and not all zeros: the second value is 1 even when no sequence was
  // read.
  for (const SeqEntry& e : {seq.ready, seq.walk, seq.fire_up, seq.die1}) EXPECT_EQ(e, (SeqEntry{0, 1, 0}));
}

}  // namespace unit_assets_test
