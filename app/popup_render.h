#pragma once
// The modal popup: dialog panel, word-wrapped message and up to three stacked buttons.
#include <SDL.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/shell_art.h"
#include "app/shell_xform.h"

namespace qv7engine {

inline constexpr std::string_view kSpritePopupLarge = "pudlgbga.shp";
inline constexpr std::string_view kSpritePopupSmall = "pudlgbgs.shp";
inline constexpr std::string_view kSpritePopupButton = "mnbttn.shp";

inline constexpr SDL_Color kPopupPanelFlat{18, 20, 26, 255};
inline constexpr SDL_Color kPopupButtonFlat{60, 0, 0, 255};
inline constexpr SDL_Color kPopupEdge{255, 0, 0, 255};
inline constexpr SDL_Color kPopupText{255, 234, 140, 255};

// Draws the popup with the canvas placed by `xf`; `art` may be null.
void popup_render(SDL_Renderer* r, TextureCache* cache, const ShellArt* art, const ShellXform& xf,
                  std::string_view text, const std::vector<std::string>& labels, int hover,
                  int pressed, bool small_panel);

}  // namespace qv7engine
