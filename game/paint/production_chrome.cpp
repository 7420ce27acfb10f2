// The factory marks of the local player over the world: which factory is primary and where the
// selected one sends what it builds.
#include "game/paint/production_chrome.h"

#include <cstddef>

#include "render/fnt_text.h"
#include "render/local_house.h"
#include "render/pres_fx.h"

namespace qv7engine {
namespace {

constexpr int kTriangleRows = 12;
// Tall enough for any map: the line is kept inside the view's width only.
constexpr int kRallyClipH = 10000;

// Both the flag and the state must agree, so a building in the destroyed state gets no mark even
// while its flag is set.
bool alive(const Building& b) { return b.alive && b.state != kBuildingDestroyed; }

// The selected building when it is one of the table's and alive; null otherwise.
const Building* selected_alive(const World& world, const PainterInput& input) {
  if (!world.valid_building(input.selected_building)) return nullptr;
  const Building& b = world.buildings()[static_cast<std::size_t>(input.selected_building)];
  return alive(b) ? &b : nullptr;
}

// The result includes the camera; callers add 30 to x to reach the middle of the cell.
ScreenPos cell_on_screen(const Assets& assets, int x, int y, Camera camera) {
  const ScreenPos p = cell_to_screen(x, y, chrome_cell_level(assets, x, y), kCellScreenW,
                                     kCellScreenH, kLevelScreenH);
  return {p.first + camera.x, p.second + camera.y};
}

void draw_triangle(SDL_Renderer* r, ScreenPos p) {
  const int cx = p.first + 30;
  const SDL_Point outline[] = {{cx, p.second + 5}, {cx - 7, p.second + 19}, {cx + 7, p.second + 19},
                               {cx, p.second + 5}};
  SDL_RenderDrawLines(r, outline, 4);
  for (int row = 0; row < kTriangleRows; ++row) {
    // Integer division widens the rows from 0 to 7 pixels on each side: rows 0 and 1 give 0, row 5
    // gives 3, row 11 gives 7.
    const int h = 7 * row / 11;
    const int y = p.second + 7 + row;
    // A line of one point draws nothing in some renderers: the apex rows are points.
    if (h > 0) SDL_RenderDrawLine(r, cx - h, y, cx + h, y);
    else SDL_RenderDrawPoint(r, cx, y);
  }
}

// Marks every living primary factory of the local house, whereas the label is drawn for the
// selected one only.
void draw_triangles(SDL_Renderer* r, const World& world, const Assets& assets, Camera camera,
                    int view_w) {
  SDL_SetRenderDrawColor(r, kPrimaryTriangle.r, kPrimaryTriangle.g, kPrimaryTriangle.b,
                         kPrimaryTriangle.a);
  for (const Building& b : world.buildings()) {
    if (!alive(b) || b.house != g_local_house || !b.primary) continue;
    const ScreenPos p =
        cell_on_screen(assets, b.cell_x + b.width / 2, b.cell_y + b.height / 2, camera);
    if (p.first + 30 < 0 || p.first + 30 >= view_w) continue;
    draw_triangle(r, p);
  }
}

// The arms reach 8 pixels each way from (30, 15), the middle of the cell.
void draw_cross(SDL_Renderer* r, ScreenPos e, int view_w) {
  if (e.first + 30 < 0 || e.first + 30 >= view_w) return;
  SDL_SetRenderDrawColor(r, kRallyCross.r, kRallyCross.g, kRallyCross.b, kRallyCross.a);
  SDL_RenderDrawLine(r, e.first + 22, e.second + 7, e.first + 38, e.second + 23);
  SDL_RenderDrawLine(r, e.first + 22, e.second + 23, e.first + 38, e.second + 7);
}

}  // namespace

int chrome_cell_level(const Assets& assets, int x, int y) {
  const qv7assets::MapCell* c = assets.map.at(x, y);
  return c != nullptr ? c->level : 0;
}

void draw_production_chrome(SDL_Renderer* r, const World& world, const PainterInput& input,
                            const Assets& assets, Camera camera, int view_w, TextureCache* cache) {
  // The triangle and cross colours are partly transparent, which takes effect only with blending
  // on.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  const Building* sel = selected_alive(world, input);
  if (cache != nullptr && g_fx != nullptr && g_game_font != nullptr) {
    if (sel != nullptr && sel->house == g_local_house && sel->primary) {
      const ScreenPos v = cell_top_vertex(sel->cell_x, sel->cell_y,
                                          chrome_cell_level(assets, sel->cell_x, sel->cell_y));
      // A foundation is (height + width) * 15 pixels tall on screen, so half of that below its top
      // vertex is its middle: 3 by 2 cells give 37 pixels.
      pres_draw_primary_label(r, *cache, world, *sel, v.first + camera.x,
                              v.second + (sel->height + sel->width) * 15 / 2 + camera.y, view_w);
    }
  } else {
    draw_triangles(r, world, assets, camera, view_w);
  }
  if (sel == nullptr || !sel->has_rally) return;
  // `cache` only selects the style here, as the line itself does not use it. Without it or g_fx,
  // or for a building of another house, the rally point gets a cross.
  if (sel->house == g_local_house && cache != nullptr && g_fx != nullptr) {
    const RallyEnds e = rally_line_ends(*sel, assets, camera);
    const SDL_Rect clip{0, 0, view_w, kRallyClipH};
    SDL_RenderSetClipRect(r, &clip);
    pres_draw_rally_line(r, world, sel->house, e.x0, e.y0, e.x1, e.y1);
    // The clip belongs to the renderer and would cut later drawing if it stayed set.
    SDL_RenderSetClipRect(r, nullptr);
    return;
  }
  draw_cross(r, cell_on_screen(assets, sel->rally_x, sel->rally_y, camera), view_w);
}

}  // namespace qv7engine
