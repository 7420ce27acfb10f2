#include "render/pres_fx.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "assets/ini.h"
#include "assets/map.h"
#include "assets/mix.h"
#include "engine/world/world.h"
#include "render/terrain_index.h"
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

// The radiation overlay: a diamond of 960 pixels per cell with radiation, added in the rules'
// colour at an alpha of 110 times the cell's share of the maximum level, and nothing while the
// World has no live site.
TEST(PresFxRadiation, DiamondsAddTheColourByTheCellsLevel) {
  qv7assets::MapFile map;
  map.width = map.height = 4;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) map.cells.push_back({x, y, 0, 0, 0});
  map.build_index();
  World world(map);
  world.rad_.init(4, 4);
  const auto level = [&](int x, int y) -> double& { return world.rad_.grid[std::size_t(y * 4 + x)]; };
  level(1, 1) = 2000;  // above the maximum: alpha 110
  level(3, 1) = 500;   // half the maximum: alpha 55, clear of the first diamond
  level(1, 2) = 2;     // alpha 0.22: nothing
  const qv7assets::Ini rules = qv7assets::Ini::parse("[Radiation]\nRadColor=0,200,300\nRadLevelMax=1000\n");
  PresFx fx;
  fx.rules_ = &rules;
  qv7test::SoftCanvas canvas(300, 160);
  const Camera cam{120, 20};
  // The top-left corners of the cells' boxes, as every cell pass gets them.
  std::map<std::pair<int, int>, SDL_Point> corner;
  for_each_visible_cell(map, cam, 300, 160, 0, [&](const qv7assets::MapCell& c, int32_t sx, int32_t sy) {
    corner[{c.x, c.y}] = {sx, sy};
  });
  const auto lit = [&] {
    int n = 0;
    for (int y = 0; y < 160; ++y)
      for (int x = 0; x < 300; ++x) n += !(canvas.at(x, y) == Rgb{0, 0, 0});
    return n;
  };

  fx.draw_radiation(canvas.renderer(), world, map, cam, 300, 160);
  EXPECT_EQ(lit(), 0) << "no live site: no overlay";
  EXPECT_EQ(fx.rad_level_max, 0) << "nor are the rules read";

  world.rad_.sites.push_back(RadSite{});
  world.rad_.sites.back().active = true;
  fx.draw_radiation(canvas.renderer(), world, map, cam, 300, 160);
  EXPECT_EQ(fx.rad_level_max, 1000);
  EXPECT_EQ(lit(), 2 * 960);
  // Colour bytes are the values' low 8 bits: 300 is 44.
  const SDL_Point full = corner.at({1, 1}), half = corner.at({3, 1});
  const Rgb full_px = canvas.at(full.x + 30, full.y + 15), half_px = canvas.at(half.x + 30, half.y + 15);
  EXPECT_EQ(full_px.r, 0);
  EXPECT_NEAR(full_px.g, 200 * 110 / 255, 1);
  EXPECT_NEAR(full_px.b, 44 * 110 / 255, 1);
  EXPECT_NEAR(half_px.g, 200 * 55 / 255, 1);
  // The diamond's top row is the four pixels 28 to 31 of the box; its widest row spans it all.
  EXPECT_EQ(canvas.at(full.x + 27, full.y), (Rgb{0, 0, 0}));
  EXPECT_EQ(canvas.at(full.x + 28, full.y), full_px);
  EXPECT_EQ(canvas.at(full.x + 31, full.y), full_px);
  EXPECT_EQ(canvas.at(full.x + 32, full.y), (Rgb{0, 0, 0}));
  EXPECT_EQ(canvas.at(full.x, full.y + 15), full_px);
  EXPECT_EQ(canvas.at(full.x + 59, full.y + 15), full_px);
  const SDL_Point faint = corner.at({1, 2});
  EXPECT_EQ(canvas.at(faint.x + 30, faint.y + 15), (Rgb{0, 0, 0}));

  // The overlay is added to what lies below, and the renderer is left blending as before.
  fx.draw_radiation(canvas.renderer(), world, map, cam, 300, 160);
  EXPECT_NEAR(canvas.at(full.x + 30, full.y + 15).g, 2 * full_px.g, 1);
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawBlendMode(canvas.renderer(), &mode);
  EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);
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
