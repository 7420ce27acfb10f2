// IMA-ADPCM decoding throughput (speech, effects and music all go through it).
#include <benchmark/benchmark.h>

#include <cstring>

#include "assets/audio_bag.h"
#include "assets/wav.h"
#include "tests/fixtures/audio_writer.h"

namespace {

// Times three ways of turning IMA-ADPCM into 16-bit samples: a whole WAV in one call, a WAV block
// by block through a stream, and one clip out of a bag. Each builds its encoded input before the
// timed loop, so only decoding is measured, and adds up output samples for the rates. A plain copy
// of 2 MiB (1 << 20 samples of two bytes) gives a ceiling to compare with.
constexpr size_t kFrames = 1 << 20;

void BM_WavImaDecode(benchmark::State& state) {
  const int channels = static_cast<int>(state.range(0));
  qv7fixtures::WavImaOptions o;
  o.channels = channels;
  // Scaled by channels so that a block holds equally many frames either way: 512 bytes mono and
  // 1024 stereo both give 1017, after a 4-byte header per channel.
  o.block_align = 512 * static_cast<size_t>(channels);
  const auto file = qv7fixtures::make_wav_ima(qv7fixtures::test_waveform(kFrames, channels), o);
  size_t samples = 0;
  for (auto _ : state) {
    qv7assets::WavInfo info;
    const auto out = qv7assets::load_wav_ima(file.data(), file.size(), info);
    benchmark::DoNotOptimize(out.data());
    samples += out.size();
  }
  // Counts values of all channels, so stereo frames per second are half this figure.
  state.counters["samples/s"] = benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<int64_t>(samples * sizeof(int16_t)));
}
BENCHMARK(BM_WavImaDecode)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_WavImaStream(benchmark::State& state) {
  qv7fixtures::WavImaOptions o;
  o.channels = 2;
  o.block_align = 1024;
  const auto file = qv7fixtures::make_wav_ima(qv7fixtures::test_waveform(kFrames, 2), o);
  size_t samples = 0;
  // Kept outside the loop so its storage can be reused between blocks and passes.
  std::vector<int16_t> block;
  for (auto _ : state) {
    // A fresh stream each iteration starts again at the first block; opening it is part of the
    // measured time.
    qv7assets::WavImaStream stream;
    stream.open(file);
    while (stream.next_block(block)) samples += block.size();
    benchmark::DoNotOptimize(block.data());
  }
  state.counters["samples/s"] = benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<int64_t>(samples * sizeof(int16_t)));
}
BENCHMARK(BM_WavImaStream)->Unit(benchmark::kMillisecond);

void BM_BagClipDecode(benchmark::State& state) {
  const auto bank = qv7fixtures::make_audio_bank(
      {{"clip", qv7fixtures::test_waveform(kFrames, 1), 1, 22050, true, 512}});
  const auto idx = qv7assets::AudioIdx::load(bank.idx.data(), bank.idx.size());
  // A reference into the index, so idx must outlive the loop.
  const qv7assets::BagClip& clip = idx.clips().front();
  size_t samples = 0;
  for (auto _ : state) {
    qv7assets::AudioClipInfo info;
    const auto out = qv7assets::decode_bag_clip(bank.bag.data(), bank.bag.size(), clip, info);
    benchmark::DoNotOptimize(out.data());
    samples += out.size();
  }
  state.counters["samples/s"] = benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<int64_t>(samples * sizeof(int16_t)));
}
BENCHMARK(BM_BagClipDecode)->Unit(benchmark::kMillisecond);

// Baseline: copying the decoded output's size of bytes.
void BM_MemcpyOutputSize(benchmark::State& state) {
  std::vector<int16_t> src(kFrames, 1), dst(kFrames);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), src.size() * sizeof(int16_t));
    benchmark::DoNotOptimize(dst.data());
    // Makes the compiler treat the copied bytes as observed, so it cannot drop repeated identical
    // copies.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFrames * sizeof(int16_t)));
}
BENCHMARK(BM_MemcpyOutputSize);

}  // namespace
