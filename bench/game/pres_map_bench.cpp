// The map side of the presentation at scale: the radar image of a 512 by 512 map and the map
// dressing of a 200 by 200 map drawn through the software renderer.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "app/texture_cache.h"
#include "assets/map.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "game/presentation/pres_radar.h"
#include "render/map_pals.h"
#include "render/pres_map.h"
#include "render/pres_turrets.h"
#include "tests/render/voxel_models.h"
#include "tests/render/sprite_fixture.h"

namespace {

// A software renderer over a w by h surface, with a texture cache on it.
struct PresBenchCanvas {
  // The members are initialised in the order they are declared below, not in the order of this
  // list, so surface, renderer and cache must stay declared that way: each is built from the one
  // before.
  PresBenchCanvas(int w, int h)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer(SDL_CreateSoftwareRenderer(surface)),
        cache(std::make_unique<qv7engine::TextureCache>(renderer)) {}
  ~PresBenchCanvas() {
    // Teardown runs backwards: the cache goes while its renderer still exists, and the surface
    // last, because the renderer draws into it.
    cache.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  std::unique_ptr<qv7engine::TextureCache> cache;
};

// A square map of identical cells, stored row by row; the index is built once all of them are in.
qv7assets::MapFile pres_bench_map(int side) {
  qv7assets::MapFile m;
  m.width = m.height = side;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) m.cells.push_back({x, y, 0, 0, 0});
  m.build_index();
  return m;
}

void BM_RadarImage512(benchmark::State& state) {
  const qv7assets::MapFile map = pres_bench_map(512);
  qv7engine::World world(map);
  // Columns run 0 to 499 and rows rise by one every four units, so unit 1999 stands at (499, 499),
  // still inside the 512 by 512 map. The houses take turns from 0 to 2.
  for (int i = 0; i < 2000; ++i) world.add_unit(i % 500, i / 4, "E1", i % 3);
  qv7engine::BuildingAssets assets;
  qv7engine::PresRadar radar;
  radar.set_map(map, 512, 512);
  // Paints over whatever base colours set_map left with one opaque green, so this must come after
  // it.
  for (qv7engine::PresRadar::Rgba& c : radar.base_) c = {30, 90, 30, 255};
  // Scales the map's width to 168 pixels. The height takes half of span_v_ at the same scale, and
  // the added 1 makes up for the cut fraction: with both spans at 1024 the scale is 0.1640625 and
  // h is 84 + 1 = 85.
  radar.scale_ = 168.0 / radar.span_u_;
  const int w = 168, h = int(radar.span_v_ * 0.5 * radar.scale_) + 1;
  for (auto _ : state) benchmark::DoNotOptimize(radar.paint(world, assets, w, h).data());
}
BENCHMARK(BM_RadarImage512)->Unit(benchmark::kMillisecond);

void BM_DressingDraw200(benchmark::State& state) {
  const qv7assets::MapFile map = pres_bench_map(200);
  qv7engine::World world(map);
  PresBenchCanvas canvas(1280, 720);
  SDL_Renderer* r = canvas.renderer;
  qv7engine::TextureCache& cache = *canvas.cache;
  {
    qv7assets::Palette pal{};
    for (std::size_t i = 0; i < pal.colors.size(); ++i) pal.colors[i] = {std::uint8_t(i), 40, 40, 255};
    // The global holds plain pointers to the local pal, so they are valid only inside this block.
    qv7engine::g_map_pals = {&pal, &pal, &pal};
    qv7engine::PresMap dressing;
    // Four tree frames and their four shadows.
    auto sprite = std::make_shared<const qv7assets::ShpFile>(qv7rendertest::solid_sprite(
        48, 64, std::vector<qv7rendertest::SolidFrame>(8, {8, 4, 32, 56, 3})));
    // A 200 by 200 map with a tree on every fourth cell; the view sees a corner of it.
    for (int y = 0; y < 200; ++y)
      for (int x = (y % 2) * 2; x < 200; x += 4) {
        // Even rows start at x 0 and odd rows at x 2, which gives 50 trees a row and 10,000 in
        // all. They share one sprite through the pointer.
        qv7engine::PresMap::Obj o;
        o.shp = sprite;
        o.x = x;
        o.y = y;
        o.key = "terr:T";
        o.shadow = true;
        dressing.terrain_.push_back(o);
      }
    const qv7engine::Camera cam{-1000, -1500};
    for (auto _ : state) {
      dressing.draw_ground(r, cache, world, cam, 1280, 720);
      // Every tree is passed to draw, including those outside the view, so the time covers the
      // handling of off-screen objects too.
      for (const qv7engine::PresMap::Obj& o : dressing.terrain_) dressing.draw(r, cache, world, o, cam, 1280, 720);
    }
    // Counts all 10,000 trees per pass, not just the visible ones.
    state.SetItemsProcessed(state.iterations() * std::int64_t(dressing.terrain_.size()));
    // Cleared before pal goes out of scope, or later code would read a dead palette through the
    // global.
    qv7engine::g_map_pals = {nullptr, nullptr, nullptr};
  }
}
BENCHMARK(BM_DressingDraw200)->Unit(benchmark::kMillisecond);

// The first turret of a house colouring drawn: its 32 turret and 32 barrel facings rendered.
void BM_TurretFacingsFirstUse(benchmark::State& state) {
  const qv7assets::MapFile map = pres_bench_map(8);
  qv7engine::World world(map);
  PresBenchCanvas canvas(320, 240);
  SDL_Renderer* r = canvas.renderer;
  qv7engine::TextureCache& cache = *canvas.cache;
  {
    qv7engine::PresTurrets turrets;
    qv7engine::PresTurrets::Type t;
    t.src = std::make_shared<qv7engine::VoxelModels>();
    t.src->turret_vxl = qv7test::model_of({qv7test::box_section(12, 10, 6, 12, 10, 6)});
    for (qv7assets::VxlVoxel& v : t.src->turret_vxl.sections[0].voxels) v = {40, 3, 1};
    t.src->turret_hva = qv7test::still();
    // Assigned after the voxel loop above, so that the barrel gets the rewritten voxels as well.
    t.src->barrel_vxl = t.src->turret_vxl;
    t.src->barrel_hva = t.src->turret_hva;
    t.src->vpl = qv7test::levels_vpl();
    t.src->palette = qv7test::index_palette();
    t.has_barrel = true;
    qv7engine::Building b;
    b.cell_x = b.cell_y = 3;
    b.state = qv7engine::kBuildingComplete;
    for (auto _ : state) {
      state.PauseTiming();
      // Putting back a type with empty sets drops what the last draw rendered into the entry, so
      // each timed draw is a first use again. The models sit behind the shared src and are not
      // rebuilt, and the pause keeps this reset out of the time.
      t.sets.clear();
      turrets.types_["GTGCAN"] = t;
      state.ResumeTiming();
      turrets.draw(r, cache, world, b, "GTGCAN", 0, qv7engine::Camera{100, 0}, 320, 240);
    }
  }
}
BENCHMARK(BM_TurretFacingsFirstUse)->Unit(benchmark::kMillisecond);

}  // namespace
