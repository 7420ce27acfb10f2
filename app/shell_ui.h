#pragma once
// The menu canvas in the current scene's frame (g_ui_w by g_ui_h), and the menu art in use.
#include <SDL.h>

#include "app/shell_art.h"
#include "app/shell_xform.h"

namespace qv7engine {

// The menu art's drawing hooks once it has loaded; null until then.
extern const ShellArt* g_shell_art;

// The transform that fits the menu canvas into the current frame, centred.
ShellXform ui_xform();
// A menu-canvas rectangle in frame pixels.
SDL_Rect ui_dev(const SDL_Rect& canvas);
// A frame point on the menu canvas (floored).
void ui_to_logical(int x, int y, int& cx, int& cy);
// Frame rectangle of button `index` of a confirm popup with `count` buttons.
SDL_Rect popup_button_dev(int index, int count);

}  // namespace qv7engine
