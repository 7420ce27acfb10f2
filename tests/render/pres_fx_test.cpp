#include "render/pres_fx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/mix.h"
#include "tests/app/soft_canvas.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/render/sprite_fixture.h"

namespace pres_fx_test {

using namespace qv7engine;
using qv7rendertest::kBlue;
using qv7rendertest::kRed;
using qv7rendertest::palette_of;
using qv7rendertest::solid_sprite;
using qv7test::Rgb;

constexpr Rgb kGround{40, 40, 40};

class PresFxBlit : public ::testing::Test {
 protected:
  PresFxBlit() : canvas_(60, 40), cache_(canvas_.renderer()) {
    canvas_.clear(kGround.r, kGround.g, kGround.b);
    fx_.palette_ = &pal_;
  }
  void blit(int x, int y, const qv7assets::Palette* pal = nullptr, int frame = 0) {
    fx_.blit(canvas_.renderer(), cache_, shp_, "k", frame, x, y, 255, 60, 40, pal);
  }
  qv7test::SoftCanvas canvas_;
  TextureCache cache_;
  qv7assets::Palette pal_ = palette_of({{1, kRed}});
  // Canvas 11 by 9 (halves 5 and 4); the frame, 4 by 2, sits at (1, 3) inside it.
  qv7assets::ShpFile shp_ = solid_sprite(11, 9, {{1, 3, 4, 2, 1}, {0, 0, 0, 0, 0}});
  PresFx fx_;
};

TEST_F(PresFxBlit, CentredOnThePointUnderKeyAndFrame) {
  blit(20, 10);
  EXPECT_EQ(canvas_.count({16, 9, 4, 2}, kRed), 8);
  EXPECT_EQ(canvas_.count({0, 0, 60, 40}, kRed), 8);
  EXPECT_NE(cache_.peek("k:0"), nullptr);
  // A palette of the caller's takes the place of the presentation's own.
  const qv7assets::Palette blue = palette_of({{1, kBlue}});
  fx_.blit(canvas_.renderer(), cache_, shp_, "b", 0, 40, 30, 255, 60, 40, &blue);
  EXPECT_EQ(canvas_.count({36, 29, 4, 2}, kBlue), 8);
}

TEST_F(PresFxBlit, CulledOnlyWhenWhollyOutside) {
  struct Case {
    int x, y;
    bool drawn;
  };
  // The frame's box is (x - 4, y - 1, 4, 2).
  const Case cases[] = {{0, 10, false},  {1, 10, true}, {63, 10, true}, {64, 10, false},
                        {20, -1, false}, {20, 0, true}, {20, 40, true}, {20, 41, false}};
  for (const Case& c : cases) {
    TextureCache cache(canvas_.renderer());
    fx_.blit(canvas_.renderer(), cache, shp_, "k", 0, c.x, c.y, 255, 60, 40, nullptr);
    EXPECT_EQ(cache.size(), c.drawn ? 1u : 0u) << c.x << "," << c.y;
  }
}

TEST_F(PresFxBlit, NothingForBadFramesOrWithoutAnyPalette) {
  blit(20, 10, nullptr, 1);
  blit(20, 10, nullptr, 2);
  blit(20, 10, nullptr, -1);
  fx_.palette_ = nullptr;
  blit(20, 10);
  EXPECT_EQ(cache_.size(), 0u);
  EXPECT_EQ(canvas_.count({0, 0, 60, 40}, kGround), 60 * 40);
}

TEST(PresFxAlpha, FromTheFrameOrTheTranslucency) {
  FxAnimType t;
  t.translucent = true;
  t.end = 10;
  const std::pair<int, int> by_frame[] = {{0, 255}, {2, 255}, {3, 191}, {4, 191},
                                          {5, 128}, {6, 128}, {7, 64},  {10, 64}};
  for (auto [frame, alpha] : by_frame) EXPECT_EQ(PresFx::alpha_for(t, frame), alpha) << frame;
  t.translucent = false;
  const std::pair<int, int> by_level[] = {{0, 255}, {24, 255}, {25, 191}, {49, 191},
                                          {50, 128}, {74, 128}, {75, 64}, {100, 64}};
  for (auto [level, alpha] : by_level) {
    t.translucency = level;
    EXPECT_EQ(PresFx::alpha_for(t, 9), alpha) << level;
  }
}

TEST(PresFxRules, ValuesAndWeaponRecords) {
  const qv7assets::Ini rules = qv7assets::Ini::parse(
      "[Gun]\nProjectile=Bolt\n[Bolt]\nImage=  BOLT \nRotates=True\n"
      "[Gun2]\nProjectile=Quiet\n[Quiet]\nImage=NONE\nRotates=yes\n"
      "[Gun3]\nProjectile=Still\n[Still]\nImage=ROCK\nRotates=no\n"
      "[Gun4]\nProjectile=Other\n[Other]\nImage=ROCK\n[Gun5]\nDamage=3\n");
  EXPECT_EQ(PresFx::rget(nullptr, "Gun", "Projectile"), "");
  EXPECT_EQ(PresFx::rget(&rules, "gun", "projectile"), "Bolt");
  EXPECT_EQ(PresFx::rget(&rules, "Gun", "Missing"), "");

  PresFx fx;
  fx.rules_ = &rules;
  struct Case {
    const char* weapon;
    const char* image;
    bool rotates;
  };
  const Case cases[] = {{"Gun", "BOLT", true}, {"Gun2", "", true}, {"Gun3", "ROCK", false},
                        {"Gun4", "ROCK", false}, {"Gun5", "", false}, {"NoSuchGun", "", false}};
  for (const Case& c : cases) {
    const FxWeapon& w = fx.weapon_def(c.weapon);
    EXPECT_EQ(w.projectile_image, c.image) << c.weapon;
    EXPECT_EQ(w.rotates, c.rotates) << c.weapon;
  }
  // Kept: a later change of rules does not reach a weapon already read.
  const qv7assets::Ini other = qv7assets::Ini::parse("[Gun]\nProjectile=Still\n[Still]\nImage=ROCK\n");
  fx.rules_ = &other;
  EXPECT_EQ(fx.weapon_def("Gun").projectile_image, "BOLT");
}

TEST(PresFxSprites, LowerCaseFileNameAndMissesAreKept) {
  qv7assets::AssetFS fs;
  std::vector<qv7fixtures::MixMember> files;
  files.emplace_back("bolt.shp",
                     qv7fixtures::write_shp(4, 4, {{0, 0, 4, 4, 1, std::vector<uint8_t>(16, 1)}}));
  files.emplace_back("junk.shp", std::vector<uint8_t>{1, 2, 3});
  fs.add("a.mix", qv7assets::MixFile::open_bytes(qv7fixtures::write_mix(files)));
  PresFx fx;
  EXPECT_EQ(fx.projectile_shp("BOLT"), nullptr);  // no file system yet: remembered as missing
  fx.fs_ = &fs;
  EXPECT_EQ(fx.projectile_shp("BOLT"), nullptr);
  const auto bolt = fx.projectile_shp("Bolt");
  ASSERT_NE(bolt, nullptr);
  EXPECT_EQ(bolt->frame_count(), 1);
  EXPECT_EQ(fx.projectile_shp("Bolt"), bolt);
  EXPECT_EQ(fx.projectile_shp("JUNK"), nullptr);  // a damaged file is a missing one
  EXPECT_EQ(fx.projectile_shp("NOPE"), nullptr);
}

}  // namespace pres_fx_test
