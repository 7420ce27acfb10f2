/*
 * Checks the flat shadow sprite made from a voxel model, its transform frames, an angle and an
 * opacity. Each test builds a small model in memory, rasterizes it and compares size, origin and
 * pixels with values worked out by hand. The tests share no sprites or models, so they can run in
 * any order.
 */
#include "render/voxel_raster.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/render/voxel_models.h"
#include "tests/fixtures/log_capture.h"

namespace voxel_shadow_test {

using namespace qv7engine;
using namespace qv7test;

std::array<uint8_t, 4> shade(uint8_t alpha) { return {0, 0, 0, alpha}; }

TEST(VoxelShadow, OneVoxelShadowsTwoPixelsWithTheWiderMargin) {
  const VoxelSprite s = rasterize_shadow(model_of({one_voxel(7)}), still(), 0, 128);
  EXPECT_EQ(s.w, 6);
  EXPECT_EQ(s.h, 5);
  EXPECT_EQ(s.ox, 2);
  EXPECT_EQ(s.oy, 2);
  // Stops the test here on a wrong buffer size, before the pixel reads below depend on it.
  ASSERT_EQ(s.rgba.size(), size_t(6 * 5 * 4));
  EXPECT_EQ(pixel(s, 2, 2), shade(128));
  EXPECT_EQ(pixel(s, 3, 2), shade(128));
  EXPECT_EQ(opaque_pixels(s), 2);
}

TEST(VoxelShadow, CellsNotBoundsSizeTheShadow) {
  // Bounds far wider than the cells: the model image would be large, the shadow is not.
  qv7assets::VxlSection row = box_section(3, 1, 1, 3, 1, 1);
  for (auto& v : row.voxels) v = {10, 0, 1};
  const VoxelSprite s = rasterize_shadow(model_of({row}), still(), 0, 90);
  // Points (0, 0), (0.70711, 0.35355) and (1.41422, 0.70710).
  EXPECT_EQ(s.w, 8);
  EXPECT_EQ(s.h, 6);
  EXPECT_EQ(s.ox, 2);
  EXPECT_EQ(s.oy, 2);
  // The points round to (0, 0), (1, 0) and (1, 1), and each darkens its own pixel and the one to
  // its right. Two of them share (2, 0), or (1, 0) before the origin of 2 is added, so five pixels
  // result, not six.
  for (auto [x, y] : {std::pair{2, 2}, {3, 2}, {4, 2}, {3, 3}, {4, 3}})
    EXPECT_EQ(pixel(s, x, y), shade(90)) << x << "," << y;
  EXPECT_EQ(opaque_pixels(s), 5);
}

TEST(VoxelShadow, HeightIsIgnored) {
  qv7assets::VxlSection column = box_section(1, 1, 3, 1, 1, 3);
  for (auto& v : column.voxels) v = {10, 0, 1};
  const VoxelSprite tall = rasterize_shadow(model_of({column}), still(), 0.4, 200);
  EXPECT_TRUE(same_sprite(tall, rasterize_shadow(model_of({one_voxel(0)}), still(), 0.4, 200)));
}

TEST(VoxelShadow, OnlyFrameZeroCountsAndShortFramesReuseTheirLastTransform) {
  const qv7assets::VxlModel one = model_of({one_voxel(0)});
  const VoxelSprite rest = rasterize_shadow(one, still(), 0, 128);
  EXPECT_TRUE(same_sprite(rasterize_shadow(one, hva_of({{kIdentity}, {moved(8, 0, 0)}}), 0, 128), rest));
  const VoxelSprite moved_first = rasterize_shadow(one, hva_of({{moved(8, 0, 0)}, {kIdentity}}), 0, 128);
  // -5.66 rounds to -6, and the margin of 2 brings it to -4.
  EXPECT_EQ(moved_first.ox, -4);  // nint(-8 * 0.70711) + 2
  EXPECT_EQ(moved_first.w, 6);
  // Two sections under one transform fall on the same two pixels.
  const VoxelSprite two = rasterize_shadow(model_of({one_voxel(0), one_voxel(0)}),
                                           hva_of({{moved(8, 0, 0)}}), 0, 128);
  EXPECT_TRUE(same_sprite(two, moved_first));
}

TEST(VoxelShadow, AlphaIsClampedToAByte) {
  const qv7assets::VxlModel one = model_of({one_voxel(0)});
  // Plain narrowing to a byte would wrap 300 to 44 and -5 to 251.
  const struct { int given; uint8_t stored; } cases[] = {{300, 255}, {-5, 0}, {255, 255}, {0, 0}, {77, 77}};
  for (const auto& c : cases) {
    const VoxelSprite s = rasterize_shadow(one, still(), 0, c.given);
    // Holds for alpha 0 too: a fully transparent shadow keeps its size and is not the empty
    // sprite.
    ASSERT_EQ(s.w, 6) << c.given;
    EXPECT_EQ(pixel(s, 2, 2), shade(c.stored)) << c.given;
    EXPECT_EQ(pixel(s, 3, 2), shade(c.stored)) << c.given;
  }
}

TEST(VoxelShadow, NoFilledCellOrNoTransformGivesTheEmptySprite) {
  const qv7assets::VxlModel one = model_of({one_voxel(0)});
  EXPECT_TRUE(is_empty(rasterize_shadow(model_of({}), still(), 0, 128)));
  EXPECT_TRUE(is_empty(rasterize_shadow(one, hva_of({}), 0, 128)));
  // Frame 0 exists but holds no transform, and the identity in frame 1 does not stand in for it.
  EXPECT_TRUE(is_empty(rasterize_shadow(one, hva_of({{}, {kIdentity}}), 0, 128)));
  const qv7assets::VxlModel hollow = model_of({box_section(3, 2, 2, 3, 2, 2)});
  EXPECT_TRUE(is_empty(rasterize_shadow(hollow, still(), 0, 128)));
  // The model image of the same hollow model is transparent, not empty.
  const VoxelSprite img = rasterize_model(hollow, still(), 0, levels_vpl(), index_palette(), 0, 0);
  EXPECT_GT(img.w, 0);
  EXPECT_EQ(opaque_pixels(img), 0);
}

TEST(VoxelShadow, AShadowOverTheSizeLimitIsLoggedAndDrawsNothing) {
  qv7assets::VxlSection row = box_section(3, 1, 1, 3000, 1, 1);
  for (auto& v : row.voxels) v = {10, 0, 1};  // cells at x 0, 1000 and 2000
  qv7fixtures::capture_log();
  const VoxelSprite s = rasterize_shadow(model_of({row}), still(), 0, 128);
  // The last cell lies at 2000 * 0.70711 = 1414.2 across and 2000 * 0.35355 = 707.1 down. Rounded
  // up to 1415 and 708, plus the 6 by 5 of a single voxel, that gives 1421 by 713.
  EXPECT_EQ(qv7fixtures::captured_log(),
            "[render] voxel image 1421 x 713 is over 1024 by 1024; the model draws nothing\n");
  EXPECT_TRUE(is_empty(s));
}

}  // namespace voxel_shadow_test
