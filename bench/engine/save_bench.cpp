// Saving and loading a large match: an 8-house World of 3,200 units and 1,200 buildings on a
// 256 by 256 map written to a save file and read back (with the check of the loaded World),
// each beside a memcpy of the same bytes; the full sync hash beside a bare FNV-1a loop over the
// bytes it covers; the file checksum beside zlib's (when the build links zlib); and the save
// list of a folder of 50 saves of 5 MB.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "assets/map.h"
#include "engine/save/save_access.h"
#include "engine/save/save_file.h"
#include "engine/save/save_slots.h"
#include "engine/save/sync_hash.h"
#include "engine/world/world.h"
#include "tests/engine/world_fixture.h"
#include "tests/fixtures/scratch_dir.h"

#if defined(QV7_BENCH_ZLIB)
#include <zlib.h>
#endif

namespace {

// Times the path of a World to a save file and back, along with its hash, the checksum and the
// listing of a folder. One populated World is built on first use and shared; the save benchmarks
// wrap it as a single section of a file and encode that, and the load benchmark decodes the result
// into its own copy. Set-up stays outside the timed loops, and the byte rates use the size of the
// buffer concerned, so a measurement and its yardstick can be compared directly.
constexpr int kSaveBenchSide = 256;
constexpr int kSaveBenchHouses = 8;
constexpr int kSaveBenchUnitsPerHouse = 400;
constexpr int kSaveBenchBuildingsPerHouse = 150;
constexpr int kSaveBenchListed = 50;
// 5 shifted left by 20 is 5,242,880 bytes. It sizes both the checksum buffers and the section in
// each listed save.
constexpr std::size_t kSaveBenchListedBytes = 5u << 20;

// The map is a static of its own, declared first, so it is ready when the World is built from it
// and is destroyed only after the World.
const qv7engine::World& save_bench_world() {
  static const qv7assets::MapFile map = qv7engine::testing::flat_map(kSaveBenchSide, kSaveBenchSide);
  static const qv7engine::World world = [] {
    qv7engine::World w(map);
    for (int h = 0; h < kSaveBenchHouses; ++h)
      w.set_house(h, qv7engine::HouseRec{h % 2, h, "", h, true, false});
    qv7engine::BuildingTypeDef yard;
    yard.name = "YARD";
    yard.strength = 1000;
    w.refresh_building_types({yard});
    qv7engine::UnitCombat tank;
    tank.image = "TANK";
    tank.strength = 300;
    tank.damage = 10;
    tank.range = 4;
    for (int h = 0; h < kSaveBenchHouses; ++h) {
      // Gives each house its own block of 64 by 128 cells, four blocks to a row. House 5 starts at
      // x = (5 % 4) * 64 = 64 and y = (5 / 4) * 128 = 128.
      const int ox = (h % 4) * 64;
      const int oy = (h / 4) * 128;
      // Fifteen buildings go in a row, three cells apart, so the last one, 149, lies at offset
      // (42, 27) in the block.
      for (int b = 0; b < kSaveBenchBuildingsPerHouse; ++b)
        w.add_building(0, ox + (b % 15) * 3, oy + (b / 15) * 3, 2, 2, h, 1000, 0, 0, true, 0, false);
      // Units stand one to a cell, twelve to a row, from offset (50, 40), which keeps them clear
      // of the buildings. The last one, 399, lands at offset (53, 73), still inside the block.
      for (int u = 0; u < kSaveBenchUnitsPerHouse; ++u)
        w.add_combat_unit(ox + 50 + u % 12, oy + 40 + u / 12, h, tank);
    }
    return w;
  }();
  return world;
}

qv7engine::save::Bytes save_bench_file(const qv7engine::World& w) {
  qv7engine::save::SaveFile file;
  file.description = "bench";
  file.sections[qv7engine::save::kTagWorld] = qv7engine::save::save_world(w);
  return qv7engine::save::encode_save(file);
}

void BM_SaveWorldAndEncode(benchmark::State& state) {
  const qv7engine::World& w = save_bench_world();
  // Keeps the size of the latest encoded file, because the file itself is gone when the rate is
  // set after the loop.
  std::size_t bytes = 0;
  for (auto _ : state) {
    const qv7engine::save::Bytes file = save_bench_file(w);
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SaveWorldAndEncode)->Unit(benchmark::kMillisecond);

void BM_DecodeLoadAndCheck(benchmark::State& state) {
  const qv7engine::World& w = save_bench_world();
  const qv7engine::save::Bytes file = save_bench_file(w);
  // Loading overwrites its target, so it works on a copy and the shared World stays as built for
  // the other benchmarks.
  qv7engine::World target = w;
  for (auto _ : state) {
    qv7engine::save::SaveFile decoded;
    bool ok = qv7engine::save::decode_save(file, decoded, false);
    // The && skips the load when decoding has failed, so either failure ends up in the one check
    // below and is reported as an error.
    ok = ok && qv7engine::save::load_world(target, decoded.sections[qv7engine::save::kTagWorld]);
    if (!ok) state.SkipWithError("the save did not load");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_DecodeLoadAndCheck)->Unit(benchmark::kMillisecond);

// The yardstick of both: copying the file's bytes.
void BM_SaveFileMemcpy(benchmark::State& state) {
  const qv7engine::save::Bytes file = save_bench_file(save_bench_world());
  qv7engine::save::Bytes copy(file.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), file.data(), file.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_SaveFileMemcpy)->Unit(benchmark::kMillisecond);

void BM_WorldSyncHash(benchmark::State& state) {
  const qv7engine::World& w = save_bench_world();
  // This writer is filled once, before the loop, and serves only to learn how many bytes the rate
  // should count.
  qv7engine::save::BasicWriter<true> view;
  qv7engine::SaveAccess::world(view, const_cast<qv7engine::World&>(w));
  for (auto _ : state) benchmark::DoNotOptimize(qv7engine::save::world_sync_hash(w, nullptr));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * view.out.size()));
}
BENCHMARK(BM_WorldSyncHash)->Unit(benchmark::kMillisecond);

// A bare FNV-1a loop over the hash view's bytes, built once.
void BM_WorldBytesBareFnv(benchmark::State& state) {
  // The bytes are laid out before timing starts, so the loop measures hashing alone, without the
  // walk over the World.
  qv7engine::save::BasicWriter<true> view;
  qv7engine::SaveAccess::world(view, const_cast<qv7engine::World&>(save_bench_world()));
  for (auto _ : state) {
    std::uint64_t h = qv7engine::save::kFnvOffsetBasis;
    for (std::uint8_t b : view.out) h = (h ^ b) * qv7engine::save::kFnvPrime;
    benchmark::DoNotOptimize(h);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * view.out.size()));
}
BENCHMARK(BM_WorldBytesBareFnv)->Unit(benchmark::kMillisecond);

void BM_SaveCrc32(benchmark::State& state) {
  // Same length and fill byte as the zlib benchmark, so both checksums run over identical input.
  const qv7engine::save::Bytes bytes(kSaveBenchListedBytes, 0x5A);
  for (auto _ : state) benchmark::DoNotOptimize(qv7engine::save::crc32(bytes.data(), bytes.size(), 0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SaveCrc32)->Unit(benchmark::kMillisecond);

#if defined(QV7_BENCH_ZLIB)
void BM_ZlibCrc32(benchmark::State& state) {
  const qv7engine::save::Bytes bytes(kSaveBenchListedBytes, 0x5A);
  // The leading :: selects zlib's global function. Its length parameter is a uInt, which the
  // 5,242,880 bytes fit.
  for (auto _ : state) benchmark::DoNotOptimize(::crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ZlibCrc32)->Unit(benchmark::kMillisecond);
#endif

void BM_ListFiftySaves(benchmark::State& state) {
  qv7fixtures::ScratchDir dir;
  qv7engine::save::SaveFile file;
  // The section is filler rather than a saved World, which is enough here because the files are
  // listed and never loaded.
  file.sections[qv7engine::save::kTagWorld] = qv7engine::save::Bytes(kSaveBenchListedBytes, 0x33);
  for (int i = 0; i < kSaveBenchListed; ++i) {
    file.description = "save " + std::to_string(i);
    // Adding 1000 gives names of equal width, SAVE1000.SAV to SAVE1049.SAV, so no file overwrites
    // another.
    qv7engine::save::write_file(dir.path() + "SAVE" + std::to_string(1000 + i) + ".SAV",
                                qv7engine::save::encode_save(file));
  }
  for (auto _ : state) {
    const std::vector<qv7engine::save::SlotEntry> list = qv7engine::save::list_saves(dir.path());
    if (list.size() != kSaveBenchListed) state.SkipWithError("not every save was listed");
  }
  // Counts the section bytes of the 50 files, whether or not the listing reads them.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSaveBenchListed * kSaveBenchListedBytes));
}
BENCHMARK(BM_ListFiftySaves)->Unit(benchmark::kMillisecond);

}  // namespace
