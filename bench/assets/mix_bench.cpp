/*
 * Times finding names in archives, computing an id from a name, opening a folder of archives and
 * reading an entry. The lookup and read benchmarks build their archives in memory with one naming
 * scheme, while the folder benchmark writes small archives to a scratch directory. Raw times vary
 * by machine, so the AssetFS benchmarks also divide their own time by that of a simpler operation
 * timed right after the loop, and the 64K read has a memcpy benchmark beside it.
 */
#include <benchmark/benchmark.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

#include "assets/asset_fs.h"
#include "assets/file_ci.h"
#include "assets/mix.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/scratch_dir.h"

namespace mix_bench {

using namespace qv7assets;
using qv7fixtures::MixMember;

// Archives and lookups both take their names from here, so a change of format keeps them in step.
// Archive 3, entry 42 gives "a03file00042.shp". Even two ints of eleven characters make 31, which
// with the terminator just fills the buffer.
std::string entry_name(int archive, int i) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "a%02dfile%05d.shp", archive, i);
  return buf;
}

// Each entry is filled with its index cut to a byte, so entry 256 holds zeros like entry 0.
MixFile make_archive(int archive, int entries, size_t entry_bytes) {
  std::vector<MixMember> members;
  members.reserve(static_cast<size_t>(entries));
  for (int i = 0; i < entries; ++i)
    members.emplace_back(entry_name(archive, i), std::vector<uint8_t>(entry_bytes, uint8_t(i)));
  return MixFile::open_bytes(qv7fixtures::write_mix(members));
}

void BM_MixFindByName(benchmark::State& state) {
  const int n = 10000;
  MixFile mix = make_archive(0, n, 1);
  std::vector<std::string> names;
  // 7919 shares no factor with 10000, so the names come out of archive order yet each appears
  // exactly once: 0, 7919, 5838 and so on.
  for (int i = 0; i < n; ++i) names.push_back(entry_name(0, (i * 7919) % n));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(mix.find(names[i]));
    if (++i == names.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MixFindByName);

void BM_MixIdOfAFileName(benchmark::State& state) {
  const std::string name = entry_name(0, 1234);
  for (auto _ : state) benchmark::DoNotOptimize(mix_id(name));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MixIdOfAFileName);

// Nanoseconds per call of `fn`, over at least 20 ms: the peer figure measured in the same run.
template <typename Fn>
double ns_per_call(Fn fn) {
  using Clock = std::chrono::steady_clock;
  size_t calls = 0;
  const auto start = Clock::now();
  Clock::duration elapsed{};
  do {
    // The clock is read once per 256 calls, which keeps its cost out of the figure. The index runs
    // from 0 to 255, so a caller may use it directly on a table of 256 names.
    for (int i = 0; i < 256; ++i) fn(i);
    calls += 256;
    elapsed = Clock::now() - start;
  } while (elapsed < std::chrono::milliseconds(20));
  return std::chrono::duration<double, std::nano>(elapsed).count() / double(calls);
}

// 30 archives of 1000 entries each; the names looked up are spread over all of them (hits) or
// held by none (misses). `x_one_archive`: time of a lookup divided by that of one archive's own
// lookup of the same names.
void asset_fs_find_bench(benchmark::State& state, bool hits) {
  AssetFS fs;
  const int archives = static_cast<int>(state.range(0));
  for (int a = 0; a < archives; ++a) fs.add("archive" + std::to_string(a) + ".mix", make_archive(a, 1000, 1));
  std::vector<std::string> names;
  // With 30 archives, steps of 7 reach every archive, and i = 1 asks for entry 389 of archive 7.
  // The count must stay at 256, since the wrap in the timed loop and the index from ns_per_call
  // both depend on it.
  for (int i = 0; i < 256; ++i)
    names.push_back(hits ? entry_name((i * 7) % archives, (i * 389) % 1000) : "notthere" + std::to_string(i) + ".shp");
  size_t i = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const MixEntry* e = fs.find(names[i]);
    if (hits && !e) state.SkipWithError("lookup missed");
    benchmark::DoNotOptimize(e);
    i = (i + 1) & 255;
  }
  const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                    double(state.iterations());
  const MixFile& one = fs.archive(0);
  // In the hit run any one archive holds at most nine of the 256 names, so this divisor is mostly
  // the time of a failed lookup.
  state.counters["x_one_archive"] = ns / ns_per_call([&](int k) { benchmark::DoNotOptimize(one.find(names[size_t(k)])); });
  state.SetItemsProcessed(state.iterations());
}

void BM_AssetFSMissAcrossAllArchives(benchmark::State& state) { asset_fs_find_bench(state, false); }
BENCHMARK(BM_AssetFSMissAcrossAllArchives)->Arg(30);

void BM_AssetFSHitAcrossAllArchives(benchmark::State& state) { asset_fs_find_bench(state, true); }
BENCHMARK(BM_AssetFSHitAcrossAllArchives)->Arg(30);

// Opening the archives of a start from a game folder of 60 files, 24 of them archives under the
// searched names in mixed case. `x_one_listing`: time divided by that of one listing of the folder.
void BM_AssetFSOpenGameFolder(benchmark::State& state) {
  const qv7fixtures::ScratchDir dir;
  const TheaterChain& chain = theater_chains()[0];
  const std::vector<std::string> names = asset_archive_names(chain);
  const std::vector<uint8_t> small = qv7fixtures::write_mix({MixMember("x.shp", {1, 2, 3})});
  size_t files = 0;
  for (size_t i = 0; i < names.size() && files < 24; i += names.size() / 24 + 1, ++files) {
    std::string upper = names[i];
    // The cast matters because toupper is undefined for negative values other than EOF, which a
    // plain char can hold.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    qv7fixtures::write_file(dir.path() + (i % 2 ? upper : names[i]), small);
  }
  // The count carries on from the loop above, so the folder ends with 60 files however many
  // archives were written.
  for (int i = 0; files < 60; ++i, ++files) qv7fixtures::write_file(dir.path() + "other" + std::to_string(i) + ".dat", {0});
  // An installed folder has not changed for a while.
  std::filesystem::last_write_time(dir.path(), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  const size_t listings_before = folder_listing_count();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // The AssetFS is destroyed at the end of each pass, so the time covers closing as well as
    // opening.
    AssetFS fs(dir.path(), chain);
    benchmark::DoNotOptimize(fs.size());
  }
  state.counters["listings_per_open"] = double(folder_listing_count() - listings_before) / double(state.iterations());
  const double open_ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                         double(state.iterations());
  const double listing_ns = ns_per_call([&](int) {
    size_t n = 0;
    // Summing the name lengths gives the listing a result that depends on every entry, so the walk
    // cannot be dropped.
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) n += e.path().native().size();
    benchmark::DoNotOptimize(n);
  });
  state.counters["x_one_listing"] = open_ns / listing_ns;
}
BENCHMARK(BM_AssetFSOpenGameFolder)->Unit(benchmark::kMicrosecond);

// Reading an entry moves bytes: compare with memcpy of the same size.
void BM_MixRead64K(benchmark::State& state) {
  MixFile mix = make_archive(0, 4, 64 * 1024);
  const MixEntry* e = mix.find(entry_name(0, 2));
  for (auto _ : state) benchmark::DoNotOptimize(mix.read(*e));
  state.SetBytesProcessed(state.iterations() * int64_t(e->size));
}
BENCHMARK(BM_MixRead64K);

void BM_Memcpy64K(benchmark::State& state) {
  std::vector<uint8_t> src(64 * 1024, 1);
  for (auto _ : state) {
    // A new vector in each pass puts an allocation and a zero fill into the baseline, along with
    // the copy.
    std::vector<uint8_t> dst(src.size());
    std::memcpy(dst.data(), src.data(), src.size());
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetBytesProcessed(state.iterations() * int64_t(src.size()));
}
BENCHMARK(BM_Memcpy64K);

}  // namespace mix_bench
