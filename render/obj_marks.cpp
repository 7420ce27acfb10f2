/*
 * Draws flat marks straight onto the render target with fills and lines. Marks tied to an object
 * start from its anchor, and the shadow and the selection diamond return early when outside the
 * view. The shadow and the path are translucent, so they switch the draw blend mode and put the
 * earlier one back; the draw colour is not restored, and each function sets its own.
 */
#include "render/obj_marks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/world/unit.h"
#include "render/obj_anchor.h"

namespace qv7engine {

namespace {

constexpr int kDefaultShadowWidth = 60;
constexpr int kDefaultShadowHalfHeight = 15;
constexpr int kDefaultSelectionSize = 60;

}  // namespace

void draw_ground_shadow(SDL_Renderer* r, double x, double y, int level, int width,
                        const Camera& cam, int view_w, int view_h) {
  int hh = width >> 2;
  // Both values change together; hh was taken from the rejected width.
  if (width <= 0) width = kDefaultShadowWidth, hh = kDefaultShadowHalfHeight;
  const ScreenPos a = object_anchor(x, y, level, cam);
  const int64_t ax = a.first, ay = a.second;
  if (ax + width < 0 || ay + hh < 0 || ax - width >= view_w || ay - hh >= view_h) return;
  SDL_BlendMode was = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawBlendMode(r, &was);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 110);
  // Only rows inside the view: a huge width must not cost a loop over rows nobody sees.
  const int64_t first = std::max<int64_t>(-hh, -ay);
  const int64_t last = std::min<int64_t>(hh, int64_t{view_h} - 1 - ay);
  const int64_t half = width / 2;
  // Widths 1 to 3 give hh 0, which must not become the divisor.
  const int64_t div = std::max(hh, 1);
  for (int64_t i = first; i <= last; ++i) {
    // Rows narrow evenly towards the tips: at width 60 the middle row reaches 30 pixels each side,
    // row 10 reaches 10 and row 15 is a single pixel.
    const int64_t m = half * (hh - std::llabs(i)) / div;
    // Cut to one pixel beyond the view, so a huge width still fits an int.
    const int64_t left = std::max<int64_t>(ax - m, -1);
    const int64_t right = std::min<int64_t>(ax + m, view_w);
    const SDL_Rect row{static_cast<int>(left), static_cast<int>(ay + i),
                       static_cast<int>(right - left + 1), 1};
    SDL_RenderFillRect(r, &row);
  }
  SDL_SetRenderDrawBlendMode(r, was);
}

void draw_selection(SDL_Renderer* r, const Unit& u, const Camera& cam, int view_w, int view_h,
                    int size) {
  const int s = size < 1 ? kDefaultSelectionSize : size;
  const ScreenPos a = unit_anchor(u, cam);
  const int ax = a.first, ay = a.second;
  // Widened first, since an int sum could overflow near the ends of the range.
  if (int64_t{ax} + s < 0 || int64_t{ay} + s < 0 || int64_t{ax} - s >= view_w ||
      int64_t{ay} - s >= view_h)
    return;
  // Half the size across and a quarter up and down: 60 gives 30 and 15, the shape of a cell.
  const int qs = s >> 2, hs = s >> 1;
  SDL_SetRenderDrawColor(r, 40, 240, 40, 255);
  // The fifth point repeats the first to close the outline.
  const SDL_Point diamond[5] = {
      {ax, ay - qs}, {ax + hs, ay}, {ax, ay + qs}, {ax - hs, ay}, {ax, ay - qs}};
  SDL_RenderDrawLines(r, diamond, 5);
  // Short strokes from the side corners, inward and up, mark the diamond as a selection.
  SDL_RenderDrawLine(r, ax - hs, ay, ax - hs + 6, ay - 3);
  SDL_RenderDrawLine(r, ax + hs, ay, ax + hs - 6, ay - 3);
}

void draw_path(SDL_Renderer* r, const Unit& u, const Camera& cam) {
  const int64_t n = static_cast<int64_t>(u.path.size());
  if (n < 2) return;
  SDL_BlendMode was = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawBlendMode(r, &was);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, 60, 220, 90, 200);
  // From the point the unit last left; an index past the end draws nothing rather than reading
  // outside the path.
  const int64_t start = std::clamp<int64_t>(u.path_step - 1, 0, n);
  ScreenPos prev{};
  for (int64_t i = start; i < n; ++i) {
    const Cellxy& p = u.path[static_cast<size_t>(i)];
    // The whole path is drawn at the unit's present height level, not at the level of the cells it
    // crosses.
    const ScreenPos s = object_anchor(p.x, p.y, u.height, cam);
    // The first point has no predecessor, so it gets only its dot.
    if (i > start) SDL_RenderDrawLine(r, prev.first, prev.second, s.first, s.second);
    const SDL_Rect dot{s.first - 1, s.second - 1, 3, 3};
    SDL_RenderFillRect(r, &dot);
    prev = s;
  }
  SDL_SetRenderDrawBlendMode(r, was);
}

void draw_selection_box(SDL_Renderer* r, int x0, int y0, int x1, int y1) {
  SDL_SetRenderDrawColor(r, 60, 220, 90, 255);
  // The drag may run any way: (50, 20) to (10, 60) gives a box at (10, 20), 40 by 40.
  const SDL_Rect box{std::min(x0, x1), std::min(y0, y1), std::abs(x0 - x1), std::abs(y0 - y1)};
  SDL_RenderDrawRect(r, &box);
}

}  // namespace qv7engine
