// Loading the menu art from small folders: the built palettes, what a missing or damaged file
// leaves empty, and the view's flags.
#include "game/frontend/menu_art.h"

#include <gtest/gtest.h>

#include "game/frontend/menu_shell_art.h"
#include "render/shell_frame.h"
#include "tests/fixtures/bink_test_movie.h"
#include "tests/fixtures/sdl_log_capture.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/pal_writer.h"
#include "tests/fixtures/pcx_writer.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/game/test_folder.h"

namespace menu_art_test {

using namespace qv7engine;
using qv7fixtures::MixMember;

std::vector<uint8_t> small_pcx() {
  return qv7fixtures::write_pcx(2, 2, {1, 2, 3, 4}, qv7fixtures::test_palette());
}

// A folder whose qv7.mix holds the four menu archives with the members given.
std::string menu_folder(const qv7fixtures::ScratchDir& dir, std::vector<MixMember> neutral, std::vector<MixMember> local,
                        std::vector<MixMember> cache, std::vector<MixMember> sidec) {
  const std::vector<MixMember> main{{"neutral.mix", qv7fixtures::write_mix(neutral)},
                                    {"local.mix", qv7fixtures::write_mix(local)},
                                    {"cache.mix", qv7fixtures::write_mix(cache)},
                                    {"sidec01.mix", qv7fixtures::write_mix(sidec)}};
  qv7fixtures::write_file(dir.path() + "qv7.mix", qv7fixtures::write_mix(main));
  return dir.path();
}

TEST(MenuArt, TheBuiltPalettesRampUpToFullStrength) {
  const qv7assets::Palette label = menu_label_palette();
  EXPECT_EQ(label[0].a, 0);
  EXPECT_EQ(label[1].r, 95);
  EXPECT_EQ(label[1].g, 87);
  EXPECT_EQ(label[1].b, 52);
  EXPECT_EQ(label[1].a, 255);
  for (size_t i : {4u, 100u, 255u}) {
    EXPECT_EQ(label[i].r, 255);
    EXPECT_EQ(label[i].g, 234);
    EXPECT_EQ(label[i].b, 140);
  }
  const qv7assets::Palette yellow = menu_yellow_palette();
  EXPECT_EQ(yellow[2].r, 150);
  EXPECT_EQ(yellow[2].b, 0);
  const qv7assets::Palette red = menu_red_palette();
  EXPECT_EQ(red[1].r, 59);
  EXPECT_EQ(red[4].r, 159);
  EXPECT_EQ(red[200].g, 0);
}

TEST(MenuArt, WithoutTheArchivePaletteTheArtIsNotOk) {
  qv7fixtures::ScratchDir dir;
  std::vector<MixMember> local;
  for (const char* flag : kFlags)
    if (std::string(flag) != "obsi.pcx") local.push_back({flag, small_pcx()});
  local.push_back({"cue_i.pcx", {1, 2, 3}});  // damaged
  const std::string folder = menu_folder(dir, {{"mnscrnl.shp", qv7gametest::sprite_of_width(8)}}, local,
                                         {{"shell.pal", qv7fixtures::write_pal(qv7fixtures::test_palette())}}, {});
  MenuArtStore store;
  load_menu_art(folder, true, store);
  const MenuArt& a = store.art;
  EXPECT_NE(a.bg, nullptr);
  EXPECT_EQ(a.pal, nullptr);
  EXPECT_FALSE(a.ok);
  EXPECT_TRUE(a.shell_pal_ok);
  EXPECT_TRUE(a.drawable());
  EXPECT_FALSE(a.font_ok);
  EXPECT_EQ(a.cue_i, nullptr);
  for (size_t i = 0; i + 1 < kFlags.size(); ++i) EXPECT_NE(a.flag_images[i], nullptr) << kFlags[i];
  EXPECT_EQ(a.flag_images.back(), nullptr);
  EXPECT_EQ(a.audio, nullptr);
  EXPECT_EQ(g_movie_audio, nullptr);
  EXPECT_EQ(a.bink_frames, 0);
}

TEST(MenuArt, AMissingMainArchiveLeavesEverythingEmpty) {
  qv7fixtures::ScratchDir dir;
  MenuArtStore store;
  load_menu_art(dir.path(), true, store);
  EXPECT_FALSE(store.art.ok);
  EXPECT_FALSE(store.art.drawable());
  EXPECT_EQ(store.art.bg_s, nullptr);
  // The built palettes are there all the same.
  ASSERT_NE(store.art.label_pal, nullptr);
  EXPECT_EQ((*store.art.label_pal)[1].r, 95);
}

TEST(MenuArt, TheBackgroundMovieGetsItsWorkerOrSaysWhyNot) {
  struct Case {
    const char* what;
    std::vector<MixMember> language;
    const char* line;
    int frames;
  };
  std::vector<uint8_t> broken = qv7fixtures::bink_test_movie({.frames = 2});
  broken.resize(40);
  qv7fixtures::BinkMovieInput undecodable;
  undecodable.frames = 2;
  undecodable.video = [](int) { return std::vector<uint8_t>(64, 0xFF); };
  for (const Case& c :
       {Case{"absent", {}, "[menu-art] qv7ts_s.bik not found in language.mix", 0},
        Case{"good", {{"qv7ts_s.bik", qv7fixtures::bink_test_movie({.width = 32, .height = 16, .frames = 5})}},
             "[menu-art] qv7ts_s.bik 32x16 5fr @15/1", 5},
        Case{"damaged", {{"qv7ts_s.bik", broken}}, "[menu-art] language.mix/qv7ts_s.bik: bink: ", 0},
        Case{"undecodable", {{"qv7ts_s.bik", qv7fixtures::write_bink(undecodable)}},
             "[menu-art] language.mix/qv7ts_s.bik: bink: ", 0}}) {
    qv7fixtures::ScratchDir dir;
    qv7fixtures::write_file(dir.path() + "language.mix", qv7fixtures::write_mix(c.language));
    qv7fixtures::SdlLogCapture log;
    MenuArtStore store;
    load_menu_art(dir.path(), true, store);
    EXPECT_NE(log.text().find(c.line), std::string::npos) << c.what << "\n" << log.text();
    const MenuArt& a = store.art;
    EXPECT_EQ(a.bink_frames, c.frames) << c.what;
    EXPECT_EQ(a.bink_async != nullptr, c.frames > 0) << c.what;
    EXPECT_EQ(a.bink_decoder != nullptr, c.frames > 0) << c.what;
    EXPECT_NE(log.text().find(c.frames > 0 ? " bink=y ok=" : " bink=n ok="), std::string::npos) << c.what;
    if (c.frames > 0) {
      EXPECT_EQ(a.bink_width, 32);
      EXPECT_EQ(a.bink_height, 16);
      a.bink_async->blocking = true;
      a.bink_async->want(3);
      std::lock_guard<std::mutex> lock(a.bink_async->mu);
      EXPECT_EQ(a.bink_async->ready, 3);
      EXPECT_EQ(a.bink_async->back.size(), 32u * 16u * 4u);
    }
  }
}

TEST(MenuArt, TheShellHooksPickEachPiecesPalette) {
  qv7fixtures::ScratchDir dir;
  const std::string folder =
      menu_folder(dir, {{"sdbtnanm.shp", qv7gametest::sprite_of_width(8)}, {"mnscrns.shp", qv7gametest::sprite_of_width(8)}},
                  {}, {{"palette.pal", qv7fixtures::write_pal(qv7fixtures::test_palette())}}, {});
  MenuArtStore store;
  load_menu_art(folder, true, store);
  const MenuShellArt hooks(store.art);
  // No shell palettes: every chrome piece falls back to the archive palette.
  EXPECT_EQ(hooks.frames(kSpriteBackground), 1);
  EXPECT_EQ(hooks.frames(kSpriteSideAnim), 1);
  EXPECT_EQ(hooks.frames(kSpriteMainButton), 0);  // not loaded
  EXPECT_EQ(hooks.frames("pudlgbga.shp"), 0);
  EXPECT_FALSE(hooks.has_font());
  EXPECT_EQ(hooks.tone_palette(ShellTone::dim, "opd:"), store.art.red_pal);
  EXPECT_EQ(hooks.tone_palette(ShellTone::bright, "shf:"), store.art.label_pal);
  EXPECT_EQ(hooks.tone_palette(ShellTone::bright, "opy:"), store.art.yellow_pal);
}

}  // namespace menu_art_test
