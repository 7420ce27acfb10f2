// The rally line: a 2-pixel dashed line with a 1-pixel shadow whose dashes march toward the
// rally point, one pixel per presentation tick.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/paint/production_chrome.h"
#include "render/map_pals.h"
#include "render/pres_state.h"

namespace qv7engine {
namespace {

constexpr int kPhasePeriod = 15;
constexpr std::int64_t kPhaseBase = 2147483647;
constexpr int kHouseEntry = 16;

// Bresenham from (x0, y0) to (x1, y1), every step counted from `phase`, keeping the points
// whose count falls on a dash: 5 on, 3 off.
std::vector<SDL_Point> dash_points(int x0, int y0, int x1, int y1, std::uint8_t phase) {
  std::vector<SDL_Point> out;
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  std::uint8_t counter = phase;
  for (;;) {
    if ((counter & 7) <= 4) out.push_back({x0, y0});
    ++counter;
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
  return out;
}

void draw_shifted(SDL_Renderer* r, std::vector<SDL_Point> points, int dy) {
  for (SDL_Point& p : points) p.y += dy;
  SDL_RenderDrawPoints(r, points.data(), static_cast<int>(points.size()));
}

}  // namespace

SDL_Color chrome_house_colour(const World& world, int house) {
  if (g_map_pals[2] == nullptr) return {255, 255, 255, 255};
  const qv7assets::Palette pal = world.house_palette(*g_map_pals[2], house);
  const auto& c = pal[kHouseEntry];
  return {c.r, c.g, c.b, 255};
}

void pres_draw_rally_line(SDL_Renderer* r, const World& world, int owner, int x0, int y0, int x1,
                          int y1) {
  const SDL_Color colour = chrome_house_colour(world, owner);
  // Counting down as the clock runs moves the pattern toward the far end; the modulo stays
  // non-negative however long the match runs.
  const std::int64_t down = kPhaseBase - g_pres_tick;
  const auto phase = static_cast<std::uint8_t>(((down % kPhasePeriod) + kPhasePeriod) % kPhasePeriod);
  const std::vector<SDL_Point> points = dash_points(x0, y0, x1, y1, phase);

  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  draw_shifted(r, points, 2);
  SDL_SetRenderDrawColor(r, colour.r, colour.g, colour.b, 255);
  draw_shifted(r, points, 1);
  draw_shifted(r, points, 0);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

RallyEnds rally_line_ends(const Building& b, const Assets& assets, Camera camera) {
  const double fx = b.cell_x + (b.width - 1) * 0.5;
  const double fy = b.cell_y + (b.height - 1) * 0.5;
  const int level = chrome_cell_level(assets, b.cell_x, b.cell_y);
  const auto sx = static_cast<int>(std::lround((fx - fy) * 30));
  const auto sy = static_cast<int>(std::lround((fx + fy) * 15 - 15.0 * level));
  const ScreenPos end = cell_to_screen(b.rally_x, b.rally_y, chrome_cell_level(assets, b.rally_x, b.rally_y),
                                       kCellScreenW, kCellScreenH, kLevelScreenH);
  return {sx + camera.x + 30, sy + camera.y + 15, end.first + camera.x + 30, end.second + camera.y + 15};
}

}  // namespace qv7engine
