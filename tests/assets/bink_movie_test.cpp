// Writer-made movies decode to the writer's pictures byte for byte, in order and after seeks,
// with the engine's tables and with a complete stand-in set.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "assets/bink.h"
#include "assets/bink_video.h"
#include "tests/fixtures/bink_standin_tables.h"
#include "tests/fixtures/bink_video_writer.h"

namespace {

using qv7assets::BinkFile;
using qv7assets::BinkVideoDecoder;
using qv7fixtures::BinkBlockKind;
using qv7fixtures::BinkTestMovie;
using qv7fixtures::BinkTestSound;

// Compares the decoder's three plane buffers with the writer's.
::testing::AssertionResult bmt_same_planes(const BinkVideoDecoder& d, const qv7fixtures::BinkPlanes& want) {
  const uint8_t* got[3] = {d.y(), d.u(), d.v()};
  const int strides[3] = {d.y_stride(), d.uv_stride(), d.uv_stride()};
  const int rows[3] = {d.y_rows(), d.uv_rows(), d.uv_rows()};
  for (size_t p = 0; p < 3; ++p) {
    if (strides[p] != want.stride[p] || rows[p] != want.rows[p]) {
      return ::testing::AssertionFailure() << "plane " << p << " geometry";
    }
    for (size_t i = 0; i < want.planes[p].size(); ++i) {
      if (got[p][i] != want.planes[p][i]) {
        return ::testing::AssertionFailure() << "plane " << p << " byte " << i << " (x " << i % static_cast<size_t>(strides[p])
                                             << ", y " << i / static_cast<size_t>(strides[p]) << "): " << int(got[p][i])
                                             << " != " << int(want.planes[p][i]);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

struct BmtCase {
  const char* name;
  int w, h, frames;
  std::vector<int> keys;
  BinkTestSound sound;
  bool standin;
};

const BmtCase kBmtCases[] = {
    {"33x17", 33, 17, 6, {0, 3}, BinkTestSound::mono_dct, false},
    {"64x48 mono DCT", 64, 48, 30, {0, 10}, BinkTestSound::mono_dct, false},
    {"64x48 stereo FFT", 64, 48, 30, {0, 10}, BinkTestSound::stereo_fft, false},
    {"64x48 stand-in tables", 64, 48, 30, {0, 10}, BinkTestSound::none, true},
    {"40x24 stand-in tables", 40, 24, 12, {0, 5}, BinkTestSound::none, true},
};

TEST(BinkMovie, EveryFrameDecodesToTheWritersPlanes) {
  for (const BmtCase& c : kBmtCases) {
    SCOPED_TRACE(c.name);
    const qv7assets::BinkTables* tables = c.standin ? &qv7fixtures::bink_standin_tables() : &qv7assets::bink_builtin_tables();
    const BinkTestMovie movie = qv7fixtures::make_bink_test_movie(c.w, c.h, c.frames, c.keys, c.sound, tables, 7);
    const BinkFile file = BinkFile::parse(movie.file);
    ASSERT_EQ(file.frames, c.frames);
    BinkVideoDecoder d(file, tables);
    for (int i = 0; i < c.frames; ++i) {
      d.decode_frame(i);
      ASSERT_TRUE(bmt_same_planes(d, movie.video.planes[static_cast<size_t>(i)])) << "frame " << i;
    }
    // Seeks: backwards, across keyframes, forward by more than one.
    for (int i : {c.frames - 1, 0, c.keys.back() + 1, 2, c.keys.back(), c.keys.back() - 1, c.frames / 2, 1}) {
      if (i < 0 || i >= c.frames) continue;
      BinkVideoDecoder fresh(file, tables);
      fresh.decode_frame(i);
      ASSERT_TRUE(bmt_same_planes(fresh, movie.video.planes[static_cast<size_t>(i)])) << "fresh seek to " << i;
      d.decode_frame(i);
      ASSERT_TRUE(bmt_same_planes(d, movie.video.planes[static_cast<size_t>(i)])) << "seek to " << i;
    }
  }
}

TEST(BinkMovie, TheClipUsesEveryKindItsTablesAllow) {
  const auto builtin = qv7fixtures::make_bink_test_movie(64, 48, 30, {0, 10}, BinkTestSound::none);
  const auto standin = qv7fixtures::make_bink_test_movie(64, 48, 30, {0, 10}, BinkTestSound::none,
                                                         &qv7fixtures::bink_standin_tables());
  for (int k = 0; k < 14; ++k) {
    const auto kind = static_cast<BinkBlockKind>(k);
    const bool needs_patterns = kind == BinkBlockKind::run || kind == BinkBlockKind::scaled_run;
    if (needs_patterns) {
      EXPECT_EQ(builtin.video.kinds_used[static_cast<size_t>(k)], 0) << k;
    } else {
      EXPECT_GT(builtin.video.kinds_used[static_cast<size_t>(k)], 0) << k;
    }
    EXPECT_GT(standin.video.kinds_used[static_cast<size_t>(k)], 0) << k;
  }
  // Written with the complete set, the movie needs entries the engine lacks.
  const BinkFile file = BinkFile::parse(standin.file);
  BinkVideoDecoder d(file);
  bool refused = false;
  for (int i = 0; i < file.frames && !refused; ++i) {
    try {
      d.decode_frame(i);
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "bink: tables unavailable");
      refused = true;
    }
  }
  EXPECT_TRUE(refused);
}

TEST(BinkMovie, PicturesConvertToRgba) {
  const auto movie = qv7fixtures::make_bink_test_movie(33, 17, 2, {0}, BinkTestSound::none);
  const BinkFile file = BinkFile::parse(movie.file);
  BinkVideoDecoder d(file);
  d.decode_frame(1);
  const auto px = d.rgba();
  ASSERT_EQ(px.size(), 33u * 17u * 4u);
  const auto& pl = movie.video.planes[1];
  auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
  for (int r = 0; r < 17; ++r) {
    for (int c = 0; c < 33; ++c) {
      const int y = pl.planes[0][static_cast<size_t>(r * pl.stride[0] + c)];
      const int u = pl.planes[1][static_cast<size_t>((r / 2) * pl.stride[1] + c / 2)] - 128;
      const int v = pl.planes[2][static_cast<size_t>((r / 2) * pl.stride[2] + c / 2)] - 128;
      const int l = 298 * (y - 16);
      const uint8_t* p = &px[static_cast<size_t>((r * 33 + c) * 4)];
      ASSERT_EQ(p[0], clamp((l + 409 * v) >> 8));
      ASSERT_EQ(p[1], clamp((l - 100 * u - 208 * v) >> 8));
      ASSERT_EQ(p[2], clamp((l + 516 * u) >> 8));
      ASSERT_EQ(p[3], 255);
    }
  }
}

}  // namespace
