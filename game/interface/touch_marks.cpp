// What a finger's first tap marked, drawn over the map: the building a second tap repairs or
// sells, and the cells a superweapon would strike with the reach of its blast; and the ring of
// a finger that holds still.
#include <SDL.h>

#include <cmath>
#include <cstddef>

#include "app/platform.h"
#include "engine/world/iso_project.h"
#include "engine/world/superweapon.h"
#include "game/scene/game_scene.h"

namespace qv7engine {

namespace {

// Three nested diamond outlines inside a cell whose screen corner is (sx, sy).
void touch_mark_cell_outline(SDL_Renderer* r, int sx, int sy) {
  for (int k = 0; k < 3; ++k) {
    const SDL_Point pts[5] = {{sx + 30, sy + k}, {sx + 60 - 2 * k, sy + 15}, {sx + 30, sy + 30 - k}, {sx + 2 * k, sy + 15},
                              {sx + 30, sy + k}};
    SDL_RenderDrawLines(r, pts, 5);
  }
}

}  // namespace

// The ring follows the house that fires: the local player's own nuke record, not house 0's.
double GameScene::touch_mark_ring_cells() const {
  if (input_.sw_type_ == static_cast<int>(SuperweaponType::Nuke)) {
    const HouseSuperweapon* rec = world_.sw_rec(local_house_, SuperweaponType::Nuke);
    return rec != nullptr ? rec->cell_spread : 0.0;
  }
  if (input_.sw_type_ == static_cast<int>(SuperweaponType::LightningStorm))
    return world_.an_.params.lightning_cell_spread;
  return 0.0;
}

void GameScene::draw_touch_marks(SDL_Renderer* r) {
  if (pointer_known_) return;
  auto corner = [&](int cx, int cy) {
    const qv7assets::MapCell* cell = assets_.map.at(cx, cy);
    const ScreenPos p = qv7engine::cell_to_screen(cx, cy, cell != nullptr ? cell->level : 0, 60, 30, 15);
    return SDL_Point{p.first + camera_.x, p.second + camera_.y};
  };
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  const std::vector<Building>& buildings = world_.buildings();
  if (touch_mark_building_ >= 0 && static_cast<std::size_t>(touch_mark_building_) < buildings.size()) {
    const Building& b = buildings[static_cast<std::size_t>(touch_mark_building_)];
    if (input_.base_mode_ == Input::BaseMode::sell)
      SDL_SetRenderDrawColor(r, 255, 60, 40, 240);
    else
      SDL_SetRenderDrawColor(r, 80, 255, 80, 240);
    for (int dy = 0; dy < b.height; ++dy)
      for (int dx = 0; dx < b.width; ++dx) {
        const SDL_Point c = corner(b.cell_x + dx, b.cell_y + dy);
        touch_mark_cell_outline(r, c.x, c.y);
      }
  }
  if (!input_.sw_mode_ || !touch_mark_cell_set_) return;
  const int type = input_.sw_type_;
  const bool block = type == static_cast<int>(SuperweaponType::IronCurtain) ||
                     type == static_cast<int>(SuperweaponType::ChronoSphere) ||
                     type == static_cast<int>(SuperweaponType::ChronoWarp);
  const int reach = block ? 1 : 0;
  SDL_SetRenderDrawColor(r, 255, 220, 60, 240);
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      const SDL_Point c = corner(touch_mark_cell_x_ + dx, touch_mark_cell_y_ + dy);
      touch_mark_cell_outline(r, c.x, c.y);
    }
  const double radius = touch_mark_ring_cells();
  if (!(radius > 0)) return;
  const SDL_Point target = corner(touch_mark_cell_x_, touch_mark_cell_y_);
  const double cx = target.x + 30, cy = target.y + 15;
  constexpr int kSegments = 180;
  constexpr double kStep = 6.2831853 / kSegments;
  auto at = [&](int i) {
    const double c = std::cos(i * kStep), s = std::sin(i * kStep);
    return SDL_Point{static_cast<int>(cx + 30 * radius * (c - s)), static_cast<int>(cy + 15 * radius * (c + s))};
  };
  SDL_SetRenderDrawColor(r, 255, 90, 40, 224);
  for (int i = 0; i < kSegments; ++i) {
    const SDL_Point a = at(i), b = at(i + 1);
    SDL_RenderDrawLine(r, a.x, a.y, b.x, b.y);
    SDL_RenderDrawLine(r, a.x, a.y + 1, b.x, b.y + 1);
  }
}

// The ring that fills clockwise from straight up while a finger holds still; it turns green
// when the hold has become a right click.
void GameScene::draw_touch_hold(SDL_Renderer* r, const Platform& platform) {
  int x = 0, y = 0;
  float progress = 0;
  if (pointer_known_ || !platform.touch_hold(x, y, progress)) return;
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  const int steps = static_cast<int>(160 * progress);
  for (int j = 0; j <= steps; ++j) {
    const double theta = j * 6.2831853 / 160 - 1.5707963;
    for (int radius = 26; radius <= 30; ++radius) {
      if (radius == 26 || radius == 30)
        SDL_SetRenderDrawColor(r, 0, 0, 0, 192);
      else if (progress >= 1)
        SDL_SetRenderDrawColor(r, 120, 255, 120, 255);
      else
        SDL_SetRenderDrawColor(r, 255, 235, 120, 255);
      SDL_RenderDrawPoint(r, x + static_cast<int>(std::lround(radius * std::cos(theta))),
                          y + static_cast<int>(std::lround(radius * std::sin(theta))));
    }
  }
}

}  // namespace qv7engine
