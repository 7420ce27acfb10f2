/*
 * Checks Palette::load against the fixture writer and hand-set bytes: 256 colours of three 6-bit
 * channels, scaled up by four, and an error for short input.
 */
#include "assets/pal.h"

#include <gtest/gtest.h>

#include "tests/assets/media_error_of.h"
#include "tests/fixtures/pal_writer.h"

using qv7assets::Palette;

TEST(Palette, RoundTripsThroughTheWriter) {
  const Palette pal = qv7fixtures::test_palette();
  const std::vector<uint8_t> bytes = qv7fixtures::write_pal(pal);
  ASSERT_EQ(bytes.size(), 768u);
  const Palette back = Palette::load(bytes);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(back[size_t(i)].r, pal[size_t(i)].r) << i;
    EXPECT_EQ(back[size_t(i)].g, pal[size_t(i)].g) << i;
    EXPECT_EQ(back[size_t(i)].b, pal[size_t(i)].b) << i;
    // The 768 bytes hold just red, green and blue, so loading has to supply the alpha.
    EXPECT_EQ(back[size_t(i)].a, 255) << i;
  }
}

TEST(Palette, ScalesSixBitChannelsByFourInOrder) {
  std::vector<uint8_t> bytes(768 + 5, 0);  // longer data is fine
  bytes[0] = 63;
  bytes[1] = 1;
  bytes[2] = 32;
  // 765 is 255 * 3, the red of the last colour; 10 becomes 40.
  bytes[765] = 10;
  const Palette pal = Palette::load(bytes.data(), bytes.size());
  // 63 * 4 is 252, so full brightness does not reach 255.
  EXPECT_EQ(pal[0].r, 252);
  EXPECT_EQ(pal[0].g, 4);
  EXPECT_EQ(pal[0].b, 128);
  EXPECT_EQ(pal[0].a, 255);
  EXPECT_EQ(pal[255].r, 40);
}

TEST(Palette, ShortDataIsAnError) {
  const std::vector<uint8_t> bytes(767, 1);
  EXPECT_EQ(qv7test::error_of([&] { Palette::load(bytes); }), "pal: need 768 bytes");
  EXPECT_EQ(qv7test::error_of([&] { Palette::load(nullptr, 0); }), "pal: need 768 bytes");
}
