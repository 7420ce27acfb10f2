// The infantry art and the live infantry tables loaded from the synthetic game folder.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "app/paths.h"
#include "assets/ini.h"
#include "assets/map.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "engine/world/inf_anim.h"
#include "engine/world/world.h"
#include "game/assets/game_data_access.h"
#include "game/assets/map_bundle.h"
#include "game/assets/unit_assets.h"
#include "game/rules/live_infantry_anims.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/log_lines.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/frames.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/palettes.h"
#include "tests/gamedata/roster.h"

namespace unit_assets_folder_test {

using namespace qv7gamedata;
using qv7fixtures::has_line;

// Loads the infantry art and the live infantry tables from the synthetic folder and compares them
// with the same data read a second way, with the roster, or with fixed numbers. Each test starts
// with the process pointed at that folder, no art chain and a reset sprite expansion, and the
// chain found before is put back afterwards. The loaders report through the log, so the tests
// capture it around each load and check its lines together with the returned data.
class UnitAssetsFolder : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    qv7engine::set_install_dir(folder());
    // Saved before the chain is cleared: the other way round, null would be saved and TearDown
    // could not restore the chain.
    old_chain_ = qv7engine::g_art_chain;
    qv7engine::g_art_chain = nullptr;
    qv7engine::reset_unit_shp_expansion();
  }
  void TearDown() override { qv7engine::g_art_chain = old_chain_; }

  // Opens the archive anew on each call. The path is joined without a separator, so one of its two
  // parts must bring it.
  static qv7assets::MixFile main_archive() {
    return qv7assets::MixFile::open_path(folder() + qv7engine::kBaseMainArchive);
  }

  // Not owned, only held between SetUp and TearDown.
  const qv7assets::TheaterChain* old_chain_ = nullptr;
};

TEST_F(UnitAssetsFolder, LoadsTheStartingInfantryFromTheGameFolder) {
  qv7fixtures::capture_log();
  const qv7engine::UnitAssets art = qv7engine::load_unit_assets(folder(), main_archive());
  const std::string log = qv7fixtures::captured_log();

  // The rules are read again here, so the expected combat values come from the folder and not from
  // numbers written into the test.
  const qv7assets::Ini rules_ini = qv7engine::load_ini_from_qv7md(folder(), "rulesmd.ini");
  const qv7assets::Rules rules = qv7assets::Rules::load(rules_ini);
  // This capture is thrown away: the loader's lines are already copied into `log`, and resolving
  // the two units must not add to them.
  qv7fixtures::capture_log();
  const qv7engine::ResolvedUnit e1 = qv7engine::resolve_combat_unit(rules, "E1");
  const qv7engine::ResolvedUnit e2 = qv7engine::resolve_combat_unit(rules, "E2");
  qv7fixtures::captured_log();
  EXPECT_EQ(art.e1.combat, e1.combat);
  EXPECT_EQ(art.e2.combat, e2.combat);
  EXPECT_EQ(art.e1.speed, 4);

  // Body frames, then as many shadow frames.
  ASSERT_EQ(art.shps.size(), 2u);
  for (const char* image : {"E1", "E2"}) {
    const qv7assets::ShpFile& shp = art.shps.at(image);
    EXPECT_EQ(shp.frame_count(), 2 * kInfBodyFrames) << image;
    const std::string file = qv7engine::to_lower(image);
    // The canvas size is taken from the loaded sprite, so the line proves that the log and the
    // sprite agree, not a fixed size. The file name is lower case while the image key stays upper
    // case.
    const std::string line = std::string("[shp] image=") + image + " file=tarrock.mix/" + file +
                             ".shp frames=" + std::to_string(2 * kInfBodyFrames) +
                             " canvas=" + std::to_string(shp.width()) + "x" + std::to_string(shp.height());
    EXPECT_TRUE(has_line(log, line)) << log;
  }

  const qv7assets::Palette unit_pal = qv7assets::Palette::load(palette_file(game_palette()));
  EXPECT_EQ(std::memcmp(&art.pal, &unit_pal, sizeof unit_pal), 0);

  // The art's shared infantry sequence section.
  const qv7engine::UnitAnimSeq want{{0, 1, 1}, {8, 6, 6}, {56, 4, 4}, {88, 6, 0}};
  ASSERT_EQ(art.anims.size(), 2u);
  EXPECT_EQ(art.anims.at("E1"), want);
  EXPECT_EQ(art.anims.at("E2"), want);
  EXPECT_TRUE(has_line(log, "[anim] image=E1 fireup=56,4,4 die1=88,6")) << log;
  EXPECT_TRUE(has_line(log, "[anim] image=E2 fireup=56,4,4 die1=88,6")) << log;
}

// The folder holds the temperate and snow unit palettes only: an urban match cannot load its
// infantry.
TEST_F(UnitAssetsFolder, AnUrbanMatchWithoutItsUnitPaletteThrows) {
  // Replaces the null chain of SetUp; TearDown undoes it even though the load fails.
  qv7engine::g_art_chain = qv7assets::theater_chain("URBAN");
  qv7fixtures::capture_log();
  // Stays in place if nothing is thrown, so the comparison below then fails with a readable text.
  std::string message = "no error";
  try {
    qv7engine::load_unit_assets(folder(), main_archive());
  } catch (const std::runtime_error& e) {
    message = e.what();
  }
  // Ends the capture outside the try block, so it is closed whether or not the load threw.
  qv7fixtures::captured_log();
  EXPECT_EQ(message, "unit palette not found in qv7.mix/cache.mix");
}

TEST_F(UnitAssetsFolder, ArmsATableForEveryInfantryTypeOfTheRules) {
  const qv7assets::Ini rules_ini = qv7engine::load_ini_from_qv7md(folder(), "rulesmd.ini");
  const qv7assets::Ini art_ini = qv7engine::load_ini_from_qv7md(folder(), "artmd.ini");
  qv7engine::World w{qv7assets::MapFile{}};
  qv7fixtures::capture_log();
  qv7engine::enable_live_infantry_anims(w, rules_ini, art_ini, 0);
  const std::string log = qv7fixtures::captured_log();

  int infantry = 0;
  // The expected number is counted from the roster, so a type added there raises it without an
  // edit here.
  for (const TypeDef& t : types())
    if (t.kind == Kind::Infantry) {
      ++infantry;
      EXPECT_EQ(w.inf_tables_.tables.count(std::string(t.id)), 1u) << t.id;
    }
  // The whole log is compared, not searched, so one additional line would fail the test.
  EXPECT_EQ(log, "[inf-anim] tables=" + std::to_string(infantry) + "\n");
  EXPECT_TRUE(w.inf_anims_);
  EXPECT_EQ(w.inf_tables_.friendly_house, 0);
  EXPECT_EQ(w.inf_tables_.idle_scale, 0.15);  // the rules give no IdleActionFrequency
  EXPECT_EQ(w.nuke_inf_death_, 2);
  EXPECT_EQ(w.storm_inf_death_, 1);
  EXPECT_EQ(w.rad_inf_death_, 1);

  // Every sequence of the art, by its name, with the facing it ends on.
  const qv7engine::InfTable& e1 = w.inf_tables_.tables.at("E1");
  constexpr std::string_view kCompass[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  int matched = 0;
  // Sequences are matched by name, so the order of kInfSequences does not matter.
  for (int n = 0; n < qv7engine::kInfSequenceCount; ++n)
    for (const InfSeq& s : kInfSequences) {
      if (qv7engine::inf_seq_name(n) != s.key) continue;
      // Stays -1 for a sequence that names no compass point; otherwise it is the index in
      // kCompass, such as 3 for SE.
      int facing = -1;
      for (int f = 0; f < 8; ++f)
        if (kCompass[f] == s.facing) facing = f;
      const qv7engine::InfSeq want{s.start, s.count, s.stride, facing, true};
      EXPECT_EQ(e1.seqs[std::size_t(n)], want) << s.key;
      ++matched;
    }
  // A sequence missing from the list leaves the count short, and one listed twice pushes it over.
  EXPECT_EQ(matched, qv7engine::kInfSequenceCount);
  EXPECT_FALSE(e1.crawls);
}

}  // namespace unit_assets_folder_test
