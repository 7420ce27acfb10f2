// LCW and LZO1X decoding speed on the two extreme inputs (literal-heavy, match-heavy), on
// ordinary data (a map's cell pack, rules text, a program-like binary) and on a mix of the
// three. Each decoding benchmark reports `x_memcpy`, its throughput divided by that of memcpy
// of the same output size, and the LZO1X ones `x_lzo2`, divided by that of the reference
// library's bounded decoder on the same streams; both peers are measured in the same run.
//
// A benchmark decodes a round of different streams, one per iteration, never the same one
// twice in a row: a decoder meets each stream once, and one stream decoded over and over lets
// the processor's branch predictor learn its instructions, which made the same kind of data
// look three times faster at 64 KB than at 1 MB.
#include <benchmark/benchmark.h>
#include <lzo/lzo1x.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "assets/lcw.h"
#include "assets/lzo1x.h"
#include "tests/fixtures/ini_writer.h"
#include "tests/fixtures/lcw_encoder.h"
#include "tests/fixtures/lzo_encoder.h"
#include "tests/fixtures/map_writer.h"
#include "tests/fixtures/sample_data.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

enum Codec { kLcw, kLzo };
enum Kind { kLiteralHeavy, kMatchHeavy, kMapCells, kRulesText, kProgram, kMixed };

// Page-aligned buffer: glibc's memcpy slows down several times when source and destination are
// a few bytes apart modulo 4 KB, which adjacent heap blocks often are, and a decoder's speed
// moves with where its input starts; every buffer starts on a page so that runs compare.
struct Buffer {
  explicit Buffer(size_t n, uint8_t fill = 0)
      : size(n), data(static_cast<uint8_t*>(std::aligned_alloc(4096, (n + 4095) / 4096 * 4096 + 4096))) {
    std::memset(data, fill, n);
  }
  explicit Buffer(const Bytes& bytes) : Buffer(bytes.size()) { std::memcpy(data, bytes.data(), size); }
  ~Buffer() { std::free(data); }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  size_t size;
  uint8_t* data;
};

Bytes plain_bytes(Kind kind, size_t size) {
  switch (kind) {
    case kLiteralHeavy: return qv7fixtures::literal_heavy_bytes(size);
    case kMatchHeavy: return qv7fixtures::match_heavy_bytes(size);
    case kMapCells: return qv7fixtures::cell_record_bytes(size);
    case kRulesText: {
      const std::string text = qv7fixtures::make_rules_text(size);
      return Bytes(text.begin(), text.begin() + std::ptrdiff_t(size));
    }
    case kProgram: return qv7fixtures::executable_like_bytes(size);
    case kMixed: break;
  }
  return {};
}

// One stream of a round: its plain bytes and its packed form in a page-aligned buffer.
struct Piece {
  Bytes plain;
  std::unique_ptr<Buffer> packed;
};

// The round of streams of `size` bytes for a kind: the pieces of 1 MB of it (at least one),
// each packed alone; the mix takes the map, rules and program pieces in turn.
const std::vector<Piece>& round_of(Codec codec, Kind kind, size_t size) {
  static std::map<std::tuple<int, int, size_t>, std::vector<Piece>> cache;
  auto& round = cache[{codec, kind, size}];
  if (!round.empty()) return round;
  const size_t count = std::max<size_t>(1, (size_t(1) << 20) / size);
  const std::vector<Kind> kinds = kind == kMixed ? std::vector<Kind>{kMapCells, kRulesText, kProgram}
                                                 : std::vector<Kind>{kind};
  std::vector<Bytes> wholes;
  for (Kind k : kinds) wholes.push_back(plain_bytes(k, size * count));
  for (size_t i = 0; i < count * kinds.size(); ++i) {
    const Bytes& whole = wholes[i % kinds.size()];
    const size_t at = i / kinds.size() * size;
    Piece piece;
    piece.plain.assign(whole.begin() + std::ptrdiff_t(at), whole.begin() + std::ptrdiff_t(at + size));
    piece.packed = std::make_unique<Buffer>(codec == kLcw ? qv7fixtures::lcw_compress(piece.plain)
                                                          : qv7fixtures::lzo1x_1_compress(piece.plain));
    round.push_back(std::move(piece));
  }
  return round;
}

double packed_ratio(const std::vector<Piece>& round) {
  size_t packed = 0, plain = 0;
  for (const Piece& p : round) {
    packed += p.packed->size;
    plain += p.plain.size();
  }
  return double(packed) / double(plain);
}

// Bytes per second of `fn` producing `size` bytes, over at least 20 ms.
template <typename Fn>
double rate(size_t size, Fn fn) {
  size_t reps = 0;
  const auto start = Clock::now();
  Clock::duration elapsed{};
  do {
    for (int i = 0; i < 16; ++i) {
      fn();
      benchmark::ClobberMemory();
    }
    reps += 16;
    elapsed = Clock::now() - start;
  } while (elapsed < std::chrono::milliseconds(20));
  return double(reps) * double(size) / std::chrono::duration<double>(elapsed).count();
}

double memcpy_rate(size_t size) {
  Buffer a(size, 1), b(size);
  return rate(size, [&] {
    std::memcpy(b.data, a.data, size);
    benchmark::DoNotOptimize(b.data);
  });
}

size_t lzo2_decode(const Buffer& in, Buffer& out) {
  static const bool ready = lzo_init() == LZO_E_OK;
  lzo_uint n = out.size;
  if (!ready || lzo1x_decompress_safe(in.data, in.size, out.data, &n, nullptr) != LZO_E_OK) return 0;
  return n;
}

double lzo2_rate(const std::vector<Piece>& round, size_t size) {
  Buffer out(size);
  size_t next = 0;
  return rate(size, [&] {
    benchmark::DoNotOptimize(lzo2_decode(*round[next].packed, out));
    next = next + 1 == round.size() ? 0 : next + 1;
  });
}

// -1: the decoder picks its way, as it does in the engine; otherwise the way held.
size_t decode(Codec codec, const Buffer& in, Buffer& out, int way) {
  if (way < 0) {
    return codec == kLcw ? qv7assets::lcw_decompress(in.data, in.size, out.data, out.size)
                         : qv7assets::lzo1x_decompress(in.data, in.size, out.data, out.size);
  }
  const auto held = qv7assets::LzWay(way);
  return codec == kLcw ? qv7assets::lcw_decompress(in.data, in.size, out.data, out.size, held)
                       : qv7assets::lzo1x_decompress(in.data, in.size, out.data, out.size, held);
}

void decode_bench(benchmark::State& state, Codec codec, int way) {
  const auto kind = Kind(state.range(0));
  const size_t size = size_t(state.range(1));
  const std::vector<Piece>& round = round_of(codec, kind, size);
  Buffer out(size);
  size_t next = 0;
  const auto start = Clock::now();
  for (auto _ : state) {
    if (decode(codec, *round[next].packed, out, way) != size) state.SkipWithError("short output");
    benchmark::DoNotOptimize(out.data);
    benchmark::ClobberMemory();
    next = next + 1 == round.size() ? 0 : next + 1;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double own_rate = double(state.iterations()) * double(size) / seconds;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
  state.counters["ratio"] = packed_ratio(round);
  state.counters["x_memcpy"] = own_rate / memcpy_rate(size);
  if (codec == kLzo) state.counters["x_lzo2"] = own_rate / lzo2_rate(round, size);
  for (const Piece& piece : round) {
    decode(codec, *piece.packed, out, way);
    if (std::memcmp(out.data, piece.plain.data(), size) != 0) state.SkipWithError("output differs");
  }
}

void BM_LcwDecode(benchmark::State& state) { decode_bench(state, kLcw, -1); }
void BM_Lzo1xDecode(benchmark::State& state) { decode_bench(state, kLzo, -1); }
// Each way held, on the ordinary inputs: what the choice between them is worth.
void BM_LcwDecodeWay(benchmark::State& state) { decode_bench(state, kLcw, int(state.range(2))); }
void BM_Lzo1xDecodeWay(benchmark::State& state) { decode_bench(state, kLzo, int(state.range(2))); }

// The reference library's bounded decoder on the same streams, for the absolute figures.
void BM_Lzo2Decode(benchmark::State& state) {
  const size_t size = size_t(state.range(1));
  const std::vector<Piece>& round = round_of(kLzo, Kind(state.range(0)), size);
  Buffer out(size);
  size_t next = 0;
  for (auto _ : state) {
    if (lzo2_decode(*round[next].packed, out) != size) state.SkipWithError("short output");
    benchmark::ClobberMemory();
    next = next + 1 == round.size() ? 0 : next + 1;
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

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

// kind: 0 literal-heavy, 1 match-heavy, 2 map cell pack, 3 rules text, 4 program-like binary,
// 5 the mix of 2, 3 and 4.
void codec_args(benchmark::internal::Benchmark* b) {
  b->ArgNames({"kind", "bytes"});
  for (int kind : {kLiteralHeavy, kMatchHeavy, kMapCells, kRulesText, kProgram, kMixed})
    for (int64_t size : {int64_t(64) << 10, int64_t(1) << 20}) b->Args({kind, size});
}

// way: 0 by branches, 1 by tables.
void way_args(benchmark::internal::Benchmark* b) {
  b->ArgNames({"kind", "bytes", "way"});
  for (int kind : {kMapCells, kRulesText, kProgram})
    for (int way : {int(qv7assets::LzWay::kBranches), int(qv7assets::LzWay::kTables)}) b->Args({kind, 1 << 20, way});
}

BENCHMARK(BM_LcwDecode)->Apply(codec_args);
BENCHMARK(BM_Lzo1xDecode)->Apply(codec_args);
BENCHMARK(BM_Lzo2Decode)->Apply(codec_args);
BENCHMARK(BM_LcwDecodeWay)->Apply(way_args);
BENCHMARK(BM_Lzo1xDecodeWay)->Apply(way_args);
BENCHMARK(BM_Memcpy)->Arg(64 << 10)->Arg(1 << 20);

}  // namespace
