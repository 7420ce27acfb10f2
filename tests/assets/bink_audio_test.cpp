// A movie's sound through libavcodec: the writer's sound of every codec variant comes back
// within the writer's stated error, brought to 22050 Hz stereo by picking the nearest earlier
// source frame; the silent and the bounded cases.
#include "assets/bink_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "assets/bink.h"
#include "tests/fixtures/bink_writer.h"

using qv7assets::BinkFile;
using qv7assets::bink_sound_22050_stereo;

namespace {

BinkFile bink_movie_with_sound(int rate, bool stereo, bool dct, char revision, int frames,
                               const std::vector<int16_t>& samples) {
  qv7fixtures::BinkMovieInput movie;
  movie.revision = revision;
  movie.frames = frames;
  qv7fixtures::BinkTrackInput track;
  track.rate = rate;
  track.stereo = stereo;
  track.dct = dct;
  track.samples = samples;
  movie.tracks = {track};
  return BinkFile::parse(qv7fixtures::write_bink(movie));
}

}  // namespace

TEST(BinkSound, WriterSoundComesBackAt22050Stereo) {
  struct Case {
    int rate;
    bool stereo, dct;
    char revision;
  };
  const Case cases[] = {{22050, false, true, 'i'}, {22050, true, false, 'i'}, {22050, true, false, 'b'},
                        {22050, true, true, 'b'},  {44100, true, true, 'i'},  {11025, false, false, 'i'},
                        {11025, true, true, 'i'},  {44099, false, false, 'f'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + (c.stereo ? " stereo" : " mono") + (c.dct ? " dct " : " fft ") + c.revision);
    const size_t ch = c.stereo ? 2 : 1;
    const auto sound = qv7fixtures::bink_test_sound(c.rate, c.stereo, c.rate, 2);  // one second
    const BinkFile file = bink_movie_with_sound(c.rate, c.stereo, c.dct, c.revision, 15, sound);
    std::string refused;
    const auto out = bink_sound_22050_stereo(file, &refused);
    EXPECT_TRUE(refused.empty()) << refused;
    const double step = double(c.rate) / 22050.0;
    // At least the second of sound, no more than one coding block beyond it.
    ASSERT_GE(out.size() / 2, size_t(double(sound.size() / ch) / step));
    EXPECT_LE(out.size() / 2, size_t(double(sound.size() / ch + 2048) / step) + 1);
    double worst = 0, sum = 0;
    size_t n = 0;
    for (size_t i = 0; i < out.size() / 2; ++i) {
      const size_t s = size_t(double(i) * step);
      if (s >= sound.size() / ch) break;
      for (size_t side = 0; side < 2; ++side) {
        // A mono track plays the same on both sides.
        const double d = std::abs(double(out[2 * i + side]) - double(sound[s * ch + (ch == 2 ? side : 0)]));
        worst = std::max(worst, d);
        sum += d * d;
        ++n;
      }
    }
    EXPECT_LE(worst, 4.0);
    EXPECT_LE(std::sqrt(sum / double(n)), 1.0);
  }
}

TEST(BinkSound, SilentCases) {
  std::string refused;
  // No track.
  qv7fixtures::BinkMovieInput none;
  EXPECT_TRUE(bink_sound_22050_stereo(BinkFile::parse(qv7fixtures::write_bink(none)), &refused).empty());
  EXPECT_TRUE(refused.empty());
  // A rate of 1 would ask for 22050 output frames per decoded one: refused with a line.
  for (int rate : {1, 3999}) {
    BinkFile file = bink_movie_with_sound(22050, false, true, 'i', 2, qv7fixtures::bink_test_sound(22050, false, 2000));
    file.tracks[0].rate = rate;
    refused.clear();
    EXPECT_TRUE(bink_sound_22050_stereo(file, &refused).empty());
    EXPECT_EQ(refused, "bink: audio rate " + std::to_string(rate) + " Hz below 4000, the movie plays silent");
  }
  BinkFile zero = bink_movie_with_sound(22050, false, true, 'i', 2, qv7fixtures::bink_test_sound(22050, false, 2000));
  zero.tracks[0].rate = 0;
  refused.clear();
  EXPECT_TRUE(bink_sound_22050_stereo(zero, &refused).empty());
  EXPECT_TRUE(refused.empty());
  EXPECT_FALSE(bink_sound_22050_stereo(bink_movie_with_sound(4000, false, true, 'i', 2,
                                                        qv7fixtures::bink_test_sound(4000, false, 800)))
                   .empty());
}

TEST(BinkSound, NoMoreSoundThanThePicturesLastPlusOneSecond) {
  // One frame at 15 per second carrying ten seconds of sound keeps 1/15 s + 1 s of it.
  const BinkFile file = bink_movie_with_sound(22050, false, true, 'i', 1,
                                              qv7fixtures::bink_test_sound(22050, false, 22050 * 10));
  const auto out = bink_sound_22050_stereo(file);
  EXPECT_EQ(out.size(), 2 * size_t(std::ceil((1.0 / 15.0 + 1.0) * 22050)));
}

TEST(BinkSound, WriterPacketsKeepTheSoundAheadOfThePictures) {
  // Two seconds at 15 frames a second: after frame f's packet the sound reaches the end of f,
  // as each packet's decoded-size word (bytes of 16-bit samples) counts it.
  const auto sound = qv7fixtures::bink_test_sound(22050, true, 44100, 8);
  for (bool dct : {true, false}) {
    qv7fixtures::BinkTrackInput track;
    track.stereo = true;
    track.dct = dct;
    track.samples = sound;
    const auto packets = qv7fixtures::encode_bink_audio(track, false, 30, 15, 1);
    ASSERT_EQ(packets.size(), 30u);
    size_t frames_so_far = 0;
    int empty_packets = 0;
    for (size_t f = 0; f < packets.size(); ++f) {
      const auto& p = packets[f];
      if (p.empty()) {
        ++empty_packets;
      } else {
        ASSERT_GE(p.size(), 4u);
        frames_so_far += size_t(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24) / 4;
      }
      EXPECT_GE(frames_so_far, size_t(std::ceil(double(f + 1) * 22050.0 / 15.0))) << f;
      EXPECT_LE(frames_so_far, size_t(std::ceil(double(f + 1) * 22050.0 / 15.0)) + 960) << f;
    }
    EXPECT_LT(empty_packets, 15);
  }
}
