// The building tables abandon the whole load on a missing required file or a file that does not
// decode; a missing cameo is no error.
#include <gtest/gtest.h>

#include <string>

#include "game/assets/building_assets.h"
#include "tests/game/assets/building_folder.h"
#include "tests/fixtures/log_capture.h"

namespace {

using qv7gametest::BuildingFolder;
using qv7gametest::generic_sprite_name;

// Runs the load with the log captured and drops the text, for tests that look only at the error.
std::string quiet_error(BuildingFolder& f) {
  qv7fixtures::capture_log();
  std::string e = f.error();
  qv7fixtures::captured_log();
  return e;
}

TEST(BuildingAssetsErrors, AMainSpriteNoTheaterVariantResolves) {
  BuildingFolder f;
  BuildingFolder::drop(f.sprites(), generic_sprite_name("GAPOWR"));
  EXPECT_EQ(quiet_error(f), "no theater candidate resolved for GAPOWR");
}

TEST(BuildingAssetsErrors, TheMessageNamesTheImageNotTheId) {
  BuildingFolder f;
  // The folder has no sprite for BOILER. The error names that image, which the rules put in place
  // of the id NAPOWR.
  f.rules = "[NAPOWR]\nImage=BOILER\n";
  EXPECT_EQ(quiet_error(f), "no theater candidate resolved for BOILER");
}

TEST(BuildingAssetsErrors, ASpriteThatDoesNotDecodeIsNotFound) {
  BuildingFolder f;
  // The good sprite is removed first, so the three broken bytes are the only entry under this
  // name.
  BuildingFolder::drop(f.sprites(), "tesla.shp");
  f.sprites().emplace_back("tesla.shp", std::vector<uint8_t>{1, 2, 3});
  EXPECT_EQ(quiet_error(f), "no theater candidate resolved for TESLA");
}

TEST(BuildingAssetsErrors, ANamedBuildUpSpriteThatIsMissing) {
  BuildingFolder f;
  // A build-up sprite is required once the art names it, just like a main sprite.
  f.art = "[GAWEAP]\nBuildup=GAWEAPMK\n";
  EXPECT_EQ(quiet_error(f), "no theater candidate resolved for GAWEAPMK");
}

TEST(BuildingAssetsErrors, TheArchivesItOpens) {
  {
    BuildingFolder f;
    f.folder().nested["qv7.mix"].erase("cache.mix");
    EXPECT_EQ(quiet_error(f), "mix: nested entry not found: cache.mix");
  }
  {
    BuildingFolder f;
    f.folder().nested["language.mix"].erase("cameo.mix");
    // The named cameo makes the roster itself open the archive; the next test leaves the name out.
    f.art = "[GAPOWR]\nCameo=POWRICON\n";
    EXPECT_EQ(quiet_error(f), "mix: nested entry not found: cameo.mix");
  }
}

TEST(BuildingAssetsErrors, CameoArchiveIsOpenedOnlyForANamedCameo) {
  BuildingFolder f;
  f.folder().nested["language.mix"].erase("cameo.mix");
  // The roster gets through without the archive; the cameo extras after it need it.
  qv7fixtures::capture_log();
  EXPECT_EQ(f.error(), "mix: nested entry not found: cameo.mix");
  const std::string log = qv7fixtures::captured_log();
  // A line for GAROBO shows that the roster was being loaded without the archive, and the absence
  // of any "[sw]" line shows that the load stopped before writing one.
  EXPECT_NE(log.find("[building] GAROBO "), std::string::npos);
  EXPECT_EQ(log.find("[sw] "), std::string::npos);
}

TEST(BuildingAssetsErrors, ThePalettesOfTheCacheArchive) {
  for (const char* name : {"unittem.pal", "cameo.pal"}) {
    SCOPED_TRACE(name);
    BuildingFolder f;
    // Each palette is removed from its own fresh folder, so the error can only come from that one.
    BuildingFolder::drop(f.cache(), name);
    EXPECT_EQ(quiet_error(f), std::string(name) + " not found in qv7.mix/cache.mix");
  }
}

TEST(BuildingAssetsErrors, DecodeErrorsPassThrough) {
  {
    BuildingFolder f;
    BuildingFolder::drop(f.cache(), "cameo.pal");
    // A palette holds 256 colours of 3 bytes each, 768 in all, so 10 bytes are too few.
    f.cache().emplace_back("cameo.pal", std::vector<uint8_t>(10, 0));
    EXPECT_EQ(quiet_error(f), "pal: need 768 bytes");
  }
  {
    BuildingFolder f;  // a building's own palette that is there but broken
    // Palette=ANIM in the art leads to animtem.pal in this archive.
    f.folder().nested["qv7.mix"]["temperat.mix"] = {{"animtem.pal", std::vector<uint8_t>(10, 0)}};
    f.art = "[GAPOWR]\nPalette=ANIM\n";
    EXPECT_EQ(quiet_error(f), "pal: need 768 bytes");
  }
  {
    BuildingFolder f;
    f.art = "[GAPOWR]\nCameo=POWRICON\n";
    f.cameos().emplace_back("powricon.shp", std::vector<uint8_t>{1, 2, 3});
    // rfind with position 0 tests for a prefix, so the decoder's wording after "shp: " is left
    // open. Unlike a broken main sprite, a broken cameo keeps its decode error.
    EXPECT_EQ(quiet_error(f).rfind("shp: ", 0), 0u);
  }
}

TEST(BuildingAssetsErrors, NoLineIsWrittenForTheEntryThatFailed) {
  BuildingFolder f;
  BuildingFolder::drop(f.sprites(), generic_sprite_name("GAPILE"));
  qv7fixtures::capture_log();
  EXPECT_EQ(f.error(), "no theater candidate resolved for GAPILE");
  const std::string log = qv7fixtures::captured_log();
  // GAPOWR is loaded before GAPILE, so its line is already written when the load fails. An entry's
  // line follows only after its files have loaded.
  EXPECT_NE(log.find("[building] GAPOWR "), std::string::npos);
  EXPECT_EQ(log.find("[building] GAPILE "), std::string::npos);
}

}  // namespace
