#pragma once
// A small match for the world overlay tests: a flat map on a theater of three one-cell tiles
// (flat ground and two slopes), a World on the same map, a classic font with a solid glyph for
// every letter, and a canvas to draw on.
#include <cstdint>
#include <utility>
#include <vector>

#include "app/texture_cache.h"
#include "assets/fnt.h"
#include "assets/map.h"
#include "assets/mix.h"
#include "engine/world/world.h"
#include "game/assets/map_bundle.h"
#include "tests/app/soft_canvas.h"
#include "tests/engine/world_fixture.h"
#include "tests/fixtures/fnt_writer.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/theater_writer.h"
#include "tests/fixtures/tmp_writer.h"

namespace qv7chrometest {

// Tile numbers of the theater and the ramp values their images carry.
inline constexpr uint32_t kFlatTile = 0, kSlopeTile = 1, kSteepTile = 2;
inline constexpr uint8_t kSlopeRamp = 1, kSteepRamp = 4;

inline constexpr int kGlyphW = 3;
inline constexpr int kFontH = 8;

inline std::vector<uint8_t> tile_file(uint8_t ramp) {
  qv7fixtures::TmpCellSource c;
  c.header.ramp_type = ramp;
  c.image.assign(60 * 30, 1);
  qv7fixtures::TmpSource s;
  s.cells.push_back(std::move(c));
  return qv7fixtures::make_tmp(s);
}

inline qv7engine::Theater ramp_theater() {
  std::vector<qv7fixtures::MixMember> files;
  files.emplace_back("flat01.tem", tile_file(0));
  files.emplace_back("slope01.tem", tile_file(kSlopeRamp));
  files.emplace_back("steep01.tem", tile_file(kSteepRamp));
  const std::string ini = qv7fixtures::make_theater_ini(
      {{"Flat", "flat", 1, {}}, {"Slope", "slope", 1, {}}, {"Steep", "steep", 1, {}}});
  return qv7engine::Theater(qv7assets::MixFile::open_bytes(qv7fixtures::write_mix(files)), ini, "tem");
}

inline qv7engine::Assets flat_assets(int w, int h) {
  qv7engine::Assets a{qv7engine::testing::flat_map(w, h), {}, ramp_theater(), nullptr, {}, {}};
  a.buildable = qv7engine::kDefaultBuildable;
  return a;
}

// Sets the tile and level of one cell of the map.
inline void set_cell(qv7engine::Assets& a, int x, int y, uint32_t tile, uint8_t level) {
  for (qv7assets::MapCell& c : a.map.cells)
    if (c.x == x && c.y == y) c.tile = tile, c.level = level;
}

// 'A' to 'z', each glyph kGlyphW wide, solid in colour 1 over the full height.
inline qv7assets::Font letter_font() {
  std::vector<qv7fixtures::FntGlyphSpec> g;
  for (int c = 'A'; c <= 'z'; ++c)
    g.push_back({kGlyphW, 0, kFontH, std::vector<uint8_t>(kGlyphW * kFontH, 1)});
  return qv7assets::Font::load(qv7fixtures::write_fnt('A', 'z', kFontH, g));
}

// The ground the chrome tests clear the canvas to.
inline constexpr qv7test::Rgb kGround{50, 50, 50};

// A colour drawn at its alpha over the ground, as the blending renderer mixes it.
inline qv7test::Rgb over_ground(SDL_Color c) {
  auto mix = [&](int s, int d) { return uint8_t((s * c.a + d * (255 - c.a)) / 255); };
  return {mix(c.r, kGround.r), mix(c.g, kGround.g), mix(c.b, kGround.b)};
}

inline bool near(qv7test::Rgb a, qv7test::Rgb b, int tolerance = 2) {
  auto d = [](int x, int y) { return x > y ? x - y : y - x; };
  return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance;
}

// Pixels of the rectangle within `tolerance` of colour c.
inline int count_near(const qv7test::SoftCanvas& canvas, SDL_Rect r, qv7test::Rgb c, int tolerance = 2) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) n += near(canvas.at(x, y), c, tolerance);
  return n;
}

}  // namespace qv7chrometest
