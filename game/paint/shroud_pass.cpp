/*
 * Darkens the map one cell at a time for the house in g_local_house, either as shroud or as fog.
 * ShroudPass::operator() first settles cells that are hidden outright or left alone. For the rest
 * it builds a mask of hidden neighbours and lets kLut turn that into nothing, the full cover or an
 * edge frame. The textures are made on first use and looked up in the TextureCache by string key,
 * so later cells and frames skip the pixel work.
 */
#include "game/paint/shroud_pass.h"

#include <vector>

#include "render/local_house.h"

namespace qv7engine {

const qv7assets::ShpFile* g_shroud_shp = nullptr;
const qv7assets::ShpFile* g_fog_shp = nullptr;

namespace pres_shroud {
// clang-format off
const std::array<std::uint8_t, 256> kLut = {
    255, 33, 2, 2, 34, 37, 2, 2, 4, 26, 6, 6, 4, 26, 6, 6,
    35, 45, 17, 17, 38, 41, 17, 17, 4, 26, 6, 6, 4, 26, 6, 6,
    8, 21, 10, 10, 27, 31, 10, 10, 12, 23, 14, 14, 12, 23, 14, 14,
    8, 21, 10, 10, 27, 31, 10, 10, 12, 23, 14, 14, 12, 23, 14, 14,
    32, 36, 25, 25, 44, 40, 25, 25, 19, 30, 20, 20, 19, 30, 20, 20,
    39, 43, 29, 29, 42, 46, 29, 29, 19, 30, 20, 20, 19, 30, 20, 20,
    8, 21, 10, 10, 27, 31, 10, 10, 12, 23, 14, 14, 12, 23, 14, 14,
    8, 21, 10, 10, 27, 31, 10, 10, 12, 23, 14, 14, 12, 23, 14, 14,
    1, 1, 3, 3, 16, 16, 3, 3, 5, 5, 7, 7, 5, 5, 7, 7,
    24, 24, 18, 18, 28, 28, 18, 18, 5, 5, 7, 7, 5, 5, 7, 7,
    9, 9, 11, 11, 22, 22, 11, 11, 13, 13, 254, 254, 13, 13, 254, 254,
    9, 9, 11, 11, 22, 22, 11, 11, 13, 13, 254, 254, 13, 13, 254, 254,
    1, 1, 3, 3, 16, 16, 3, 3, 5, 5, 7, 7, 5, 5, 7, 7,
    24, 24, 18, 18, 28, 28, 18, 18, 5, 5, 7, 7, 5, 5, 7, 7,
    9, 9, 11, 11, 22, 22, 11, 11, 13, 13, 254, 254, 13, 13, 254, 254,
    9, 9, 11, 11, 22, 22, 11, 11, 13, 13, 254, 254, 13, 13, 254, 254,
};
// clang-format on
}  // namespace pres_shroud

namespace {

// shroud_cover_rgba spells this size out as 60 * 30 * 4 in its return type, so the two must change
// together.
constexpr int kCoverW = 60;
constexpr int kCoverH = 30;
// The solid cover grown by a pixel on every side.
constexpr int kSolidW = 62;
constexpr int kSolidH = 32;
constexpr std::uint8_t kSolidAlpha = 255;
constexpr std::uint8_t kFogAlpha = 123;
// The frame of the fog sprite that covers a whole cell. draw_full uses it when the sprite has at
// least 16 frames.
constexpr int kFullFogFrame = 15;

struct Neighbour {
  int dx, dy;
  std::uint8_t bit;
};
// The bits form the index into kLut, so giving a neighbour another bit would pick wrong edges
// unless the table is reordered to match. The order of the entries themselves does not matter.
constexpr Neighbour kNeighbours[] = {{1, -1, 0x01}, {1, 0, 0x02},   {1, 1, 0x04},  {0, 1, 0x08},
                                     {-1, 1, 0x10}, {-1, 0, 0x20}, {-1, -1, 0x40}, {0, -1, 0x80}};

bool seen(const World& world, int x, int y, bool fog) {
  return fog ? world.visible_at(g_local_house, x, y) : world.explored_at(g_local_house, x, y);
}

// The solid diamond stretched to 62 by 32 as SDL stretches a copy (nearest pixel), as RGBA
// bytes; empty when SDL cannot make the surfaces.
std::vector<std::uint8_t> shroud_solid_cover_rgba() {
  // SDL surfaces made from existing memory do not copy it, so `cover` and `grown` must both
  // outlive the surfaces below.
  auto cover = shroud_cover_rgba(kSolidAlpha);
  std::vector<std::uint8_t> grown(static_cast<size_t>(kSolidW) * kSolidH * 4);
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(cover.data(), kCoverW, kCoverH, 32, kCoverW * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* to =
      SDL_CreateRGBSurfaceWithFormatFrom(grown.data(), kSolidW, kSolidH, 32, kSolidW * 4, SDL_PIXELFORMAT_RGBA32);
  // A plain copy, as SDL stretches a texture into its scratch surface before blending it.
  const bool ok = from && to && SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE) == 0 &&
                  SDL_BlitScaled(from, nullptr, to, nullptr) == 0;
  // SDL_FreeSurface accepts null, so this also serves when one surface could not be made. It
  // leaves the pixels alone, as they belong to the two buffers.
  SDL_FreeSurface(from);
  SDL_FreeSurface(to);
  // After a failure the buffer may still be all clear. Emptying it tells cover_tex to fall back
  // instead of caching an invisible cover.
  if (!ok) grown.clear();
  return grown;
}

// Returns the cover for one pass, built on the first call. If the grown solid cover cannot be
// made, the 60 by 30 one is stored under the same key, and draw_full's 62 by 32 target then
// stretches it while drawing.
SDL_Texture* cover_tex(TextureCache& cache, bool fog) {
  const char* key = fog ? "shroud:dfog" : "shroud:dsolid";
  if (SDL_Texture* t = cache.peek(key)) return t;
  if (!fog) {
    const std::vector<std::uint8_t> grown = shroud_solid_cover_rgba();
    if (!grown.empty()) return cache.get_rgba(key, grown.data(), kSolidW, kSolidH);
  }
  const auto rgba = shroud_cover_rgba(fog ? kFogAlpha : kSolidAlpha);
  return cache.get_rgba(key, rgba.data(), kCoverW, kCoverH);
}

// Edge frames shade by palette index: 0 and the upper half clear, 1 darkest, 127 faintest.
SDL_Texture* edge_tex(TextureCache& cache, const std::string& key, const qv7assets::ShpFile& shp,
                      int frame) {
  // Looking in the cache first avoids decoding the frame again for each cell that uses it.
  if (SDL_Texture* t = cache.peek(key)) return t;
  const qv7assets::ShpFrame& f = shp.frames()[static_cast<size_t>(frame)];
  const std::vector<std::uint8_t> idx = shp.decode_indexed(frame);
  // Starts as clear black. The loop writes alpha alone, so an edge can darken the map but never
  // tint it. Index 1 gives 126 * 255 / 127 = 252, index 64 gives 126 and index 127 gives 0.
  std::vector<std::uint8_t> rgba(idx.size() * 4, 0);
  for (size_t i = 0; i < idx.size(); ++i)
    if (idx[i] >= 1 && idx[i] <= 127)
      rgba[i * 4 + 3] = static_cast<std::uint8_t>((127 - idx[i]) * 255 / 127);
  return cache.get_rgba(key, rgba.data(), f.width, f.height);
}

// Draws one sprite frame at its own offset from the cell's position. The sprite is dereferenced at
// once, so callers check sprite_loaded first. A frame past the end, or one without area, draws
// nothing.
void draw_edge(const ShroudPass& p, int frame, int32_t sx, int32_t sy) {
  const qv7assets::ShpFile& shp = *p.sprite;
  if (frame >= shp.frame_count()) return;
  const qv7assets::ShpFrame& f = shp.frames()[static_cast<size_t>(frame)];
  if (f.width <= 0 || f.height <= 0) return;
  // Both sprites number their frames from 0, so the prefix keeps a fog frame from being found
  // under a shroud frame's key.
  const std::string key = std::string(p.fog ? "fogshp" : "shroudshp") + ":" + std::to_string(frame);
  const SDL_Rect dst{sx + f.x, sy + f.y, f.width, f.height};
  if (SDL_Texture* t = edge_tex(*p.cache, key, shp, frame)) SDL_RenderCopy(p.renderer, t, nullptr, &dst);
}

bool sprite_loaded(const qv7assets::ShpFile* s) { return s && s->frame_count() > 0; }

// Covers a whole cell. Fog prefers its own sprite frame and falls back to the generated diamond;
// shroud goes straight to the solid diamond.
void draw_full(const ShroudPass& p, int32_t sx, int32_t sy) {
  if (p.fog && sprite_loaded(p.sprite) && p.sprite->frame_count() > kFullFogFrame) {
    draw_edge(p, kFullFogFrame, sx, sy);
    return;
  }
  SDL_Texture* t = cover_tex(*p.cache, p.fog);
  if (!t) return;
  // The solid cover is grown by a pixel on every side so that no seam shows between cells. Its
  // texture is grown ahead (cover_tex), so this copies it at its own size: a renderer without
  // a graphics card would otherwise stretch each covered cell of each frame pixel by pixel.
  const SDL_Rect dst = p.fog ? SDL_Rect{sx, sy, kCoverW, kCoverH}
                              : SDL_Rect{sx - 1, sy, kSolidW, kSolidH};
  SDL_RenderCopy(p.renderer, t, nullptr, &dst);
}

}  // namespace

// The cell itself is not tested, so the caller must deal with a hidden centre first. Each of the
// 256 possible results is a valid index into kLut.
std::uint8_t shroud_mask(const World& world, int x, int y, bool fog) {
  std::uint8_t mask = 0;
  for (const Neighbour& n : kNeighbours)
    if (!seen(world, x + n.dx, y + n.dy, fog)) mask |= n.bit;
  return mask;
}

// Colour bytes stay 0, which is black, and alpha alone marks the diamond. Each pass of the outer
// loop fills one row from the top and its mirror from the bottom.
std::array<std::uint8_t, 60 * 30 * 4> shroud_cover_rgba(std::uint8_t alpha) {
  std::array<std::uint8_t, kCoverW * kCoverH * 4> rgba{};
  for (int r = 0; r < kCoverH / 2; ++r) {
    for (int row : {r, kCoverH - 1 - r}) {
      // The span widens by two pixels at each end per row: r = 0 fills columns 28 to 31, and r =
      // 14 fills 0 to 59, the full width, on the middle rows 14 and 15.
      for (int c = 28 - 2 * r; c <= 31 + 2 * r; ++c)
        rgba[static_cast<size_t>((row * kCoverW + c) * 4 + 3)] = alpha;
    }
  }
  return rgba;
}

// Tests run from the cell's own state to its neighbours. Without a world or a cache nothing is
// drawn. A null sprite merely loses the edges, but the renderer is not checked and must be set.
void ShroudPass::operator()(const qv7assets::MapCell& cell, int32_t sx, int32_t sy) const {
  if (!world || !cache) return;
  const int x = cell.x, y = cell.y;
  const bool explored = world->explored_at(g_local_house, x, y);
  if (!fog && !explored) return draw_full(*this, sx, sy);
  // Unexplored cells belong to the shroud pass, so the fog pass leaves them alone rather than
  // darken them as well.
  if (fog && !explored) return;
  if (fog && !world->visible_at(g_local_house, x, y)) return draw_full(*this, sx, sy);
  // With just (x+1, y) and (x, y+1) hidden, the mask is 0x02 | 0x08 = 10 and kLut[10] picks edge
  // frame 6. With all eight hidden, entry 255 is kFull, so even a cell that is itself seen gets
  // the whole cover.
  const std::uint8_t v = pres_shroud::kLut[shroud_mask(*world, x, y, fog)];
  if (v == pres_shroud::kNone) return;
  if (v == pres_shroud::kFull) return draw_full(*this, sx, sy);
  if (sprite_loaded(sprite)) draw_edge(*this, v, sx, sy);
}

}  // namespace qv7engine
