#pragma once
// The shell's common frame: background screens, the right-hand column of six side buttons with
// its animations, the page's buttons with centred labels, title and status line.
#include <SDL.h>

#include <string_view>
#include <vector>

#include "app/shell_art.h"
#include "app/shell_xform.h"

namespace qv7engine {

// Sprites of the menu art the frame draws (names as the art knows them).
inline constexpr std::string_view kSpriteBackground = "bg_s";
inline constexpr std::string_view kSpriteLowerStrip = "lwscrns.shp";
inline constexpr std::string_view kSpriteSideTop = "sdtp.shp";
inline constexpr std::string_view kSpriteSideBottom = "sdbtm.shp";
inline constexpr std::string_view kSpriteSideBack = "sdbtnbkgd.shp";
inline constexpr std::string_view kSpriteSideAnim = "sdbtnanm.shp";
inline constexpr std::string_view kSpriteWarnLight = "sdwrnanm.shp";
inline constexpr std::string_view kSpriteMainButton = "mnbttn.shp";

inline constexpr SDL_Color kShellClear{12, 12, 14, 255};
inline constexpr int kSideSlots = 6;
inline constexpr int kSideTop = 199;      // canvas y of the first side slot
inline constexpr int kSideSlotH = 42;

// Side slot of a canvas y, or -1 outside the column (unsigned division, so y < 199 is outside).
int side_slot_of(int y);

// Draws the frame. `art` may be null (block font and flat colours); `side_frames`, when given,
// holds one animation frame per side slot (negative: none).
void draw_shell(SDL_Renderer* r, TextureCache* cache, const ShellArt* art, const ShellXform& xf,
                const std::vector<ShellButton>& buttons, int hover, int pressed,
                std::string_view title, std::string_view status, int warn_frame,
                SDL_Texture* movie, int top_variant, const int* side_frames);

// A label centred in a canvas box at the largest integer text scale up to `scale` that fits,
// shifted by (dx, dy) canvas units.
void shell_label(SDL_Renderer* r, TextureCache* cache, const ShellArt* art, const ShellXform& xf,
                 std::string_view text, int x, int y, int w, int h, int scale, int dx, int dy,
                 SDL_Color block_colour);

}  // namespace qv7engine
