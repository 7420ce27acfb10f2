/*
 * Ties the menu-canvas transforms to the live frame: each call fits the canvas to g_ui_w and
 * g_ui_h afresh, so no transform is cached here.
 */
#include "app/shell_ui.h"

#include "app/platform.h"
#include "app/shell_geometry.h"

namespace qv7engine {

const ShellArt* g_shell_art = nullptr;

ShellXform ui_xform() { return fit_menu_canvas(g_ui_w, g_ui_h); }

SDL_Rect ui_dev(const SDL_Rect& canvas) { return ui_xform().dev(canvas); }

void ui_to_logical(int x, int y, int& cx, int& cy) { frame_to_menu_canvas(g_ui_w, g_ui_h, x, y, cx, cy); }

SDL_Rect popup_button_dev(int index, int count) {
  return ui_xform().dev(popup_button_canvas(index, count));
}

}  // namespace qv7engine
