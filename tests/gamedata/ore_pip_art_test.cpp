// The ore, veterancy and HUD font art of the synthetic game folder, loaded as a match loads it,
// and with single archives taken out of the folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "assets/mix.h"
#include "game/assets/game_data_access.h"
#include "game/assets/ore_art.h"
#include "game/assets/p5_art.h"
#include "render/hud_font.h"
#include "render/hud_text.h"
#include "tests/app/soft_canvas.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/ore_pip_art.h"

namespace ore_pip_art_test {

using namespace qv7engine;

// A file that cannot be opened gives an empty vector.
std::vector<uint8_t> slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The archive bytes without the members of those names.
std::vector<uint8_t> without(const std::vector<uint8_t>& archive, const std::set<std::string>& names) {
  const qv7assets::MixFile mix = qv7assets::MixFile::open_bytes(archive);
  std::set<uint32_t> ids;
  for (const std::string& n : names) ids.insert(qv7assets::mix_id(n));
  std::vector<qv7fixtures::MixMember> kept;
  // Members are matched by the id hashed from their name. The kept ones are written back under
  // their old id with the name left empty, as only the id is known here.
  for (const qv7assets::MixEntry& e : mix.entries())
    if (!ids.count(e.id)) kept.emplace_back("", mix.read(e), e.id);
  return qv7fixtures::write_mix(kept);
}

// The archive bytes with its nested archive `nested` replaced by `bytes`.
std::vector<uint8_t> replacing(const std::vector<uint8_t>& archive, const std::string& nested,
                               std::vector<uint8_t> bytes) {
  // The old member is dropped before the new one is added, so the id is not in the archive twice.
  // If `nested` was not there at all, it is simply added.
  std::vector<uint8_t> out = without(archive, {nested});
  const qv7assets::MixFile mix = qv7assets::MixFile::open_bytes(out);
  std::vector<qv7fixtures::MixMember> kept;
  for (const qv7assets::MixEntry& e : mix.entries()) kept.emplace_back("", mix.read(e), e.id);
  kept.emplace_back(nested, std::move(bytes));
  return qv7fixtures::write_mix(kept);
}

// Every test writes a fresh game folder into its own scratch directory, so it may cut archives out
// without touching the next test. The art chain and the HUD font are global and outlive the
// folder, so the destructor puts the chain back and resets the font.
class OrePipArtFolder : public ::testing::Test {
 protected:
  OrePipArtFolder() : old_chain_(g_art_chain) {
    qv7gamedata::write_game_folder(dir_.path());
    g_art_chain = qv7assets::theater_chain("TEMPERATE");
  }
  ~OrePipArtFolder() override {
    g_art_chain = old_chain_;
    hud_font_reset();
  }
  // Plain joining: no separator is added between the folder and the name.
  std::string path(const char* name) const { return dir_.path() + name; }
  void change_main(const std::vector<uint8_t>& bytes) { qv7fixtures::write_file(path("qv7.mix"), bytes); }
  // The archive is opened anew on each call, so a load after change_main sees the changed bytes.
  qv7assets::MixFile main() const { return qv7assets::MixFile::open_path(path("qv7.mix")); }

  // Loads the ore art from the archive as it is on disk now and returns what was logged meanwhile.
  // The art itself is handed over only when `out` is given.
  std::string ore_log(OreArt* out = nullptr) {
    qv7fixtures::capture_log();
    OreArt art = load_ore_art(main());
    const std::string log = qv7fixtures::captured_log();
    if (out) *out = std::move(art);
    return log;
  }
  // Works like ore_log, but also passes the folder, since the pips may come from the expansion
  // archive beside the main one.
  std::string p5_log(P5Art* out = nullptr) {
    qv7fixtures::capture_log();
    P5Art art = load_p5_art(dir_.path(), main());
    const std::string log = qv7fixtures::captured_log();
    if (out) *out = std::move(art);
    return log;
  }

  qv7fixtures::ScratchDir dir_;
  const qv7assets::TheaterChain* old_chain_;
};

TEST_F(OrePipArtFolder, EveryArtLoadsFromTheFolder) {
  OreArt ore;
  // Four ore kinds and twelve gem kinds, each with twelve densities.
  EXPECT_EQ(ore_log(&ore), "[ore] art files loaded=16 pal=temperat.pal tib01=12f tib02=12f gem01=12f\n");
  EXPECT_TRUE(ore.any_ok);
  EXPECT_TRUE(ore.pal_ok);
  // The first 4 ore slots and the first 12 gem slots are filled, which makes the 16 files of the
  // log line; the slots after them must stay marked as not loaded.
  for (int i = 0; i < kOreSlots; ++i) {
    EXPECT_EQ(ore.tib_ok[size_t(i)], i < 4) << i;
    EXPECT_EQ(ore.gem_ok[size_t(i)], i < 12) << i;
  }
  const qv7assets::MixFile cache = main().open_nested("cache.mix");
  const qv7assets::Palette theater = qv7assets::Palette::load(cache.read(*cache.find("temperat.pal")));
  // The palette is read straight from cache.mix and compared byte for byte, so a loader that only
  // reports the right name would still fail.
  EXPECT_EQ(std::memcmp(&ore.pal, &theater, sizeof theater), 0);

  P5Art p5;
  EXPECT_EQ(p5_log(&p5), "[p5-art] pips=" + std::to_string(qv7gamedata::kExpansionPipFrames) +
                             " palette.pal=yes crate=yes\n");
  ASSERT_TRUE(p5.pips_ok);
  // The chevron frames must hold some ink: a frame count alone would also pass with blank frames.
  for (int f : {14, 15}) {
    const std::vector<uint8_t> px = p5.pips.decode_indexed(f);
    EXPECT_NE(std::count_if(px.begin(), px.end(), [](uint8_t c) { return c != 0; }), 0) << f;
  }
  EXPECT_TRUE(p5.palette_ok);
  EXPECT_TRUE(p5.crate_ok);
  EXPECT_EQ(p5.crate.frame_count(), qv7gamedata::kCrateFrames);
}

TEST_F(OrePipArtFolder, TheSnowTheaterHasItsOwnOreAndPalette) {
  // Replaces the temperate chain the constructor set; the destructor still restores the one from
  // before the test.
  g_art_chain = qv7assets::theater_chain("SNOW");
  OreArt ore;
  EXPECT_EQ(ore_log(&ore), "[ore] art files loaded=16 pal=snow.pal tib01=12f tib02=12f gem01=12f\n");
  const qv7assets::MixFile cache = main().open_nested("cache.mix");
  const qv7assets::Palette snow = qv7assets::Palette::load(cache.read(*cache.find("snow.pal")));
  EXPECT_EQ(std::memcmp(&ore.pal, &snow, sizeof snow), 0);
}

TEST_F(OrePipArtFolder, WithoutTheCacheArchiveBothPalettesAreMissing) {
  // The sprites lie in other archives, so all 16 ore files, the pips and the crate still load and
  // only the palettes change in the logs.
  change_main(without(slurp(path("qv7.mix")), {"cache.mix"}));
  EXPECT_EQ(ore_log(), "[ore] art files loaded=16 pal=FALLBACK tib01=12f tib02=12f gem01=12f\n");
  EXPECT_EQ(p5_log(), "[p5-art] pips=" + std::to_string(qv7gamedata::kExpansionPipFrames) +
                          " palette.pal=no crate=yes\n");
}

TEST_F(OrePipArtFolder, WithoutTheTheaterArchiveNoOreAndNoCrate) {
  // The palettes come from cache.mix, so they are still found while the theater's sprites are
  // gone.
  change_main(without(slurp(path("qv7.mix")), {"temperat.mix"}));
  OreArt ore;
  EXPECT_EQ(ore_log(&ore),
            "[ore] art files loaded=0 pal=temperat.pal tib01=absentf tib02=absentf gem01=absentf\n");
  EXPECT_FALSE(ore.any_ok);
  EXPECT_EQ(p5_log(), "[p5-art] pips=" + std::to_string(qv7gamedata::kExpansionPipFrames) +
                          " palette.pal=yes crate=no\n");
}

// The frame count shows which sprite was loaded: 21 for the expansion's, 20 for the base game's, 0
// for none. The removals add up, so the order of the steps matters.
TEST_F(OrePipArtFolder, PipsFallBackToTheBaseGameThenToNone) {
  const std::vector<uint8_t> expansion = slurp(path("qv7md.mix"));
  // The expansion archive is still there and lacks only the nested one with the pips; the next
  // step removes the whole file. Both must end at the base game's sprite.
  qv7fixtures::write_file(path("qv7md.mix"), without(expansion, {"tarrmd.mix"}));
  EXPECT_EQ(p5_log(), "[p5-art] pips=20 palette.pal=yes crate=yes\n");
  std::filesystem::remove(path("qv7md.mix"));
  EXPECT_EQ(p5_log(), "[p5-art] pips=20 palette.pal=yes crate=yes\n");
  change_main(without(slurp(path("qv7.mix")), {"tarrock.mix"}));
  P5Art p5;
  EXPECT_EQ(p5_log(&p5), "[p5-art] pips=0 palette.pal=yes crate=yes\n");
  EXPECT_FALSE(p5.pips_ok);
}

TEST_F(OrePipArtFolder, TheHudFontComesFromLocalMixAndDrawsText) {
  // The font is global, so one loaded earlier must not be mistaken for the one this test loads.
  hud_font_reset();
  qv7fixtures::capture_log();
  hud_font_load(main());
  EXPECT_EQ(qv7fixtures::captured_log(), "");
  ASSERT_NE(g_hud_font, nullptr);
  qv7test::SoftCanvas canvas(200, 60);
  TextureCache cache(canvas.renderer());
  hud_text(canvas.renderer(), cache, "READY", 100, 20, {0, 255, 0, 255}, kHudAlignCentre, false, 1.0);
  // Pure green is used by the text alone, so its bounds are those of the drawn letters.
  const SDL_Rect ink = canvas.bounds({0, 255, 0});
  const int w = g_hud_font->text_width("READY");
  EXPECT_GT(ink.w, 0);
  // The text is centred on column 100, with one pixel of slack for the halved width: a width of 41
  // allows columns from 79 up to an end of 121.
  EXPECT_GE(ink.x, 100 - w / 2 - 1);
  EXPECT_LE(ink.x + ink.w, 100 + w / 2 + 1);
  EXPECT_GE(ink.y, 20);
  // The ink must end within the font's cell height less kHudSkipRows, counted from the row 20
  // given to hud_text.
  EXPECT_LE(ink.y + ink.h, 20 + g_hud_font->cell_height() - kHudSkipRows);
}

TEST_F(OrePipArtFolder, WithoutTheHudFontTextStaysInTheBlockFont) {
  const std::vector<uint8_t> base = slurp(path("qv7.mix"));
  const qv7assets::MixFile mix = qv7assets::MixFile::open_bytes(base);
  const std::vector<uint8_t> local = mix.read(*mix.find("local.mix"));
  struct Case {
    const char* what;
    std::vector<uint8_t> main;
    std::string log;
  };
  // Both cases leave no font but differ in the log: a local.mix without the font file is passed
  // over silently, while a missing local.mix is reported.
  const Case cases[] = {
      {"no game.fnt", replacing(base, "local.mix", without(local, {"game.fnt"})), ""},
      {"no local.mix", without(base, {"local.mix"}),
       "[hud] game.fnt unavailable: mix: nested entry not found: local.mix\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this reset, a font left from before could hide a failed load or fail the null check
    // below.
    hud_font_reset();
    qv7fixtures::capture_log();
    hud_font_load(qv7assets::MixFile::open_bytes(c.main));
    EXPECT_EQ(qv7fixtures::captured_log(), c.log);
    EXPECT_EQ(g_hud_font, nullptr);
  }
}

}  // namespace ore_pip_art_test
