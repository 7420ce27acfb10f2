/*
 * Checks how movie files are parsed, header and frame index, without decoding a picture. Small
 * files are built word by word, and single words are then overwritten at fixed offsets to reach
 * each refusal. A file from the fixture writer is also read back field by field. Refusals are
 * mostly compared as whole messages, with "<no error>" standing for a file that parses.
 */
#include "assets/bink.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/assets/media_error_of.h"
#include "tests/fixtures/bink_writer.h"
#include "tests/fixtures/le_bytes.h"

using qv7assets::BinkFile;
using qv7fixtures::put16;
using qv7fixtures::put32;
using qv7fixtures::set32;
using qv7test::error_of;

namespace {

// A header of 44 bytes for `frames` frames and `tracks` tracks, 1 by 1 pixels.
std::vector<uint8_t> bink_header(uint32_t frames, uint32_t tracks, char revision = 'i') {
  // The tests patch these words by offset: frame count at 8, width at 20, height at 24, frame rate
  // at 28 and 32. The size word at 4 stays 0, which the parser accepts.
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
  // Track data lies in three runs, each with four bytes per track: first a word for every track,
  // then rate and flags for every track, then the ids. That makes 12 bytes per track in all.
  for (uint32_t t = 0; t < tracks; ++t) put32(out, 0);
  for (uint32_t t = 0; t < tracks; ++t) {
    put16(out, 22050);
    put16(out, 0x1000);
  }
  for (uint32_t t = 0; t < tracks; ++t) put32(out, 100 + t);
  // Frames begin after the whole index, which has one entry more than there are frames. Two frames
  // without tracks start at 44 + 4 * 3 = 56.
  uint32_t at = uint32_t(out.size() + 4 * (frames.size() + 1));
  for (const auto& f : frames) {
    EXPECT_EQ(f.size() % 2, 0u);
    put32(out, at);
    at += uint32_t(f.size());
  }
  // After the loop `at` is the end of the last frame, so this extra entry closes it and equals the
  // file size.
  put32(out, at);
  for (const auto& f : frames) out.insert(out.end(), f.begin(), f.end());
  return out;
}

}  // namespace

TEST(BinkFile, HeaderLengthsAndSignature) {
  std::vector<uint8_t> short_file = bink_header(0, 0);
  short_file.pop_back();
  ASSERT_EQ(short_file.size(), 43u);
  EXPECT_EQ(error_of([&] { BinkFile::parse(short_file); }), "bink: shorter than header");

  const std::vector<uint8_t> no_index = bink_header(0, 0);
  ASSERT_EQ(no_index.size(), 44u);
  // Even a movie of no frames needs the closing index entry, so 44 bytes are not enough.
  EXPECT_EQ(error_of([&] { BinkFile::parse(no_index); }), "bink: truncated frame index");

  std::vector<uint8_t> smallest = no_index;
  // The one entry names the end of the file: 44 bytes of header plus its own 4.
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
  // With a track the index would start at 44 + 12 = 56, beyond the end of this 48-byte file.
  EXPECT_EQ(error_of([&] { BinkFile::parse(one_track); }), "bink: truncated frame index");
  // A frame count that no file can index fails before anything is allocated.
  std::vector<uint8_t> huge = smallest;
  // In 32 bits this count plus one is 0, an index that would seem to fit, so the refusal must not
  // rest on such a sum.
  set32(huge, 8, 0xFFFFFFFFu);
  EXPECT_EQ(error_of([&] { BinkFile::parse(huge); }), "bink: truncated frame index");
}

TEST(BinkFile, AnyRevisionLetterParses) {
  for (char revision : {'b', 'f', 'g', 'h', 'i', 'k'}) {
    std::vector<uint8_t> bytes = bink_header(0, 0, revision);
    put32(bytes, 48);
    const BinkFile file = BinkFile::parse(bytes);
    // The letter is not judged while parsing; it can still be read from the file's own bytes.
    EXPECT_EQ(file.bytes[3], uint8_t(revision));
  }
}

TEST(BinkFile, HostileHeadersAreRefusedWithTheirReason) {
  struct Case {
    uint32_t width, height, fps_num, fps_den;
    const char* error;
  };
  // Both limits are tested from each side: 4096 passes and 4097 fails; 1/10 holds a picture
  // exactly 10 s and passes, 1/11 fails. In 0/151 the zero counts as 15, and 151 / 15 is just over
  // 10 s. Messages show the stored values as signed numbers, hence -1 for 0xFFFFFFFF.
  const Case cases[] = {
      {1, 1, 15, 1, "<no error>"},
      {4096, 4096, 15, 1, "<no error>"},
      {33, 17, 15, 1, "<no error>"},
      {0, 17, 15, 1, "bink: picture 0x17 has no pixels"},
      {33, 0, 15, 1, "bink: picture 33x0 has no pixels"},
      {0xFFFFFFFF, 17, 15, 1, "bink: picture -1x17 has no pixels"},
      {4097, 17, 15, 1, "bink: picture 4097x17 larger than the 4096x4096 a movie may show"},
      {33, 4097, 15, 1, "bink: picture 33x4097 larger than the 4096x4096 a movie may show"},
      {65535, 65535, 15, 1, "bink: picture 65535x65535 larger than the 4096x4096 a movie may show"},
      // The player's defaults stand in for a zero or a value past the signed range.
      {33, 17, 0, 0, "<no error>"},
      {33, 17, 0x80000000u, 1, "<no error>"},
      {33, 17, 1, 10, "<no error>"},
      {33, 17, 1, 11, "bink: frame rate 1/11 holds each picture longer than 10 s"},
      {33, 17, 1, 0x7FFFFFFF, "bink: frame rate 1/2147483647 holds each picture longer than 10 s"},
      {33, 17, 0, 151, "bink: frame rate 0/151 holds each picture longer than 10 s"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = bink_header(0, 0);
    put32(bytes, 48);
    set32(bytes, 20, c.width);
    set32(bytes, 24, c.height);
    set32(bytes, 28, c.fps_num);
    set32(bytes, 32, c.fps_den);
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.fps_num) +
                 "/" + std::to_string(c.fps_den));
    EXPECT_EQ(error_of([&] { BinkFile::parse(bytes); }), c.error);
  }
}

TEST(BinkFile, FrameTimeOfThePlayer) {
  EXPECT_DOUBLE_EQ(qv7assets::bink_frame_seconds(0, 0), 1.0 / 15);
  EXPECT_DOUBLE_EQ(qv7assets::bink_frame_seconds(30, 1), 1.0 / 30);
  EXPECT_DOUBLE_EQ(qv7assets::bink_frame_seconds(2997, 100), 100.0 / 2997);
  // Each negative part is replaced by its default, 15 and 1; dividing them as they stand would
  // give a whole second.
  EXPECT_DOUBLE_EQ(qv7assets::bink_frame_seconds(-5, -5), 1.0 / 15);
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
  // The video parts are 1, 4, 7 and 10 bytes long, so the writer meets odd lengths although bit 0
  // of an index entry is taken by the keyframe mark.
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
  // Four frames have five entries; the last is the end entry, whose bit was asked for by
  // `end_keyframe`.
  const bool keys[] = {true, false, true, false, true};
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(file.is_keyframe(i), keys[i]) << i;
  // The index ends where the file does; the first frame starts right after the index.
  EXPECT_EQ(file.offsets[4] & ~1u, file.bytes.size());
  // Header, one track and five entries give 44 + 12 + 20 = 76; the mask removes the keyframe bit
  // from the offset.
  EXPECT_EQ(file.offsets[0] & ~1u, 44u + 12u + 5u * 4u);
}

TEST(BinkFile, FrameAndKeyframeBounds) {
  const BinkFile file = BinkFile::parse(bink_raw({{1, 2}, {3, 4}}, 0));
  ASSERT_EQ(file.frames, 2);
  // The end entry's bit is readable, one past it is not.
  std::vector<uint8_t> keyed = file.bytes;
  // The frames start at 56 and 58 and the file ends at 60. The end entry is the third one, at 44 +
  // 8, and becomes 61: the same offset with its keyframe bit set.
  set32(keyed, 44 + 8, file.offsets[2] | 1);
  const BinkFile keyed_file = BinkFile::parse(keyed);
  EXPECT_TRUE(keyed_file.is_keyframe(2));
  EXPECT_FALSE(keyed_file.is_keyframe(1));
  EXPECT_THROW(keyed_file.is_keyframe(3), std::out_of_range);
  EXPECT_THROW(keyed_file.is_keyframe(-1), std::out_of_range);
  // EXPECT_THROW checks only the type, so the call is repeated here to read the message.
  try {
    keyed_file.is_keyframe(3);
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "bink: frame index out of range");
  }
}

