/*
 * Starts platform text input for an edit box and tells the system where that box lies, keeping the
 * field's text and kind in globals.
 */
#include "app/ime.h"

#include <SDL.h>

#include <algorithm>

#include "app/platform.h"
#include "app/platform_os.h"

namespace qv7engine {

std::string g_ime_seed;
int g_ime_kind = 0;
bool g_ime_force_screen_kb = false;

void ime_open(int x, int y, int w, int h, const std::string& text, int kind, int max_len) {
  g_ime_seed = text;
  g_ime_kind = kind;
  os_android_ime_field(text, kind, max_len);
  SDL_Rect rect{x, y, std::max(w, 1), std::max(h, 1)};
  if (g_platform && g_platform->renderer()) {
    // SDL_SetTextInputRect works in window coordinates, so both corners are converted and the size
    // is taken from their difference, at least 1 each way.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    SDL_RenderLogicalToWindow(g_platform->renderer(), static_cast<float>(x), static_cast<float>(y), &x0, &y0);
    SDL_RenderLogicalToWindow(g_platform->renderer(), static_cast<float>(x + w), static_cast<float>(y + h), &x1, &y1);
    rect = SDL_Rect{x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1)};
  }
  SDL_SetTextInputRect(&rect);
  SDL_StartTextInput();
}

}  // namespace qv7engine
