// A movie's whole sound track decoded and converted before playback starts: three minutes of
// 22050 Hz stereo in either codec variant must take well under a second, or the player's start
// stalls.
#include <benchmark/benchmark.h>

#include "assets/bink.h"
#include "assets/bink_audio.h"
#include "tests/fixtures/bink_writer.h"

namespace {

constexpr int kBinkBenchSeconds = 180;
constexpr int kBinkBenchFps = 15;

const qv7assets::BinkFile& bink_bench_movie(bool dct) {
  auto make = [](bool use_dct) {
    qv7fixtures::BinkMovieInput movie;
    movie.width = 16;
    movie.height = 16;
    movie.frames = kBinkBenchSeconds * kBinkBenchFps;
    movie.fps_num = kBinkBenchFps;
    qv7fixtures::BinkTrackInput track;
    track.rate = 22050;
    track.stereo = true;
    track.dct = use_dct;
    track.samples = qv7fixtures::bink_test_sound(22050, true, 22050 * kBinkBenchSeconds, 9);
    movie.tracks = {track};
    return qv7assets::BinkFile::parse(qv7fixtures::write_bink(movie));
  };
  static const qv7assets::BinkFile dct_movie = make(true);
  static const qv7assets::BinkFile fft_movie = make(false);
  return dct ? dct_movie : fft_movie;
}

// Argument 1: the DCT variant (two transforms a block); 0: the FFT variant (one, interleaved).
void BM_BinkSoundTrack(benchmark::State& state) {
  const qv7assets::BinkFile& file = bink_bench_movie(state.range(0) != 0);
  size_t frames = 0;
  for (auto _ : state) {
    const auto sound = qv7assets::bink_sound_22050_stereo(file);
    benchmark::DoNotOptimize(sound.data());
    frames += sound.size() / 2;
  }
  state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BinkSoundTrack)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
