// The sidebar half of the building art on the synthetic game folder: both sides' chrome
// archives, the cameo extras and the lines of a complete load, and the loads that lose a piece.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/paths.h"
#include "assets/art.h"
#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "game/assets/building_assets.h"
#include "game/assets/game_data_access.h"
#include "render/hud_font.h"
#include "render/sidebar_mix.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/archive_edit.h"
#include "tests/gamedata/game_folder.h"

namespace sidebar_chrome_folder_test {

using qv7engine::BuildingAssets;

// One load's result. The lines keep the order in which they were logged, so a test can pick one by
// position as well as by its text.
struct Loaded {
  BuildingAssets assets;
  std::vector<std::string> lines;  // the "[building]" and "[sw]" lines of the error stream
};

// Runs the real loader on the folder `dir` and keeps the part of its log the tests look at. The
// side loaded is whatever g_sidebar_mix names at the time of the call, so a test sets that first.
// A failed load leaves as the loader's own exception.
Loaded load_from(const std::string& dir) {
  qv7engine::set_install_dir(dir);
  const qv7assets::Ini rules = qv7engine::load_ini_from_qv7md(dir, "rulesmd.ini");
  const qv7assets::Ini art = qv7engine::load_ini_from_qv7md(dir, "artmd.ini");
  // The archive name is joined on directly, so `dir` has to end with a path separator.
  const qv7assets::MixFile main = qv7assets::MixFile::open_path(dir + "qv7.mix");
  const qv7assets::MixFile language = qv7assets::MixFile::open_path(dir + "language.mix");
  Loaded out;
  // Capturing starts only once the ini files and archives are open, so what is logged while
  // opening them stays out of `lines`.
  qv7fixtures::capture_log();
  try {
    out.assets = qv7engine::load_building_assets(main, language, qv7assets::Rules::load(rules),
                                                 qv7assets::Art::load(art));
  } catch (...) {
    // Reads the log and drops it, so that a load that throws also pairs its capture_log with a
    // captured_log; a test may load again after a failure.
    qv7fixtures::captured_log();
    throw;
  }
  std::istringstream log(qv7fixtures::captured_log());
  // rfind with position 0 can match only at the very start, which makes it a prefix test: a line
  // with the tag further in is left out.
  for (std::string line; std::getline(log, line);)
    if (line.rfind("[building]", 0) == 0 || line.rfind("[sw]", 0) == 0) out.lines.push_back(line);
  return out;
}

// Gives success and failure as one string, so a single comparison covers both. Only
// std::runtime_error is turned into text; an exception of another kind passes through and fails
// the test.
std::string error_from(const std::string& dir) {
  try {
    load_from(dir);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no error";
}


// Compares whole lines: a wanted text that is only the start of a logged line does not count.
bool has_line(const Loaded& l, const std::string& want) {
  for (const std::string& line : l.lines)
    if (line == want) return true;
  return false;
}

// The three escaped bytes are a dash in UTF-8. The space after them also ends the last escape,
// which would otherwise take in any hex digits that followed.
const char* const kRadarLine = "[building] radar.shp missing \xE2\x80\x94 radar area will be blank";

// Each test starts on the first side's chrome without a HUD font.
class SidebarChromeFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    qv7engine::g_sidebar_mix = qv7engine::kSidebarMix1;
    qv7engine::hud_font_reset();
    qv7gamedata::write_game_folder(dir_.path());
  }
  // The chosen side and the HUD font are globals that outlive the fixture, so they are put back
  // for whatever test runs next in the process.
  void TearDown() override {
    qv7engine::g_sidebar_mix = qv7engine::kSidebarMix1;
    qv7engine::hud_font_reset();
  }
  const std::string& dir() const { return dir_.path(); }

 private:
  // GoogleTest builds a new fixture for each test, so the archives one test edits are never those
  // another test loads.
  qv7fixtures::ScratchDir dir_;
};

TEST_F(SidebarChromeFolder, ACompleteLoadOfEitherSide) {
  // The first frame of each side's top piece, kept across the loop to be compared after it.
  std::vector<std::vector<uint8_t>> tops;
  for (const char* archive : {qv7engine::kSidebarMix1, qv7engine::kSidebarMix2}) {
    SCOPED_TRACE(archive);
    qv7engine::g_sidebar_mix = archive;
    // Dropped on each pass, so that the font found at the end of the second pass comes from that
    // load and not from the first.
    qv7engine::hud_font_reset();
    const Loaded l = load_from(dir());
    const BuildingAssets& a = l.assets;

    // 41 roster lines, two for the superweapon cameos and the summary make 44. It is an ASSERT
    // because the checks below index up to 43.
    ASSERT_EQ(l.lines.size(), 44u);
    for (std::size_t i = 0; i < 41; ++i)
      EXPECT_EQ(l.lines[i].rfind("[building] " + std::string(qv7engine::kRoster[i]) + " fnd=", 0),
                0u);
    EXPECT_EQ(l.lines[41], "[sw] NukeIcon cameo loaded");
    EXPECT_EQ(l.lines[42], "[sw] SW cameos loaded=7");
    EXPECT_EQ(l.lines[43], "[building] roster=41 ok=41 sidebar=ok");

    EXPECT_TRUE(a.sidebar_ok);
    EXPECT_TRUE(a.has_radar && a.has_side3 && a.has_addon && a.has_scroll && a.has_repair_sell &&
                a.has_opt_diplo);
    // Each button has the size of its place on the sidebar and a picture on its face: more
    // colours than a plain box's face and two edges. The tabs have their flashing frames.
    for (const qv7assets::ShpFile& tab : a.sb_tabs) EXPECT_EQ(tab.frame_count(), 5);
    // Counts the distinct palette indices of the first frame. An idle tab from sidebar_buttons has
    // its face at level 5, edges at 10 and 2, and a mark in ink 13 whose shadow is level 2 again:
    // four in all, just enough. Without the mark it would have three.
    const auto pictured = [](const qv7assets::ShpFile& shp, int w, int h) {
      if (shp.width() != w || shp.height() != h || shp.frame_count() < 2) return false;
      const std::vector<uint8_t> px = shp.decode_indexed(0);
      return std::set<uint8_t>(px.begin(), px.end()).size() >= 4;
    };
    for (const qv7assets::ShpFile& tab : a.sb_tabs) EXPECT_TRUE(pictured(tab, 28, 27));
    EXPECT_NE(a.sb_tabs[0].decode_indexed(0), a.sb_tabs[3].decode_indexed(0));
    EXPECT_TRUE(pictured(a.sb_repair, 64, 31));
    EXPECT_TRUE(pictured(a.sb_sell, 64, 31));
    EXPECT_NE(a.sb_repair.decode_indexed(0), a.sb_sell.decode_indexed(0));
    EXPECT_TRUE(pictured(a.sb_options, 72, 18));
    EXPECT_TRUE(pictured(a.sb_diplomacy, 72, 18));
    EXPECT_TRUE(pictured(a.sb_scroll_up, 46, 25));
    EXPECT_TRUE(pictured(a.sb_scroll_down, 46, 25));
    EXPECT_EQ(a.sb_power.frame_count(), 4);
    EXPECT_EQ(a.sb_clock.frame_count(), 54);
    EXPECT_EQ(a.sb_radar.frame_count(), 2);
    EXPECT_TRUE(a.has_darken && a.has_nuke_cameo);
    ASSERT_EQ(a.sw_cameos.size(), 7u);
    // With seven entries, a lowest key of 1 and a highest of 7 leave no gap between them.
    EXPECT_EQ(a.sw_cameos.begin()->first, 1);
    EXPECT_EQ(a.sw_cameos.rbegin()->first, 7);
    EXPECT_EQ(a.sw_cameos.at(1).bytes(), a.nuke_cameo.bytes());
    EXPECT_EQ(a.sw_cameos.at(4).bytes(), a.sw_cameos.at(5).bytes());
    EXPECT_NE(a.sw_cameos.at(6).bytes(), a.sw_cameos.at(7).bytes());
    ASSERT_NE(a.twlt, nullptr);
    EXPECT_GT(a.twlt->frame_count(), 0);
    EXPECT_NE(qv7engine::g_hud_font, nullptr);
    tops.push_back(a.sb_top.decode_indexed(0));
  }
  // Each side's chrome is coloured its own way.
  EXPECT_NE(tops[0], tops[1]);
}

TEST_F(SidebarChromeFolder, TheFoldersPrerequisiteGroups) {
  const Loaded l = load_from(dir());
  using Group = std::pair<std::string, std::vector<std::string>>;
  // Vectors compare element by element, so the order of the groups and of the names inside each is
  // checked too.
  EXPECT_EQ(l.assets.prereq_groups, (std::vector<Group>{{"POWER", {"GAPOWR", "NAPOWR", "NANRCT"}},
                                                        {"BARRACKS", {"GAPILE", "NAHAND"}},
                                                        {"PROC", {"GAREFN", "NAREFN"}},
                                                        {"FACTORY", {"GAWEAP", "NAWEAP"}},
                                                        {"RADAR", {"GAAIRC", "NARADR", "AMRADR"}},
                                                        {"TECH", {"GATECH", "NATECH"}}}));
}

TEST_F(SidebarChromeFolder, WithoutTheTopPieceTheLoadFails) {
  qv7gamedata::edit_archive({dir() + "qv7.mix", {"sidec01.mix"}, {"top.shp"}, {}});
  EXPECT_EQ(error_from(dir()), "sidebar SHP missing: top.shp");
  // The other side's archive still has its own.
  qv7engine::g_sidebar_mix = qv7engine::kSidebarMix2;
  EXPECT_EQ(error_from(dir()), "no error");
}

TEST_F(SidebarChromeFolder, WithoutTheRadarPieceTheRadarAreaIsBlank) {
  qv7gamedata::edit_archive({dir() + "qv7.mix", {"sidec02.mix"}, {"radar.shp"}, {}});
  // The piece was taken from the second side's archive, so that side has to be chosen before
  // loading; SetUp left the first one selected.
  qv7engine::g_sidebar_mix = qv7engine::kSidebarMix2;
  const Loaded l = load_from(dir());
  EXPECT_FALSE(l.assets.has_radar);
  EXPECT_EQ(l.assets.sb_radar.frame_count(), 0);
  EXPECT_TRUE(has_line(l, kRadarLine));
  EXPECT_EQ(l.lines.back(), "[building] roster=41 ok=41 sidebar=ok");
}

TEST_F(SidebarChromeFolder, WithoutTheSidebarPaletteTheChromeUsesCameoPal) {
  qv7gamedata::edit_archive({dir() + "qv7.mix", {"sidec02.mix"}, {"sidebar.pal"}, {}});
  qv7engine::g_sidebar_mix = qv7engine::kSidebarMix2;
  const Loaded l = load_from(dir());
  EXPECT_TRUE(has_line(l, "[building] sidec02.mix/sidebar.pal missing; chrome uses cameo.pal"));
  EXPECT_TRUE(l.assets.sidebar_ok);
}

TEST_F(SidebarChromeFolder, CameoExtrasTheFolderLoses) {
  qv7gamedata::edit_archive({dir() + "language.mix", {"cameo.mix"}, {"nukeicon.shp"}, {}});
  qv7gamedata::edit_archive({dir() + "language.mix", {"cameo.mix"}, {"darken.shp"}, {}});
  const Loaded l = load_from(dir());
  EXPECT_FALSE(l.assets.has_nuke_cameo);
  EXPECT_FALSE(l.assets.has_darken);
  EXPECT_TRUE(has_line(l, "[sw] NukeIcon cameo absent"));
  // One fewer than the seven of a complete load: only the entry with key 1 is gone, and losing
  // darken.shp does not change this count.
  EXPECT_TRUE(has_line(l, "[sw] SW cameos loaded=6"));
  EXPECT_EQ(l.assets.sw_cameos.count(1), 0u);
}

TEST_F(SidebarChromeFolder, WithoutTheCollapseSpriteTheLoadGoesOn) {
  qv7gamedata::edit_archive({dir() + "qv7.mix", {"tarrock.mix"}, {"twlt070.shp"}, {}});
  const Loaded l = load_from(dir());
  EXPECT_EQ(l.assets.twlt, nullptr);
  // The summary is the same as for a complete load, so the null pointer is what shows the sprite's
  // absence here.
  EXPECT_EQ(l.lines.back(), "[building] roster=41 ok=41 sidebar=ok");
}

}  // namespace sidebar_chrome_folder_test
