/*
 * Loads the building tables from a small scratch game folder and compares them with what the rules
 * text, the art text and the sprites ask for. A test makes a BuildingFolder, sets its texts and
 * adds sprites, starts the log capture, loads, and reads the capture back. Texts and sprites have
 * to be in place before load(), because that call writes the folder and parses the texts. The
 * result is a set of parallel tables that share one index, the position of the id in kRoster, so
 * at() finds the row to check.
 */
#include "game/assets/building_assets.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/world/wall_layout.h"
#include "tests/game/assets/building_folder.h"
#include "tests/fixtures/log_capture.h"

namespace {

using qv7engine::BuildingAssets;
using qv7engine::kRoster;
using qv7engine::LeptonXY;
using qv7gametest::BuildingFolder;
using qv7gametest::sprite_frames;

// The loader's lines of the roster entries in the captured error stream.
std::vector<std::string> lines_of(const std::string& text) {
  // A line counts if it starts with the tag and also carries " fnd=", so other tagged lines are
  // dropped. The order of the stream is kept, which is what lets lines[i] be compared with roster
  // entry i.
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("[building]", 0) == 0 && line.find(" fnd=") != std::string::npos)
      out.push_back(line);
  return out;
}

// The roster index of an id of kRoster.
std::size_t at(const char* id) {
  for (std::size_t i = 0; i < kRoster.size(); ++i)
    if (std::string(kRoster[i]) == id) return i;
  // An unknown id fails the test but still yields a valid index, so the caller's table reads stay
  // in range while the test runs on.
  ADD_FAILURE() << id << " is not in the roster";
  return 0;
}

TEST(BuildingAssetsLoad, EveryRosterEntryLoadsInRosterOrderWithOneLineEach) {
  BuildingFolder f;
  // The capture has to start before the load, or the loader's lines would not be in it.
  qv7fixtures::capture_log();
  const BuildingAssets a = f.load();
  const std::vector<std::string> lines = lines_of(qv7fixtures::captured_log());

  // Fatal on a mismatch, because the loop below indexes the tables by roster position. The count
  // is written out as a number, so a change of the roster has to be made here too.
  ASSERT_EQ(a.types.size(), 41u);
  for (std::size_t i = 0; i < kRoster.size(); ++i) {
    EXPECT_EQ(a.types[i].name, kRoster[i]);
    EXPECT_EQ(a.types[i].image, kRoster[i]);  // no Image key: the id
    EXPECT_TRUE(a.art[i].has_main);
    // BuildingFolder stores a sprite of two frames for each roster id.
    EXPECT_EQ(a.art[i].main_shp.frame_count(), 2);
  }
  // The side tables need one row per roster entry as well, even where no key fills them.
  for (const std::size_t n : {a.art.size(), a.combat.size(), a.is_wall.size(), a.is_naval.size(),
                              a.water_bound.size(), a.factory_of.size(), a.wall_fill.size(),
                              a.docks.size()})
    EXPECT_EQ(n, 41u);
  EXPECT_TRUE(a.loaded);

  ASSERT_EQ(lines.size(), 41u);
  // Without any rules text strength and adjacency are 0, the reader's values for absent keys, not
  // the 1 and 2 of a default BuildingTypeDef. A missing build-up or cameo still leaves ok=y.
  EXPECT_EQ(lines[0],
            "[building] GACNST fnd=1x1 str=0 cost=0 power=0 adj=0 tech=0 conyard=n buildup=n "
            "cameo=n ok=y prereq=[]");
  // The tag, a blank, the six letters of the id and one more blank make 18 characters. The last
  // blank shows that the id ends there.
  EXPECT_EQ(lines[40].substr(0, 18), "[building] GAROBO ");

  // The unit palette of the art chain's theater and cameo.pal, which the sidebar starts from.
  EXPECT_EQ(a.unit_palette[1].r, 200);
  // The folder marks unittem.pal with 50 and cameo.pal with 60, and the red of entry 1 is four
  // times the mark: 200 and 240. The different marks show which file a palette came from.
  EXPECT_EQ(a.cameo_palette[1].r, 240);
  EXPECT_EQ(a.sidebar_palette[1].r, 240);
}

TEST(BuildingAssetsLoad, BuildingWideValuesHaveTheirDefaults) {
  BuildingFolder f;
  qv7fixtures::capture_log();
  const BuildingAssets a = f.load();
  qv7fixtures::captured_log();
  // Neither text has a section here, so these are the values a load gives when the keys are
  // absent.
  EXPECT_DOUBLE_EQ(a.condition_yellow, 0.5);
  EXPECT_EQ(a.repair_step, 8);
  EXPECT_DOUBLE_EQ(a.repair_percent, 0.15);
  EXPECT_DOUBLE_EQ(a.repair_rate, 0.016);
  EXPECT_DOUBLE_EQ(a.refund_percent, 0.5);
  EXPECT_DOUBLE_EQ(a.unit_repair_rate, 0.016);
  EXPECT_EQ(a.allied_survivor_divisor, 500);
  EXPECT_EQ(a.soviet_survivor_divisor, 250);
  EXPECT_EQ(a.third_survivor_divisor, 750);
}

TEST(BuildingAssetsLoad, BuildingWideValuesFromTheRules) {
  BuildingFolder f;
  // The values are written in different forms on purpose: with a fraction, negative, with a
  // percent sign, and as a bare number where a percentage is read.
  f.rules =
      "[General]\nRepairStep=9.9\nRepairPercent=20%\nRepairRate=.02\nRefundPercent=40\n"
      "URepairRate=.03\nAlliedSurvivorDivisor=600.7\nSovietSurvivorDivisor=-3.5\n"
      "ThirdSurvivorDivisor=100\n"
      "[AudioVisual]\nConditionYellow=30%\n";
  qv7fixtures::capture_log();
  const BuildingAssets a = f.load();
  qv7fixtures::captured_log();
  EXPECT_DOUBLE_EQ(a.condition_yellow, 0.3);  // [General] else [AudioVisual]
  EXPECT_EQ(a.repair_step, 9);
  EXPECT_DOUBLE_EQ(a.repair_percent, 0.2);
  EXPECT_DOUBLE_EQ(a.repair_rate, 0.02);
  // A bare 40 is divided by 100 just as 40% would be, while the rates above and below are taken as
  // written.
  EXPECT_DOUBLE_EQ(a.refund_percent, 0.4);
  EXPECT_DOUBLE_EQ(a.unit_repair_rate, 0.03);
  EXPECT_EQ(a.allied_survivor_divisor, 600);
  // Fractions are cut toward zero, so -3.5 gives -3 and not -4; 9.9 and 600.7 likewise lose only
  // their fraction.
  EXPECT_EQ(a.soviet_survivor_divisor, -3);
  EXPECT_EQ(a.third_survivor_divisor, 100);
}

TEST(BuildingAssetsLoad, TheLogLineCarriesTheTypeAndWhatLoaded) {
  BuildingFolder f;
  // The prerequisites are given in lower case with a blank after the comma; the line prints them
  // in upper case and joined without blanks.
  f.rules =
      "[GACNST]\nStrength=1500\nCost=3000\nPower=-25\nAdjacent=3\nTechLevel=2\n"
      "ConstructionYard=yes\nPrerequisite=power, radar\n";
  f.art = "[GACNST]\nFoundation=4x3\nBuildup=GACNSTMK\nCameo=YARDICON\n";
  // Four frames tell the build-up from the main sprite, which has two.
  f.add_sprite("GACNSTMK", sprite_frames(4));
  // The canvas is 60 pixels wide instead of the helper's usual 4, so the width checked below
  // proves that this file was the one found for YARDICON.
  f.cameos().emplace_back("yardicon.shp", sprite_frames(1, 60));
  qv7fixtures::capture_log();
  const BuildingAssets a = f.load();
  const std::vector<std::string> lines = lines_of(qv7fixtures::captured_log());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0],
            "[building] GACNST fnd=4x3 str=1500 cost=3000 power=-25 adj=3 tech=2 conyard=y "
            "buildup=y cameo=y ok=y prereq=[POWER,RADAR]");
  EXPECT_TRUE(a.art[0].has_cameo);
  EXPECT_EQ(a.art[0].cameo_shp.width(), 60);
  EXPECT_EQ(a.art[0].buildup_shp.frame_count(), 4);
}

TEST(BuildingAssetsLoad, ACameoMissingFromItsArchiveIsNoError) {
  BuildingFolder f;
  // The folder's cameo archive starts empty, so this name leads to no file.
  f.art = "[GAPOWR]\nCameo=POWRICON\n";
  qv7fixtures::capture_log();
  const BuildingAssets a = f.load();
  const std::vector<std::string> lines = lines_of(qv7fixtures::captured_log());
  const std::size_t i = at("GAPOWR");
  // The type keeps the name from the art text even when no sprite is found for it; has_cameo in
  // the art table is what tells whether there is a picture.
  EXPECT_EQ(a.types[i].cameo, "POWRICON");
  EXPECT_FALSE(a.art[i].has_cameo);
  EXPECT_EQ(a.art[i].cameo_shp.frame_count(), 0);
  ASSERT_GT(lines.size(), i);
  EXPECT_NE(lines[i].find(" cameo=n ok=y"), std::string::npos) << lines[i];
}

// Frames of the build-up sprite, BuildupTime, and the play time in seconds: the first half of
// the frames, each shown for trunc(900 x BuildupTime / half) logic frames, at least one.
struct BuildupCase {
  int frames;
  const char* buildup_time;  // empty: the default 0.06
  // Logic frames divided by 15, the number shown per second. As 900 of them make a minute,
  // BuildupTime counts minutes: 20 frames give half 10, trunc(900 x 0.06 / 10) = 5, hence 10 x 5 =
  // 50 logic frames.
  double seconds;
};

TEST(BuildingAssetsLoad, BuildUpPlayTimeFollowsTheFrameCountAndTheBuildUpTime) {
  const BuildupCase cases[] = {
      {1, "", 0},               // one frame: no animation
      {20, "", 50.0 / 15},      // half 10, 5 frames each
      {40, "", 40.0 / 15},      // half 20, 2 frames each
      {16, "", 48.0 / 15},      // half 8, trunc(6.75) = 6
      {20, ".12", 100.0 / 15},  // half 10, trunc(10.8) = 10
      {20, ".001", 10.0 / 15},  // trunc(0.09) = 0 becomes 1
      {3, "", 54.0 / 15},       // half 1
  };
  for (const BuildupCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.frames) + " frames, BuildupTime " + c.buildup_time);
    // A new folder for each case, since add_sprite appends and an earlier PILEUP would otherwise
    // stay in the list beside the new one.
    BuildingFolder f;
    if (*c.buildup_time) f.rules = std::string("[General]\nBuildupTime=") + c.buildup_time + "\n";
    f.art = "[GAPILE]\nBuildup=PILEUP\n";
    f.add_sprite("PILEUP", sprite_frames(c.frames));
    qv7fixtures::capture_log();
    const BuildingAssets a = f.load();
    qv7fixtures::captured_log();
    const auto& art = a.art[at("GAPILE")];
    // True for the sprite of one frame too: it counts as loaded although its play time is 0.
    EXPECT_TRUE(art.has_buildup);
    EXPECT_EQ(art.buildup_shp.frame_count(), c.frames);
    EXPECT_DOUBLE_EQ(art.buildup_seconds, c.seconds);
    EXPECT_EQ(a.art[at("GAPOWR")].buildup_seconds, 0);  // no build-up named
    EXPECT_FALSE(a.art[at("GAPOWR")].has_buildup);
  }
}

TEST(BuildingAssetsLoad, TheImageNamesTheSpriteAndTheArtSection) {
  BuildingFolder f;
  f.rules = "[GAPOWR]\nImage=DYNAMO\n";
  // The section under the building's own id is a decoy: a width of 5 would show that the art was
  // looked up by id instead of by image.
  f.art = "[DYNAMO]\nFoundation=2x2\nCameo=DYNICON\n[GAPOWR]\nFoundation=5x5\n";
  f.add_sprite("DYNAMO", sprite_frames(3));
  qv7fixtures::capture_log();
  const BuildingAssets a = f.load();
  qv7fixtures::captured_log();
  const std::size_t i = at("GAPOWR");
  EXPECT_EQ(a.types[i].image, "DYNAMO");
  EXPECT_EQ(a.types[i].foundation_w, 2);
  EXPECT_EQ(a.types[i].cameo, "DYNICON");
  EXPECT_EQ(a.art[i].main_shp.frame_count(), 3);
}

TEST(BuildingAssetsLoad, EachBuildingGetsItsOwnCopyOfTheTheaterPaletteItNames) {
  BuildingFolder f;
  // animtem.pal is in the temperate theater's archive of the standard folder.
  f.art = "[GAPOWR]\nPalette=ANIM\n[NAPOWR]\nPalette=anim\n[GAPILE]\nPalette=NOSUCH\n";
  qv7fixtures::capture_log();
  const BuildingAssets a = f.load();
  qv7fixtures::captured_log();
  const auto& gapowr = a.art[at("GAPOWR")].palette;
  const auto& napowr = a.art[at("NAPOWR")].palette;
  // Fatal, because the pointers are dereferenced next.
  ASSERT_NE(gapowr, nullptr);
  ASSERT_NE(napowr, nullptr);
  EXPECT_EQ((*gapowr)[1].r, 120);
  // This compares the pointers, not the colours. Both names lead to the same file whatever their
  // case, yet the buildings must not share one palette object.
  EXPECT_NE(gapowr, napowr);
  EXPECT_EQ(a.art[at("GAPILE")].palette, nullptr);  // the file is missing
  EXPECT_EQ(a.art[at("GAWEAP")].palette, nullptr);  // none named
}

// The rules reader's flag rule for BuildingTypeDef::wall, the whole-word test for is_wall.
struct WallCase {
  const char* value;
  bool wall;
  bool is_wall;
};

TEST(BuildingAssetsLoad, TheTwoWallFlagsFollowTheirOwnRules) {
  // "1" and "Yessir" set wall but not is_wall, which wants a whole word such as yes or true in any
  // case. The blank after "yes " changes neither result.
  const WallCase cases[] = {{"Yes", true, true}, {"1", true, false}, {"TRUE", true, true},
                            {"no", false, false}, {"yes ", true, true}, {"Yessir", true, false}};
  for (const WallCase& c : cases) {
    SCOPED_TRACE(c.value);
    BuildingFolder f;
    // One value goes into three keys, so the checks below also show that Naval and WaterBound
    // follow the whole-word rule of is_wall.
    f.rules = std::string("[NAWALL]\nWall=") + c.value + "\nNaval=" + c.value + "\nWaterBound=" +
              c.value + "\n";
    qv7fixtures::capture_log();
    const BuildingAssets a = f.load();
    qv7fixtures::captured_log();
    const std::size_t i = at("NAWALL");
    EXPECT_EQ(a.types[i].wall, c.wall);
    EXPECT_EQ(a.is_wall[i], c.is_wall ? 1 : 0);
    EXPECT_EQ(a.is_naval[i], c.is_wall ? 1 : 0);
    EXPECT_EQ(a.water_bound[i], c.is_wall ? 1 : 0);
  }
}

TEST(BuildingAssetsLoad, WallDamageLevelsOnlyForWalls) {
  BuildingFolder f;
  f.rules = "[NAWALL]\nWall=yes\n[GAWALL]\nWall=yes\n[GAPOWR]\nWall=no\n";
  f.art = "[NAWALL]\nDamageLevels=3\n[GAWALL]\nDamageLevels=0\n[GAPOWR]\nDamageLevels=3\n";
  qv7fixtures::capture_log();
  const BuildingAssets a = f.load();
  qv7fixtures::captured_log();
  EXPECT_EQ(a.types[at("NAWALL")].damage_levels, 3);
  // A wall has at least one level, so the 0 of the art text is raised to 1.
  EXPECT_EQ(a.types[at("GAWALL")].damage_levels, 1);
  // The 3 in the art text is ignored because the building is not a wall.
  EXPECT_EQ(a.types[at("GAPOWR")].damage_levels, 0);
  EXPECT_EQ(a.types[at("GAPILE")].damage_levels, 0);
}

TEST(BuildingAssetsLoad, DockingOffsetsByTheTruncatedCount) {
  BuildingFolder f;
  f.rules =
      "[GADEPT]\nNumberOfDocks=2.9\n[NADEPT]\nNumberOfDocks=-1\n[GAAIRC]\nNumberOfDocks=3\n"
      "[GAYARD]\nNumberOfDocks=1e9\n";
  f.art =
      "[GADEPT]\nDockingOffset0=10,-20,30\nDockingOffset1=40,50,60\nDockingOffset2=7,8,9\n"
      "[GAAIRC]\nDockingOffset0=1,2,3\nDockingOffset1=4,5\n";
  qv7fixtures::capture_log();
  const BuildingAssets a = f.load();
  qv7fixtures::captured_log();
  // 2.9 docks are cut to 2, so DockingOffset2 is not read. The third number of an offset, here 30
  // and 60, is dropped.
  EXPECT_EQ(a.docks[at("GADEPT")], (std::vector<LeptonXY>{{10, -20}, {40, 50}}));
  // A negative count gives an empty list.
  EXPECT_TRUE(a.docks[at("NADEPT")].empty());
  // Two numbers are not an offset: the pair stays (0, 0); a missing key likewise.
  EXPECT_EQ(a.docks[at("GAAIRC")], (std::vector<LeptonXY>{{1, 2}, {0, 0}, {0, 0}}));
  // A count beyond reason reads no more than the bound.
  EXPECT_EQ(a.docks[at("GAYARD")].size(), std::size_t(qv7engine::kMaxDocks));
  EXPECT_TRUE(a.docks[at("GAPOWR")].empty());
}

TEST(BuildingAssetsLoad, SideTablesFromTheRules) {
  BuildingFolder f;
  f.rules =
      "[GAPILL]\nBuildCat=COMBAT\nGuardRange=5.5\n[GAPOWR]\nBuildCat=Power\n"
      "[GAYARD]\nFactory=UnitType\nNaval=yes\n[GAPILE]\nFactory=infantrytype\n"
      "[CAOILD]\nInvisibleInGame=yes\n";
  qv7fixtures::capture_log();
  const BuildingAssets a = f.load();
  qv7fixtures::captured_log();
  EXPECT_EQ(a.combat[at("GAPILL")], 1);
  EXPECT_EQ(a.combat[at("GAPOWR")], 0);
  // The table holds the result of wall_fill_range for GuardRange, not the range itself; a building
  // without the key gets the result for 0.
  EXPECT_EQ(a.wall_fill[at("GAPILL")], qv7engine::wall_fill_range(5.5));
  EXPECT_EQ(a.wall_fill[at("GAPOWR")], qv7engine::wall_fill_range(0));
  EXPECT_EQ(a.factory_of[at("GAYARD")], "UnitType");
  // UnitType alone is kind 2, and Naval=yes makes it 3, while factory_of keeps the text as
  // written.
  EXPECT_EQ(a.types[at("GAYARD")].factory_kind, 3);
  EXPECT_EQ(a.factory_of[at("GAPILE")], "infantrytype");  // raw, though no factory kind
  EXPECT_EQ(a.types[at("GAPILE")].factory_kind, 0);
  EXPECT_EQ(a.factory_of[at("GAPOWR")], "");
  // The flag is read from the rules but kept in the art table, not in the type.
  EXPECT_TRUE(a.art[at("CAOILD")].invisible);
  EXPECT_FALSE(a.art[at("GAPOWR")].invisible);
}

TEST(BuildingAssetsLoad, WeaponsAndThePoweredUnitAreFilledAfterTheLine) {
  BuildingFolder f;
  // GATOW reaches its weapon through the section that Primary names. The two PowersUnit entries
  // differ in that ROBO has a section with an Image and TANK has no section at all.
  f.rules =
      "[GATOW]\nPrimary=Gun\nTurret=yes\nROT=6\n[Gun]\nDamage=40\nRange=6\nROF=20\n"
      "[GAROBO]\nPowersUnit=ROBO\n[ROBO]\nImage=DRONE\n[NAIRON]\nPowersUnit=TANK\n";
  qv7fixtures::capture_log();
  const BuildingAssets a = f.load();
  qv7fixtures::captured_log();
  const auto& tower = a.types[at("GATOW")];
  EXPECT_TRUE(tower.armed);
  EXPECT_TRUE(tower.weapons[0].present);
  EXPECT_EQ(tower.weapons[0].damage, 40);
  EXPECT_TRUE(tower.turret);
  EXPECT_EQ(tower.rot, 6);
  EXPECT_FALSE(a.types[at("GAPOWR")].armed);
  EXPECT_EQ(a.types[at("GAROBO")].powers_unit_image, "DRONE");
  EXPECT_EQ(a.types[at("NAIRON")].powers_unit_image, "TANK");  // no Image: the name itself
  EXPECT_EQ(a.types[at("GAPOWR")].powers_unit_image, "");
}

}  // namespace
