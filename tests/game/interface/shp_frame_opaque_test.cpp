// Pixel-exact picking of sprite frames and the decoded-frame cache behind it.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "assets/shp.h"
#include "game/interface/shp_frame_opaque.h"
#include "tests/fixtures/shp_writer.h"

namespace shp_frame_opaque_test {

using qv7engine::shp_frame_opaque;
using qv7engine::ShpOpaqueCache;

// Canvas 61 by 40 (odd width: 30 pixels left of the centre). Frame 0 is a 4 by 2 box at (5, 3)
// with a clear pixel at its second column of the first row; frame 1 is empty; frame 2 is a
// 2 by 1 box at the canvas origin.
qv7assets::ShpFile picking_sprite() {
  std::vector<qv7fixtures::ShpFrameSpec> frames(3);
  frames[0] = {5, 3, 4, 2, 0, {7, 0, 7, 7, 9, 9, 9, 1}};
  frames[1] = {0, 0, 0, 0, 0, {}};
  frames[2] = {0, 0, 2, 1, 0, {3, 3}};
  return qv7assets::ShpFile::load(qv7fixtures::write_shp(61, 40, frames));
}

TEST(ShpFrameOpaque, HitsFollowTheFrameBoxAndItsPixels) {
  const qv7assets::ShpFile shp = picking_sprite();
  // Drawn centred on (100, 50): frame 0's box starts at 100 + 5 - 30 = 75, 50 + 3 - 20 = 33.
  struct Case {
    int frame, px, py;
    bool want;
  };
  const Case cases[] = {
      {0, 75, 33, true},    // the box's top-left point is the frame's first pixel
      {0, 76, 33, false},   // a clear pixel inside the box
      {0, 78, 34, true},    // the last pixel
      {0, 79, 33, false},   // left + width is outside
      {0, 75, 35, false},   // top + height is outside
      {0, 74, 33, false},   // left of the box
      {0, 75, 32, false},   // above the box
      {1, 70, 30, false},   // an empty frame never hits
      {2, 70, 30, true},    // 100 - 30, 50 - 20
      {2, 71, 30, true},
      {2, 72, 30, false},
      {-1, 75, 33, false},  // frame indices outside the sprite
      {3, 75, 33, false},
  };
  ShpOpaqueCache cache;
  for (const Case& c : cases)
    EXPECT_EQ(shp_frame_opaque(shp, c.frame, 100, 50, c.px, c.py, cache), c.want)
        << "frame " << c.frame << " at " << c.px << "," << c.py;
  // Only the frames a point fell inside were decoded.
  ASSERT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.count({&shp, 0}), 1u);
  EXPECT_EQ(cache.count({&shp, 2}), 1u);
}

TEST(ShpFrameOpaque, EachSpriteFrameIsDecodedOnceAndKeptApart) {
  const qv7assets::ShpFile a = picking_sprite();
  std::vector<qv7fixtures::ShpFrameSpec> frames(1);
  frames[0] = {5, 3, 4, 2, 0, {0, 5, 0, 0, 0, 0, 0, 0}};
  const qv7assets::ShpFile b = qv7assets::ShpFile::load(qv7fixtures::write_shp(61, 40, frames));
  ShpOpaqueCache cache;
  // The same frame index of two sprites: separate entries, each answering from its own pixels.
  EXPECT_FALSE(shp_frame_opaque(a, 0, 100, 50, 76, 33, cache));
  EXPECT_TRUE(shp_frame_opaque(b, 0, 100, 50, 76, 33, cache));
  ASSERT_EQ(cache.size(), 2u);
  // A second test reads the kept pixels: altering them changes the answer, nothing is redecoded.
  cache[{&a, 0}][1] = 4;
  EXPECT_TRUE(shp_frame_opaque(a, 0, 100, 50, 76, 33, cache));
  EXPECT_EQ(cache.size(), 2u);
}

}  // namespace shp_frame_opaque_test
