// Unit rosters built on the synthetic game folder: the fixed rosters with their costs,
// prerequisites, cameos and combat profiles, and the rows a roster leaves out.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "assets/art.h"
#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "game/assets/game_data_access.h"
#include "game/assets/map_bundle.h"
#include "game/assets/unit_assets.h"
#include "game/assets/unit_roster.h"
#include "game/rules/unit_resolve.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/archive_edit.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/palettes.h"

namespace unit_roster_folder_test {

using qv7engine::UnitRoster;
using qv7engine::UnitRosterEnt;
using qv7fixtures::ScratchDir;

using Loader = UnitRoster (*)(const std::string&, const qv7assets::MixFile&, const qv7engine::UnitAssets&,
                              const qv7assets::Rules&, const qv7assets::Art&);

std::vector<std::string> names_of(const UnitRoster& r) {
  std::vector<std::string> out;
  for (const qv7engine::UnitTypeDef& t : r.types) out.push_back(t.name);
  return out;
}

// Runs roster loaders against the suite's shared folder and keeps the log of the latest run. The
// archives, rules and art are opened once per test as members, and the run overloads hand them to
// the loader.
class UnitRosterFolder : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    qv7engine::set_install_dir(folder());
    // The art chain and the two asset caches outlive a single test, so they are cleared here;
    // otherwise a loader could find art that an earlier test had set up.
    qv7engine::g_art_chain = nullptr;
    qv7engine::reset_asset_fs();
    qv7engine::reset_unit_shp_expansion();
    units_.pal = qv7gamedata::game_palette();
  }
  void TearDown() override {
    // Puts back the chain that was in force when the fixture was built, then clears the asset file
    // system again so that nothing found during this test carries over.
    qv7engine::g_art_chain = old_chain_;
    qv7engine::reset_asset_fs();
  }

  // A plain roster function matches both this overload and the template below, and C++ prefers the
  // one that is not a template. The lambda captures variables and cannot become a function
  // pointer, so the inner call goes to the template and does not come back here.
  UnitRoster run(Loader loader) { return run([&] { return loader(dir(), main_, units_, rules_, art_); }); }
  UnitRoster run(const std::vector<UnitRosterEnt>& rows, bool rules_prerequisites) {
    return run(rows, rules_prerequisites, rules_, art_);
  }
  UnitRoster run(const std::vector<UnitRosterEnt>& rows, bool rules_prerequisites,
                 const qv7assets::Rules& rules, const qv7assets::Art& art) {
    return run([&] {
      // The table is passed as a pointer and a count, so an empty list arrives as count 0 and its
      // pointer is not to be read.
      return qv7engine::load_unit_roster_table(dir(), main_, units_, rules, art, rows.data(), rows.size(),
                                               rules_prerequisites);
    });
  }
  template <typename F>
  UnitRoster run(F load) {
    // Capturing starts right before the load and is read right after it, so log_ holds the lines
    // of the latest run alone.
    qv7fixtures::capture_log();
    UnitRoster r = load();
    log_ = qv7fixtures::captured_log();
    return r;
  }
  // The added newline pins the end of the line: a search for "producible=5" does not match
  // "producible=51". The start is not pinned, so text in front of the match is allowed.
  bool logged(const std::string& line) const { return log_.find(line + "\n") != std::string::npos; }
  // The one input that a derived fixture can redirect. The members below are always read from
  // folder(), whatever this returns.
  virtual std::string dir() const { return folder(); }

  // Taken while the fixture is constructed, which GoogleTest does before SetUp, so it still sees
  // the chain that SetUp sets to null.
  const qv7assets::TheaterChain* old_chain_ = qv7engine::g_art_chain;
  const qv7assets::MixFile main_ = qv7assets::MixFile::open_path(folder() + qv7engine::kBaseMainArchive);
  const qv7assets::Ini rules_ini_ = qv7engine::load_ini_from_qv7md(folder(), "rulesmd.ini");
  const qv7assets::Ini art_ini_ = qv7engine::load_ini_from_qv7md(folder(), "artmd.ini");
  // Members are initialised in the order of their declaration, so the two parsed files have to
  // stay above the rules and art that are loaded from them.
  const qv7assets::Rules rules_ = qv7assets::Rules::load(rules_ini_);
  const qv7assets::Art art_ = qv7assets::Art::load(art_ini_);
  qv7engine::UnitAssets units_;
  std::string log_;
};

TEST_F(UnitRosterFolder, ComputerPlayersRosterTakesEveryRowOfTheFolder) {
  const UnitRoster r = run(qv7engine::load_ai_skirmish_roster);
  const std::vector<std::string> expected = {
      "E2", "DOG", "FLAKT", "SHK", "TERROR", "DESO", "IVAN", "HTNK", "HTK", "APOC", "V3", "DRON",
      "TTNK", "DTRUCK", "E1", "GGI", "ADOG", "SNIPE", "TANY", "CLEG", "GHOST", "MTNK", "FV", "SREF",
      "MGTK", "TNKD", "SUB", "DRED", "HYD", "SQD", "DEST", "AEGIS", "CARRIER", "DLPH", "ZEP",
      "SHAD", "JUMPJET", "HARV", "CMIN", "ENGINEER", "SENGINEER", "SPY", "AMCV", "SMCV", "CCOMAND",
      "CIVAN", "ORCA", "BEAG", "ROBO", "BFRT", "SCHP"};
  // Compares the order as well as the names; the checks by index further down depend on it.
  EXPECT_EQ(names_of(r), expected);
  EXPECT_TRUE(logged("[unit-roster] producible=51")) << log_;
  // The cameo lists run parallel to the types, one slot per row, and the loop below indexes all
  // three with the same i. A wrong size must therefore stop the test here.
  ASSERT_EQ(r.cameos.size(), 51u);
  ASSERT_EQ(r.has_cameo.size(), 51u);
  for (size_t i = 0; i < r.types.size(); ++i) {
    SCOPED_TRACE(r.types[i].name);
    EXPECT_EQ(r.has_cameo[i], 1);
    EXPECT_GT(r.cameos[i].frame_count(), 0);
    EXPECT_EQ(r.types[i].cameo, r.types[i].name + "ICON");
    EXPECT_EQ(r.types[i].cost, rules_.cost(r.types[i].name));
    EXPECT_FALSE(r.types[i].teleport_harvester || r.types[i].harvester || r.types[i].naval);
  }

  // Every vehicle row has voxel art: one bundle each, in row order, its profile the entry's.
  std::vector<std::string> bundle_images;
  for (const qv7engine::VehicleAssets& v : r.vehicles) {
    EXPECT_TRUE(v.ok);
    bundle_images.push_back(v.combat.image);
  }
  std::vector<std::string> vehicle_rows;
  // Walks the bundles separately from the types: k moves on only for a vehicle row, because
  // infantry rows have no bundle.
  size_t k = 0;
  for (const qv7engine::UnitTypeDef& t : r.types) {
    if (t.kind != qv7engine::kUnitKindVehicle) {
      EXPECT_FALSE(t.combat.vehicle) << t.name;  // the jumping infantry too
      continue;
    }
    vehicle_rows.push_back(t.name);
    // Stops the test before the next line could index past the last bundle.
    ASSERT_LT(k, r.vehicles.size());
    EXPECT_EQ(t.combat, r.vehicles[k++].combat) << t.name;
  }
  // Equal lists prove that no bundle was skipped, doubled or swapped, which the matching in the
  // loop could not show for bundles left over at the end.
  EXPECT_EQ(bundle_images, vehicle_rows);
  EXPECT_EQ(r.vehicles.size(), 31u);

  const qv7engine::UnitTypeDef& e2 = r.types[0];
  EXPECT_EQ(e2.cost, 100);
  EXPECT_EQ(e2.tech_level, 1);
  EXPECT_EQ(e2.kind, qv7engine::kUnitKindInfantry);
  EXPECT_EQ(e2.prerequisites, std::vector<std::string>{"BARRACKS"});
  // Speed 4 becomes 4 * 256 / 100 = 10.24, cut to 10, and 10 * 15 / 256 gives 0.5859375.
  EXPECT_DOUBLE_EQ(e2.combat.speed, 10 * 15 / 256.0);  // Speed=4
  const qv7engine::UnitTypeDef& htnk = r.types[7];
  EXPECT_EQ(htnk.cost, 900);
  EXPECT_EQ(htnk.tech_level, 2);
  // Comes from the rules here. The roster for the Soviet developer mode lists the same tank with
  // NAWEAP, taken from its row.
  EXPECT_EQ(htnk.prerequisites, std::vector<std::string>{"FACTORY"});
  EXPECT_TRUE(htnk.combat.vehicle);
  EXPECT_TRUE(htnk.combat.has_turret);
  EXPECT_EQ(htnk.combat.rot, 4);
  EXPECT_EQ(htnk.combat.primary_projectile.muzzle_forward, 120);
  EXPECT_EQ(r.types[23].prerequisites, (std::vector<std::string>{"FACTORY", "TECH"}));  // SREF
}

TEST_F(UnitRosterFolder, FixedRostersOfTheDeveloperModes) {
  struct Case {
    Loader loader;
    std::vector<std::string> names;
    size_t vehicles;
    std::vector<std::string> first_prerequisites;
  };
  // Each case holds the loader, the names in roster order, the number of vehicle bundles and the
  // prerequisites of the first row. The bundle count is smaller than the name count wherever
  // infantry is listed: 3 of 5 in the first case.
  const std::vector<Case> cases = {
      {qv7engine::load_unit_roster, {"E1", "GGI", "MTNK", "FV", "SREF"}, 3, {"BARRACKS"}},
      // Prerequisites from the rows alone.
      {qv7engine::load_soviet_unit_roster, {"E2", "HTNK", "APOC", "HTK"}, 3, {"NAHAND"}},
      // The crawler is listed as infantry here: it walks and has no bundle.
      {qv7engine::load_roster_units,
       {"DRON", "V3", "ZEP", "SHK", "DESO", "APOC", "TERROR", "GHOST", "CLEG", "JUMPJET", "MGTK", "ORCA"},
       5,
       {"FACTORY"}},
      {qv7engine::load_roster2_units,
       {"DEST", "AEGIS", "CARRIER", "LCRF", "SUB", "HYD", "DRED", "SAPC", "TNKD", "TTNK", "DTRUCK", "SHAD",
        "BFRT", "SCHP", "ROBO", "BEAG", "IVAN", "SNIPE", "TANY", "FLAKT", "SENGINEER", "BORIS", "CCOMAND",
        "PTROOP", "CIVAN"},
       16,
       {"GAYARD"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names.front());
    const UnitRoster r = run(c.loader);
    EXPECT_EQ(names_of(r), c.names);
    EXPECT_EQ(r.vehicles.size(), c.vehicles);
    EXPECT_TRUE(logged("[unit-roster] producible=" + std::to_string(c.names.size()))) << log_;
    // The next line reads the first type, so an empty roster has to end the test here.
    ASSERT_FALSE(r.types.empty());
    EXPECT_EQ(r.types[0].prerequisites, c.first_prerequisites);
  }
  const UnitRoster soviet = run(qv7engine::load_soviet_unit_roster);
  // Checks a second row, so that a prerequisite fixed for the whole roster would not pass for one
  // taken row by row.
  EXPECT_EQ(soviet.types[1].prerequisites, std::vector<std::string>{"NAWEAP"});
  const UnitRoster developer = run(qv7engine::load_roster_units);
  // This is DRON, the first name of that roster. Its row makes it infantry, which is why the case
  // above counts 5 bundles: V3, ZEP, APOC, MGTK and ORCA.
  EXPECT_FALSE(developer.types[0].combat.vehicle);
  EXPECT_EQ(developer.types[0].kind, qv7engine::kUnitKindInfantry);
}

TEST_F(UnitRosterFolder, EmptyRepeatedAndRejectedRows) {
  // An empty table is a valid input: every list stays empty and the count line is still written.
  UnitRoster r = run({}, true);
  EXPECT_TRUE(r.types.empty() && r.vehicles.empty() && r.cameos.empty() && r.has_cameo.empty());
  EXPECT_TRUE(logged("[unit-roster] producible=0")) << log_;

  // Repeated rows are not merged. Each gets its own type and its own bundle, so the pairing of
  // vehicle rows with bundles in row order still holds.
  r = run({{"HTNK", true, "NAWEAP"}, {"HTNK", true, "NAWEAP"}}, true);
  ASSERT_EQ(r.types.size(), 2u);
  EXPECT_EQ(r.types[0], r.types[1]);
  EXPECT_EQ(r.vehicles.size(), 2u);

  // No tech level (a civilian), no cost (an unknown id), a voxel row without models: left out,
  // and the count says so.
  r = run({{"CIV1", false, ""}, {"NOSUCH", true, "GAWEAP"}, {"E1", false, "GAPILE"}}, true);
  // The good row stands last in the table, so this also shows that a rejected row does not end the
  // loading.
  EXPECT_EQ(names_of(r), std::vector<std::string>{"E1"});
  EXPECT_TRUE(logged("[unit-roster] producible=1")) << log_;

  // E1 is marked as voxel art although the folder holds no models for it, so its bundle fails. E2
  // has a cost and a tech level in the folder's rules, but its art section here has no Cameo line,
  // and it is left out too.
  const qv7assets::Ini art_ini = qv7assets::Ini::parse("[E1]\nVoxel=yes\nCameo=E1ICON\n[E2]\nVoxel=no\n");
  const qv7assets::Art art = qv7assets::Art::load(art_ini);
  r = run({{"E1", true, "GAPILE"}, {"E2", false, "NAHAND"}}, true, rules_, art);
  EXPECT_TRUE(r.types.empty());
  // The failed bundle is reported with the file stem it looked for, and the roster goes on to
  // write its count.
  EXPECT_TRUE(logged("[vehicle] assets unavailable (hull vxl/hva missing (e1)); running infantry-only"))
      << log_;
  EXPECT_TRUE(logged("[unit-roster] producible=0")) << log_;
}

TEST_F(UnitRosterFolder, ImageDecidesTheVoxelTestTheIdTheBundle) {
  // Each unit's own art section contradicts the section of its image. MTNK says no voxel while
  // LOOK says yes, and FV says yes while FLAT says no, so the result shows which of the two was
  // asked.
  const qv7assets::Ini rules_ini = qv7assets::Ini::parse(
      "[MTNK]\nCost=700\nTechLevel=2\nImage=LOOK\n"
      "[FV]\nCost=600\nTechLevel=3\nImage=FLAT\nSpeed=9\n");
  const qv7assets::Rules rules = qv7assets::Rules::load(rules_ini);
  const qv7assets::Ini art_ini =
      qv7assets::Ini::parse("[LOOK]\nVoxel=yes\nCameo=MTNKICON\n[MTNK]\nVoxel=no\n"
                            "[FLAT]\nVoxel=no\nCameo=FVICON\n[FV]\nVoxel=yes\n");
  const qv7assets::Art art = qv7assets::Art::load(art_ini);
  const UnitRoster r = run({{"MTNK", true, "GAWEAP"}, {"FV", true, "GAWEAP"}}, true, rules, art);
  ASSERT_EQ(r.types.size(), 2u);
  // Just MTNK gets a bundle: the Voxel line of LOOK counted for it, and that of FLAT ruled FV out.
  ASSERT_EQ(r.vehicles.size(), 1u);
  // The bundle comes from the folder's own rules and art, by the row's id.
  EXPECT_EQ(r.vehicles[0].combat.image, "MTNK");
  // With a bundle, the entry takes over the bundle's whole profile, so the image is MTNK and not
  // the LOOK named in the rules given to the loader.
  EXPECT_EQ(r.types[0].combat, r.vehicles[0].combat);
  EXPECT_EQ(r.types[0].cameo, "MTNKICON");
  EXPECT_EQ(r.types[0].prerequisites, std::vector<std::string>{"GAWEAP"});
  // A vehicle drawn from sprites without the ship locomotor walks.
  EXPECT_FALSE(r.types[1].combat.vehicle);
  // Without a bundle, the profile is resolved from the rules passed in, so here the Image line
  // does show.
  EXPECT_EQ(r.types[1].combat.image, "FLAT");
  // Speed 9 gives 9 * 256 / 100 = 23.04, cut to 23, and 23 * 15 / 256 is 1.34765625.
  EXPECT_DOUBLE_EQ(r.types[1].combat.speed, 23 * 15 / 256.0);
}

TEST_F(UnitRosterFolder, SpriteShipsDriveWithTheirRateOfTurn) {
  struct Case {
    const char* locomotor;
    bool drives;
  };
  // The first three spell one locomotor id with and without braces and in differing letter case,
  // and all must be recognised. A different id and an empty value must not be.
  const std::vector<Case> cases = {
      {"{2BEA74E1-7CCA-11d3-BE14-00104B62A16C}", true},
      {"2bea74e1-7cca-11d3-be14-00104b62a16c", true},
      {"{2BeA74e1-7CCA-11D3-BE14-00104B62A16C}", true},
      {"{4A582741-9839-11d1-B709-00A024DDAFD1}", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locomotor);
    const qv7assets::Ini rules_ini = qv7assets::Ini::parse(
        std::string("[SUB]\nCost=1000\nTechLevel=4\nROT=7\nSpeed=6\nLocomotor=") + c.locomotor + "\n");
    const qv7assets::Rules rules = qv7assets::Rules::load(rules_ini);
    const qv7assets::Ini art_ini = qv7assets::Ini::parse("[SUB]\nVoxel=no\nCameo=SUBICON\n");
    const qv7assets::Art art = qv7assets::Art::load(art_ini);
    const UnitRoster r = run({{"SUB", true, "NAYARD"}}, true, rules, art);
    ASSERT_EQ(r.types.size(), 1u);
    // A sprite unit has no bundle even when it drives, so a driving unit cannot be assumed to have
    // an entry in the vehicles list.
    EXPECT_TRUE(r.vehicles.empty());
    EXPECT_EQ(r.types[0].combat.vehicle, c.drives);
    // The rate of turn from the rules is kept for a unit that drives; one that walks gets 0
    // although its rules say ROT=7.
    EXPECT_EQ(r.types[0].combat.rot, c.drives ? 7 : 0);
    // The same in all the cases, since the locomotor does not affect it: 6 * 256 / 100 = 15.36,
    // cut to 15, and 15 * 15 / 256 is 0.87890625.
    EXPECT_DOUBLE_EQ(r.types[0].combat.speed, 15 * 15 / 256.0);
    // The kind follows the row's vehicle flag, so it stays vehicle even where combat.vehicle is
    // false. The two must not be used in place of each other.
    EXPECT_EQ(r.types[0].kind, qv7engine::kUnitKindVehicle);
  }
}

TEST_F(UnitRosterFolder, SpeedRuleAndFallbackPrerequisites) {
  struct Case {
    const char* speed;
    double cps;
  };
  // The percentage is scaled to 256 steps, cut to a whole number and held between 0 and 255. Speed
  // 99 gives 253 and 14.82421875; 100 would give 256 but is held at 255, which is 14.94140625, the
  // same as for 250. Speed 1 gives 2.56, cut to 2, and a negative speed ends at 0.
  const std::vector<Case> cases = {{"99", 14.82421875}, {"100", 14.94140625}, {"250", 14.94140625},
                                   {"50", 7.5},         {"0", 0.0},           {"-4", 0.0},
                                   {"1", 15.0 * 2 / 256}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    const qv7assets::Ini rules_ini =
        qv7assets::Ini::parse(std::string("[E1]\nCost=100\nTechLevel=1\nSpeed=") + c.speed + "\n");
    const qv7assets::Rules rules = qv7assets::Rules::load(rules_ini);
    // Both rows name the same unit under the same rules, so only the factory text can make their
    // prerequisites differ.
    const UnitRoster r = run({{"E1", false, "GAPILE"}, {"E1", false, ""}}, true, rules, art_);
    ASSERT_EQ(r.types.size(), 2u);
    EXPECT_DOUBLE_EQ(r.types[0].combat.speed, c.cps);
    // No Prerequisite=: the row's factory, even an empty one.
    EXPECT_EQ(r.types[0].prerequisites, std::vector<std::string>{"GAPILE"});
    // The list holds one empty string; it is not an empty list. Code that tests the list for
    // emptiness will not notice the missing factory.
    EXPECT_EQ(r.types[1].prerequisites, std::vector<std::string>{""});
  }
}

// A copy of the folder with one change, for the cameo archive's failures.
class UnitRosterCameos : public UnitRosterFolder {
 protected:
  // Sends just the loader's directory to the changed copy. The rules, art and main archive still
  // come from the intact folder, so a difference in the roster comes from what the loader itself
  // reads from this directory.
  std::string dir() const override { return changed_.path(); }
  ScratchDir changed_;
};

TEST_F(UnitRosterCameos, WithoutTheCameoArchiveTheRosterIsCompleteWithoutCameos) {
  qv7gamedata::write_game_folder(changed_.path());
  // The cameo archive is nested in this one, so removing it takes away every cameo at once.
  std::filesystem::remove(changed_.path() + "language.mix");
  const UnitRoster r = run(qv7engine::load_unit_roster);
  EXPECT_EQ(r.types.size(), 5u);
  EXPECT_EQ(r.vehicles.size(), 3u);
  for (size_t i = 0; i < r.types.size(); ++i) {
    EXPECT_EQ(r.has_cameo[i], 0);
    // The slots are still there, holding sprites without frames, so the cameo list can be indexed
    // by row; has_cameo tells whether there is something to draw.
    EXPECT_EQ(r.cameos[i].frame_count(), 0);
    // The cameo's name comes from the art rules and is set whether or not its picture was found.
    EXPECT_EQ(r.types[i].cameo, r.types[i].name + "ICON");
  }
}

TEST_F(UnitRosterCameos, AMissingOrDamagedCameoCostsOnlyItsEntry) {
  qv7gamedata::write_game_folder(changed_.path());
  const std::vector<uint8_t> junk(5, 0xff);
  // Inside the nested cameo archive, the FV picture is taken out and the E1 picture is replaced by
  // five junk bytes, which covers both a missing and an unreadable file in one load.
  qv7gamedata::edit_archive(
      {changed_.path() + "language.mix", {"cameo.mix"}, {"fvicon.shp"}, {{"e1icon.shp", junk}}});
  const UnitRoster r = run(qv7engine::load_unit_roster);
  ASSERT_EQ(names_of(r), (std::vector<std::string>{"E1", "GGI", "MTNK", "FV", "SREF"}));
  // In row order E1 and FV, slots 0 and 3, are without a cameo. The entries between and after them
  // keep theirs, so one failure neither ends the loading nor shifts the slots.
  EXPECT_EQ(r.has_cameo, (std::vector<std::uint8_t>{0, 1, 1, 0, 1}));
  EXPECT_EQ(r.cameos[0].frame_count(), 0);
  EXPECT_EQ(r.cameos[3].frame_count(), 0);
  EXPECT_GT(r.cameos[1].frame_count(), 0);
}

}  // namespace unit_roster_folder_test
