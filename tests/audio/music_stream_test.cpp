/*
 * Checks that music decoded in the background comes out as the same stereo samples the whole-file
 * decoder gives, fitted to the 22050 Hz output rate. Tests build IMA ADPCM WAV bytes in memory,
 * hand them to the stream through a loader function, then pull frames with read and compare. The
 * reference is the decoded track and not the source waveform, because IMA ADPCM is lossy. Decoding
 * runs alongside the reads, so a read of zero frames does not mean the end; finished does. Further
 * tests cover failing loaders, refused rates, destruction during decoding and music already held
 * as PCM.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

#include "assets/wav.h"
#include "audio/music_stream.h"
#include "tests/fixtures/audio_writer.h"

namespace {

using qv7engine::MusicStream;
using qv7engine::PcmMusic;

std::vector<uint8_t> track(const std::vector<int16_t>& samples, int channels, int rate) {
  qv7fixtures::WavImaOptions options;
  options.channels = channels;
  options.sample_rate = rate;
  return qv7fixtures::make_wav_ima(samples, options);
}

// What the whole-file decoder makes of the track, as stereo frames.
std::vector<int16_t> decoded_stereo(const std::vector<uint8_t>& wav) {
  qv7assets::WavInfo info;
  // The decoder fills info, so the channel count can be read only after this call.
  std::vector<int16_t> pcm = qv7assets::load_wav_ima(wav.data(), wav.size(), info);
  if (info.channels == 2) return pcm;
  // Mono samples go to both channels: {5, -3} becomes {5, 5, -3, -3}.
  std::vector<int16_t> out;
  for (const int16_t s : pcm) {
    out.push_back(s);
    out.push_back(s);
  }
  return out;
}

// The loader owns the bytes and returns a copy of them, so the stream does not depend on the
// caller's vector staying alive.
std::unique_ptr<MusicStream> stream_of(std::vector<uint8_t> bytes) {
  return std::make_unique<MusicStream>([b = std::move(bytes)] { return b; });
}

// Reads the stream in device-sized pieces until it is finished.
std::vector<int16_t> drain(MusicStream& stream) {
  std::vector<int16_t> all;
  // read counts frames, while the buffer counts samples: 2048 stereo frames need 4096 samples.
  std::vector<int16_t> buf(2048 * 2);
  // The deadline turns a stream that never finishes into a failed comparison instead of an endless
  // loop.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!stream.finished() && std::chrono::steady_clock::now() < until) {
    const uint64_t n = stream.read(buf.data(), 2048);
    // Only the n frames just delivered are kept, which is 2n samples; the rest of the buffer is
    // left over from earlier reads.
    all.insert(all.end(), buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(n * 2));
    // Zero frames means the decoder is behind, so give it time before asking again.
    if (n == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return all;
}

TEST(AudioMusicStream, OutputRateTrackArrivesSampleForSample) {
  // Longer than the ring, so the decoder waits for room and the ring wraps.
  const auto wav = track(qv7fixtures::test_waveform(70000, 2, 5), 2, 22050);
  auto stream = stream_of(wav);
  EXPECT_TRUE(stream->wait_ready(5000));
  EXPECT_EQ(drain(*stream), decoded_stereo(wav));
}

// A rate of 0 in the header must be treated as the output rate: the result is compared with the
// decoded frames one for one, without resampling.
TEST(AudioMusicStream, MonoAndRateZeroPlayAtTheOutputRateOnBothChannels) {
  for (const int rate : {22050, 0}) {
    const auto wav = track(qv7fixtures::test_waveform(3000, 1, 9), 1, rate);
    auto stream = stream_of(wav);
    const std::vector<int16_t> got = drain(*stream);
    EXPECT_EQ(got, decoded_stereo(wav)) << rate;
    // Fails only when the stream calls itself ready although it delivered no samples.
    EXPECT_FALSE(stream->wait_ready(0) && got.empty());
  }
}

// At 44100 Hz two source frames fall on one output frame, and the second is dropped without
// averaging. An odd count keeps its last frame: 5 frames give frames 0, 2 and 4.
TEST(AudioMusicStream, DoubleRateKeepsEverySecondFrame) {
  const auto wav = track(qv7fixtures::test_waveform(4001, 2, 3), 2, 44100);
  const std::vector<int16_t> src = decoded_stereo(wav);
  const size_t frames = src.size() / 2;
  std::vector<int16_t> expected;
  for (size_t f = 0; f < frames; f += 2) {
    expected.push_back(src[2 * f]);
    expected.push_back(src[2 * f + 1]);
  }
  auto stream = stream_of(wav);
  EXPECT_EQ(drain(*stream), expected);
}

// At 11025 Hz each source frame is followed by the midpoint between it and the next, so the output
// has twice as many frames.
TEST(AudioMusicStream, HalfRateAddsTruncatedMidpoints) {
  const auto wav = track(qv7fixtures::test_waveform(1500, 2, 4), 2, 11025);
  const std::vector<int16_t> src = decoded_stereo(wav);
  const size_t frames = src.size() / 2;
  std::vector<int16_t> expected;
  for (size_t f = 0; f < frames; ++f) {
    // The last frame has no successor and is its own neighbour, so its midpoint repeats it.
    const size_t g = std::min(f + 1, frames - 1);
    expected.push_back(src[2 * f]);
    expected.push_back(src[2 * f + 1]);
    for (size_t c = 0; c < 2; ++c) {
      const double a = src[2 * f + c];
      const double b = src[2 * g + c];
      // Truncation goes toward zero: between -3 and 0 the midpoint -1.5 becomes -1, where rounding
      // down would give -2.
      expected.push_back(static_cast<int16_t>(std::trunc(a + (b - a) * 0.5)));
    }
  }
  auto stream = stream_of(wav);
  const std::vector<int16_t> got = drain(*stream);
  // Stop on a length mismatch, before the samples are compared.
  ASSERT_EQ(got.size(), expected.size());
  // Midpoints of odd negative sums tell truncation toward zero from rounding down.
  bool saw_negative_half = false;
  for (size_t f = 0; f + 1 < frames; ++f) {
    // The sum is an int, so two 16-bit samples cannot overflow it. A negative odd sum leaves a
    // remainder of -1, hence the test against zero and not against 1.
    const int sum = src[2 * f] + src[2 * f + 2];
    if (sum < 0 && sum % 2 != 0) saw_negative_half = true;
  }
  // Guards the test itself: without such a pair in the waveform, the comparison below could not
  // tell the two roundings apart.
  EXPECT_TRUE(saw_negative_half);
  EXPECT_EQ(got, expected);
}

TEST(AudioMusicStream, ReadGivesWhatIsBuffered) {
  // One block of exactly 100 frames, which reaches the ring in one piece.
  qv7fixtures::WavImaOptions options;
  options.channels = 2;
  options.samples_per_block = 100;
  const auto wav = qv7fixtures::make_wav_ima(qv7fixtures::test_waveform(100, 2, 8), options);
  // 100 stereo frames are 200 samples, which confirms that the fixture added no padding frames.
  ASSERT_EQ(decoded_stereo(wav).size(), 200u);
  auto stream = stream_of(wav);
  std::vector<int16_t> buf(2048 * 2);
  uint64_t n = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (n == 0 && std::chrono::steady_clock::now() < until) n = stream->read(buf.data(), 2048);
  EXPECT_EQ(n, 100u);
  // The first read asked for 2048 frames and got the 100 there were; nothing is left for a second
  // one.
  EXPECT_EQ(stream->read(buf.data(), 2048), 0u);
}

// The loader blocks on a promise, which holds the stream in its opening state for as long as the
// test needs.
TEST(AudioMusicStream, NothingBufferedWhileOpeningIsNotFinished) {
  std::promise<std::vector<uint8_t>> bytes;
  // A shared_future can be copied and read from a const lambda; a plain future allows neither, and
  // the loader has to be a copyable callable.
  std::shared_future<std::vector<uint8_t>> later = bytes.get_future().share();
  MusicStream stream([later] { return later.get(); });
  std::vector<int16_t> buf(2048 * 2);
  EXPECT_EQ(stream.read(buf.data(), 2048), 0u);
  EXPECT_FALSE(stream.finished());
  EXPECT_FALSE(stream.wait_ready(5));
  const auto wav = track(qv7fixtures::test_waveform(500, 2, 2), 2, 22050);
  // Unblocks the loader; from here the stream must behave like one whose bytes were there at once.
  bytes.set_value(wav);
  EXPECT_TRUE(stream.wait_ready(5000));
  EXPECT_EQ(drain(stream), decoded_stereo(wav));
  EXPECT_TRUE(stream.finished());
}

// The loaders give bytes that are no WAV, no bytes at all, an exception, and an empty
// std::function, which throws when called. None of these may escape from the stream; each must end
// as finished.
TEST(AudioMusicStream, BrokenTracksFinishAndAreNeverReady) {
  const std::vector<std::function<std::vector<uint8_t>()>> loaders = {
      [] { return std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v'}; },
      [] { return std::vector<uint8_t>{}; },
      []() -> std::vector<uint8_t> { throw std::runtime_error("archive gone"); },
      {},
  };
  for (size_t i = 0; i < loaders.size(); ++i) {
    MusicStream stream(loaders[i]);
    EXPECT_FALSE(stream.wait_ready(5000)) << i;
    // finished gets its own deadline, so the test does not demand that it is already set when
    // wait_ready gives up.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!stream.finished() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(stream.finished()) << i;
  }
}

TEST(AudioMusicStream, TracksSlowerThanTheFormatPlaysFail) {
  // A 1 Hz track would be stretched 22050 times over; the slowest allowed rate still plays.
  for (const int rate : {1, qv7engine::kMusicMinRate - 1}) {
    auto stream = stream_of(track(qv7fixtures::test_waveform(4000, 2, 3), 2, rate));
    EXPECT_FALSE(stream->wait_ready(5000)) << rate;
    // Read without polling: a refused rate must already show as finished when wait_ready returns.
    EXPECT_TRUE(stream->finished()) << rate;
  }
  auto slow = stream_of(track(qv7fixtures::test_waveform(400, 1, 3), 1, qv7engine::kMusicMinRate));
  EXPECT_TRUE(slow->wait_ready(5000));
  // More than 800 samples from 400 mono frames shows that the track was stretched and not merely
  // copied to two channels.
  EXPECT_GT(drain(*slow).size(), 400u * 2);
}

TEST(AudioMusicStream, DestroyingWhileTheDecoderWaitsForRoomReturns) {
  // 200000 frames are far more than the ring holds, so with hardly anything read the decoder ends
  // up waiting for room.
  auto stream = stream_of(track(qv7fixtures::test_waveform(200000, 2, 6), 2, 22050));
  ASSERT_TRUE(stream->wait_ready(5000));
  std::vector<int16_t> buf(2048 * 2);
  while (stream->read(buf.data(), 1) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The stream moves into the task, so the reset there is what destroys it, and the wait below can
  // time it. The destructor has to wake a decoder that no reader will ever make room for.
  auto gone = std::async(std::launch::async, [s = std::move(stream)]() mutable { s.reset(); });
  EXPECT_EQ(gone.wait_for(std::chrono::seconds(20)), std::future_status::ready);
}

// Music held as PCM neither loops nor pads: a request for 2048 frames gets the 1000 there are,
// then 0.
TEST(AudioPcmMusic, PlaysOnceAndRunsOut) {
  PcmMusic music(qv7fixtures::test_waveform(1000, 2, 1));
  std::vector<int16_t> buf(2048 * 2);
  EXPECT_EQ(music.read(buf.data(), 2048), 1000u);
  EXPECT_EQ(music.read(buf.data(), 2048), 0u);
}

}  // namespace
