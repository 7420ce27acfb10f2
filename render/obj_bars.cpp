/*
 * Draws health bars and cargo pips as filled rectangles placed from the unit's anchor. Positions
 * are worked out in 64 bits, and what lies wholly outside the view is dropped before anything is
 * drawn. The renderer's draw colour is left changed.
 */
#include "render/obj_bars.h"

#include <algorithm>
#include <cstdint>

#include "engine/world/unit.h"
#include "render/obj_anchor.h"

namespace qv7engine {

double g_condition_yellow = 0.5;
double g_condition_red = 0.25;

namespace {

constexpr int kDefaultBarWidth = 24;
constexpr int kBarRise = 53;
constexpr int kBarHeight = 3;
constexpr int kPipRise = 47;
constexpr int kPipW = 4;
constexpr int kPipH = 3;
constexpr int kPipStep = 6;

// Narrows to int only here, after the callers' view tests.
void fill(SDL_Renderer* r, int64_t x, int64_t y, int64_t w, int64_t h) {
  const SDL_Rect rect{static_cast<int>(x), static_cast<int>(y), static_cast<int>(w),
                      static_cast<int>(h)};
  SDL_RenderFillRect(r, &rect);
}

}  // namespace

void set_health_conditions(double yellow, double red) {
  g_condition_yellow = yellow;
  g_condition_red = red;
}

void draw_hp_bar(SDL_Renderer* r, const Unit& u, const Camera& cam, int view_w, int view_h,
                 int width) {
  const int64_t maximum = u.max_strength;
  if (maximum < 1) return;
  const int64_t w = width < 1 ? kDefaultBarWidth : width;
  const ScreenPos a = unit_anchor(u, cam);
  const int64_t x = a.first - w / 2;
  const int64_t y = int64_t{a.second} - kBarRise;
  if (y >= view_h || y + kBarHeight <= 0 || x >= view_w || x + w <= 0) return;
  SDL_SetRenderDrawColor(r, 20, 20, 20, 255);
  fill(r, x, y, w, kBarHeight);
  const int64_t strength = u.strength;
  if (strength <= 0) return;
  // A living unit shows at least one pixel: strength 1 of 400 in a width of 24 divides to 0 and is
  // raised to 1. Strength above the maximum stops at the full width.
  const int64_t length = std::max<int64_t>(1, std::min(w, strength * w / maximum));
  const double ratio = static_cast<double>(strength) / static_cast<double>(maximum);
  // Strict comparisons: a ratio exactly on a threshold takes the lower colour, so 0.5 is yellow by
  // default.
  if (ratio > g_condition_yellow)
    SDL_SetRenderDrawColor(r, 40, 220, 40, 255);
  else if (ratio > g_condition_red)
    SDL_SetRenderDrawColor(r, 230, 210, 40, 255);
  else
    SDL_SetRenderDrawColor(r, 220, 40, 40, 255);
  fill(r, x, y, length, kBarHeight);
}

void draw_cargo_pips(SDL_Renderer* r, const Unit& u, int used, int capacity, const Camera& cam,
                     int view_w, int view_h) {
  const int64_t c = capacity;
  if (c <= 0) return;
  const ScreenPos a = unit_anchor(u, cam);
  const int64_t y = int64_t{a.second} - kPipRise;
  // The row is 6c - 2 pixels wide and centred: 5 pips run from 14 left of the anchor to 14 right
  // of it.
  const int64_t x0 = int64_t{a.first} + 1 - 3 * c;
  if (int64_t{a.first} - 1 + 3 * c <= 0 || y < -2 || y >= view_h || x0 >= view_w) return;
  // More cargo than capacity lights the whole row.
  const int64_t light = std::min<int64_t>(used, c);
  // Pips wholly left of the view are skipped unseen, so a huge capacity costs no long loop.
  const int64_t first = x0 + kPipW > 0 ? 0 : (-x0 - kPipW) / kPipStep + 1;
  // With x0 at -20 the loop starts at pip 3, at x -2, the first one with a pixel in view.
  for (int64_t k = first; k < c; ++k) {
    const int64_t x = x0 + k * kPipStep;
    if (x >= view_w) break;
    if (k < light)
      SDL_SetRenderDrawColor(r, 240, 240, 240, 255);
    else
      SDL_SetRenderDrawColor(r, 30, 30, 30, 255);
    fill(r, x, y, kPipW, kPipH);
  }
}

}  // namespace qv7engine
