// The effects layer's per-frame drawing as far as it does not need the live presentation: the
// radiation over the ground is read from the World alone.
#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/world/world.h"
#include "render/pres_fx.h"

namespace qv7engine {

namespace {

constexpr int kDiamondW = 60, kDiamondH = 30;
constexpr double kRadAlpha = 110;

// A white diamond filling the cell's 60 by 30 box, clear outside, tinted per draw.
SDL_Texture* diamond_tex(TextureCache& cache) {
  if (SDL_Texture* t = cache.peek("rad:diamond")) return t;
  std::array<std::uint8_t, kDiamondW * kDiamondH * 4> rgba{};
  for (int y = 0; y < kDiamondH; ++y) {
    const int row = y < kDiamondH / 2 ? y : kDiamondH - 1 - y;
    const int half = (row + 1) * 2;
    for (int x = kDiamondW / 2 - half; x < kDiamondW / 2 + half; ++x) {
      std::uint8_t* p = &rgba[static_cast<std::size_t>((y * kDiamondW + x) * 4)];
      p[0] = p[1] = p[2] = p[3] = 255;
    }
  }
  return cache.get_rgba("rad:diamond", rgba.data(), kDiamondW, kDiamondH);
}

}  // namespace

void PresFx::draw(SDL_Renderer*, TextureCache&, const Camera&, int, int, int) {}

void PresFx::rad_cell(SDL_Renderer* r, TextureCache& cache, const World& world,
                      const qv7assets::MapCell& cell, int sx, int sy) {
  const double level = world.rad_.level_at(cell.x, cell.y);
  if (!(level > 0) || rad_max < 1) return;
  const double alpha = kRadAlpha * std::min(1.0, level / rad_max);
  if (alpha < 1) return;
  SDL_Texture* tex = diamond_tex(cache);
  if (!tex) return;
  SDL_SetTextureColorMod(tex, rad_color.r, rad_color.g, rad_color.b);
  SDL_SetTextureAlphaMod(tex, static_cast<std::uint8_t>(alpha));
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_ADD);
  const SDL_Rect dst{sx, sy, kDiamondW, kDiamondH};
  SDL_RenderCopy(r, tex, nullptr, &dst);
}

}  // namespace qv7engine
