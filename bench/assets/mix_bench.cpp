#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "assets/asset_fs.h"
#include "assets/mix.h"
#include "tests/fixtures/mix_writer.h"

namespace {

using namespace qv7assets;
using qv7fixtures::MixMember;

std::string entry_name(int archive, int i) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "a%02dfile%05d.shp", archive, i);
  return buf;
}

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

void BM_AssetFSMissAcrossAllArchives(benchmark::State& state) {
  AssetFS fs;
  const int archives = static_cast<int>(state.range(0));
  for (int a = 0; a < archives; ++a) fs.add("archive" + std::to_string(a) + ".mix", make_archive(a, 1000, 1));
  const std::string missing = "notthere.shp";
  for (auto _ : state) benchmark::DoNotOptimize(fs.find(missing));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AssetFSMissAcrossAllArchives)->Arg(30);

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
    std::vector<uint8_t> dst(src.size());
    std::memcpy(dst.data(), src.data(), src.size());
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetBytesProcessed(state.iterations() * int64_t(src.size()));
}
BENCHMARK(BM_Memcpy64K);

}  // namespace
