// The ore pass: which frame and variant an ore cell shows, and where it lands on a canvas.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/ore_field.h"
#include "game/assets/game_data_access.h"
#include "game/paint/ore_pass.h"
#include "render/local_house.h"
#include "render/pres_map.h"
#include "render/pres_state.h"
#include "render/pres_view.h"
#include "render/terrain_index.h"
#include "tests/app/soft_canvas.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/theater_writer.h"
#include "tests/fixtures/tmp_writer.h"
#include "tests/render/sprite_fixture.h"

namespace ore_pass_test {

using namespace qv7engine;
using qv7rendertest::SolidFrame;
using qv7rendertest::solid_sprite;
using qv7test::Rgb;

// Only its presence is read.
// A map dressing with no deck cells: only its presence is read.
PresMap* fake_dressing() {
  static PresMap dressing;
  return &dressing;
}

TEST(OreBodyFrame, DensityPicksAmongTheFirstHalfOfTheFrames) {
  struct Case {
    int frames, density, frame;
  };
  const Case cases[] = {
      {24, 40, 11},  // 12 body frames: a density beyond them shows the last
      {24, 11, 11}, {24, 5, 5},  {24, 0, 0},  {24, -3, 0},
      {3, 2, 0},     {3, 9, 0},  {2, 1, 0},   {1, 5, 0},  // 3 or fewer: always frame 0
      {4, 1, 1},     {4, 2, 1},  {5, 7, 1},   {0, 3, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ore_body_frame(c.frames, c.density), c.frame) << c.frames << " frames, density " << c.density;
}

class OreVariant : public ::testing::Test {
 protected:
  // The world painter leaves both pointing at the last frame's bundle: start from none.
  OreVariant() : ore_(16, 16) {
    g_map_dressing = nullptr;
    g_pres_assets = nullptr;
  }
  ~OreVariant() override {
    g_map_dressing = nullptr;
    g_pres_assets = nullptr;
  }
  OreField ore_;
};

TEST_F(OreVariant, WithoutDressingTheFieldsOwnVariantIsKept) {
  ore_.set(3, 5, kOreOre, 4, 7);
  EXPECT_EQ(ore_variant(ore_, 3, 5), 7);
  ore_.set(4, 5, kOreGems, 4, 11);
  EXPECT_EQ(ore_variant(ore_, 4, 5), 11);
}

TEST_F(OreVariant, WithDressingTheCellHashDecides) {
  g_map_dressing = fake_dressing();
  ore_.set(3, 5, kOreOre, 4, 7);
  ore_.set(7, 9, kOreGems, 4, 7);
  ore_.set(11, 13, kOreOre, 4, 0);
  EXPECT_EQ(ore_variant(ore_, 3, 5), 15 % 12);
  EXPECT_EQ(ore_variant(ore_, 7, 9), 63 % 12);
  EXPECT_EQ(ore_variant(ore_, 11, 13), 143 % 12);
}

TEST_F(OreVariant, TheHashTakesTheLow31BitsOfThe32BitProduct) {
  g_map_dressing = fake_dressing();
  // 70000 * 70000 wraps to 605032704 in 32 bits; 605032704 % 12 = 0.
  OreField big;  // outside any field: the hash does not read the cell
  EXPECT_EQ(ore_variant(big, 70000, 70000), 605032704 % 12);
  // 65536 * 32769 = 2^31 + 2^16 wraps negative; its low 31 bits are 65536.
  EXPECT_EQ(ore_variant(big, 65536, 32769), 65536 % 12);
}

// A theater whose tile n (0..5) is one cell of ramp type n, so that tile 3 is ramp 3.
Theater ramp_theater() {
  using qv7fixtures::MixMember;
  std::vector<MixMember> files;
  std::vector<qv7fixtures::TileSetSource> sets;
  for (int t = 0; t <= 5; ++t) {
    qv7fixtures::TmpCellSource c;
    c.header.ramp_type = static_cast<uint8_t>(t);
    c.image.assign(60 * 30, 1);
    qv7fixtures::TmpSource s;
    s.cells.push_back(c);
    const std::string stem = "ramp" + std::to_string(t);
    files.push_back({stem + "01.tem", qv7fixtures::make_tmp(s)});
    sets.push_back({"Ramp" + std::to_string(t), stem, 1, {}});
  }
  return Theater(qv7assets::MixFile::open_bytes(qv7fixtures::write_mix(files)),
                 qv7fixtures::make_theater_ini(sets), "tem");
}

TEST_F(OreVariant, OreOnASimpleSlopeTakesTheSlopeVariants) {
  Assets assets{qv7assets::MapFile{}, qv7assets::Palette{}, ramp_theater(), nullptr, {}, kDefaultBuildable};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) assets.map.cells.push_back({x, y, static_cast<uint32_t>(x % 6), 0, 0});
  assets.map.build_index();
  g_pres_assets = &assets;
  g_map_dressing = fake_dressing();
  ore_.set(3, 5, kOreOre, 2, 0);
  EXPECT_EQ(ore_variant(ore_, 3, 5), 17);  // ramp 3, odd product: 2 * 8 + 1
  struct Case {
    int x, y, variant;
  };
  const Case cases[] = {{1, 2, 12}, {1, 3, 13}, {2, 4, 14}, {4, 3, 18}, {4, 2, 18}, {5, 5, 25 % 12},
                        {0, 7, 0}, {6, 5, 30 % 12}};  // ramp 5 and flat ground keep the hash
  for (const Case& c : cases) {
    ore_.set(c.x, c.y, kOreOre, 2, 0);
    EXPECT_EQ(ore_variant(ore_, c.x, c.y), c.variant) << c.x << "," << c.y;
  }
  ore_.set(3, 5, kOreGems, 2, 0);
  EXPECT_EQ(ore_variant(ore_, 3, 5), 15 % 12);  // gems on a ramp keep the hash
  g_pres_assets = nullptr;
  ore_.set(3, 5, kOreOre, 2, 0);
  EXPECT_EQ(ore_variant(ore_, 3, 5), 15 % 12);  // without the frame's bundle: the hash
}

TEST(OreTexKey, NamesTheTheaterKindVariantAndFrame) {
  reset_art_chain();
  EXPECT_EQ(ore_tex_key(false, 13, 5), "ore:tem:0:13:5");
  EXPECT_EQ(ore_tex_key(true, 0, 11), "ore:tem:1:0:11");
}

// Frame i of each sprite is painted with index 10 * (slot + 1) + i; gems use 100 + ...
qv7assets::ShpFile ore_sprite(int base, int frames) {
  std::vector<SolidFrame> fs;
  for (int i = 0; i < frames; ++i) fs.push_back({20, 10, 12, 8, static_cast<uint8_t>(base + i)});
  return solid_sprite(60, 40, fs);
}

qv7assets::Palette ramp_palette() {
  qv7assets::Palette p{};
  for (int i = 0; i < 256; ++i) p[size_t(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 255};
  return p;
}

Rgb colour(int index) {
  const qv7assets::Palette p = ramp_palette();
  return {p[size_t(index)].r, p[size_t(index)].g, p[size_t(index)].b};
}

class OrePassDraw : public ::testing::Test {
 protected:
  OrePassDraw() : canvas_(400, 300), cache_(canvas_.renderer()), ore_(16, 16) {
    reset_art_chain();
    reset_map_index();
    g_local_house = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) map_.cells.push_back({x, y, 0, 0, uint8_t(x == 6 ? 1 : 0)});
    map_.width = map_.height = 16;
    map_.build_index();
    art_.tib[0] = ore_sprite(10, 8);
    art_.tib_ok[0] = true;
    art_.tib[5] = ore_sprite(40, 24);
    art_.tib_ok[5] = true;
    art_.gem[2] = ore_sprite(100, 2);
    art_.gem_ok[2] = true;
    art_.any_ok = true;
  }
  ~OrePassDraw() override { reset_map_index(); }

  void draw(const World* world = nullptr) {
    OrePass pass{canvas_.renderer(), &cache_, &ore_, world, &art_, &pal_, cam_, 400, 300};
    for_each_visible_cell(map_, cam_, 400, 300, kOrePassMargin, pass);
  }
  // Where the sprite frame (20, 10, 12 x 8) of an ore cell lands: its top-left pixel.
  SDL_Point frame_origin(int x, int y, int level) const {
    const ScreenPos c = overlay_draw_center(x, y, level, overlay_y_offset(true, false, -1, false, 0));
    return {cam_.x + c.first + 20 - 30, cam_.y + c.second + 10 - 20};
  }

  qv7test::SoftCanvas canvas_;
  TextureCache cache_;
  qv7assets::MapFile map_;
  OreField ore_;
  OreArt art_;
  qv7assets::Palette pal_ = ramp_palette();
  Camera cam_{200, 20};
};

TEST_F(OrePassDraw, DrawsTheDensityFrameOfTheCellsVariantAtTheOverlayCentre) {
  ore_.set(3, 5, kOreOre, 9, 5);   // 24 frames: 12 body frames, density 9
  ore_.set(6, 2, kOreOre, 7, 0);   // level 1; 8 frames: 4 body frames
  ore_.set(2, 2, kOreGems, 0, 2);  // 2 frames: always frame 0
  draw();
  const SDL_Point a = frame_origin(3, 5, 0);
  EXPECT_EQ(canvas_.at(a.x, a.y), colour(40 + 9));
  EXPECT_EQ(canvas_.at(a.x + 11, a.y + 7), colour(40 + 9));
  EXPECT_EQ(canvas_.at(a.x - 1, a.y), Rgb({0, 0, 0}));
  const SDL_Point b = frame_origin(6, 2, 1);
  EXPECT_EQ(canvas_.at(b.x + 3, b.y + 3), colour(10 + 3));
  const SDL_Point g = frame_origin(2, 2, 0);
  EXPECT_EQ(canvas_.at(g.x + 3, g.y + 3), colour(100));
  EXPECT_NE(cache_.peek("ore:tem:0:5:9"), nullptr);
  EXPECT_NE(cache_.peek("ore:tem:0:0:3"), nullptr);
  EXPECT_NE(cache_.peek("ore:tem:1:2:0"), nullptr);
}

TEST_F(OrePassDraw, AMissingVariantFallsBackToVariantZeroAndThenToNothing) {
  ore_.set(3, 5, kOreOre, 2, 9);   // variant 9 not loaded: variant 0
  ore_.set(4, 4, kOreGems, 0, 7);  // gem 7 and gem 0 not loaded: nothing
  draw();
  const SDL_Point a = frame_origin(3, 5, 0);
  EXPECT_EQ(canvas_.at(a.x + 3, a.y + 3), colour(10 + 2));
  EXPECT_NE(cache_.peek("ore:tem:0:0:2"), nullptr);
  const SDL_Point g = frame_origin(4, 4, 0);
  EXPECT_EQ(canvas_.at(g.x + 3, g.y + 3), Rgb({0, 0, 0}));
  EXPECT_EQ(cache_.peek("ore:tem:1:0:0"), nullptr);
}

TEST_F(OrePassDraw, UnexploredCellsOfABoundWorldShowNoOre) {
  World world(map_);
  world.enable_shroud(true);
  world.explored_[0][static_cast<size_t>(5 * 16 + 3)] = 1;
  ore_.set(3, 5, kOreOre, 1, 0);
  ore_.set(5, 3, kOreOre, 1, 0);
  draw(&world);
  const SDL_Point a = frame_origin(3, 5, 0);
  const SDL_Point b = frame_origin(5, 3, 0);
  EXPECT_EQ(canvas_.at(a.x + 3, a.y + 3), colour(11));
  EXPECT_EQ(canvas_.at(b.x + 3, b.y + 3), Rgb({0, 0, 0}));
}

TEST_F(OrePassDraw, FramesWhollyOutsideTheCanvasAreNotUploaded) {
  ore_.set(3, 5, kOreOre, 1, 0);
  cam_ = {-2000, 0};
  OrePass pass{canvas_.renderer(), &cache_, &ore_, nullptr, &art_, &pal_, cam_, 400, 300};
  pass(*map_.at(3, 5), 0, 0);
  EXPECT_EQ(cache_.peek("ore:tem:0:0:1"), nullptr);
}

}  // namespace ore_pass_test
