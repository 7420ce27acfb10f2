#include "render/voxel_raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/render/voxel_models.h"
#include "tests/fixtures/log_capture.h"

namespace voxel_raster_test {

using namespace qv7engine;
using namespace qv7test;

constexpr double kPi = 3.141592653589793;

VoxelSprite draw(const qv7assets::VxlModel& m, const qv7assets::HvaModel& h, double yaw = 0,
                 int frame = 0, double pitch = 0, const qv7assets::Vpl& vpl = levels_vpl()) {
  return rasterize_model(m, h, yaw, vpl, index_palette(), frame, pitch);
}

// The light level a lone voxel of colour 10 was drawn at.
int level_at_origin(const VoxelSprite& s) { return pixel(s, s.ox, s.oy)[0] - 10; }

TEST(VoxelFacing, GameFacingsPickTheNearestOf32) {
  const struct { double facing; int index; } cases[] = {
      {0, 0}, {1023, 0}, {1024, 1}, {2048, 1}, {65535, 0}, {-2048, 31}, {-1025, 31},
      {-1024, 0}, {16384, 8}, {32768, 16}, {65536 + 4096, 2}, {-65536 * 3 - 2048, 31}};
  for (const auto& c : cases) EXPECT_EQ(facing_to_index(c.facing, 32), c.index) << c.facing;
  // Other ring sizes take their own step: 8192 for eight facings.
  EXPECT_EQ(facing_to_index(4095, 8), 0);
  EXPECT_EQ(facing_to_index(4096, 8), 1);
  EXPECT_EQ(facing_to_index(-4097, 8), 7);
}

TEST(VoxelFacing, IndexYawStartsAQuarterTurnOnAndDecreases) {
  EXPECT_DOUBLE_EQ(index_to_yaw(8, 32), 0.0);
  EXPECT_DOUBLE_EQ(index_to_yaw(0, 32), kPi / 2);
  EXPECT_DOUBLE_EQ(index_to_yaw(16, 32), -kPi / 2);
  EXPECT_DOUBLE_EQ(index_to_yaw(9, 32), -2 * kPi / 32);
  for (int i = 1; i < 32; ++i) EXPECT_LT(index_to_yaw(i, 32), index_to_yaw(i - 1, 32)) << i;
  // n / 4 truncates: with 6 facings, facing 1 is yaw 0.
  EXPECT_DOUBLE_EQ(index_to_yaw(1, 6), 0.0);
  // Every facing index maps back to itself through its yaw's game facing.
  for (int i = 0; i < 32; ++i) {
    const double facing = (index_to_yaw(i, 32) - kPi / 2) / (-2 * kPi) * 65536;
    EXPECT_EQ(facing_to_index(facing, 32), i) << i;
  }
}

TEST(VoxelFacing, NoFacingsGiveIndexZeroRatherThanADivisionByZero) {
  EXPECT_EQ(facing_to_index(5000, 0), 0);
  EXPECT_EQ(facing_to_index(5000, -4), 0);
  EXPECT_EQ(index_to_yaw(3, 0), 0.0);
  EXPECT_EQ(facing_to_index(std::numeric_limits<double>::quiet_NaN(), 32), 0);
}

TEST(VoxelModel, NothingToDrawGivesTheEmptySprite) {
  const qv7assets::VxlModel one = model_of({one_voxel(253)});
  EXPECT_TRUE(is_empty(draw(model_of({}), still())));
  EXPECT_TRUE(is_empty(draw(one, hva_of({}))));
  EXPECT_TRUE(is_empty(draw(one, hva_of({{}}))));
  // Frame 0 holds transforms but the chosen frame does not.
  EXPECT_TRUE(is_empty(draw(one, hva_of({{kIdentity}, {}}), 0, 1)));
  EXPECT_FALSE(is_empty(draw(one, hva_of({{kIdentity}, {}}), 0, 2)));
}

TEST(VoxelModel, OneVoxelCoversTwoPixelsAtTheHotSpot) {
  const VoxelSprite s = draw(model_of({one_voxel(253)}), still());
  // Bounds (0,0,0)-(1,1,1): x spans 0 to 1.41422, y spans -1.21958 to 0.35355.
  EXPECT_EQ(s.w, 7);
  EXPECT_EQ(s.h, 7);
  EXPECT_EQ(s.ox, 2);
  EXPECT_EQ(s.oy, 3);
  ASSERT_EQ(s.rgba.size(), size_t(7 * 7 * 4));
  const std::array<uint8_t, 4> lit = {26, 229, 7, 255};  // colour 10 at level 16
  EXPECT_EQ(pixel(s, 2, 3), lit);
  EXPECT_EQ(pixel(s, 3, 3), lit);
  EXPECT_EQ(opaque_pixels(s), 2);
}

// Three cells in a row along x, colours 10, 20 and 30: each nearer cell covers the one before
// where they overlap, whichever is drawn first.
TEST(VoxelModel, NearerVoxelsCoverFartherOnesInEitherDrawingOrder) {
  qv7assets::VxlSection row = box_section(3, 1, 1, 3, 1, 1);
  for (int i = 0; i < 3; ++i) row.voxels[size_t(i)] = {uint8_t(10 + 10 * i), 253, 1};
  const qv7assets::VxlModel m = model_of({row});

  const VoxelSprite ahead = draw(m, still());  // later cells are nearer
  ASSERT_EQ(ahead.w, 8);
  ASSERT_EQ(ahead.h, 8);
  EXPECT_EQ(ahead.ox, 2);
  EXPECT_EQ(ahead.oy, 3);
  EXPECT_EQ(pixel(ahead, 2, 3)[0], 26);
  EXPECT_EQ(pixel(ahead, 3, 3)[0], 36);
  EXPECT_EQ(pixel(ahead, 4, 3)[0], 36);
  EXPECT_EQ(pixel(ahead, 3, 4)[0], 46);
  EXPECT_EQ(pixel(ahead, 4, 4)[0], 46);
  EXPECT_EQ(opaque_pixels(ahead), 5);

  const VoxelSprite behind = draw(m, hva_of({{kIdentity}}), kPi);  // later cells are farther
  ASSERT_EQ(behind.ox, 5);
  ASSERT_EQ(behind.oy, 4);
  EXPECT_EQ(pixel(behind, 5, 4)[0], 26);
  EXPECT_EQ(pixel(behind, 6, 4)[0], 26);
  EXPECT_EQ(pixel(behind, 4, 4)[0], 36);
  EXPECT_EQ(pixel(behind, 4, 3)[0], 46);
  EXPECT_EQ(pixel(behind, 5, 3)[0], 46);
  EXPECT_EQ(opaque_pixels(behind), 5);
}

TEST(VoxelModel, AtEqualDepthTheFirstVoxelDrawnKeepsThePixel) {
  const VoxelSprite s = draw(model_of({one_voxel(253, 4, 10), one_voxel(253, 4, 50)}),
                             hva_of({{kIdentity, kIdentity}}));
  EXPECT_EQ(pixel(s, s.ox, s.oy)[0], 26);
  EXPECT_EQ(pixel(s, s.ox + 1, s.oy)[0], 26);
}

TEST(VoxelModel, PitchTiltsTheModelUpward) {
  qv7assets::VxlSection pair = box_section(2, 1, 1, 2, 1, 1);
  pair.voxels[0] = {10, 253, 1};
  pair.voxels[1] = {50, 253, 1};
  const qv7assets::VxlModel m = model_of({pair});
  const VoxelSprite flat = draw(m, still(), 0, 0, 0);
  EXPECT_EQ(flat.w, 8);
  EXPECT_EQ(flat.h, 7);
  EXPECT_EQ(pixel(flat, 3, 3)[0], 66);  // the second cell lies to the right and nearer
  // Tilted a quarter turn the second cell stands straight above the first.
  const VoxelSprite up = draw(m, still(), 0, 0, kPi / 2);
  EXPECT_EQ(up.w, 7);
  EXPECT_EQ(up.h, 8);
  EXPECT_EQ(up.ox, 3);
  EXPECT_EQ(up.oy, 4);
  EXPECT_EQ(pixel(up, 3, 4)[0], 26);
  EXPECT_EQ(pixel(up, 4, 4)[0], 26);
  EXPECT_EQ(pixel(up, 3, 3)[0], 66);
  EXPECT_EQ(pixel(up, 4, 3)[0], 66);
  EXPECT_EQ(opaque_pixels(up), 4);
}

// Frame f of the animation moves the model 4f units along x, which moves the hot spot.
TEST(VoxelModel, FramesWrapAndANegativeFrameIsFrameZero) {
  std::vector<std::vector<Matrix>> frames;
  for (int f = 0; f < 5; ++f) frames.push_back({moved(4.0f * f, 0, 0)});
  const qv7assets::HvaModel h = hva_of(frames);
  const qv7assets::VxlModel m = model_of({one_voxel(253)});
  const VoxelSprite f0 = draw(m, h, 0, 0), f2 = draw(m, h, 0, 2);
  EXPECT_EQ(f0.ox, 2);
  EXPECT_EQ(f2.ox, -4);  // nint(-8 * 0.70711) + 2
  EXPECT_TRUE(same_sprite(draw(m, h, 0, 7), f2));
  EXPECT_TRUE(same_sprite(draw(m, h, 0, -1), f0));
  EXPECT_TRUE(same_sprite(draw(m, h, 0, -9), f0));
}

TEST(VoxelModel, TranslationIsScaledBySectionScale) {
  qv7assets::VxlSection s = one_voxel(253);
  s.scale = 0.5f;
  const VoxelSprite half = draw(model_of({s}), hva_of({{moved(16, 0, 0)}}));
  EXPECT_EQ(half.ox, -4);  // moved 8 units, as frame 2 above
}

TEST(VoxelModel, SectionsPastTheFramesTransformsReuseItsLast) {
  const qv7assets::VxlModel m = model_of({one_voxel(253, 4, 10), one_voxel(253, 4, 50)});
  const VoxelSprite short_list = draw(m, hva_of({{moved(8, 0, 0)}}));
  EXPECT_TRUE(same_sprite(short_list, draw(m, hva_of({{moved(8, 0, 0), moved(8, 0, 0)}}))));
  EXPECT_FALSE(same_sprite(short_list, draw(m, hva_of({{moved(8, 0, 0), kIdentity}}))));
  EXPECT_EQ(short_list.w, 7);  // both sections in one place
}

TEST(VoxelModel, SectionsWithoutFilledCellsStillSizeTheImage) {
  const VoxelSprite s = draw(model_of({box_section(3, 1, 1, 3, 1, 1)}), still());
  EXPECT_EQ(s.w, 8);
  EXPECT_EQ(s.h, 8);
  ASSERT_EQ(s.rgba.size(), size_t(8 * 8 * 4));
  EXPECT_EQ(opaque_pixels(s), 0);
  for (uint8_t b : s.rgba) ASSERT_EQ(b, 0);
}

TEST(VoxelModel, UnlitNormalsTakeLevel16OrTheLastLevel) {
  for (int normal : {253, 254, 255}) {
    const qv7assets::VxlModel m = model_of({one_voxel(uint8_t(normal))});
    EXPECT_EQ(level_at_origin(draw(m, still())), 16) << normal;
    EXPECT_EQ(level_at_origin(draw(m, still(), 1.0, 0, 0, levels_vpl(17))), 16) << normal;
    EXPECT_EQ(level_at_origin(draw(m, still(), 0, 0, 0, levels_vpl(10))), 9) << normal;
    EXPECT_EQ(level_at_origin(draw(m, still(), 0, 0, 0, levels_vpl(1))), 0) << normal;
  }
}

// Levels worked out by hand from the light (-0.7071, -0.7071, 1) turned by the yaw.
TEST(VoxelModel, LightLevelFollowsTheNormalAndTheYaw) {
  const double quarter = kPi / 2, third = index_to_yaw(3, 32);
  const struct { uint8_t mode, normal; double yaw; int level; } cases[] = {
      {4, 0, 0, 0},          {4, 1, 0, 2},          {4, 239, 0, 2},        {4, 240, 0, 10},
      {4, 244, 0, 10},       {4, 250, 0, 10},       {4, 1, quarter, 11},   {4, 2, quarter, 3},
      {4, 3, quarter, 10},   {4, 240, quarter, 17}, {4, 1, third, 5},      {4, 3, third, 1},
      {4, 240, third, 17},   {2, 35, 0, 14},        {2, 34, 0, 25},        {2, 0, 0, 0},
      {2, 35, quarter, 2},   {2, 34, third, 16},    {2, 40, 0, 14},        {2, 200, quarter, 2},
      {3, 1, quarter, 11},   {0, 240, 0, 10}};
  for (const auto& c : cases) {
    const VoxelSprite s = draw(model_of({one_voxel(c.normal, c.mode)}), still(), c.yaw);
    EXPECT_EQ(level_at_origin(s), c.level) << int(c.mode) << "/" << int(c.normal) << " " << c.yaw;
  }
  // Past the table's levels a bright face takes the last one.
  const VoxelSprite dim = draw(model_of({one_voxel(34, 2)}), still(), 0, 0, 0, levels_vpl(20));
  EXPECT_EQ(level_at_origin(dim), 19);
}

TEST(VoxelModel, PixelsTakeTheirColourFromTheLightingTableThroughThePalette) {
  qv7assets::Vpl vpl = levels_vpl();
  vpl.remap[16 * 256 + 10] = 200;
  qv7assets::Palette pal = index_palette();
  pal[200] = {1, 2, 3, 9};  // the palette's own alpha is not used
  const VoxelSprite s =
      rasterize_model(model_of({one_voxel(253)}), still(), 0, vpl, pal, 0, 0);
  EXPECT_EQ(pixel(s, s.ox, s.oy), (std::array<uint8_t, 4>{1, 2, 3, 255}));
}

TEST(VoxelModel, AnImageOverTheSizeLimitIsLoggedAndDrawsNothing) {
  // Bounds (0,0,0)-(2000,1,1): x spans 1414.93 pixels, y 708.32.
  qv7assets::VxlSection wide = box_section(2, 1, 1, 2000, 1, 1);
  wide.voxels[0] = {10, 253, 1};
  qv7fixtures::capture_log();
  const VoxelSprite s = draw(model_of({wide}), still());
  const std::string err = qv7fixtures::captured_log();
  EXPECT_TRUE(is_empty(s));
  EXPECT_EQ(err, "[render] voxel image 1420 x 714 is over 1024 by 1024; the model draws nothing\n");
  // A transform far beyond any image is the same error, never an integer overflow.
  qv7fixtures::capture_log();
  EXPECT_TRUE(is_empty(draw(model_of({one_voxel(253)}), hva_of({{moved(1e30f, 0, 0)}}))));
  EXPECT_NE(qv7fixtures::captured_log().find("[render] voxel image"), std::string::npos);
  // Wide, but within the limit.
  qv7assets::VxlSection fits = box_section(2, 1, 1, 1400, 1, 1);
  fits.voxels[1] = {10, 253, 1};
  const VoxelSprite ok = draw(model_of({fits}), still());
  EXPECT_EQ(ok.w, 996);  // ceil(1401 * 0.70711) + 5
  EXPECT_EQ(opaque_pixels(ok), 2);
}

TEST(VoxelModel, DamagedInputsDrawNothingInsteadOfReadingOutOfBounds) {
  const qv7assets::VxlModel one = model_of({one_voxel(253)});
  // A transform that is not a number leaves no bounds.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(is_empty(draw(one, hva_of({{{nan, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}}}))));
  // A lighting table without levels, or shorter than its levels.
  qv7assets::Vpl none = levels_vpl();
  none.section_count = 0;
  EXPECT_TRUE(is_empty(draw(one, still(), 0, 0, 0, none)));
  qv7assets::Vpl short_table = levels_vpl(4);
  short_table.section_count = 8;
  EXPECT_TRUE(is_empty(draw(one, still(), 0, 0, 0, short_table)));
  // A grid shorter than its counts: the section sizes the image but draws no cell.
  qv7assets::VxlSection cut = box_section(2, 2, 2, 2, 2, 2);
  cut.voxels.assign(3, {10, 253, 1});
  const VoxelSprite s = draw(model_of({cut, one_voxel(253)}), hva_of({{kIdentity}}));
  EXPECT_GT(s.w, 0);
  EXPECT_EQ(opaque_pixels(s), 2);
}

TEST(VoxelFacingSet, EachFacingIsTheModelAtItsYaw) {
  qv7assets::VxlSection row = box_section(3, 2, 1, 3, 2, 1);
  for (size_t i = 0; i < row.voxels.size(); ++i) row.voxels[i] = {uint8_t(10 + i), uint8_t(i * 40), 1};
  const qv7assets::VxlModel m = model_of({row});
  const qv7assets::HvaModel h = hva_of({{kIdentity}, {moved(8, 0, 0)}});
  const FacingSet set = build_facing_set(m, h, 32, levels_vpl(), index_palette());
  ASSERT_EQ(set.size(), size_t(32));
  for (int i = 0; i < 32; ++i)
    EXPECT_TRUE(same_sprite(set[size_t(i)], draw(m, h, index_to_yaw(i, 32), 0, 0))) << i;
  EXPECT_TRUE(same_sprite(set[8], draw(m, h, 0.0)));
  EXPECT_FALSE(same_sprite(set[0], set[8]));
  EXPECT_TRUE(build_facing_set(m, h, 0, levels_vpl(), index_palette()).empty());
  EXPECT_TRUE(build_facing_set(m, h, -3, levels_vpl(), index_palette()).empty());
  EXPECT_EQ(build_facing_set(m, h, 8, levels_vpl(), index_palette()).size(), size_t(8));
}

}  // namespace voxel_raster_test
