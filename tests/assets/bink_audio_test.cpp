#include "assets/bink_audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "assets/bink.h"
#include "tests/fixtures/bink_writer.h"

using qv7assets::BinkAudioBits;
using qv7assets::BinkAudioDecoder;
using qv7assets::BinkFile;
using qv7assets::bink_sound_22050_stereo;

namespace {

// Bits least significant first, the order the decoder reads.
struct BinkAudioBitWriter {
  std::vector<uint8_t> bytes;
  size_t pos = 0;
  void put(uint32_t v, int bits) {
    for (int i = 0; i < bits; ++i, ++pos) {
      if (pos % 8 == 0) bytes.push_back(0);
      if ((v >> i) & 1) bytes.back() |= uint8_t(1u << (pos % 8));
    }
  }
  void align32() {
    while (pos % 32) put(0, 1);
  }
};

// A packed float +-m * 2^(e - 23).
void bink_put_packed(BinkAudioBitWriter& w, int e, uint32_t m, bool negative) {
  w.put(uint32_t(e), 5);
  w.put(m, 23);
  w.put(negative ? 1 : 0, 1);
}

// One block of a 22050 Hz mono DCT decoder (N 1024, 23 bands) whose first coefficient is
// +-2^19 (times root 1/1024: 512) and all others zero: every output is +-1.0.
void bink_put_constant_block(BinkAudioBitWriter& w, uint32_t mantissa, bool negative) {
  w.put(0, 2);
  bink_put_packed(w, 20, mantissa, negative);
  bink_put_packed(w, 0, 0, false);
  for (int b = 0; b < 23; ++b) w.put(0, 8);
  // Zero runs of 512 coefficients: 2..514, then 514..1024.
  for (int r = 0; r < 2; ++r) {
    w.put(1, 1);
    w.put(15, 4);
    w.put(0, 4);
  }
  w.align32();
}

std::vector<uint8_t> bink_with_size_word(const std::vector<uint8_t>& blocks) {
  std::vector<uint8_t> out = {0, 0, 0, 0};
  out.insert(out.end(), blocks.begin(), blocks.end());
  return out;
}

struct BinkSoundError {
  double max = 0;
  double rms = 0;
};

BinkSoundError bink_compare_sound(const std::vector<int16_t>& want, const std::vector<int16_t>& got) {
  BinkSoundError e;
  double sum = 0;
  for (size_t i = 0; i < want.size(); ++i) {
    const double d = std::abs(double(want[i]) - double(got[i]));
    e.max = std::max(e.max, d);
    sum += d * d;
  }
  e.rms = want.empty() ? 0 : std::sqrt(sum / double(want.size()));
  return e;
}

std::vector<int16_t> bink_decode_track(const BinkFile& file, bool fast_dct = true) {
  const auto& t = file.tracks.at(0);
  BinkAudioDecoder d(t.rate, (t.flags & 0x2000) ? 2 : 1, (t.flags & 0x1000) != 0, file.bytes[3] == 'b');
  d.fast_dct = fast_dct;
  std::vector<int16_t> out;
  for (int f = 0; f < file.frames; ++f) {
    const auto p = file.audio_packet(f, 0);
    if (!p.empty()) d.decode_packet(p.data(), p.size(), out);
  }
  return out;
}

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

TEST(BinkAudio, BitsReadLowFirstAndZeroPastTheEnd) {
  const uint8_t data[] = {0xB4, 0x01};
  BinkAudioBits bits{data, 16, 0};
  EXPECT_EQ(bits.read(2), 0u);
  EXPECT_EQ(bits.read(3), 5u);
  EXPECT_EQ(bits.read(5), 0b01101u);
  EXPECT_EQ(bits.read(8), 0u);  // the last 6 bits, then 2 past the end
  EXPECT_EQ(bits.pos, 18u);
  EXPECT_EQ(bits.read(32), 0u);
  EXPECT_EQ(bits.pos, 50u);
}

TEST(BinkAudio, LayoutPerRateAndVariant) {
  struct Case {
    int rate, channels;
    bool dct, b;
    int n, overlap, bands, per_block;
  };
  const Case cases[] = {
      {22050, 1, true, false, 1024, 64, 23, 960},   // mono DCT
      {22050, 2, false, false, 2048, 128, 25, 1920},  // stereo FFT: both sides in one transform
      {22050, 2, false, true, 1024, 64, 25, 960},   // the same in revision b
      {44100, 1, true, false, 2048, 128, 25, 1920},
      {44099, 1, true, false, 1024, 64, 25, 960},
      {11025, 1, true, false, 512, 32, 20, 480},
      {22050, 2, true, false, 1024, 64, 23, 1920},  // stereo DCT: two transforms, interleaved
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + (c.dct ? " dct" : " fft") + (c.b ? " b" : ""));
    BinkAudioDecoder d(c.rate, c.channels, c.dct, c.b);
    EXPECT_EQ(d.frame_len, c.n);
    EXPECT_EQ(d.overlap_len, c.overlap);
    EXPECT_EQ(d.num_bands, c.bands);
    ASSERT_EQ(d.bands.size(), size_t(c.bands) + 1);
    EXPECT_EQ(d.bands.front(), 2);
    EXPECT_EQ(d.bands.back(), c.n);
    EXPECT_EQ(d.tchannels, c.dct ? c.channels : 1);
    // 8 bytes: the size word and one block of zero bits.
    const std::vector<uint8_t> packet(8, 0);
    std::vector<int16_t> out;
    d.decode_packet(packet.data(), packet.size(), out);
    EXPECT_EQ(out.size(), size_t(c.per_block));
  }
  BinkAudioDecoder mono(22050, 1, true, false);
  EXPECT_EQ(mono.bands[1], 8);  // 1024 * 100 / 11025 = 9, lowest bit cleared
  EXPECT_EQ(mono.channels, 1);
  EXPECT_EQ(BinkAudioDecoder(22050, 6, true, false).channels, 2);
}

TEST(BinkAudio, RootAndQuantTable) {
  EXPECT_EQ(BinkAudioDecoder(22050, 1, true, false).root, 1.0f / 1024.0f);
  EXPECT_FLOAT_EQ(BinkAudioDecoder(11025, 1, true, false).root, 0.00069053395f);
  EXPECT_FLOAT_EQ(BinkAudioDecoder(44100, 1, true, false).root, 0.0013810679f);
  const BinkAudioDecoder fft(22050, 2, false, false);
  EXPECT_FLOAT_EQ(fft.root, float(2.0 / (std::sqrt(2048.0) * 32768.0)));
  const BinkAudioDecoder d(22050, 1, true, false);
  EXPECT_EQ(d.quant_table[0], d.root);
  EXPECT_FLOAT_EQ(d.quant_table[95], d.root * std::exp(0.15289165f * 95));
}

TEST(BinkAudio, ShortPacketsAndFullScale) {
  BinkAudioDecoder d(22050, 1, true, false);
  std::vector<int16_t> out;
  const std::vector<uint8_t> seven(7, 0xFF);
  d.decode_packet(seven.data(), seven.size(), out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(d.first);

  for (bool fast : {true, false}) {
    for (bool negative : {false, true}) {
      BinkAudioDecoder one(22050, 1, true, false);
      one.fast_dct = fast;
      BinkAudioBitWriter w;
      bink_put_constant_block(w, 1u << 22, negative);
      const std::vector<uint8_t> p = bink_with_size_word(w.bytes);
      std::vector<int16_t> samples;
      one.decode_packet(p.data(), p.size(), samples);
      ASSERT_EQ(samples.size(), 960u);
      for (int16_t s : samples) ASSERT_EQ(s, negative ? -32768 : 32767) << fast;
    }
  }
}

TEST(BinkAudio, SecondBlockBlendsFromTheFirstTail) {
  // Constant 1/2, then constant 1/4; the second block's first 64 outputs fade between them.
  BinkAudioBitWriter w;
  bink_put_constant_block(w, 1u << 21, false);
  bink_put_constant_block(w, 1u << 20, false);
  const std::vector<uint8_t> p = bink_with_size_word(w.bytes);
  BinkAudioDecoder d(22050, 1, true, false);
  std::vector<int16_t> out;
  d.decode_packet(p.data(), p.size(), out);
  ASSERT_EQ(out.size(), 1920u);
  EXPECT_EQ(out[0], 16384);
  EXPECT_EQ(out[959], 16384);
  EXPECT_EQ(out[960], 16384);       // j = 0: all previous
  EXPECT_EQ(out[960 + 32], 12288);  // halfway
  EXPECT_EQ(out[960 + 63], 8320);   // (16384 + 63 * 8192) / 64
  EXPECT_EQ(out[960 + 64], 8192);
  EXPECT_EQ(out[1919], 8192);
}

TEST(BinkAudio, QuantisersAndBandWalk) {
  // Index 10 lies in band 1 (8..18). A zero run over 2..10 moves the walk past bands 0 and 1,
  // so the one coefficient at 10 is scaled by band 1's quantiser.
  auto block = [](std::vector<uint32_t> quants) {
    BinkAudioBitWriter w;
    w.put(0, 2);
    bink_put_packed(w, 0, 0, false);
    bink_put_packed(w, 0, 0, false);
    for (int b = 0; b < 23; ++b) w.put(b < int(quants.size()) ? quants[size_t(b)] : 0, 8);
    w.put(0, 1);  // run 2..10
    w.put(0, 4);
    w.put(0, 1);  // run 10..18, width 2
    w.put(2, 4);
    w.put(3, 2);
    w.put(0, 1);  // +3
    for (int i = 11; i < 18; ++i) w.put(0, 2);
    w.put(1, 1);  // the rest in zero runs of 512
    w.put(15, 4);
    w.put(0, 4);
    w.put(1, 1);
    w.put(15, 4);
    w.put(0, 4);
    w.align32();
    BinkAudioDecoder d(22050, 1, true, false);
    const std::vector<uint8_t> p = bink_with_size_word(w.bytes);
    std::vector<int16_t> out;
    d.decode_packet(p.data(), p.size(), out);
    return out;
  };
  const auto band1 = block({10, 60});
  EXPECT_EQ(band1, block({60, 60, 60}));
  EXPECT_NE(band1, block({60, 10}));
  // Values above 95 use entry 95.
  EXPECT_EQ(block({0, 95}), block({0, 200}));
  EXPECT_NE(block({0, 94}), block({0, 95}));
}

TEST(BinkAudio, FastTransformStaysWithinOneOfTheDirectSum) {
  for (bool stereo : {false, true}) {
    const BinkFile file = bink_movie_with_sound(22050, stereo, true, 'i', 8,
                                           qv7fixtures::bink_test_sound(22050, stereo, 11000, 3));
    const auto fast = bink_decode_track(file, true);
    const auto direct = bink_decode_track(file, false);
    ASSERT_EQ(fast.size(), direct.size());
    ASSERT_FALSE(fast.empty());
    EXPECT_LE(bink_compare_sound(direct, fast).max, 1.0);
  }
}

// The writer's sound comes back within 4 (of 32768) at any sample and within 1 as a root mean
// square: its quantisers are chosen so that no coded value exceeds 32000 steps.
TEST(BinkAudio, WriterSoundDecodesWithinStatedError) {
  struct Case {
    int rate;
    bool stereo, dct;
    char revision;
  };
  const Case cases[] = {{22050, false, true, 'i'}, {22050, true, false, 'i'},
                        {22050, true, false, 'b'}, {22050, true, true, 'b'},
                        {44100, true, true, 'i'},  {11025, false, false, 'i'},
                        {44099, false, false, 'f'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + (c.stereo ? " stereo" : " mono") + (c.dct ? " dct " : " fft ") + c.revision);
    const int frames = 15;
    const auto sound = qv7fixtures::bink_test_sound(c.rate, c.stereo, c.rate, 2);
    const BinkFile file = bink_movie_with_sound(c.rate, c.stereo, c.dct, c.revision, frames, sound);
    const auto got = bink_decode_track(file);
    ASSERT_GE(got.size(), sound.size());
    const BinkSoundError e = bink_compare_sound(sound, got);
    EXPECT_LE(e.max, 4.0);
    EXPECT_LE(e.rms, 1.0);
  }
}

TEST(BinkAudio, DamagedRawFloatsGiveSilenceNotUndefinedValues) {
  // Revision b stores the first two coefficients as raw floats: a NaN spreads to every output.
  BinkAudioBitWriter w;
  w.put(0, 2);
  w.put(0x7FC00000u, 32);
  w.put(0, 32);
  w.align32();
  std::vector<uint8_t> p = bink_with_size_word(w.bytes);
  p.resize(std::max<size_t>(p.size(), 64), 0);
  BinkAudioDecoder d(22050, 1, true, true);
  std::vector<int16_t> out;
  d.decode_packet(p.data(), p.size(), out);
  ASSERT_FALSE(out.empty());
  for (int16_t s : out) ASSERT_EQ(s, 0);
}

TEST(BinkAudio, DecodersOfDifferentLengthsRunSideBySide) {
  // Each decoder keeps its own tables: two lengths decoding at once give what they give alone.
  const BinkFile a = bink_movie_with_sound(22050, false, true, 'i', 4, qv7fixtures::bink_test_sound(22050, false, 5000, 4));
  const BinkFile b = bink_movie_with_sound(44100, false, true, 'i', 4, qv7fixtures::bink_test_sound(44100, false, 9000, 5));
  const auto alone_a = bink_decode_track(a, false);
  const auto alone_b = bink_decode_track(b, false);
  std::vector<int16_t> side_a, side_b;
  std::thread ta([&] { side_a = bink_decode_track(a, false); });
  std::thread tb([&] { side_b = bink_decode_track(b, false); });
  ta.join();
  tb.join();
  EXPECT_EQ(side_a, alone_a);
  EXPECT_EQ(side_b, alone_b);
}

TEST(BinkSound, ConvertsToStereoAt22050) {
  struct Case {
    int rate;
    bool stereo;
  };
  for (const Case c : {Case{22050, false}, Case{44100, true}, Case{11025, false}, Case{11025, true}}) {
    SCOPED_TRACE(c.rate);
    const BinkFile file = bink_movie_with_sound(c.rate, c.stereo, true, 'i', 10,
                                           qv7fixtures::bink_test_sound(c.rate, c.stereo, c.rate / 2, 6));
    const auto decoded = bink_decode_track(file);
    const size_t ch = c.stereo ? 2 : 1;
    const size_t source_frames = decoded.size() / ch;
    std::string refused;
    const auto out = bink_sound_22050_stereo(file, &refused);
    EXPECT_TRUE(refused.empty());
    const double step = double(c.rate) / 22050.0;
    ASSERT_EQ(out.size(), 2 * size_t(double(source_frames) / step));
    for (size_t i = 0; i < out.size() / 2; ++i) {
      const size_t s = std::min(size_t(double(i) * step), source_frames - 1);
      ASSERT_EQ(out[2 * i], decoded[s * ch]) << i;
      ASSERT_EQ(out[2 * i + 1], decoded[s * ch + ch - 1]) << i;
    }
    if (c.rate == 44100) {
      EXPECT_EQ(out[2], decoded[4]);  // every second frame
    }
    if (c.rate == 11025) {
      EXPECT_EQ(out[2 * 3], out[2 * 2]);  // each frame twice
    }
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
  EXPECT_GT(bink_decode_track(file).size(), size_t(22050 * 9));
  const auto out = bink_sound_22050_stereo(file);
  EXPECT_EQ(out.size(), 2 * size_t(std::ceil((1.0 / 15.0 + 1.0) * 22050)));
}

TEST(BinkAudio, WriterPacketsKeepTheSoundAheadOfThePictures) {
  // Two seconds at 15 frames a second: after frame f's packet the sound reaches the end of f.
  const auto sound = qv7fixtures::bink_test_sound(22050, true, 44100, 8);
  for (bool dct : {true, false}) {
    const BinkFile file = bink_movie_with_sound(22050, true, dct, 'i', 30, sound);
    BinkAudioDecoder d(22050, 2, dct, false);
    std::vector<int16_t> out;
    int empty_packets = 0;
    for (int f = 0; f < file.frames; ++f) {
      const auto p = file.audio_packet(f, 0);
      if (p.empty()) ++empty_packets;
      else d.decode_packet(p.data(), p.size(), out);
      EXPECT_GE(out.size() / 2, size_t(std::ceil((f + 1) * 22050.0 / 15.0))) << f;
      // ...and no more than one block ahead of it.
      EXPECT_LE(out.size() / 2, size_t(std::ceil((f + 1) * 22050.0 / 15.0)) + 960) << f;
    }
    EXPECT_LT(empty_packets, file.frames / 2);
  }
}
