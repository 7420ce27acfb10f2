// The synthetic game folder's largest movie decoded whole, frame after frame, by the engine's
// own decoder and by libavcodec, side by side on the same core; both must give the same planes.
#include <benchmark/benchmark.h>

#ifdef QV7_BENCH_GAMEDATA

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "assets/bink.h"
#include "assets/bink_audio.h"
#include "assets/bink_audio_av.h"
#include "assets/bink_video.h"
#include "assets/bink_video_av.h"
#include "tests/fixtures/bink_video_writer.h"
#include "tests/gamedata/game_folder.h"

namespace {

const qv7assets::BinkFile& bdb_movie() {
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

template <class Decoder>
std::vector<uint8_t> bdb_planes(const Decoder& d) {
  std::vector<uint8_t> out;
  const size_t ys = size_t(d.y_stride()) * size_t(d.y_rows()), cs = size_t(d.uv_stride()) * size_t(d.uv_rows());
  out.insert(out.end(), d.y(), d.y() + ys);
  out.insert(out.end(), d.u(), d.u() + cs);
  out.insert(out.end(), d.v(), d.v() + cs);
  return out;
}

bool bdb_same_pictures() {
  const qv7assets::BinkFile& file = bdb_movie();
  qv7assets::BinkVideoDecoder old_d(file);
  qv7assets::BinkVideoDecoderAv new_d(file);
  for (int f = 0; f < file.frames; ++f) {
    old_d.decode_frame(f);
    new_d.decode_frame(f);
    if (bdb_planes(old_d) != bdb_planes(new_d)) return false;
  }
  return true;
}

// One pass over every frame of the movie per iteration, the picture converted as the worker does.
template <class Decoder>
void bdb_video(benchmark::State& state) {
  const qv7assets::BinkFile& file = bdb_movie();
  if (!bdb_same_pictures()) {
    state.SkipWithError("the two decoders give different pictures");
    return;
  }
  std::vector<uint8_t> rgba(size_t(file.width) * size_t(file.height) * 4);
  for (auto _ : state) {
    Decoder d(file);
    for (int f = 0; f < file.frames; ++f) {
      d.decode_frame(f);
      d.rgba_into(rgba.data());
      benchmark::DoNotOptimize(rgba.data());
    }
  }
  state.counters["frames/s"] =
      benchmark::Counter(double(state.iterations()) * file.frames, benchmark::Counter::kIsRate);
}

// The same on one open decoder: the movie looped as the main menu loops its background, each
// pass going back to the first keyframe.
template <class Decoder>
void bdb_video_looped(benchmark::State& state, const qv7assets::BinkFile& file) {
  std::vector<uint8_t> rgba(size_t(file.width) * size_t(file.height) * 4);
  Decoder d(file);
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

void BM_BinkMovieVideoEngine(benchmark::State& state) { bdb_video<qv7assets::BinkVideoDecoder>(state); }
void BM_BinkMovieVideoLibavcodec(benchmark::State& state) { bdb_video<qv7assets::BinkVideoDecoderAv>(state); }
void BM_BinkMovieLoopEngine(benchmark::State& state) {
  bdb_video_looped<qv7assets::BinkVideoDecoder>(state, bdb_movie());
}
void BM_BinkMovieLoopLibavcodec(benchmark::State& state) {
  bdb_video_looped<qv7assets::BinkVideoDecoderAv>(state, bdb_movie());
}
// A picture of the size the game's movies have, coded the same way (16 frames, one keyframe).
const qv7assets::BinkFile& bdb_movie_640() {
  static const qv7assets::BinkFile file = qv7assets::BinkFile::parse(
      qv7fixtures::make_bink_test_movie(640, 480, 16, {0}, qv7fixtures::BinkTestSound::none).file);
  return file;
}
void BM_BinkMovie640x480LoopEngine(benchmark::State& state) {
  bdb_video_looped<qv7assets::BinkVideoDecoder>(state, bdb_movie_640());
}
void BM_BinkMovie640x480LoopLibavcodec(benchmark::State& state) {
  bdb_video_looped<qv7assets::BinkVideoDecoderAv>(state, bdb_movie_640());
}
BENCHMARK(BM_BinkMovie640x480LoopEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinkMovie640x480LoopLibavcodec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinkMovieVideoEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinkMovieVideoLibavcodec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinkMovieLoopEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinkMovieLoopLibavcodec)->Unit(benchmark::kMillisecond);

// The whole sound track to 22050 Hz stereo, as the player does when the movie starts.
void BM_BinkMovieSoundEngine(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(qv7assets::bink_sound_22050_stereo(bdb_movie()).size());
}
void BM_BinkMovieSoundLibavcodec(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(qv7assets::bink_sound_22050_stereo_av(bdb_movie()).size());
}
BENCHMARK(BM_BinkMovieSoundEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinkMovieSoundLibavcodec)->Unit(benchmark::kMillisecond);

}  // namespace

#endif  // QV7_BENCH_GAMEDATA
