#pragma once
// The marks over the building the player selected: a column of health pips beside its top
// corner when the game's pip sprites are loaded, else a plain health bar under white corner
// strokes.
#include <SDL.h>

#include <vector>

namespace qv7engine {

// Pip frames of the pip sprite: an empty slot, and a filled one by condition.
inline constexpr int kPipEmpty = 0;
inline constexpr int kPipGreen = 1;
inline constexpr int kPipYellow = 2;
inline constexpr int kPipRed = 4;

struct BuildingPip {
  int x = 0, y = 0;  // the frame's centre
  int frame = kPipEmpty;
  friend bool operator==(const BuildingPip&, const BuildingPip&) = default;
};

// The pips of a building whose top corner is at (top_x, top_y), `column` pixels tall, with a
// foundation `foundation_h` cells high: one slot when that is under 4 pixels, else half its
// height in pixels; at least one slot is filled. Empty when `max_strength` is not positive.
std::vector<BuildingPip> building_pips(int top_x, int top_y, int column, int foundation_h, int strength,
                                       int max_strength, double pip_yellow, double pip_red);

struct BuildingHealthBar {
  SDL_Rect back{};   // filled (0, 0, 0, 200)
  SDL_Rect fill{};   // the health left
  SDL_Color colour{};
};

// The plain bar over a building whose top corner is at (top_x, top_y) and whose left and right
// corners are `span` pixels apart.
BuildingHealthBar building_health_bar(int top_x, int top_y, int span, int strength, int max_strength,
                                      double yellow, double red);

}  // namespace qv7engine
