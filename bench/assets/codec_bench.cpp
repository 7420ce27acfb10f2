// LCW and LZO1X decoding speed on 64 KB and 1 MB outputs, literal-heavy and match-heavy.
// Each decoding benchmark also reports `x_memcpy`: its throughput divided by the throughput of
// memcpy of the same output size, measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "assets/lcw.h"
#include "assets/lzo1x.h"
#include "tests/fixtures/lcw_encoder.h"
#include "tests/fixtures/lzo_encoder.h"
#include "tests/fixtures/sample_data.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

enum Codec { kLcw, kLzo };
enum Kind { kLiteralHeavy, kMatchHeavy };

// Page-aligned buffer: glibc's memcpy slows down several times when source and destination are
// a few bytes apart modulo 4 KB, which adjacent heap blocks often are; that would skew the baseline.
struct Buffer {
  explicit Buffer(size_t n, uint8_t fill = 0)
      : size(n), data(static_cast<uint8_t*>(std::aligned_alloc(4096, (n + 4095) / 4096 * 4096))) {
    std::memset(data, fill, n);
  }
  ~Buffer() { std::free(data); }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  size_t size;
  uint8_t* data;
};

struct Sample {
  Bytes plain;
  Bytes packed;
};

const Sample& sample(Codec codec, Kind kind, size_t size) {
  static std::map<std::tuple<int, int, size_t>, Sample> cache;
  auto& s = cache[{codec, kind, size}];
  if (s.plain.empty()) {
    s.plain = kind == kMatchHeavy ? qv7fixtures::match_heavy_bytes(size) : qv7fixtures::literal_heavy_bytes(size);
    s.packed = codec == kLcw ? qv7fixtures::lcw_compress(s.plain) : qv7fixtures::lzo1x_1_compress(s.plain);
  }
  return s;
}

// Bytes per second of memcpy of `size` bytes, over at least 20 ms.
double memcpy_rate(size_t size) {
  Buffer a(size, 1), b(size);
  size_t reps = 0;
  const auto start = Clock::now();
  Clock::duration elapsed{};
  do {
    for (int i = 0; i < 16; ++i) {
      std::memcpy(b.data, a.data, size);
      benchmark::DoNotOptimize(b.data);
      benchmark::ClobberMemory();
    }
    reps += 16;
    elapsed = Clock::now() - start;
  } while (elapsed < std::chrono::milliseconds(20));
  return double(reps) * double(size) / std::chrono::duration<double>(elapsed).count();
}

void decode_bench(benchmark::State& state, Codec codec) {
  const auto kind = Kind(state.range(0));
  const size_t size = size_t(state.range(1));
  const Sample& s = sample(codec, kind, size);
  Buffer out(size);
  const auto start = Clock::now();
  for (auto _ : state) {
    const size_t n = codec == kLcw
        ? qv7assets::lcw_decompress(s.packed.data(), s.packed.size(), out.data, out.size)
        : qv7assets::lzo1x_decompress(s.packed.data(), s.packed.size(), out.data, out.size);
    if (n != size) state.SkipWithError("short output");
    benchmark::DoNotOptimize(out.data);
    benchmark::ClobberMemory();
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
  state.counters["ratio"] = double(s.packed.size()) / double(size);
  state.counters["x_memcpy"] = double(state.iterations()) * double(size) / seconds / memcpy_rate(size);
  if (std::memcmp(out.data, s.plain.data(), size) != 0) state.SkipWithError("output differs");
}

void BM_LcwDecode(benchmark::State& state) { decode_bench(state, kLcw); }
void BM_Lzo1xDecode(benchmark::State& state) { decode_bench(state, kLzo); }

void BM_Memcpy(benchmark::State& state) {
  const size_t size = size_t(state.range(0));
  Buffer a(size, 1), b(size);
  for (auto _ : state) {
    std::memcpy(b.data, a.data, size);
    benchmark::DoNotOptimize(b.data);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

void codec_args(benchmark::internal::Benchmark* b) {
  b->ArgNames({"match_heavy", "bytes"});
  for (int kind : {kLiteralHeavy, kMatchHeavy})
    for (int64_t size : {int64_t(64) << 10, int64_t(1) << 20}) b->Args({kind, size});
}

BENCHMARK(BM_LcwDecode)->Apply(codec_args);
BENCHMARK(BM_Lzo1xDecode)->Apply(codec_args);
BENCHMARK(BM_Memcpy)->Arg(64 << 10)->Arg(1 << 20);

}  // namespace
