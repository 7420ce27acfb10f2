// Three minutes of a 44.1 kHz stereo IMA-ADPCM track decoded on the stream's own thread,
// resampled to the output rate and drained as fast as the ring fills. The counter "realtime"
// is seconds of music per second of decoding.
#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "audio/audio_sdl.h"
#include "audio/music_stream.h"
#include "tests/fixtures/audio_writer.h"

namespace {

constexpr int kSeconds = 180;

const std::vector<uint8_t>& three_minute_track() {
  static const std::vector<uint8_t> track = [] {
    qv7fixtures::WavImaOptions options;
    options.channels = 2;
    options.sample_rate = 44100;
    options.block_align = 2048;
    return qv7fixtures::make_wav_ima(qv7fixtures::test_waveform(44100u * kSeconds, 2, 3), options);
  }();
  return track;
}

void BM_MusicStreamThreeMinutes(benchmark::State& state) {
  const std::vector<uint8_t>& track = three_minute_track();
  std::vector<int16_t> out(qv7engine::kAudioBufferFrames * 2);
  for (auto _ : state) {
    qv7engine::MusicStream stream([&track] { return track; });
    uint64_t frames = 0;
    while (!stream.finished()) {
      const uint64_t n = stream.read(out.data(), qv7engine::kAudioBufferFrames);
      frames += n;
      if (n == 0) std::this_thread::yield();
    }
    if (frames < static_cast<uint64_t>(kSeconds) * qv7engine::kAudioRate) {
      state.SkipWithError("track cut short");
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["realtime"] =
      benchmark::Counter(static_cast<double>(kSeconds) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MusicStreamThreeMinutes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
