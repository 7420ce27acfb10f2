#pragma once
// The plain loading frame: the title in large block letters, a progress bar with its percentage
// and the name of the last loading step.
#include <SDL.h>

#include <string_view>

namespace qv7engine {

inline constexpr SDL_Color kLoadingInk{230, 200, 120, 255};
inline constexpr SDL_Color kLoadingStepInk{160, 160, 160, 255};

// Draws onto a w by h frame that the caller has cleared; `fraction` is the share done (0..1).
void draw_loading_body(SDL_Renderer* r, int w, int h, std::string_view title,
                       std::string_view step, float fraction);

}  // namespace qv7engine
