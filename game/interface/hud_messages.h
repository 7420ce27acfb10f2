#pragma once
// The timed messages over the map (chat lines, game notices, campaign texts, the low-power
// notice): how long one lasts, how many the screen keeps, and how a long campaign text is
// broken into lines that fit the view.
#include <SDL.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qv7engine {

struct HudMsg {
  std::string text;        // may hold "\n" line breaks
  double expiry = 0;       // HUD clock seconds
  SDL_Color colour{};      // all zero: the drawing's default colour
};

// The screen keeps this many messages, the oldest leaving first.
inline constexpr std::size_t kHudMaxMessages = 6;
// A message never lasts less than this many seconds when it takes the default duration.
inline constexpr double kHudMinMessageSeconds = 4.0;
// The rules' MessageDelay (minutes) when the rules leave it out.
inline constexpr double kHudDefaultMessageDelay = 0.6;

// Seconds a message stays: `seconds` when above 0, else the rules' delay in minutes times 60,
// at least kHudMinMessageSeconds.
double hud_message_duration(double seconds, double message_delay_minutes);

// Appends a message that lasts until `clock` + `duration` and drops the oldest beyond
// kHudMaxMessages. An empty text is ignored.
void hud_message_post(std::vector<HudMsg>& messages, std::string text, double clock, double duration,
                      SDL_Color colour);

// Drops every message whose expiry is at or below `clock`; the others keep their order.
void hud_message_expire(std::vector<HudMsg>& messages, double clock);

// Breaks `text` into lines no wider than `limit` pixels as measured by the HUD font (6 pixels
// a character without it): words are separated by blanks, "\n" is a hard break, and a word that
// would make its line too wide starts the next one. Lines are joined with "\n".
std::string hud_wrap_words(std::string_view text, int limit);

// The width limit of a campaign text in a view `view_w` wide: max(view_w - 32, 400), divided by
// 1.5 while touch input drives the view.
int hud_wrap_limit(int view_w, bool touch_scale);

}  // namespace qv7engine
