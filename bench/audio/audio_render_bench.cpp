// One minute of the stereo mix with the full voice budget, the announcement line and music:
// sixteen looping voices spread over the stereo field (a few at shifted rates), an
// announcement speaking throughout and a stereo piece playing under them, rendered in device
// buffers. The counter "realtime" is seconds of sound per second of rendering.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "audio/audio_mixer.h"
#include "audio/audio_sdl.h"
#include "audio/music_stream.h"
#include "tests/fixtures/audio_writer.h"

namespace audio_render_bench {

constexpr int kSeconds = 60;
constexpr uint64_t kFrames = static_cast<uint64_t>(kSeconds) * qv7engine::kAudioRate;

void BM_RenderStereoMinute(benchmark::State& state) {
  qv7engine::SoundBank bank;
  std::vector<int> clips;
  for (int i = 0; i < 16; ++i) {
    clips.push_back(bank.add(qv7fixtures::test_waveform(static_cast<size_t>(11025 + 1500 * i), 1, i + 1)));
  }
  const int eva_clip = bank.add(qv7fixtures::test_waveform(22050, 1, 99));
  const std::vector<int16_t> music = qv7fixtures::test_waveform(kFrames, 2, 7);
  std::vector<int16_t> out(qv7engine::kAudioBufferFrames * 2);
  for (auto _ : state) {
    state.PauseTiming();
    qv7engine::Mixer mixer(bank, 5);
    for (int i = 0; i < 16; ++i) {
      qv7engine::MixerSound s;
      s.clips = {clips[static_cast<size_t>(i)]};
      s.volume = 40;
      s.loop = true;
      if (i % 4 == 3) s.fshift_min = s.fshift_max = 10 * (i - 8);
      const std::string name = "loop" + std::to_string(i);
      mixer.register_sound(name, s);
      mixer.play_at(name, 0.0, i * 1024);
    }
    for (int i = 0; i < kSeconds; ++i) mixer.play_eva(eva_clip);
    mixer.set_music(std::make_shared<qv7engine::PcmMusic>(music));
    state.ResumeTiming();
    for (uint64_t done = 0; done < kFrames; done += qv7engine::kAudioBufferFrames) {
      mixer.render_stereo(out.data(), qv7engine::kAudioBufferFrames);
    }
    benchmark::DoNotOptimize(out.data());
    if (mixer.active_voices() != 16) state.SkipWithError("voices ended early");
  }
  state.counters["realtime"] =
      benchmark::Counter(static_cast<double>(kSeconds) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderStereoMinute)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace audio_render_bench
