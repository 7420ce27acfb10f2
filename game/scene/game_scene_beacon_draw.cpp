// The beacons of a network match over the map: a blinking diamond on a post at each cell that
// the local player or a living ally marked, its text above, and a square round the player's own
// selected one.
#include <SDL.h>

#include <string>

#include "app/texture_cache.h"
#include "engine/world/iso_project.h"
#include "game/scene/game_scene.h"
#include "render/hud_text.h"

namespace qv7engine {

namespace {

// A beacon this far outside the view still shows its post and text at the edge.
constexpr int kBeaconMargin = 40;
constexpr int kBeaconBlinkMs = 120;
constexpr int kBeaconBlinkSizes = 6;
constexpr int kBeaconMinSize = 6;

}  // namespace

bool GameScene::beacon_seen(int house) const {
  if (house == local_house_) return true;
  return world_.allied_with(local_house_, house) && world_.allied_with(house, local_house_) &&
         !world_.house_defeated(house);
}

void GameScene::draw_beacons(SDL_Renderer* r, TextureCache& cache) const {
  if (!net_) return;
  const std::uint32_t ticks = ticks_now();
  const int g = static_cast<int>((ticks / kBeaconBlinkMs) % kBeaconBlinkSizes) + kBeaconMinSize;
  const double s = hud_touch_scale() ? 1.5 : 1.0;
  for (int h = 0; h < 8; ++h) {
    if (!beacon_seen(h)) continue;
    const std::uint32_t argb = house_text_color(h);
    const SDL_Color colour{std::uint8_t(argb >> 16), std::uint8_t(argb >> 8), std::uint8_t(argb), 255};
    for (int slot = 0; slot < 3; ++slot) {
      const Beacon& b = beacons_[std::size_t(h)][std::size_t(slot)];
      if (!b.active) continue;
      const qv7assets::MapCell* cell = assets_.map.at(b.cell_x, b.cell_y);
      const int level = cell != nullptr ? cell->level : 0;
      // The post stands at the top corner of the cell's diamond.
      const ScreenPos corner = qv7engine::cell_to_screen(b.cell_x, b.cell_y, level, 60, 30, 15);
      const int sx = corner.first + 30 + camera_.x;
      if (sx < -kBeaconMargin || sx > view_w_ + kBeaconMargin) continue;
      const int sy = corner.second + camera_.y;
      const int base = sy + 15;
      if (base < -kBeaconMargin || base > kWinH + kBeaconMargin) continue;
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r, colour.r, colour.g, colour.b, 255);
      const SDL_Point diamond[5] = {{sx, base - g}, {sx + g, base}, {sx, base + g}, {sx - g, base}, {sx, base - g}};
      SDL_RenderDrawLines(r, diamond, 5);
      SDL_RenderDrawLine(r, sx, sy - 9, sx, base);
      if (h == local_house_ && slot == beacon_sel_) {
        const SDL_Rect square{sx - 10, sy + 5, 21, 21};
        SDL_RenderDrawRect(r, &square);
      }
      if (!b.text.empty()) hud_text(r, cache, b.text, sx, sy - 25, colour, kHudAlignCentre, true, s);
    }
  }
}

}  // namespace qv7engine
