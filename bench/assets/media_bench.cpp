// Sprite loading and frame decoding, voxel model and template loading.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "assets/shp.h"
#include "assets/tmp.h"
#include "assets/vxl.h"
#include "tests/fixtures/shp_writer.h"
#include "tests/fixtures/tmp_writer.h"
#include "tests/fixtures/vxl_writer.h"

namespace media_bench {

constexpr int kFrames = 100;
constexpr int kSide = 128;

// Unit-like frames: a clear margin around an opaque body with a few clear holes per row.
std::vector<uint8_t> unit_frame(int seed) {
  std::vector<uint8_t> px(size_t(kSide) * kSide, 0);
  for (int y = 16; y < kSide - 16; ++y)
    for (int x = 20 + (y + seed) % 8; x < kSide - 20; ++x)
      if ((x * 5 + y * 3 + seed) % 23 != 0) px[size_t(y * kSide + x)] = uint8_t(16 + (x + y + seed) % 200);
  return px;
}

std::vector<uint8_t> sprite(uint8_t kind) {
  std::vector<qv7fixtures::ShpFrameSpec> frames;
  for (int i = 0; i < kFrames; ++i) frames.push_back({0, 0, kSide, kSide, kind, unit_frame(i)});
  return qv7fixtures::write_shp(kSide, kSide, frames);
}

// Argument: the frame storage kind (1 raw, 2 lines, 3 lines with clear runs packed).
void BM_ShpDecode100Frames128(benchmark::State& state) {
  const qv7assets::ShpFile shp = qv7assets::ShpFile::load(sprite(uint8_t(state.range(0))));
  for (auto _ : state)
    for (int i = 0; i < kFrames; ++i) benchmark::DoNotOptimize(shp.decode_indexed(i));
  state.SetBytesProcessed(int64_t(state.iterations()) * kFrames * kSide * kSide);
}
BENCHMARK(BM_ShpDecode100Frames128)->Arg(1)->Arg(2)->Arg(3);

// Loading checks every frame's line table against the file: items are frames.
void BM_ShpLoad100Frames128(benchmark::State& state) {
  const std::vector<uint8_t> bytes = sprite(uint8_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(qv7assets::ShpFile::load(bytes));
  state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ShpLoad100Frames128)->Arg(2)->Arg(3);

// The same into one caller buffer, without a fresh vector per frame.
void BM_ShpDecodeInto100Frames128(benchmark::State& state) {
  const qv7assets::ShpFile shp = qv7assets::ShpFile::load(sprite(uint8_t(state.range(0))));
  std::vector<uint8_t> out(size_t(kSide) * kSide);
  for (auto _ : state)
    for (int i = 0; i < kFrames; ++i) {
      shp.decode_indexed_into(i, out.data());
      benchmark::DoNotOptimize(out.data());
      benchmark::ClobberMemory();
    }
  state.SetBytesProcessed(int64_t(state.iterations()) * kFrames * kSide * kSide);
}
BENCHMARK(BM_ShpDecodeInto100Frames128)->Arg(1)->Arg(2)->Arg(3);

// The baseline: copying the same bytes, each frame from its own place in a source as large
// as the raw sprite, into one frame buffer.
void BM_MemcpyBaseline100Frames128(benchmark::State& state) {
  std::vector<uint8_t> src;
  for (int i = 0; i < kFrames; ++i) {
    const std::vector<uint8_t> f = unit_frame(i);
    src.insert(src.end(), f.begin(), f.end());
  }
  std::vector<uint8_t> out(size_t(kSide) * kSide);
  for (auto _ : state)
    for (int i = 0; i < kFrames; ++i) {
      std::memcpy(out.data(), src.data() + size_t(i) * out.size(), out.size());
      benchmark::DoNotOptimize(out.data());
      benchmark::ClobberMemory();
    }
  state.SetBytesProcessed(int64_t(state.iterations()) * kFrames * kSide * kSide);
}
BENCHMARK(BM_MemcpyBaseline100Frames128);

// Loading decodes every section into its dense grid: items are voxel cells.
void BM_VxlLoad40x30x20(benchmark::State& state) {
  qv7assets::VxlModel model;
  model.sections.push_back(qv7fixtures::test_section("body", 40, 30, 20, 4));
  const std::vector<uint8_t> bytes = qv7fixtures::write_vxl(model);
  for (auto _ : state) benchmark::DoNotOptimize(qv7assets::load_vxl(bytes));
  state.SetItemsProcessed(int64_t(state.iterations()) * 40 * 30 * 20);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_VxlLoad40x30x20);

// Loading a template decodes each of its cell images once; reading a cell's image afterwards
// costs nothing. Items are cells of 60 by 30.
void BM_TmpLoad5x5(benchmark::State& state) {
  const std::vector<uint8_t> bytes = qv7fixtures::make_tmp(qv7fixtures::sample_tmp(5, 5));
  for (auto _ : state) {
    const qv7assets::TmpFile t = qv7assets::TmpFile::load(bytes.data(), bytes.size());
    for (int i = 0; i < t.cell_count(); ++i) benchmark::DoNotOptimize(t.decode(i).pixels.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 25);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_TmpLoad5x5);

}  // namespace media_bench
