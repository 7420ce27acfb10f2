#include "assets/bink.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/assets/media_error_of.h"
#include "tests/fixtures/bink_writer.h"
#include "tests/fixtures/le_bytes.h"

using qv7assets::BinkBytes;
using qv7assets::BinkFile;
using qv7fixtures::put16;
using qv7fixtures::put32;
using qv7fixtures::set32;
using qv7test::error_of;

namespace {

// A header of 44 bytes for `frames` frames and `tracks` tracks, 1 by 1 pixels.
std::vector<uint8_t> bink_header(uint32_t frames, uint32_t tracks, char revision = 'i') {
  std::vector<uint8_t> out = {'B', 'I', 'K', uint8_t(revision)};
  put32(out, 0);
  put32(out, frames);
  put32(out, 0);
  put32(out, frames);
  put32(out, 1);   // width
  put32(out, 1);   // height
  put32(out, 15);  // fps
  put32(out, 1);
  put32(out, 0);
  put32(out, tracks);
  return out;
}

// A file whose frames are given as raw bytes (packets and video), index built from them. Bit 0
// of an index entry is the keyframe bit, so every frame here has an even length.
std::vector<uint8_t> bink_raw(const std::vector<std::vector<uint8_t>>& frames, uint32_t tracks) {
  std::vector<uint8_t> out = bink_header(uint32_t(frames.size()), tracks);
  for (uint32_t t = 0; t < tracks; ++t) put32(out, 0);
  for (uint32_t t = 0; t < tracks; ++t) {
    put16(out, 22050);
    put16(out, 0x1000);
  }
  for (uint32_t t = 0; t < tracks; ++t) put32(out, 100 + t);
  uint32_t at = uint32_t(out.size() + 4 * (frames.size() + 1));
  for (const auto& f : frames) {
    EXPECT_EQ(f.size() % 2, 0u);
    put32(out, at);
    at += uint32_t(f.size());
  }
  put32(out, at);
  for (const auto& f : frames) out.insert(out.end(), f.begin(), f.end());
  return out;
}

std::vector<uint8_t> bink_packet(std::vector<uint8_t> body) {
  std::vector<uint8_t> out;
  put32(out, uint32_t(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::vector<uint8_t> bink_concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::vector<uint8_t> bink_view(BinkBytes v) { return std::vector<uint8_t>(v.begin(), v.end()); }

}  // namespace

TEST(BinkFile, HeaderLengthsAndSignature) {
  std::vector<uint8_t> short_file = bink_header(0, 0);
  short_file.pop_back();
  ASSERT_EQ(short_file.size(), 43u);
  EXPECT_EQ(error_of([&] { BinkFile::parse(short_file); }), "bink: shorter than header");

  const std::vector<uint8_t> no_index = bink_header(0, 0);
  ASSERT_EQ(no_index.size(), 44u);
  EXPECT_EQ(error_of([&] { BinkFile::parse(no_index); }), "bink: truncated frame index");

  std::vector<uint8_t> smallest = no_index;
  put32(smallest, 48);
  ASSERT_EQ(smallest.size(), 48u);
  const BinkFile file = BinkFile::parse(smallest);
  EXPECT_EQ(file.frames, 0);
  EXPECT_EQ(file.offsets, std::vector<uint32_t>{48});
  EXPECT_EQ(file.bytes.size(), 48u);
  EXPECT_TRUE(file.tracks.empty());

  std::vector<uint8_t> bad = smallest;
  bad[2] = 'X';
  EXPECT_EQ(error_of([&] { BinkFile::parse(bad); }), "bink: bad magic (not \"BIK\")");

  // Tracks move the index start: one track needs 12 more bytes before the index.
  std::vector<uint8_t> one_track = bink_header(0, 1);
  put32(one_track, 48);
  EXPECT_EQ(error_of([&] { BinkFile::parse(one_track); }), "bink: truncated frame index");
  // A frame count that no file can index fails before anything is allocated.
  std::vector<uint8_t> huge = smallest;
  set32(huge, 8, 0xFFFFFFFFu);
  EXPECT_EQ(error_of([&] { BinkFile::parse(huge); }), "bink: truncated frame index");
}

TEST(BinkFile, AnyRevisionLetterParses) {
  for (char revision : {'b', 'f', 'g', 'h', 'i', 'k'}) {
    std::vector<uint8_t> bytes = bink_header(0, 0, revision);
    put32(bytes, 48);
    const BinkFile file = BinkFile::parse(bytes);
    EXPECT_EQ(file.bytes[3], uint8_t(revision));
  }
}

TEST(BinkFile, PictureSidesOutsideRangeAreRefused) {
  struct Case {
    uint32_t width, height;
    bool ok;
  };
  const Case cases[] = {{1, 1, true},          {4096, 4096, true},   {33, 17, true},
                        {0, 17, false},        {33, 0, false},       {4097, 17, false},
                        {33, 4097, false},     {0xFFFFFFFF, 17, false}, {33, 0xFFFFFFF0, false},
                        {65535, 65535, false}};
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = bink_header(0, 0);
    put32(bytes, 48);
    set32(bytes, 20, c.width);
    set32(bytes, 24, c.height);
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(error_of([&] { BinkFile::parse(bytes); }),
              c.ok ? "<no error>" : "bink: picture size out of range");
  }
}

TEST(BinkFile, WriterFileReadsBack) {
  qv7fixtures::BinkMovieInput movie;
  movie.width = 33;
  movie.height = 17;
  movie.frames = 4;
  movie.fps_num = 30000;
  movie.fps_den = 1001;
  movie.keyframes = {0, 2};
  movie.end_keyframe = true;
  qv7fixtures::BinkTrackInput track;
  track.rate = 22050;
  track.id = 7;
  track.samples = qv7fixtures::bink_test_sound(22050, false, 3000);
  movie.tracks = {track};
  movie.video = [](int f) { return std::vector<uint8_t>(size_t(f) * 3 + 1, uint8_t(0xA0 + f)); };

  const BinkFile file = BinkFile::parse(qv7fixtures::write_bink(movie));
  EXPECT_EQ(file.width, 33);
  EXPECT_EQ(file.height, 17);
  EXPECT_EQ(file.frames, 4);
  EXPECT_EQ(file.fps_num, 30000);
  EXPECT_EQ(file.fps_den, 1001);
  ASSERT_EQ(file.tracks.size(), 1u);
  EXPECT_EQ(file.tracks[0].rate, 22050);
  EXPECT_EQ(file.tracks[0].flags, qv7assets::bink_layout::kTrackDct);
  EXPECT_EQ(file.tracks[0].id, 7);
  ASSERT_EQ(file.offsets.size(), 5u);
  const bool keys[] = {true, false, true, false, true};
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(file.is_keyframe(i), keys[i]) << i;
  for (int f = 0; f < 4; ++f) {
    std::vector<uint8_t> video = bink_view(file.frame(f));
    // Frames start at even offsets: an odd frame gets one zero byte after its video bytes.
    std::vector<uint8_t> want(size_t(f) * 3 + 1, uint8_t(0xA0 + f));
    ASSERT_GE(video.size(), want.size());
    EXPECT_EQ(std::vector<uint8_t>(video.begin(), video.begin() + long(want.size())), want);
  }
  EXPECT_FALSE(file.audio_packet(0, 0).empty());
}

TEST(BinkFile, FrameAndKeyframeBounds) {
  const BinkFile file = BinkFile::parse(bink_raw({{1, 2}, {3, 4}}, 0));
  ASSERT_EQ(file.frames, 2);
  // The end entry's bit is readable, one past it is not.
  std::vector<uint8_t> keyed = file.bytes;
  set32(keyed, 44 + 8, file.offsets[2] | 1);
  const BinkFile keyed_file = BinkFile::parse(keyed);
  EXPECT_TRUE(keyed_file.is_keyframe(2));
  EXPECT_FALSE(keyed_file.is_keyframe(1));
  EXPECT_THROW(keyed_file.is_keyframe(3), std::out_of_range);
  EXPECT_THROW(keyed_file.is_keyframe(-1), std::out_of_range);
  for (int i : {-1, 2, 3}) {
    try {
      file.frame(i);
      ADD_FAILURE() << "frame " << i << " was cut";
    } catch (const std::out_of_range& e) {
      EXPECT_STREQ(e.what(), "bink: frame index out of range");
    }
  }
  EXPECT_EQ(bink_view(file.frame(1)), (std::vector<uint8_t>{3, 4}));
  // Keyframe bits are not part of the offsets.
  EXPECT_EQ(bink_view(keyed_file.frame(1)), (std::vector<uint8_t>{3, 4}));
}

TEST(BinkFile, DamagedRangesAndPackets) {
  // Frame 1 inverted (its end before its start); frame 0 stays readable.
  std::vector<uint8_t> inverted = bink_raw({bink_packet({9, 9}), bink_packet({5, 5}), bink_packet({6, 6})}, 1);
  {
    const size_t index = 44 + 12;
    const uint32_t start1 = inverted[index + 4] | inverted[index + 5] << 8;
    set32(inverted, index + 8, start1 - 2);
    const BinkFile file = BinkFile::parse(inverted);
    EXPECT_EQ(error_of([&] { file.frame(1); }), "bink: frame range outside file");
    EXPECT_TRUE(file.audio_packet(1, 0).empty());
    EXPECT_EQ(bink_view(file.audio_packet(0, 0)), (std::vector<uint8_t>{9, 9}));
  }
  // The end entry past the file.
  std::vector<uint8_t> past_end = bink_raw({bink_packet({1, 1})}, 1);
  set32(past_end, 44 + 12 + 4, uint32_t(past_end.size() + 2));
  {
    const BinkFile file = BinkFile::parse(past_end);
    EXPECT_EQ(error_of([&] { file.frame(0); }), "bink: frame range outside file");
    EXPECT_TRUE(file.audio_packet(0, 0).empty());
  }
  // A packet whose length runs past its frame; the frame before it is unharmed.
  std::vector<uint8_t> long_packet = bink_concat({bink_packet({1, 2}), std::vector<uint8_t>{0xEE, 0xEF}});
  std::vector<uint8_t> bad_packet = bink_packet({3, 4, 5, 6});
  set32(bad_packet, 0, 5);
  {
    const BinkFile file = BinkFile::parse(bink_raw({long_packet, bad_packet}, 1));
    EXPECT_EQ(bink_view(file.frame(0)), (std::vector<uint8_t>{0xEE, 0xEF}));
    EXPECT_EQ(error_of([&] { file.frame(1); }), "bink: audio packet outside frame");
    EXPECT_TRUE(file.audio_packet(1, 0).empty());
  }
  // A frame too short for its track's length word.
  {
    const BinkFile file = BinkFile::parse(bink_raw({{1, 2}}, 1));
    EXPECT_EQ(error_of([&] { file.frame(0); }), "bink: audio packet outside frame");
    EXPECT_TRUE(file.audio_packet(0, 0).empty());
  }
}

TEST(BinkFile, PacketsOfTwoTracks) {
  const std::vector<uint8_t> frame0 =
      bink_concat({bink_packet({1, 2, 3}), bink_packet({4, 5}), std::vector<uint8_t>{7, 8, 9}});
  const std::vector<uint8_t> frame1 = bink_concat({bink_packet({}), bink_packet({6, 7})});
  const BinkFile file = BinkFile::parse(bink_raw({frame0, frame1}, 2));
  ASSERT_EQ(file.tracks.size(), 2u);
  EXPECT_EQ(file.tracks[1].id, 101);
  EXPECT_EQ(bink_view(file.audio_packet(0, 0)), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(bink_view(file.audio_packet(0, 1)), (std::vector<uint8_t>{4, 5}));
  EXPECT_EQ(bink_view(file.frame(0)), (std::vector<uint8_t>{7, 8, 9}));
  // A zero-length packet is an empty view, and its length word is still skipped.
  const BinkBytes empty = file.audio_packet(1, 0);
  EXPECT_EQ(empty.data(), nullptr);
  EXPECT_EQ(empty.size(), 0u);
  EXPECT_EQ(bink_view(file.audio_packet(1, 1)), (std::vector<uint8_t>{6, 7}));
  // Only packets: the video view is empty.
  EXPECT_TRUE(file.frame(1).empty());
  for (auto [f, t] : {std::pair{-1, 0}, {0, -1}, {0, 2}, {2, 0}}) {
    EXPECT_TRUE(file.audio_packet(f, t).empty()) << f << "," << t;
  }
}
