/*
 * Computes the health marks of a building as plain data and draws nothing itself. One function
 * lays out a slanted row of pips, the other a flat bar, and both pick the colour by comparing the
 * strength ratio with a yellow and a red threshold.
 */
#include "game/paint/selected_building.h"

#include <algorithm>
#include <cmath>

namespace qv7engine {

std::vector<BuildingPip> building_pips(int top_x, int top_y, int column, int foundation_h, int strength,
                                       int max_strength, double pip_yellow, double pip_red) {
  std::vector<BuildingPip> out;
  if (max_strength <= 0) return out;
  const int height_px = foundation_h * 15;
  const int slots = height_px < 4 ? 1 : height_px / 2;
  const double ratio = static_cast<double>(strength) / max_strength;
  // With foundation_h 2 there are 15 slots, and strength 300 of 1000 fills trunc(4.5) = 4. At
  // least one pip stays filled, even at strength 0.
  const int filled = std::clamp(static_cast<int>(std::trunc(static_cast<double>(slots) * std::max(0, strength) /
                                                            max_strength)),
                                1, slots);
  const int frame = ratio > pip_yellow ? kPipGreen : ratio > pip_red ? kPipYellow : kPipRed;
  for (int i = 0; i < slots; ++i)
    out.push_back({top_x + 3 - 4 * i, top_y + 4 - column + 2 * i, i < filled ? frame : kPipEmpty});
  return out;
}

BuildingHealthBar building_health_bar(int top_x, int top_y, int span, int strength, int max_strength,
                                      double yellow, double red) {
  const double ratio = max_strength < 1 ? 0.0 : static_cast<double>(strength) / max_strength;
  int x = top_x - 12, w = 24, base = 22;
  // A span of 60 gives a bar 30 wide with up to 28 pixels of fill, leaving a 1-pixel border; half
  // strength fills 14.
  if (span >= 50) {
    w = span / 2;
    x = top_x - span / 4;
    base = span / 2 - 2;
  }
  BuildingHealthBar bar;
  bar.back = {x, top_y - 14, w, 5};
  bar.fill = {x + 1, top_y - 13, std::max(0, static_cast<int>(std::trunc(base * ratio))), 3};
  bar.colour = ratio > yellow ? SDL_Color{40, 220, 40, 255}
               : ratio > red  ? SDL_Color{230, 220, 40, 255}
                              : SDL_Color{230, 40, 40, 255};
  return bar;
}

}  // namespace qv7engine
