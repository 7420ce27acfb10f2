/*
 * Computes slider, popup and edge-scroll geometry from its arguments and constants alone, with no
 * state. The two trackbar functions must agree, so that a drawn thumb maps back to its own
 * position.
 */
#include "app/shell_geometry.h"

#include <algorithm>
#include <cmath>

namespace qv7engine {

int trackbar_thumb_x(int pos, int range, int bar_w, int box_w) {
  if (range <= 0 || pos <= 0) return 1;
  // Multiplies before dividing to keep the fraction. With a bar of 263 and a box of 50 the travel
  // is 200, so position 3 of 10 gives 61.
  return std::min(pos, range) * std::max(bar_w - box_w - 13, 1) / range + 1;
}

int trackbar_pos_from_x(int x, int range, int bar_w, int box_w) {
  int usable = bar_w - box_w;
  int at = x < 7 ? 1 : x - 6;
  // Splits the travel into range + 1 equal zones. In that same bar, x = 67 gives at = 61 and 11 *
  // 60 / 200 = 3.
  int pos = (range + 1) * (std::min(usable - 12, at) - 1) / std::max(usable - 13, 1);
  return std::clamp(pos, 0, std::max(range, 0));
}

SDL_Rect popup_button_canvas(int index, int count) {
  // Slot tops inside the panel, counted from the first of three.
  constexpr int kSlotY[kPopupMaxButtons] = {219, 251, 284};
  int slot = kPopupMaxButtons - count + index;
  int y = kPopupPanel.y + kSlotY[std::clamp(slot, 0, kPopupMaxButtons - 1)];
  if (slot < 0) y = kPopupPanel.y + kSlotY[0];
  return {kPopupButtonX, y, kPopupButtonW, kPopupButtonH};
}

int edge_scroll_accel_cap(int rate) { return 24 + 4 * std::clamp(rate, 0, 9); }

int edge_scroll_distance(int rate, int steps, double multiplier) {
  if (!(multiplier > 0)) return 0;
  int r = std::clamp(rate, 0, 9);
  double t = std::clamp(static_cast<double>(std::max(steps, 0)) / edge_scroll_accel_cap(r), 0.0, 1.0);
  double ease = t * t * (3.0 - 2.0 * t);
  double share = kEdgeScrollStartShare + (1.0 - kEdgeScrollStartShare) * ease;
  double px = kEdgeScrollTable[r] * (multiplier / kEdgeScrollNominalMultiplier) * share;
  // The cap comes before lround, so a huge multiplier cannot overflow the int.
  return std::max(1, static_cast<int>(std::lround(std::min(px, 4096.0))));
}

}  // namespace qv7engine
