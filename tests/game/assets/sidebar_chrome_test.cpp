// The sidebar half of the building art load: chrome pieces of the chosen sidebar archive, the
// cameo extras, the collapse sprite with its palette, the prerequisite groups and the lines the
// load writes.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/assets/building_assets.h"
#include "render/hud_font.h"
#include "render/sidebar_mix.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/ufnt_writer.h"
#include "tests/game/assets/building_folder.h"
#include "tests/game/test_folder.h"

namespace sidebar_chrome_test {

using qv7engine::BuildingAssets;
using qv7gametest::BuildingFolder;
using qv7gametest::marked_palette;
using qv7gametest::sprite_frames;

// Red values (6-bit) that mark the palettes apart: the folder's unit palette has 50, cameo.pal 60.
constexpr int kUnitRed = 200;
constexpr int kCameoRed = 240;
// These are the values after loading, four times the stored 6-bit ones: the sidebar palette is
// written with 60 / 4 = 15 and the animation palette with 100 / 4 = 25.
constexpr int kSidebarRed = 60;
constexpr int kAnimRed = 100;

// The optional chrome in load order, each with its own frame count.
const std::vector<std::pair<const char*, int>> kOptionalChrome = {
    {"radar.shp", 11}, {"side3.shp", 12},  {"addon.shp", 13},
    {"r-up.shp", 14},  {"r-dn.shp", 15},   {"repair.shp", 16},
    {"sell.shp", 17},  {"optbtn.shp", 18}, {"diplobtn.shp", 19}};

// The superweapon cameos a complete cameo archive holds, with their frame counts.
const std::vector<std::pair<const char*, int>> kSwCameoFiles = {
    {"nukeicon.shp", 21}, {"ircricon.shp", 22}, {"bolticon.shp", 23},
    {"chroicon.shp", 24}, {"paraicon.shp", 26}, {"aparicon.shp", 27}};

// Everything the sidebar half reads, present.
void add_full_chrome(BuildingFolder& f, const std::string& archive = "sidec01.mix") {
  // The pieces go into the archive named by the caller, while the cameos, the collapse sprite and
  // anim.pal below have one place whichever sidebar is chosen. A test that wants a piece missing
  // or damaged calls this first and then drops the piece by name.
  for (const auto& [name, frames] : kOptionalChrome)
    f.sidebar(archive).emplace_back(name, sprite_frames(frames));
  f.sidebar(archive).emplace_back("sidebar.pal", marked_palette(kSidebarRed / 4));
  f.cameos().emplace_back("darken.shp", sprite_frames(20));
  for (const auto& [name, frames] : kSwCameoFiles)
    f.cameos().emplace_back(name, sprite_frames(frames));
  f.sprites().emplace_back("twlt070.shp", sprite_frames(28));
  f.cache().emplace_back("anim.pal", marked_palette(kAnimRed / 4));
}

// The result of one successful load, with the art beside the log lines so that a test can check
// both from a single run.
struct Load {
  BuildingAssets assets;
  std::vector<std::string> lines;  // the loader's lines of the error stream
};

// Runs the load with the log captured and keeps the lines that start with "[building]" or "[sw]",
// so output of other parts can't shift the line numbers the tests rely on. A failing load throws
// on to the test.
Load load(BuildingFolder& f) {
  Load out;
  qv7fixtures::capture_log();
  try {
    out.assets = f.load();
  } catch (...) {
    // The capture is ended before the exception goes on; otherwise it would still be running when
    // the next test starts its own.
    qv7fixtures::captured_log();
    throw;
  }
  std::istringstream in(qv7fixtures::captured_log());
  for (std::string line; std::getline(in, line);)
    if (line.rfind("[building]", 0) == 0 || line.rfind("[sw]", 0) == 0) out.lines.push_back(line);
  return out;
}

// For loads that are expected to fail: returns the error message and throws the captured log away.
// A test that also needs the log of a failed load has to capture it itself.
std::string quiet_error(BuildingFolder& f) {
  qv7fixtures::capture_log();
  std::string e = f.error();
  qv7fixtures::captured_log();
  return e;
}

// Compares whole lines, so a line with extra text before or after the wanted one does not count.
bool has_line(const Load& l, const std::string& want) {
  for (const std::string& line : l.lines)
    if (line == want) return true;
  return false;
}

// Each test picks its sidebar archive and starts without a HUD font.
class SidebarChrome : public ::testing::Test {
 protected:
  // The chosen archive and the HUD font are globals that outlive a test. Both are set here and
  // again in TearDown, so a test may point g_sidebar_mix elsewhere, or to null, without changing
  // what the next one reads.
  void SetUp() override {
    qv7engine::g_sidebar_mix = qv7engine::kSidebarMix1;
    qv7engine::hud_font_reset();
  }
  void TearDown() override {
    qv7engine::g_sidebar_mix = qv7engine::kSidebarMix1;
    qv7engine::hud_font_reset();
  }
};

TEST_F(SidebarChrome, EveryPieceLandsInItsField) {
  BuildingFolder f;
  add_full_chrome(f);
  const Load l = load(f);
  const BuildingAssets& a = l.assets;
  // The required pieces carry 1 to 10 frames in table order.
  EXPECT_EQ(a.sb_top.frame_count(), 1);
  EXPECT_EQ(a.sb_side1.frame_count(), 2);
  EXPECT_EQ(a.sb_side2.frame_count(), 3);
  // The four tabs continue the numbering with 4, 5, 6 and 7 frames, which is why the power piece
  // comes next with 8.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a.sb_tabs[std::size_t(i)].frame_count(), 4 + i);
  EXPECT_EQ(a.sb_power.frame_count(), 8);
  EXPECT_EQ(a.sb_credits.frame_count(), 9);
  EXPECT_EQ(a.sb_clock.frame_count(), 10);
  EXPECT_TRUE(a.sidebar_ok);

  const std::vector<const qv7assets::ShpFile*> optional = {
      &a.sb_radar,  &a.sb_side3, &a.sb_addon,   &a.sb_scroll_up, &a.sb_scroll_down,
      &a.sb_repair, &a.sb_sell,  &a.sb_options, &a.sb_diplomacy};
  // The pointers above stand in the same order as kOptionalChrome, so index i names one piece in
  // both lists; a new piece has to be added at the same place in each.
  for (std::size_t i = 0; i < optional.size(); ++i)
    EXPECT_EQ(optional[i]->frame_count(), kOptionalChrome[i].second) << kOptionalChrome[i].first;
  EXPECT_TRUE(a.has_radar && a.has_side3 && a.has_addon && a.has_scroll && a.has_repair_sell &&
              a.has_opt_diplo);

  EXPECT_EQ(a.sidebar_palette[1].r, kSidebarRed);
  EXPECT_EQ(a.cameo_palette[1].r, kCameoRed);
  EXPECT_EQ(a.darken.frame_count(), 20);
  EXPECT_TRUE(a.has_darken);
  EXPECT_EQ(a.nuke_cameo.frame_count(), 21);
  EXPECT_TRUE(a.has_nuke_cameo);
  // Reduces each sprite to its frame count, so one comparison covers which kinds are present and
  // which picture each one got.
  std::map<int, int> frames;
  for (const auto& [kind, sprite] : a.sw_cameos) frames[kind] = sprite.frame_count();
  // Six files give seven entries because kinds 4 and 5 both use the 24-frame chroicon.shp. This is
  // also why the log line below says loaded=7.
  EXPECT_EQ(frames,
            (std::map<int, int>{{1, 21}, {2, 22}, {3, 23}, {4, 24}, {5, 24}, {6, 26}, {7, 27}}));
  ASSERT_NE(a.twlt, nullptr);
  EXPECT_EQ(a.twlt->frame_count(), 28);
  EXPECT_EQ(a.anim_palette[1].r, kAnimRed);
  // The unit palette keeps its own red of 200, which shows that the sidebar, cameo and animation
  // palettes loaded beside it did not overwrite it.
  EXPECT_EQ(a.unit_palette[1].r, kUnitRed);

  // The sidebar half writes its lines after the 41 roster lines, the summary last.
  ASSERT_EQ(l.lines.size(), 44u);
  // The roster lines have indexes 0 to 40, so this is the last of them. Only its first 18
  // characters, up to the space after the name, are compared.
  EXPECT_EQ(l.lines[40].substr(0, 18), "[building] GAROBO ");
  EXPECT_EQ(l.lines[41], "[sw] NukeIcon cameo loaded");
  EXPECT_EQ(l.lines[42], "[sw] SW cameos loaded=7");
  EXPECT_EQ(l.lines[43], "[building] roster=41 ok=41 sidebar=ok");
}

TEST_F(SidebarChrome, AMissingRequiredPieceAbandonsTheLoad) {
  for (const char* name : BuildingFolder::kRequiredChrome) {
    SCOPED_TRACE(name);
    BuildingFolder f;
    add_full_chrome(f);
    // With everything else present, the dropped piece is the only possible cause of the error, and
    // the message has to name exactly that piece.
    BuildingFolder::drop(f.sidebar(), name);
    qv7fixtures::capture_log();
    EXPECT_EQ(f.error(), std::string("sidebar SHP missing: ") + name);
    const std::string log = qv7fixtures::captured_log();
    // Neither the superweapon lines nor the summary may appear: the exception leaves the load
    // before it gets that far.
    EXPECT_EQ(log.find("[sw] "), std::string::npos);
    EXPECT_EQ(log.find("roster="), std::string::npos);
  }
}

TEST_F(SidebarChrome, ARequiredPieceThatDoesNotDecodeThrowsItsDecodeError) {
  BuildingFolder f;
  // The good copy is removed first, so the three bytes are the only credits.shp. The decoder's
  // message has to come through, not the "sidebar SHP missing" one that an absent piece gives.
  BuildingFolder::drop(f.sidebar(), "credits.shp");
  f.sidebar().emplace_back("credits.shp", std::vector<uint8_t>{1, 2, 3});
  EXPECT_EQ(quiet_error(f), "shp: too small");
}

TEST_F(SidebarChrome, AMissingOptionalPieceClearsOnlyItsOwnFlag) {
  struct Case {
    const char* name;
    bool radar, side3, addon, scroll, repair_sell, opt_diplo;
  };
  // Six flags cover nine files: the scroll arrows, repair with sell, and options with diplomacy
  // are pairs, so losing either half clears the flag they share and leaves the other five set.
  const Case cases[] = {
      {"radar.shp", false, true, true, true, true, true},
      {"side3.shp", true, false, true, true, true, true},
      {"addon.shp", true, true, false, true, true, true},
      {"r-up.shp", true, true, true, false, true, true},
      {"r-dn.shp", true, true, true, false, true, true},
      {"repair.shp", true, true, true, true, false, true},
      {"sell.shp", true, true, true, true, false, true},
      {"optbtn.shp", true, true, true, true, true, false},
      {"diplobtn.shp", true, true, true, true, true, false},
  };
  const std::string radar_line =
      "[building] radar.shp missing \xE2\x80\x94 radar area will be blank";
  // The table runs twice, first with the piece absent and then with three bytes that don't decode;
  // both must give the same flags and the same log line.
  for (const bool corrupt : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (corrupt ? " corrupt" : " missing"));
      BuildingFolder f;
      add_full_chrome(f);
      BuildingFolder::drop(f.sidebar(), c.name);
      // A piece that does not decode counts as missing.
      if (corrupt) f.sidebar().emplace_back(c.name, std::vector<uint8_t>{1, 2, 3});
      const Load l = load(f);
      const BuildingAssets& a = l.assets;
      EXPECT_EQ(a.has_radar, c.radar);
      EXPECT_EQ(a.has_side3, c.side3);
      EXPECT_EQ(a.has_addon, c.addon);
      EXPECT_EQ(a.has_scroll, c.scroll);
      EXPECT_EQ(a.has_repair_sell, c.repair_sell);
      EXPECT_EQ(a.has_opt_diplo, c.opt_diplo);
      // The radar warning has to appear when the radar is the piece lost and must stay away in the
      // other cases.
      EXPECT_EQ(has_line(l, radar_line), !c.radar);
      // sidebar_ok and the summary line depend on the required pieces, so a lost optional piece
      // leaves both unchanged.
      EXPECT_TRUE(a.sidebar_ok);
      EXPECT_EQ(l.lines.back(), "[building] roster=41 ok=41 sidebar=ok");
    }
  }
}

// Drawing code has to go by the flag and not by one sprite's frame count: after a half pair,
// r-up.shp still has its 14 frames and sell.shp its 17 although both flags are false.
TEST_F(SidebarChrome, OneSpriteOfAPairStaysLoadedWhileThePairCountsAsMissing) {
  BuildingFolder f;
  add_full_chrome(f);
  BuildingFolder::drop(f.sidebar(), "r-dn.shp");
  BuildingFolder::drop(f.sidebar(), "repair.shp");
  BuildingFolder::drop(f.sidebar(), "radar.shp");
  const BuildingAssets a = load(f).assets;
  EXPECT_FALSE(a.has_scroll);
  EXPECT_EQ(a.sb_scroll_up.frame_count(), 14);
  EXPECT_EQ(a.sb_scroll_down.frame_count(), 0);
  EXPECT_FALSE(a.has_repair_sell);
  EXPECT_EQ(a.sb_repair.frame_count(), 0);
  EXPECT_EQ(a.sb_sell.frame_count(), 17);
  EXPECT_FALSE(a.has_radar);
  EXPECT_EQ(a.sb_radar.frame_count(), 0);
}

TEST_F(SidebarChrome, WithoutItsOwnPaletteTheChromeKeepsCameoPal) {
  for (const char* archive : {qv7engine::kSidebarMix1, qv7engine::kSidebarMix2}) {
    SCOPED_TRACE(archive);
    BuildingFolder f;
    add_full_chrome(f, archive);
    // The plain folder already has the required pieces of the first archive. The second starts
    // without them, and the load would fail on the first missing piece before it came to the
    // palette.
    if (std::string(archive) == qv7engine::kSidebarMix2) f.add_required_chrome(archive, 1);
    BuildingFolder::drop(f.sidebar(archive), "sidebar.pal");
    qv7engine::g_sidebar_mix = archive;
    const Load l = load(f);
    // 240 is the red of cameo.pal; the chrome's own palette would have given 60.
    EXPECT_EQ(l.assets.sidebar_palette[1].r, kCameoRed);
    EXPECT_TRUE(has_line(
        l, std::string("[building] ") + archive + "/sidebar.pal missing; chrome uses cameo.pal"));
  }
}

TEST_F(SidebarChrome, TheChosenArchiveIsTheOneRead) {
  BuildingFolder f;
  add_full_chrome(f, "sidec02.mix");
  // The second archive's chrome differs from the first's by one frame more a piece.
  f.add_required_chrome("sidec02.mix", 2);
  BuildingFolder::drop(f.sidebar("sidec02.mix"), "side3.shp");
  qv7engine::g_sidebar_mix = qv7engine::kSidebarMix2;
  const Load l = load(f);
  // The required pieces now count from 2, so the top has 2 frames instead of 1 and the clock,
  // tenth in the table, has 11 instead of 10.
  EXPECT_EQ(l.assets.sb_top.frame_count(), 2);
  EXPECT_EQ(l.assets.sb_clock.frame_count(), 11);
  EXPECT_FALSE(l.assets.has_side3);
  EXPECT_TRUE(l.assets.has_radar);
  EXPECT_EQ(l.assets.sidebar_palette[1].r, kSidebarRed);

  // The first archive lacks its optional pieces and palette: it is not read now.
  EXPECT_FALSE(has_line(l, "[building] sidec01.mix/sidebar.pal missing; chrome uses cameo.pal"));
}

TEST_F(SidebarChrome, AMissingSidebarArchiveAbandonsTheLoad) {
  {
    BuildingFolder f;
    f.folder().nested["qv7.mix"].erase("sidec01.mix");
    EXPECT_EQ(quiet_error(f), "mix: nested entry not found: sidec01.mix");
  }
  {
    BuildingFolder f;  // the first archive is there, but the second is the one asked for
    qv7engine::g_sidebar_mix = qv7engine::kSidebarMix2;
    EXPECT_EQ(quiet_error(f), "mix: nested entry not found: sidec02.mix");
  }
}

TEST_F(SidebarChrome, NoSidebarArchiveNamedReadsTheFirst) {
  BuildingFolder f;
  // Null is a valid setting and must not be followed as a string; the one-frame top piece and the
  // archive name in the log line show that sidec01.mix was used.
  qv7engine::g_sidebar_mix = nullptr;
  const Load l = load(f);
  EXPECT_EQ(l.assets.sb_top.frame_count(), 1);
  EXPECT_TRUE(has_line(l, "[building] sidec01.mix/sidebar.pal missing; chrome uses cameo.pal"));
}

TEST_F(SidebarChrome, CameoExtrasThatAreMissingOrEmpty) {
  {
    BuildingFolder f;  // no extras at all
    const Load l = load(f);
    EXPECT_FALSE(l.assets.has_darken);
    EXPECT_FALSE(l.assets.has_nuke_cameo);
    EXPECT_TRUE(l.assets.sw_cameos.empty());
    EXPECT_TRUE(has_line(l, "[sw] NukeIcon cameo absent"));
    EXPECT_TRUE(has_line(l, "[sw] SW cameos loaded=0"));
  }
  {
    BuildingFolder f;  // present but without a frame
    // A sprite of zero frames decodes without an error, so the loader has to look at the frame
    // count as well before it sets a flag or adds a cameo.
    f.cameos().emplace_back("darken.shp", sprite_frames(0));
    f.cameos().emplace_back("nukeicon.shp", sprite_frames(0));
    f.cameos().emplace_back("chroicon.shp", sprite_frames(3));
    const Load l = load(f);
    EXPECT_FALSE(l.assets.has_darken);
    EXPECT_FALSE(l.assets.has_nuke_cameo);
    EXPECT_TRUE(has_line(l, "[sw] NukeIcon cameo absent"));
    // One picture serves both chrono kinds; an empty sprite is no cameo.
    ASSERT_EQ(l.assets.sw_cameos.size(), 2u);
    // Both kinds hold the same bytes, and the count in the log is of kinds and not of files: one
    // usable picture gives loaded=2.
    EXPECT_EQ(l.assets.sw_cameos.at(4).bytes(), l.assets.sw_cameos.at(5).bytes());
    EXPECT_TRUE(has_line(l, "[sw] SW cameos loaded=2"));
  }
}

// Cameo extras may be absent, but a damaged one fails the whole load. This differs from the
// optional chrome, where a damaged piece is treated like a missing one.
TEST_F(SidebarChrome, CameoExtrasThatDoNotDecodeThrow) {
  for (const char* name : {"darken.shp", "nukeicon.shp", "paraicon.shp"}) {
    SCOPED_TRACE(name);
    BuildingFolder f;
    add_full_chrome(f);
    BuildingFolder::drop(f.cameos(), name);
    f.cameos().emplace_back(name, std::vector<uint8_t>{1, 2, 3});
    EXPECT_EQ(quiet_error(f), "shp: too small");
  }
}

TEST_F(SidebarChrome, TheCollapseSpriteBringsTheAnimationPalette) {
  {
    BuildingFolder f;  // anim.pal is not read without the sprite, broken or not
    // Ten bytes are too few for a palette and would throw if they were read, so a load that
    // succeeds proves the file was left alone.
    f.cache().emplace_back("anim.pal", std::vector<uint8_t>(10, 0));
    const Load l = load(f);
    EXPECT_EQ(l.assets.twlt, nullptr);
    // The animation palette holds the unit palette's colours, red 200, until anim.pal replaces
    // them, so it is usable even when no collapse sprite exists.
    EXPECT_EQ(l.assets.anim_palette[1].r, kUnitRed);
  }
  {
    BuildingFolder f;
    f.cache().emplace_back("anim.pal", marked_palette(kAnimRed / 4));
    const Load l = load(f);
    EXPECT_EQ(l.assets.twlt, nullptr);
    EXPECT_EQ(l.assets.anim_palette[1].r, kUnitRed);
  }
  {
    BuildingFolder f;  // the sprite without its palette
    f.sprites().emplace_back("twlt070.shp", sprite_frames(5));
    const Load l = load(f);
    ASSERT_NE(l.assets.twlt, nullptr);
    EXPECT_EQ(l.assets.twlt->frame_count(), 5);
    EXPECT_EQ(l.assets.anim_palette[1].r, kUnitRed);
  }
  {
    BuildingFolder f;
    f.sprites().emplace_back("twlt070.shp", sprite_frames(5));
    // The same ten bytes as in the first block, but with the sprite present the palette is read
    // and its error ends the load.
    f.cache().emplace_back("anim.pal", std::vector<uint8_t>(10, 0));
    EXPECT_EQ(quiet_error(f), "pal: need 768 bytes");
  }
  {
    BuildingFolder f;
    f.sprites().emplace_back("twlt070.shp", std::vector<uint8_t>{1, 2, 3});
    EXPECT_EQ(quiet_error(f), "shp: too small");
  }
}

// Only an absent sidebar.pal falls back to cameo.pal; one that is present but too short is an
// error.
TEST_F(SidebarChrome, APaletteOfTheSidebarThatDoesNotDecodeThrows) {
  BuildingFolder f;
  f.sidebar().emplace_back("sidebar.pal", std::vector<uint8_t>(10, 0));
  EXPECT_EQ(quiet_error(f), "pal: need 768 bytes");
}

TEST_F(SidebarChrome, PrerequisiteGroupsInTheirOrder) {
  BuildingFolder f;
  // The keys stand in another order than the expected groups, with mixed case and spaces around
  // the names. The result has to come out in the fixed group order, trimmed and in upper case,
  // with an empty list for each key the rules leave out.
  f.rules =
      "[General]\nPrerequisitePower= gapowr , NAPOWR\nPrerequisiteTech=GATECH\n"
      "PrerequisiteProc=GAREFN,NAREFN\n";
  const BuildingAssets a = load(f).assets;
  using Group = std::pair<std::string, std::vector<std::string>>;
  EXPECT_EQ(a.prereq_groups, (std::vector<Group>{{"POWER", {"GAPOWR", "NAPOWR"}},
                                                 {"BARRACKS", {}},
                                                 {"PROC", {"GAREFN", "NAREFN"}},
                                                 {"FACTORY", {}},
                                                 {"RADAR", {}},
                                                 {"TECH", {"GATECH"}}}));
}

TEST_F(SidebarChrome, TheHudFontComesWithTheBuildingArt) {
  BuildingFolder f;
  const std::vector<uint8_t> font =
      qv7fixtures::write_ufnt(1, 8, 8, {{'A', 6, std::vector<uint8_t>(64, 1)}});
  f.folder().nested["qv7.mix"]["local.mix"].emplace_back("game.fnt", font);
  // Without this check a font left by an earlier load would let the test pass even if this load
  // brought none.
  ASSERT_EQ(qv7engine::g_hud_font, nullptr);
  load(f);
  EXPECT_NE(qv7engine::g_hud_font, nullptr);
}

}  // namespace sidebar_chrome_test
