// One 640x480 movie frame of the coding the writer covers, decoded by libavcodec and converted to
// RGBA: the decode-ahead worker does this once per frame shown, so it must stay well under a
// frame's time (4 ms leaves the worker most of a 15 fps frame idle on a slow machine).
#include <benchmark/benchmark.h>

#include <vector>

#include "assets/bink.h"
#include "assets/bink_video.h"
#include "tests/fixtures/bink_video_writer.h"

namespace {

constexpr int kBinkVideoBenchFrames = 16;

const qv7assets::BinkFile& bink_video_bench_movie() {
  static const qv7assets::BinkFile file = qv7assets::BinkFile::parse(
      qv7fixtures::make_bink_test_movie(640, 480, kBinkVideoBenchFrames, {0}, qv7fixtures::BinkTestSound::none).file);
  return file;
}

// Frames in order, wrapping round to the keyframe: every iteration decodes exactly one frame.
void BM_BinkVideoFrame640x480(benchmark::State& state) {
  const qv7assets::BinkFile& file = bink_video_bench_movie();
  qv7assets::BinkVideoDecoder decoder(file);
  std::vector<uint8_t> rgba(size_t(file.width) * size_t(file.height) * 4);
  int next = 0;
  for (auto _ : state) {
    decoder.decode_frame(next);
    decoder.rgba_into(rgba.data());
    benchmark::DoNotOptimize(rgba.data());
    next = (next + 1) % kBinkVideoBenchFrames;
  }
  state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BinkVideoFrame640x480)->Unit(benchmark::kMillisecond);

// The conversion alone.
void BM_BinkVideoRgba640x480(benchmark::State& state) {
  const qv7assets::BinkFile& file = bink_video_bench_movie();
  qv7assets::BinkVideoDecoder decoder(file);
  decoder.decode_frame(3);
  std::vector<uint8_t> rgba(size_t(file.width) * size_t(file.height) * 4);
  for (auto _ : state) {
    decoder.rgba_into(rgba.data());
    benchmark::DoNotOptimize(rgba.data());
  }
}
BENCHMARK(BM_BinkVideoRgba640x480)->Unit(benchmark::kMillisecond);

}  // namespace
