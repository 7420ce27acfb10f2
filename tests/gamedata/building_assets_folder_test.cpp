// The building tables of a match loaded from the synthetic game folder, as a match's set-up
// loads them, and the loader's failures when one of the folder's archives lacks a member.

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "app/paths.h"
#include "assets/art.h"
#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "engine/save/record_fields.h"
#include "engine/world/abil_w5_rules.h"
#include "game/assets/building_assets.h"
#include "game/assets/building_roster.h"
#include "game/assets/building_type_read.h"
#include "engine/world/wall_layout.h"
#include "game/assets/game_data_access.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/archive_edit.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/name_case.h"
#include "tests/gamedata/roster.h"

namespace {

using qv7engine::BuildingAssets;

struct Loaded {
  BuildingAssets assets;
  std::vector<std::string> lines;  // the loader's lines of the roster entries
};

// Loads the tables from the folder in `dir`, made the game folder first. The art is looked up
// as before any match: a theater left by an earlier case of the process would find another
// theater's palette where this folder lacks its own.
Loaded load_from(const std::string& dir) {
  qv7engine::set_install_dir(dir);
  qv7engine::reset_art_chain();
  const qv7assets::Ini rules_ini = qv7engine::load_ini_from_qv7md(dir, "rulesmd.ini");
  const qv7assets::Ini art_ini = qv7engine::load_ini_from_qv7md(dir, "artmd.ini");
  const qv7assets::MixFile main = qv7assets::MixFile::open_path(dir + "qv7.mix");
  const qv7assets::MixFile language = qv7assets::MixFile::open_path(dir + "language.mix");
  Loaded out;
  qv7fixtures::capture_log();
  try {
    out.assets = qv7engine::load_building_assets(main, language, qv7assets::Rules::load(rules_ini),
                                                 qv7assets::Art::load(art_ini));
  } catch (...) {
    qv7fixtures::captured_log();
    throw;
  }
  std::istringstream log(qv7fixtures::captured_log());
  for (std::string line; std::getline(log, line);)
    if (line.rfind("[building]", 0) == 0 && line.find(" fnd=") != std::string::npos)
      out.lines.push_back(line);
  return out;
}

std::string error_from(const std::string& dir) {
  try {
    load_from(dir);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no error";
}

// Rewrites the folder's archive `file` with `member` taken out of its nested archive `nested`
// (out of the archive itself when `nested` is empty).
void drop_member(const std::string& dir, const std::string& file, const std::string& nested,
                 const std::string& member) {
  qv7gamedata::edit_archive({dir + file, nested.empty() ? std::vector<std::string>{} : std::vector<std::string>{nested},
                {member}, {}});
}

using qv7gamedata::upper;

std::string prereq_of(std::string_view list) {
  std::string out;
  for (char c : list)
    if (c != ' ') out += c;
  return upper(out);
}

class BuildingAssetsFolder : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new qv7fixtures::ScratchDir;
    qv7gamedata::write_game_folder(dir_->path());
    loaded_ = new Loaded(load_from(dir_->path()));
  }
  static void TearDownTestSuite() {
    delete loaded_;
    delete dir_;
  }
  static qv7fixtures::ScratchDir* dir_;
  static Loaded* loaded_;
};
qv7fixtures::ScratchDir* BuildingAssetsFolder::dir_ = nullptr;
Loaded* BuildingAssetsFolder::loaded_ = nullptr;

TEST_F(BuildingAssetsFolder, EveryRosterBuildingLoadsWithItsLine) {
  const BuildingAssets& a = loaded_->assets;
  ASSERT_EQ(a.types.size(), 41u);
  ASSERT_EQ(loaded_->lines.size(), 41u);
  EXPECT_TRUE(a.loaded);
  for (std::size_t i = 0; i < a.types.size(); ++i) {
    EXPECT_EQ(a.types[i].name, qv7engine::kRoster[i]);
    EXPECT_TRUE(a.art[i].has_main && a.art[i].has_buildup && a.art[i].has_cameo) << a.types[i].name;
  }
  EXPECT_EQ(loaded_->lines[0],
            "[building] GACNST fnd=3x3 str=1000 cost=3000 power=0 adj=3 tech=-1 conyard=y buildup=y "
            "cameo=y ok=y prereq=[]");
  EXPECT_EQ(loaded_->lines[18],
            "[building] GATECH fnd=2x2 str=600 cost=1500 power=-100 adj=3 tech=6 conyard=n buildup=y "
            "cameo=y ok=y prereq=[FACTORY,RADAR]");
}

TEST_F(BuildingAssetsFolder, EachLineCarriesTheFoldersNumbers) {
  // The folder's roster lists the buildings in roster order.
  const auto defs = qv7gamedata::building_types();
  ASSERT_GE(defs.size(), loaded_->lines.size());
  for (std::size_t i = 0; i < loaded_->lines.size(); ++i) {
    const qv7gamedata::TypeDef& t = defs[i];
    const bool yard = t.extra.find("ConstructionYard=yes") != std::string_view::npos;
    const std::string want =
        "[building] " + std::string(t.id) + " fnd=" + std::to_string(t.foundation_w) + "x" +
        std::to_string(t.foundation_h) + " str=" + std::to_string(t.strength) + " cost=" +
        std::to_string(t.cost) + " power=" + std::to_string(t.power) + " adj=3 tech=" +
        std::to_string(t.tech_level) + " conyard=" + (yard ? "y" : "n") +
        " buildup=y cameo=y ok=y prereq=[" + prereq_of(t.prerequisite) + "]";
    EXPECT_EQ(loaded_->lines[i], want);
  }
}

TEST_F(BuildingAssetsFolder, BuildUpTimesPalettesAndSideTables) {
  const BuildingAssets& a = loaded_->assets;
  // Sixteen build-up frames (eight and their shadows) at the default BuildupTime 0.06: half 8,
  // trunc(6.75) = 6 logic frames each.
  for (const qv7engine::BuildingArt& art : a.art) EXPECT_DOUBLE_EQ(art.buildup_seconds, 48.0 / 15);
  for (const std::size_t n : {a.art.size(), a.combat.size(), a.is_wall.size(), a.is_naval.size(),
                              a.water_bound.size(), a.factory_of.size(), a.wall_fill.size(), a.docks.size()})
    EXPECT_EQ(n, 41u);
  const int wall = qv7engine::roster_index(a, "NAWALL");
  const int yard = qv7engine::roster_index(a, "GAYARD");
  const int depot = qv7engine::roster_index(a, "GADEPT");
  EXPECT_EQ(a.is_wall[std::size_t(wall)], 1);
  EXPECT_EQ(a.types[std::size_t(wall)].damage_levels, 1);
  EXPECT_EQ(a.wall_fill[std::size_t(wall)], qv7engine::wall_fill_range(5));
  EXPECT_EQ(a.is_naval[std::size_t(yard)], 1);
  EXPECT_EQ(a.water_bound[std::size_t(yard)], 1);
  EXPECT_EQ(a.factory_of[std::size_t(yard)], "UnitType");
  EXPECT_EQ(a.types[std::size_t(yard)].factory_kind, 3);
  EXPECT_EQ(a.docks[std::size_t(depot)], (std::vector<qv7engine::LeptonXY>{{0, 128}}));
  EXPECT_EQ(a.types[std::size_t(qv7engine::roster_index(a, "GAROBO"))].powers_unit_image, "ROBO");
  EXPECT_TRUE(a.types[std::size_t(qv7engine::roster_index(a, "GATOW"))].armed);
  EXPECT_EQ(a.repair_percent, 0.15);
  EXPECT_EQ(a.allied_survivor_divisor, 500);
  // A sold yard or refinery leaves survivors; the refinery refunds a fixed 300.
  EXPECT_TRUE(a.types[std::size_t(qv7engine::roster_index(a, "GACNST"))].crewed);
  EXPECT_TRUE(a.types[std::size_t(qv7engine::roster_index(a, "GAREFN"))].crewed);
  EXPECT_EQ(a.types[std::size_t(qv7engine::roster_index(a, "GAREFN"))].soylent, 300);
  EXPECT_EQ(a.types[std::size_t(qv7engine::roster_index(a, "GACNST"))].soylent, 0);
  EXPECT_EQ(a.refund_percent, 0.5);
  EXPECT_DOUBLE_EQ(a.condition_yellow, 0.5);  // the folder writes it as a percentage, as the rules do
}

TEST_F(BuildingAssetsFolder, BuildableTabsOfBothSidesInSidebarOrder) {
  const BuildingAssets& a = loaded_->assets;
  const auto names = [&](bool combat, const char* side) {
    std::vector<std::string> out;
    for (const int i : qv7engine::building_buildable_tab(a, combat, side))
      out.push_back(a.types[std::size_t(i)].name);
    return out;
  };
  EXPECT_EQ(names(false, "GA"),
            (std::vector<std::string>{"GAPOWR", "GAPILE", "GAREFN", "GAWEAP", "GAAIRC", "GAROBO",
                                      "GAYARD", "GADEPT", "GATECH", "GAGAP", "GAOREP", "GASPYSAT",
                                      "GACSPH", "GAWEAT"}));
  EXPECT_EQ(names(true, "GA"), (std::vector<std::string>{"GAWALL", "GAPILL", "GATOW"}));
  EXPECT_EQ(names(false, "NA"),
            (std::vector<std::string>{"NAPOWR", "NAHAND", "NAREFN", "NAWEAP", "NARADR", "NAYARD", "NADEPT",
                                      "NATECH", "NANRCT", "NAINDP", "NAIRON", "NAMISL"}));
  EXPECT_EQ(names(true, "NA"), (std::vector<std::string>{"NAWALL", "NALASR", "NABNKR", "NAFLAK", "NASAM"}));
  EXPECT_EQ(qv7engine::factory_types_for(a, "GAWEAP"), std::vector<int>{3});
}

// The folder's building table as a saved match carries it: a naval yard's factory kind, a
// drain of 50 as a sign-extended word, and every type back as it was written.
TEST_F(BuildingAssetsFolder, TheTableTravelsInASaveAsItWasLoaded) {
  const std::vector<qv7engine::BuildingTypeDef>& types = loaded_->assets.types;
  auto find = [&](std::string_view id) -> const qv7engine::BuildingTypeDef* {
    for (const qv7engine::BuildingTypeDef& t : types)
      if (t.name == id) return &t;
    return nullptr;
  };
  const qv7engine::BuildingTypeDef* yard = find("GAYARD");
  const qv7engine::BuildingTypeDef* gun = find("GTGCAN");
  ASSERT_NE(yard, nullptr);
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(yard->factory_kind, 3);
  EXPECT_EQ(gun->power, -50);

  const qv7engine::save::Bytes gun_bytes = qv7engine::save::to_bytes(*gun);
  const std::size_t power_at = 8 + gun->name.size() + 6 * 8;  // after the id and six numbers
  EXPECT_EQ(qv7engine::save::Bytes(gun_bytes.begin() + static_cast<std::ptrdiff_t>(power_at),
                                   gun_bytes.begin() + static_cast<std::ptrdiff_t>(power_at) + 8),
            (qv7engine::save::Bytes{0xce, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}));
  std::vector<qv7engine::BuildingTypeDef> back;
  ASSERT_TRUE(qv7engine::save::from_bytes(qv7engine::save::to_bytes(types), back));
  EXPECT_EQ(back, types);
}

// The map-placed workshop's factory kind is written in lower case: it builds nothing, yet a spy
// still finds a factory in it to infiltrate.
TEST_F(BuildingAssetsFolder, AFactoryKindInLowerCaseBuildsNothing) {
  const std::string dir = dir_->path();
  // The readers refer to the files they were read from, which stay in place beside them.
  const qv7assets::Ini rules_ini = qv7engine::load_ini_from_qv7md(dir, "rulesmd.ini");
  const qv7assets::Ini art_ini = qv7engine::load_ini_from_qv7md(dir, "artmd.ini");
  const qv7assets::Rules rules = qv7assets::Rules::load(rules_ini);
  const qv7assets::Art art = qv7assets::Art::load(art_ini);
  qv7engine::BuildingTypeDef workshop = qv7engine::read_building_type(rules, art, "CAWORK");
  EXPECT_EQ(workshop.factory_kind, 0);
  qv7engine::fill_building_abilities(rules, "CAWORK", workshop.w5);
  EXPECT_EQ(workshop.w5.ai_category, qv7engine::kInfiltrateVeteranUnits);
  const qv7engine::BuildingTypeDef works = qv7engine::read_building_type(rules, art, "GAWEAP");
  EXPECT_EQ(works.factory_kind, 2);
}

TEST(BuildingAssetsFolderErrors, AMissingBuildingSprite) {
  qv7fixtures::ScratchDir dir;
  qv7gamedata::write_game_folder(dir.path());
  drop_member(dir.path(), "qv7.mix", "tarrock.mix", "ggpowr.shp");
  EXPECT_EQ(error_from(dir.path()), "no theater candidate resolved for GAPOWR");
}

TEST(BuildingAssetsFolderErrors, AMissingBuildUpSprite) {
  qv7fixtures::ScratchDir dir;
  qv7gamedata::write_game_folder(dir.path());
  drop_member(dir.path(), "qv7.mix", "tarrock.mix", "teslamk.shp");
  EXPECT_EQ(error_from(dir.path()), "no theater candidate resolved for TESLAMK");
}

TEST(BuildingAssetsFolderErrors, AMissingPaletteOrArchive) {
  struct Case {
    const char* file;
    const char* nested;
    const char* member;
    const char* error;
  };
  const Case cases[] = {
      {"qv7.mix", "cache.mix", "cameo.pal", "cameo.pal not found in qv7.mix/cache.mix"},
      {"qv7.mix", "cache.mix", "unittem.pal", "unittem.pal not found in qv7.mix/cache.mix"},
      {"qv7.mix", "", "cache.mix", "mix: nested entry not found: cache.mix"},
      {"language.mix", "", "cameo.mix", "mix: nested entry not found: cameo.mix"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.nested + " " + c.member);
    qv7fixtures::ScratchDir dir;
    qv7gamedata::write_game_folder(dir.path());
    drop_member(dir.path(), c.file, c.nested, c.member);
    EXPECT_EQ(error_from(dir.path()), c.error);
  }
}

TEST(BuildingAssetsFolderErrors, AMissingCameoIsNoError) {
  qv7fixtures::ScratchDir dir;
  qv7gamedata::write_game_folder(dir.path());
  drop_member(dir.path(), "language.mix", "cameo.mix", "gapowricon.shp");
  const Loaded l = load_from(dir.path());
  const int i = qv7engine::roster_index(l.assets, "GAPOWR");
  EXPECT_FALSE(l.assets.art[std::size_t(i)].has_cameo);
  ASSERT_EQ(l.lines.size(), 41u);
  EXPECT_NE(l.lines[std::size_t(i)].find(" cameo=n ok=y"), std::string::npos) << l.lines[std::size_t(i)];
}

}  // namespace
