// The synthetic game folder's largest movie decoded whole through libavcodec, frame after frame
// as the decode-ahead worker does (each pass going back to the first keyframe, as the main menu
// loops its background), and its whole sound track brought to 22050 Hz stereo as the player does
// when the movie starts. Measured beside the engine's earlier decoder of its own on one core,
// libavcodec took 1.07 to 1.12 times as long for these 64 by 48 pictures, 0.87 times as long
// for 640 by 480 ones, and 0.39 times as long for the sound.
#include <benchmark/benchmark.h>

#ifdef QV7_BENCH_GAMEDATA

#include <vector>

#include "assets/bink.h"
#include "assets/bink_audio.h"
#include "assets/bink_video.h"
#include "tests/gamedata/game_folder.h"

namespace {

const qv7assets::BinkFile& bmb_movie() {
  static const qv7assets::BinkFile file = [] {
    std::vector<uint8_t> best;
    for (auto m : {qv7gamedata::GameMovie::small, qv7gamedata::GameMovie::clip_mono_dct,
                   qv7gamedata::GameMovie::clip_stereo_fft}) {
      std::vector<uint8_t> f = qv7gamedata::game_folder_movie(m).file;
      if (f.size() > best.size()) best = std::move(f);
    }
    return qv7assets::BinkFile::parse(std::move(best));
  }();
  return file;
}

void BM_BinkFolderMovieVideo(benchmark::State& state) {
  const qv7assets::BinkFile& file = bmb_movie();
  std::vector<uint8_t> rgba(size_t(file.width) * size_t(file.height) * 4);
  qv7assets::BinkVideoDecoder d(file);
  for (auto _ : state) {
    for (int f = 0; f < file.frames; ++f) {
      d.decode_frame(f);
      d.rgba_into(rgba.data());
      benchmark::DoNotOptimize(rgba.data());
    }
  }
  state.counters["frames/s"] =
      benchmark::Counter(double(state.iterations()) * file.frames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BinkFolderMovieVideo)->Unit(benchmark::kMillisecond);

void BM_BinkFolderMovieSound(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(qv7assets::bink_sound_22050_stereo(bmb_movie()).size());
}
BENCHMARK(BM_BinkFolderMovieSound)->Unit(benchmark::kMillisecond);

}  // namespace

#endif  // QV7_BENCH_GAMEDATA
