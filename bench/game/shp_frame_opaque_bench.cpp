// Pixel picking of a building frame after its first decode: one cache lookup and one byte.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "assets/shp.h"
#include "game/interface/shp_frame_opaque.h"
#include "tests/fixtures/shp_writer.h"

namespace shp_frame_opaque_bench {

void BM_ShpFrameOpaqueCached(benchmark::State& state) {
  // A building-sized sprite of 40 frames, 120 by 90, a checker of clear and solid pixels.
  std::vector<qv7fixtures::ShpFrameSpec> frames(40);
  for (auto& f : frames) {
    f = {0, 0, 120, 90, 0, std::vector<std::uint8_t>(120 * 90)};
    for (std::size_t i = 0; i < f.pixels.size(); ++i) f.pixels[i] = std::uint8_t((i + i / 120) % 2 * 5);
  }
  const qv7assets::ShpFile shp = qv7assets::ShpFile::load(qv7fixtures::write_shp(120, 90, frames));
  qv7engine::ShpOpaqueCache cache;
  // Other sprites' entries in the cache, as a match with many building types has.
  std::vector<qv7assets::ShpFile> others(64, shp);
  for (const auto& o : others)
    for (int f = 0; f < 4; ++f) qv7engine::shp_frame_opaque(o, f, 60, 45, 60, 45, cache);
  for (int f = 0; f < 40; ++f) qv7engine::shp_frame_opaque(shp, f, 60, 45, 60, 45, cache);
  int i = 0;
  for (auto _ : state) {
    const int frame = i % 40, px = 10 + i % 100, py = 5 + i % 80;
    benchmark::DoNotOptimize(qv7engine::shp_frame_opaque(shp, frame, 60, 45, px, py, cache));
    ++i;
  }
}
BENCHMARK(BM_ShpFrameOpaqueCached);

}  // namespace shp_frame_opaque_bench
