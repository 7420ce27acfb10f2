#pragma once
// Geometry shared by the shell widgets and their hit-testing: slider thumbs, popup buttons and
// the edge-scroll ramp.
#include <SDL.h>

#include "app/shell_xform.h"

namespace qv7engine {

inline constexpr int kTrackbarThumbW = 12;
inline constexpr int kTrackbarValueBoxW = 50;

// Offset of a slider's thumb from the bar's left edge, in canvas units.
int trackbar_thumb_x(int pos, int range, int bar_w, int box_w);
// Slider position for a pointer offset x from the bar's left edge.
int trackbar_pos_from_x(int x, int range, int bar_w, int box_w);

// The confirm popup: a 451 by 326 panel with up to three buttons stacked bottom-up.
inline constexpr SDL_Rect kPopupPanel{95, 77, 451, 326};
inline constexpr int kPopupButtonX = 405;
inline constexpr int kPopupButtonW = 124;
inline constexpr int kPopupButtonH = 24;
inline constexpr int kPopupMaxButtons = 3;
inline constexpr int kPopupTextX = 155;
inline constexpr int kPopupTextY = 142;
inline constexpr int kPopupTextW = 330;
inline constexpr int kPopupLineH = 16;

// Canvas rectangle of button `index` of a popup with `count` buttons.
SDL_Rect popup_button_canvas(int index, int count);

// Edge scrolling, per 16 ms step. The scroll rate setting runs from 0 (fastest) to 9; the
// multiplier is the rules' scroll scale, 0.07 by default.
inline constexpr double kEdgeScrollNominalMultiplier = 0.07;
// Full speed in pixels per step at the nominal multiplier, by rate.
inline constexpr int kEdgeScrollTable[10] = {32, 28, 24, 20, 17, 14, 12, 10, 8, 6};
// Speed at the first step, as a share of full speed.
inline constexpr double kEdgeScrollStartShare = 0.2;

// Steps after which edge scrolling reaches full speed: 24 + 4·rate (about 0.4 to 1 s).
int edge_scroll_accel_cap(int rate);
// Pixels scrolled in one step: full speed times the multiplier's ratio to its default, eased
// from kEdgeScrollStartShare to 1 by a smoothstep over the first `accel cap` steps; at least 1
// whenever the multiplier is positive.
int edge_scroll_distance(int rate, int steps, double multiplier);

}  // namespace qv7engine
