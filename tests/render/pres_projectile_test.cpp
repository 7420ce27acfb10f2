#include "render/pres_projectile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/mix.h"
#include "render/pres_fx.h"
#include "tests/app/soft_canvas.h"
#include "tests/engine/world_fixture.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/render/sprite_fixture.h"

namespace pres_projectile_test {

using namespace qv7engine;
using qv7rendertest::kBlue;
using qv7rendertest::kGreen;
using qv7rendertest::kRed;
using qv7rendertest::palette_of;
using qv7rendertest::solid_sprite_file;
using qv7test::Rgb;

constexpr Rgb kGround{40, 40, 40};
constexpr Rgb kWhite{250, 250, 250};

// Weapons for each slot rule, each with a projectile of its own image, so that the image drawn
// tells which weapon was chosen.
constexpr const char* kRules =
    "[ELITEGUY]\nPrimary=PW\nSecondary=SW ; the second gun\nElitePrimary=EPW\nEliteSecondary=ESW\n"
    "[PLAIN]\nWeapon1=W1\nWeapon2=W2\n"
    "[HALF]\nPrimary=PW\nWeapon2=W2\n"
    "[BLANK]\nPrimary=NOIMG\n"
    "[NOSPRITE]\nPrimary=GHOST\n"
    "[NOFRAMES]\nPrimary=HOLLOW\n"
    "[SPINNER]\nPrimary=SPINW\nSecondary=FLATW\n"
    "[PW]\nProjectile=P\n[SW]\nProjectile=S\n[EPW]\nProjectile=EP\n[ESW]\nProjectile=ES\n"
    "[W1]\nProjectile=P1\n[W2]\nProjectile=P2\n[NOIMG]\nProjectile=NONEP\n"
    "[GHOST]\nProjectile=GHOSTP\n[HOLLOW]\nProjectile=HOLLOWP\n"
    "[SPINW]\nProjectile=SPIN\n[FLATW]\nProjectile=FLAT\n"
    "[P]\nImage=PIMG\n[S]\nImage=SIMG\n[EP]\nImage=EPIMG\n[ES]\nImage=ESIMG\n"
    "[P1]\nImage=W1IMG\n[P2]\nImage=W2IMG\n[NONEP]\nImage=none\n"
    "[GHOSTP]\nImage=GHOST\n[HOLLOWP]\nImage=HOLLOW\n"
    "[SPIN]\nImage=SPIN\nRotates=yes\n[FLAT]\nImage=SPIN\nRotates=no\n";

class PresProjectile : public ::testing::Test {
 protected:
  PresProjectile()
      : canvas_(100, 80), cache_(canvas_.renderer()), map_(qv7engine::testing::flat_map(8, 8)), world_(map_) {
    canvas_.clear(kGround.r, kGround.g, kGround.b);
    std::vector<qv7fixtures::MixMember> files;
    for (const char* name : {"pimg", "simg", "epimg", "esimg", "w1img", "w2img"})
      files.emplace_back(std::string(name) + ".shp", solid_sprite_file(20, 10, {{4, 2, 6, 4, 1}}));
    files.emplace_back("hollow.shp", solid_sprite_file(20, 10, {}));
    // Four facings, each its own colour.
    files.emplace_back("spin.shp", solid_sprite_file(8, 8, {{0, 0, 8, 8, 1}, {0, 0, 8, 8, 2},
                                                            {0, 0, 8, 8, 3}, {0, 0, 8, 8, 4}}));
    fs_.add("test.mix", qv7assets::MixFile::open_bytes(qv7fixtures::write_mix(files)));
    fx_.rules_ = &rules_;
    fx_.palette_ = &pal_;
    fx_.fs_ = &fs_;
    g_fx = &fx_;
  }
  ~PresProjectile() override { g_fx = nullptr; }

  // A unit of rules section `section` (empty: found through its image) and image `image`.
  int add(const std::string& section, const std::string& image, float vet = 0) {
    Unit& u = world_.add_unit(1, 1, image, 0);
    u.tgt.tgt_type.name = section;
    u.vet.veterancy = vet;
    return static_cast<int>(world_.units_.size()) - 1;
  }
  bool draw(int unit, int slot, double vx = 0, double vy = 0, double vz = 0) {
    Projectile p;
    p.shooter = unit;
    p.weapon_slot = slot;
    p.vx = vx, p.vy = vy, p.vz = vz;
    return pres_draw_projectile(canvas_.renderer(), cache_, world_, p, 50, 40, 100, 80);
  }

  qv7test::SoftCanvas canvas_;
  TextureCache cache_;
  qv7assets::MapFile map_;
  World world_;
  qv7assets::Ini rules_ = qv7assets::Ini::parse(kRules);
  qv7assets::Palette pal_ = palette_of({{1, kRed}, {2, kGreen}, {3, kBlue}, {4, kWhite}});
  qv7assets::AssetFS fs_;
  PresFx fx_;
};

TEST(ProjectileFacing, FrameFromTheFlightOnScreen) {
  struct Case {
    double vx, vy, vz;
    int frames, expected;
  };
  const Case cases[] = {
      {1, 0, 0, 32, 10},      // lower right: atan2(30, -15) = 2.034 rad, 10.36 of 32
      {3.5, 0, 0, 32, 10},    // only the direction counts
      {0, 0, 1, 32, 0},       // straight up the screen
      {0, 0, -1, 32, 16},     // straight down
      {0, 0, -1, 16, 8},
      {0, 0, -1, 31, 16},     // 15.5 rounds away from zero
      {1, 1, 0, 32, 16},      // down the screen
      {-1, -1, 0, 32, 0},     // up the screen
      {1, -1, 0, 32, 8},      // right: a quarter turn clockwise
      {-1, 1, 0, 32, 24},     // left
      {0, 1, 0, 32, 22},      // lower left: 2 pi - 2.034 rad, 21.64 of 32
      {0, 1e-9, 1, 32, 0},    // a hair left of straight up rounds to the full turn: frame 0
      {1, 0, 0, 4, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(projectile_facing_frame(c.vx, c.vy, c.vz, c.frames), c.expected)
        << c.vx << "," << c.vy << "," << c.vz << " of " << c.frames;
}

TEST_F(PresProjectile, NothingWithoutAPresentationOrALauncher) {
  const int u = add("PLAIN", "PLN");
  g_fx = nullptr;
  EXPECT_FALSE(draw(u, 0));
  g_fx = &fx_;
  EXPECT_FALSE(draw(-1, 0));
  EXPECT_FALSE(draw(u + 1, 0));
  EXPECT_EQ(canvas_.count({0, 0, 100, 80}, kGround), 100 * 80);
  EXPECT_TRUE(draw(u, 0));
}

TEST_F(PresProjectile, WeaponFromTheSlotAndTheLaunchersRank) {
  struct Case {
    const char* section;
    const char* image;
    bool veterancy;
    float vet;
    int slot;
    const char* drawn;
  };
  const Case cases[] = {
      {"ELITEGUY", "EG", true, 2.0f, 0, "EPIMG"},
      {"ELITEGUY", "EG", true, 2.0f, 1, "ESIMG"},
      {"ELITEGUY", "EG", true, 2.0f, 2, "EPIMG"},  // any slot but 1 is the primary
      {"ELITEGUY", "EG", true, 1.9f, 0, "PIMG"},   // a veteran is not elite
      {"ELITEGUY", "EG", true, 1.9f, 1, "SIMG"},
      {"ELITEGUY", "EG", false, 2.0f, 0, "PIMG"},  // no veterancy rules: no elite weapons
      {"ELITEGUY", "EG", false, 2.0f, 1, "SIMG"},
      {"PLAIN", "PLN", false, 0, 0, "W1IMG"},
      {"PLAIN", "PLN", true, 2.0f, 1, "W2IMG"},
      {"HALF", "HLF", true, 2.0f, 0, "PIMG"},      // no elite weapon: the plain one
      {"HALF", "HLF", true, 2.0f, 1, "W2IMG"},
      {"", "ELITEGUY", false, 0, 0, "PIMG"},       // no type id: the image names the section
  };
  for (const Case& c : cases) {
    TextureCache cache(canvas_.renderer());
    world_.vet_any_ = c.veterancy;
    const int u = add(c.section, c.image, c.vet);
    Projectile p;
    p.shooter = u;
    p.weapon_slot = c.slot;
    EXPECT_TRUE(pres_draw_projectile(canvas_.renderer(), cache, world_, p, 50, 40, 100, 80)) << c.drawn;
    EXPECT_EQ(cache.size(), 1u) << c.drawn;
    EXPECT_NE(cache.peek(std::string("proj:") + c.drawn + ":0"), nullptr) << c.drawn;
  }
}

TEST_F(PresProjectile, SpriteCentredOnThePointInThePresentationsPalette) {
  EXPECT_TRUE(draw(add("PLAIN", "PLN"), 0));
  // Canvas 20 by 10 centred on (50, 40): the frame at (4, 2) inside it lands at (44, 37).
  EXPECT_EQ(canvas_.bounds(kRed).x, 44);
  EXPECT_EQ(canvas_.bounds(kRed).y, 37);
  EXPECT_EQ(canvas_.count({44, 37, 6, 4}, kRed), 24);
  EXPECT_EQ(canvas_.count({0, 0, 100, 80}, kRed), 24);
}

TEST_F(PresProjectile, WithoutAnImageTheUnitTypesDefaultWeaponFlies) {
  const int blank = add("BLANK", "BLK");
  EXPECT_FALSE(draw(blank, 0));  // Image=none, and no default record yet
  fx_.add_unit("PLAIN", "BLK");  // the default is made from Weapon1 when Primary is empty
  EXPECT_TRUE(draw(blank, 0));
  EXPECT_NE(cache_.peek("proj:W1IMG:0"), nullptr);
  // A section that names no weapon at all falls back the same way.
  const int bare = add("NOSUCH", "BLK");
  EXPECT_TRUE(draw(bare, 1));
  // A default whose own projectile has no image draws nothing.
  fx_.add_unit("BLANK", "BLK2");
  EXPECT_FALSE(draw(add("BLANK", "BLK2"), 0));
}

TEST_F(PresProjectile, NoSpriteFileOrNoFramesIsNotDrawn) {
  EXPECT_FALSE(draw(add("NOSPRITE", "NS"), 0));
  EXPECT_FALSE(draw(add("NOFRAMES", "NF"), 0));
  EXPECT_EQ(cache_.size(), 0u);
  fx_.fs_ = nullptr;
  EXPECT_FALSE(draw(add("ELITEGUY", "EG"), 0));
}

TEST_F(PresProjectile, ARotatingProjectileTurnsToItsFlight) {
  const int u = add("SPINNER", "SPN");
  struct Case {
    double vx, vy, vz;
    Rgb seen;
  };
  // Four facings: up, right, down, left on the screen.
  const Case cases[] = {{0, 0, 1, kRed}, {1, -1, 0, kGreen}, {1, 0, 0, kGreen}, {0, 0, -1, kBlue},
                        {-1, 1, 0, kWhite}};
  for (const Case& c : cases) {
    canvas_.clear(kGround.r, kGround.g, kGround.b);
    EXPECT_TRUE(draw(u, 0, c.vx, c.vy, c.vz));
    EXPECT_EQ(canvas_.at(50, 40), c.seen) << c.vx << "," << c.vy << "," << c.vz;
  }
  // The same sprite on a projectile that does not rotate always shows frame 0.
  for (const Case& c : cases) {
    EXPECT_TRUE(draw(u, 1, c.vx, c.vy, c.vz));
    EXPECT_EQ(canvas_.at(50, 40), kRed);
  }
}

}  // namespace pres_projectile_test
