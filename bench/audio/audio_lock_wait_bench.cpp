// How long the audio callback can be held up by the main thread: an audio thread renders
// device buffers back to back while the main thread changes the music track (each change
// releases a stream whose decoder thread must be joined) and starts and stops sounds. The
// longest render call, lock wait included, is reported in milliseconds ("max_callback_ms")
// and as the number of such calls that fit in one 2048-frame buffer ("ratio"); it must stay
// above 1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "audio/audio_mixer.h"
#include "audio/audio_sdl.h"
#include "audio/music_stream.h"
#include "tests/fixtures/audio_writer.h"

namespace {

const std::vector<uint8_t>& long_track() {
  static const std::vector<uint8_t> track = [] {
    qv7fixtures::WavImaOptions options;
    options.channels = 2;
    options.sample_rate = 44100;
    options.block_align = 2048;
    return qv7fixtures::make_wav_ima(qv7fixtures::test_waveform(44100u * 30, 2, 11), options);
  }();
  return track;
}

void BM_CallbackWaitWhileTracksChange(benchmark::State& state) {
  const std::vector<uint8_t>& track = long_track();
  qv7engine::SoundBank bank;
  const int clip = bank.add(qv7fixtures::test_waveform(4000, 1, 2));
  qv7engine::Mixer mixer(bank, 9);
  qv7engine::MixerSound s;
  s.clips = {clip};
  s.limit = 0;
  mixer.register_sound("shot", s);

  std::atomic<bool> running{true};
  std::atomic<int64_t> longest_ns{0};
  std::thread audio([&] {
    std::vector<int16_t> out(qv7engine::kAudioBufferFrames * 2);
    while (running) {
      const auto t0 = std::chrono::steady_clock::now();
      mixer.render_stereo(out.data(), qv7engine::kAudioBufferFrames);
      const auto took = std::chrono::steady_clock::now() - t0;
      const int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(took).count();
      if (ns > longest_ns) longest_ns = ns;
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  });
  for (auto _ : state) {
    for (int change = 0; change < 10; ++change) {
      auto stream = std::make_shared<qv7engine::MusicStream>([&track] { return track; });
      stream->wait_ready(1000);
      mixer.set_music(stream);
      stream.reset();
      for (int i = 0; i < 40; ++i) {
        mixer.play_at("shot", 0.0, (i * 997) % 16384);
        if (i % 8 == 7) mixer.stop("shot");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  mixer.set_music(nullptr);
  running = false;
  audio.join();
  const double longest_ms = static_cast<double>(longest_ns.load()) / 1e6;
  const double buffer_ms = 1000.0 * qv7engine::kAudioBufferFrames / qv7engine::kAudioRate;
  state.counters["max_callback_ms"] = longest_ms;
  state.counters["ratio"] = longest_ms > 0 ? buffer_ms / longest_ms : 0.0;
}
BENCHMARK(BM_CallbackWaitWhileTracksChange)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
