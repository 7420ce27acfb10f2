// Writer-made movies decode through libavcodec to the writer's pictures byte for byte, in order
// and after seeks; damaged frames and movies the demuxer refuses fail with their reason.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "assets/bink.h"
#include "assets/bink_av.h"
#include "assets/bink_video.h"
#include "tests/fixtures/bink_video_writer.h"
#include "tests/fixtures/bink_writer.h"
#include "tests/fixtures/le_bytes.h"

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
    // The byte loop below runs over the writer's size and turns an index into x and y by the
    // decoder's stride, so both shapes must agree first. Byte 85 at a stride of 40 is x 5, y 2.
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
  // The seek list uses the last entry as the latest keyframe, so this must not be empty and must
  // end with the highest number.
  std::vector<int> keys;
  BinkTestSound sound;
};

const BmtCase kBmtCases[] = {
    {"33x17", 33, 17, 6, {0, 3}, BinkTestSound::mono_dct},
    {"64x48 mono DCT", 64, 48, 30, {0, 10}, BinkTestSound::mono_dct},
    {"64x48 stereo FFT", 64, 48, 30, {0, 10}, BinkTestSound::stereo_fft},
    {"40x24 without sound", 40, 24, 12, {0, 5}, BinkTestSound::none},
};

TEST(BinkMovie, EveryFrameDecodesToTheWritersPlanes) {
  for (const BmtCase& c : kBmtCases) {
    SCOPED_TRACE(c.name);
    const BinkTestMovie movie =
        qv7fixtures::make_bink_test_movie(c.w, c.h, c.frames, c.keys, c.sound, &qv7fixtures::bink_writer_tables(), 7);
    const BinkFile file = BinkFile::parse(movie.file);
    ASSERT_EQ(file.frames, c.frames);
    BinkVideoDecoder d(file);
    for (int i = 0; i < c.frames; ++i) {
      d.decode_frame(i);
      ASSERT_TRUE(bmt_same_planes(d, movie.video.planes[static_cast<size_t>(i)])) << "frame " << i;
    }
    // Seeks: backwards, across keyframes, forward by more than one.
    for (int i : {c.frames - 1, 0, c.keys.back() + 1, 2, c.keys.back(), c.keys.back() - 1, c.frames / 2, 1}) {
      // For 12 frames with keyframes 0 and 5 the list is 11, 0, 6, 2, 5, 4, 6, 1. The check drops
      // entries that a shorter clip would not have.
      if (i < 0 || i >= c.frames) continue;
      // A fresh decoder has no earlier picture to start from, while `d` still holds the state of
      // the previous target. Both must arrive at the same planes.
      BinkVideoDecoder fresh(file);
      fresh.decode_frame(i);
      ASSERT_TRUE(bmt_same_planes(fresh, movie.video.planes[static_cast<size_t>(i)])) << "fresh seek to " << i;
      d.decode_frame(i);
      ASSERT_TRUE(bmt_same_planes(d, movie.video.planes[static_cast<size_t>(i)])) << "seek to " << i;
    }
  }
}

TEST(BinkMovie, TheClipUsesEveryKindItsTablesAllow) {
  const auto clip = qv7fixtures::make_bink_test_movie(64, 48, 30, {0, 10}, BinkTestSound::none);
  for (int k = 0; k < 14; ++k) {
    const auto kind = static_cast<BinkBlockKind>(k);
    // This clip is made without the table set that the frame test passes in, so the two run kinds
    // must stay unused. Every other kind must occur at least once, or the movies would leave it
    // untested.
    const bool needs_patterns = kind == BinkBlockKind::run || kind == BinkBlockKind::scaled_run;
    if (needs_patterns) {
      EXPECT_EQ(clip.video.kinds_used[static_cast<size_t>(k)], 0) << k;
    } else {
      EXPECT_GT(clip.video.kinds_used[static_cast<size_t>(k)], 0) << k;
    }
  }
}

// A movie of the writer's frames whose frame `damaged` carries bytes no decoder reads as a
// picture; keyframes at 0 and 2.
BinkFile bmt_damaged_movie(int damaged, int frames = 4) {
  const qv7fixtures::BinkVideoMovie video = qv7fixtures::encode_bink_video(32, 16, frames, {0, 2});
  qv7fixtures::BinkMovieInput in;
  in.width = 32;
  in.height = 16;
  in.frames = frames;
  in.keyframes = {0, 2};
  // The callback holds `damaged` and `video` by reference, so it must not be kept beyond this
  // function.
  in.video = [&](int i) {
    return i == damaged ? std::vector<uint8_t>(64, 0xFF) : video.payloads[static_cast<size_t>(i)];
  };
  return BinkFile::parse(qv7fixtures::write_bink(in));
}

// Gives the exception's text, so that a test can compare whole messages or hold one failure
// against a later one. It catches std::exception and so covers both the range errors and the
// decoding errors.
std::string bmt_error(BinkVideoDecoder& d, int frame) {
  try {
    d.decode_frame(frame);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "<no error>";
}

TEST(BinkMovie, DamagedFramesFailWithLibavcodecsReason) {
  const BinkFile file = bmt_damaged_movie(1);
  BinkVideoDecoder d(file);
  EXPECT_EQ(bmt_error(d, 0), "<no error>");
  const std::string why = bmt_error(d, 1);
  // The wording after the prefix is libavcodec's own, so the test asks only that some reason
  // follows and does not fix its text.
  EXPECT_TRUE(why.starts_with("bink: frame 1: ")) << why;
  EXPECT_GT(why.size(), std::string("bink: frame 1: ").size()) << why;
  // A failed decode does not count as the last frame: after frame 1 fails, frame 0 is still the
  // one reported.
  EXPECT_EQ(d.last_frame(), 0);
  // The keyframe after the damage starts a seek of its own: frames 2 and 3 still decode, and so
  // does frame 0 after them; frame 1 fails again the same way.
  EXPECT_EQ(bmt_error(d, 3), "<no error>");
  EXPECT_EQ(bmt_error(d, 2), "<no error>");
  EXPECT_EQ(bmt_error(d, 0), "<no error>");
  EXPECT_EQ(bmt_error(d, 1), why);
  BinkVideoDecoder fresh(file);
  // Frame 3 can succeed here only by starting at keyframe 2; a walk from frame 0 would run into
  // the damaged frame 1.
  EXPECT_EQ(bmt_error(fresh, 3), "<no error>");
  // The movie has frames 0 to 3, so these are the nearest indexes outside it on either side.
  for (int n : {-1, 4}) {
    EXPECT_THROW(d.decode_frame(n), std::out_of_range);
    EXPECT_EQ(bmt_error(d, n), "bink: frame index out of range");
  }
}

TEST(BinkMovie, FrameWithoutVideoDataFails) {
  // The audio packet fills the frame: the demuxer hands out an empty video packet.
  qv7fixtures::BinkMovieInput in;
  in.width = 32;
  in.height = 16;
  in.frames = 1;
  qv7fixtures::BinkTrackInput t;
  // No video callback is set, which leaves the sound packet as the frame's only content.
  t.samples = qv7fixtures::bink_test_sound(22050, false, 1000);
  in.tracks = {t};
  const BinkFile file = BinkFile::parse(qv7fixtures::write_bink(in));
  BinkVideoDecoder d(file);
  EXPECT_EQ(bmt_error(d, 0), "bink: frame 0: no video data");
  EXPECT_TRUE(d.rgba().empty());
}

TEST(BinkMovie, AMovieWithoutFramesDecodesNothingAndCannotRewind) {
  std::vector<uint8_t> bytes = {'B', 'I', 'K', 'i'};
  // Eleven words after the four signature bytes make 48 bytes. The frame count is 0, the picture
  // 16 by 16 at 15/1, there are no tracks, and the last word is the single index entry, pointing
  // at the end of the file.
  for (uint32_t v : {0u, 0u, 0u, 0u, 16u, 16u, 15u, 1u, 0u, 0u, 48u}) qv7fixtures::put32(bytes, v);
  // The word at offset 4 counts the bytes that follow it: 48 - 8 = 40.
  qv7fixtures::set32(bytes, 4, uint32_t(bytes.size() - 8));
  const BinkFile file = BinkFile::parse(bytes);
  ASSERT_EQ(file.frames, 0);
  BinkVideoDecoder d(file);
  EXPECT_EQ(bmt_error(d, 0), "bink: frame index out of range");
  // The decoder's range check answers before any frame is looked for, so the demuxer is asked
  // directly for its own reason.
  qv7assets::BinkDemuxer demux(file);
  std::string why;
  EXPECT_FALSE(demux.rewind(why));
  EXPECT_EQ(why, "the movie has no frames");
}

TEST(BinkMovie, MoviesTheDemuxerRefusesFailAtOnce) {
  const auto good = qv7fixtures::make_bink_test_movie(32, 16, 3, {0}, BinkTestSound::none).file;
  struct Case {
    const char* name;
    size_t at;
    uint32_t value;
  };
  // Without tracks the index starts at byte 44, so 44 + 4 is the entry of frame 1. Three frames
  // need four entries, which puts frame 0 at 44 + 16 = 60, and the value 44 lies before that.
  const Case cases[] = {
      {"index going backwards", 44 + 4, 44},   // frame 1 would start before frame 0
      {"largest frame past the file", 12, 0x7FFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = good;
    qv7fixtures::set32(bytes, c.at, c.value);
    // Parsing stays outside the try block because it must accept both files; the refusal has to
    // come from the decoder's constructor.
    const BinkFile file = BinkFile::parse(bytes);
    try {
      BinkVideoDecoder d(file);
      ADD_FAILURE() << "opened";
    } catch (const std::runtime_error& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with("bink: libavformat refused the movie: ")) << e.what();
    }
  }
}

TEST(BinkMovie, PicturesConvertToRgba) {
  const auto movie = qv7fixtures::make_bink_test_movie(33, 17, 2, {0}, BinkTestSound::none);
  const BinkFile file = BinkFile::parse(movie.file);
  BinkVideoDecoder d(file);
  EXPECT_TRUE(d.rgba().empty());  // nothing decoded yet
  // Planes in whole blocks: luma 5 x 3 blocks, chroma 17 x 9 pixels in 3 x 2 blocks.
  EXPECT_EQ(d.y_stride(), 40);
  EXPECT_EQ(d.y_rows(), 24);
  EXPECT_EQ(d.uv_w(), 17);
  EXPECT_EQ(d.uv_h(), 9);
  EXPECT_EQ(d.uv_stride(), 24);
  EXPECT_EQ(d.uv_rows(), 16);
  d.decode_frame(1);
  const auto px = d.rgba();
  ASSERT_EQ(px.size(), 33u * 17u * 4u);
  const auto& pl = movie.video.planes[1];
  auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
  for (int r = 0; r < 17; ++r) {
    for (int c = 0; c < 33; ++c) {
      const int y = pl.planes[0][static_cast<size_t>(r * pl.stride[0] + c)];
      // Halving row and column lets up to 2 x 2 pixels share one chroma sample: column 32, the
      // last, reads chroma column 16, the last of 17. Stored chroma is centred on 128, so 128
      // means no colour.
      const int u = pl.planes[1][static_cast<size_t>((r / 2) * pl.stride[1] + c / 2)] - 128;
      const int v = pl.planes[2][static_cast<size_t>((r / 2) * pl.stride[2] + c / 2)] - 128;
      // The factors are in units of 1/256, so the shift by 8 follows the whole sum and the clamp
      // comes last. With neutral chroma, luma 235 gives 298 * 219 = 65262, shifted to 254; luma
      // 255 gives 71222, shifted to 278 and clamped to 255.
      const int l = 298 * (y - 16);
      // The RGBA picture is packed at 33 pixels a row, unlike the luma plane with its stride of
      // 40.
      const uint8_t* p = &px[static_cast<size_t>((r * 33 + c) * 4)];
      ASSERT_EQ(p[0], clamp((l + 409 * v) >> 8));
      ASSERT_EQ(p[1], clamp((l - 100 * u - 208 * v) >> 8));
      ASSERT_EQ(p[2], clamp((l + 516 * u) >> 8));
      ASSERT_EQ(p[3], 255);
    }
  }
}

}  // namespace
