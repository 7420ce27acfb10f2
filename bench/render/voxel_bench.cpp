// Pre-rendering the 32 facings of every voxel model of the synthetic game folder, as a match's
// loading screen does for its vehicles.
#include <benchmark/benchmark.h>

#ifdef QV7_BENCH_GAMEDATA

#include <string>
#include <vector>

#include "assets/hva.h"
#include "assets/vpl.h"
#include "assets/vxl.h"
#include "engine/world/house_colors.h"
#include "render/facing_set_cache.h"
#include "render/voxel_raster.h"
#include "tests/gamedata/palettes.h"
#include "tests/gamedata/roster.h"
#include "tests/gamedata/voxels.h"

namespace {

struct Part {
  qv7assets::VxlModel model;
  qv7assets::HvaModel hva;
};

// Every model the folder holds for its vehicles, aircraft and ships, read back from its files.
std::vector<Part> folder_models() {
  std::vector<Part> parts;
  for (const qv7gamedata::TypeDef& t : qv7gamedata::types()) {
    using qv7gamedata::Kind;
    if (t.kind != Kind::Vehicle && t.kind != Kind::Aircraft && t.kind != Kind::Ship) continue;
    const std::vector<qv7gamedata::NamedFile> files = qv7gamedata::vehicle_voxels(t);
    for (size_t i = 0; i + 1 < files.size(); i += 2)
      parts.push_back({qv7assets::load_vxl(files[i].bytes), qv7assets::load_hva(files[i + 1].bytes)});
  }
  return parts;
}

void BM_VoxelFacingSetsOfEveryFolderModel(benchmark::State& state) {
  const std::vector<Part> parts = folder_models();
  const qv7assets::Vpl vpl = qv7assets::Vpl::load(qv7gamedata::voxel_lighting());
  const qv7assets::Palette pal = qv7gamedata::game_palette();
  for (auto _ : state)
    for (const Part& p : parts)
      benchmark::DoNotOptimize(qv7engine::build_facing_set(p.model, p.hva, 32, vpl, pal));
  state.counters["models"] = double(parts.size());
}
BENCHMARK(BM_VoxelFacingSetsOfEveryFolderModel)->Unit(benchmark::kMillisecond);

// The same models' rings in eight house colours through the process-wide ring cache, emptied
// before each pass, as the first match of a program with eight houses asks for them.
void BM_VoxelFacingSetsInEightHouseColours(benchmark::State& state) {
  const std::vector<Part> parts = folder_models();
  const qv7assets::Vpl vpl = qv7assets::Vpl::load(qv7gamedata::voxel_lighting());
  const qv7assets::Palette pal = qv7gamedata::game_palette();
  std::vector<qv7assets::Palette> houses;
  for (int c = 0; c < 8; ++c) houses.push_back(qv7engine::pal_for_color(pal, c));
  for (auto _ : state) {
    qv7engine::clear_facing_set_cache();
    for (const qv7assets::Palette& house : houses)
      for (const Part& p : parts)
        benchmark::DoNotOptimize(qv7engine::cached_facing_set(p.model, p.hva, 32, vpl, house));
  }
  qv7engine::clear_facing_set_cache();
  state.counters["models"] = double(parts.size());
}
BENCHMARK(BM_VoxelFacingSetsInEightHouseColours)->Unit(benchmark::kMillisecond);

void BM_VoxelShadowRingsOfEveryFolderModel(benchmark::State& state) {
  const std::vector<Part> parts = folder_models();
  for (auto _ : state)
    for (const Part& p : parts)
      for (int i = 0; i < 32; ++i)
        benchmark::DoNotOptimize(
            qv7engine::rasterize_shadow(p.model, p.hva, qv7engine::index_to_yaw(i, 32), 128));
  state.counters["models"] = double(parts.size());
}
BENCHMARK(BM_VoxelShadowRingsOfEveryFolderModel)->Unit(benchmark::kMillisecond);

}  // namespace

#endif  // QV7_BENCH_GAMEDATA
