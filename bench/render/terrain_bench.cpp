// The ground is drawn first in every frame: a 1280 by 720 view over a 128 by 128 cell map with
// hills and cliffs, drawn by the software renderer, and the walk over its visible cells that
// the other per-cell passes share.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/texture_cache.h"
#include "assets/map.h"
#include "assets/mix.h"
#include "assets/theater.h"
#include "engine/world/world.h"
#include "render/iso_renderer.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/theater_writer.h"
#include "tests/fixtures/tmp_writer.h"

namespace terrain_bench {

using namespace qv7engine;

// Scene makes a theater of generated tiles, a map that uses them, and the renderer, cache and
// camera to draw it. Each benchmark builds its own Scene and times one part of the work: the full
// draw, the draw under fog, the bare cell walk, or the filling of the caches. The terrain caches
// are shared state outside Scene, so its destructor resets them before another Scene can meet
// them.
constexpr int32_t kSide = 128;
constexpr int kViewW = 1280, kViewH = 720;
constexpr int kTiles = 6;  // the last one a cliff with a face

std::vector<uint8_t> tile_bytes(int t) {
  qv7fixtures::TmpSource s;
  qv7fixtures::TmpCellSource c;
  c.image.resize(60 * 30);
  // Values run from 1 to 200 and never reach 0; t * 31 shifts the pattern so that the tiles
  // differ.
  for (size_t p = 0; p < c.image.size(); ++p) c.image[p] = static_cast<uint8_t>(1 + (p * 7 + t * 31) % 200);
  // The cliff gets a second 60 by 30 image, set 30 above the first. Its columns 0 to 10 stay 0 and
  // the rest hold 210 to 218, apart from the ground's values.
  if (t == kTiles - 1) {
    c.header.extra_y = -30;
    c.header.extra_width = 60;
    c.header.extra_height = 30;
    c.extra.assign(60 * 30, 0);
    for (size_t p = 0; p < c.extra.size(); ++p)
      c.extra[p] = (p % 60) > 10 ? static_cast<uint8_t>(210 + p % 9) : 0;
  }
  s.cells.push_back(c);
  return qv7fixtures::make_tmp(s);
}

struct Scene {
  Scene() : theater(make_theater()) {
    // The casts keep the low eight bits: entry 100 becomes 100, 44, 244.
    for (int i = 0; i < 256; ++i)
      palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3), static_cast<uint8_t>(i * 5), 255};
    map.width = kSide;
    map.height = kSide;
    qv7assets::for_each_diamond_cell(kSide, kSide, [&](int32_t x, int32_t y) {
      // Levels change in blocks of 9 by 7 cells and cliffs fall on every 17th cell along a row.
      // Cell (20, 31) has level (2 + 4) % 4 = 2; 113 % 17 is 11, so it is no cliff and takes tile
      // 193 % 5 = 3.
      const int level = ((x / 9) + (y / 7)) % 4;
      const bool cliff = (x + 3 * y) % 17 == 0;
      const uint32_t tile = cliff ? kTiles - 1 : static_cast<uint32_t>((x * 5 + y * 3) % (kTiles - 1));
      map.cells.push_back({x, y, tile, 0, static_cast<uint8_t>(level)});
    });
    surface = SDL_CreateRGBSurfaceWithFormat(0, kViewW, kViewH, 32, SDL_PIXELFORMAT_RGBA8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    cache = new TextureCache(renderer);
    // Centred from the map's cells, so this must follow the loop that fills them.
    camera = centered_camera(map, kViewW, kViewH);
  }
  ~Scene() {
    // The cache was made on this renderer and has to go while the renderer still exists.
    delete cache;
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    reset_terrain_caches();
  }
  static Theater make_theater() {
    std::vector<qv7fixtures::MixMember> files;
    std::vector<qv7fixtures::TileSetSource> sets;
    // One tile to a set makes the tile number equal t, which is what lets the map name the cliff
    // as kTiles - 1. Set 0 has the stem ground0 and its file is ground001.tem.
    for (int t = 0; t < kTiles; ++t) {
      const std::string stem = "ground" + std::to_string(t);
      files.push_back({stem + "01.tem", tile_bytes(t)});
      sets.push_back({"Set" + std::to_string(t), stem, 1, {}});
    }
    return Theater(qv7assets::MixFile::open_bytes(qv7fixtures::write_mix(files)),
                   qv7fixtures::make_theater_ini(sets), "tem");
  }

  qv7assets::MapFile map;
  qv7assets::Palette palette;
  Theater theater;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  TextureCache* cache = nullptr;
  Camera camera;
};

void BM_DrawTerrain128View(benchmark::State& state) {
  Scene s;
  int32_t drawn = 0;
  for (auto _ : state) {
    drawn = draw_terrain(s.renderer, *s.cache, s.map, s.theater, s.palette, s.camera, kViewW, kViewH,
                         nullptr, 0);
    // SDL queues render commands; without the flush the drawing itself could fall outside the
    // iteration.
    SDL_RenderFlush(s.renderer);
  }
  state.counters["tiles"] = drawn;
  // The last frame's count stands for all of them, since map and camera do not change during the
  // run.
  state.SetItemsProcessed(state.iterations() * drawn);
}
BENCHMARK(BM_DrawTerrain128View)->Unit(benchmark::kMillisecond);

// With shroud and fog: a band along the view's middle explored, spots of it in sight.
void BM_DrawTerrain128ViewFog(benchmark::State& state) {
  Scene s;
  World world(s.map);
  world.enable_shroud(true);
  world.fog_of_war_ = true;
  // The order matters: the wide reveals are stepped into the past to leave explored ground, and
  // the narrower ones, a quarter as many, come after the step so that they are still in sight when
  // the frame is drawn.
  for (int x = 0; x < 2 * kSide; x += 4) world.reveal_source(0, x, x, 10);
  world.step_visibility();
  for (int x = 0; x < 2 * kSide; x += 16) world.reveal_source(0, x, x, 5);
  int32_t drawn = 0;
  for (auto _ : state) {
    drawn = draw_terrain(s.renderer, *s.cache, s.map, s.theater, s.palette, s.camera, kViewW, kViewH,
                         &world, 0);
    SDL_RenderFlush(s.renderer);
  }
  state.counters["tiles"] = drawn;
}
BENCHMARK(BM_DrawTerrain128ViewFog)->Unit(benchmark::kMillisecond);

// The per-cell walk alone, as the ore and shroud passes use it.
void BM_VisibleCells128View(benchmark::State& state) {
  Scene s;
  int64_t seen = 0;
  for (auto _ : state) {
    // The sum gives the callback a result to keep, so the walk cannot be optimized away.
    for_each_visible_cell(s.map, s.camera, kViewW, kViewH, 48,
                          [&](const qv7assets::MapCell& c, int32_t sx, int32_t) { seen += c.level + sx; });
    benchmark::DoNotOptimize(seen);
  }
}
BENCHMARK(BM_VisibleCells128View)->Unit(benchmark::kMicrosecond);

// A new match's first frame: depth order, slot list and every texture made.
void BM_TerrainListBuild128(benchmark::State& state) {
  Scene s;
  for (auto _ : state) {
    // Both stores are emptied, the terrain lists and the textures; otherwise every iteration after
    // the first would find the work already done.
    reset_terrain_caches();
    s.cache->clear();
    prewarm_terrain(*s.cache, s.map, s.theater, s.palette);
  }
}
BENCHMARK(BM_TerrainListBuild128)->Unit(benchmark::kMillisecond);

}  // namespace terrain_bench
