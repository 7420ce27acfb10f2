/*
 * Runs a modal question: ask() fills and opens it, handle() turns events into a button index and
 * closes it, and render() draws it. The hover is worked out at drawing time from the pointer
 * position that handle() last stored.
 */
#include "app/gf_confirm.h"

#include "app/popup_render.h"
#include "app/shell_geometry.h"

namespace qv7engine {

void GfConfirm::ask(std::string question, std::vector<std::string> buttons) {
  text = std::move(question);
  labels = std::move(buttons);
  if (labels.size() > static_cast<std::size_t>(kPopupMaxButtons)) labels.resize(kPopupMaxButtons);
  open = true;
  pressed = false;
}

int GfConfirm::button_at(int x, int y) const {
  int n = static_cast<int>(labels.size());
  for (int i = 0; i < n; ++i) {
    if (point_in(popup_button_dev(i, n), x, y)) return i;
  }
  return -1;
}

int GfConfirm::handle(const InputEvent& ev) {
  if (!open) return -1;
  int n = static_cast<int>(labels.size());
  int chosen = -1;
  // A popup without buttons still goes away on Escape or quit, so it can never trap the player.
  bool dismiss = ev.kind == kEvQuit || (ev.kind == kEvKey && ev.key == kKeyEscape);
  switch (ev.kind) {
    case kEvMouseMove:
      mx = ev.x, my = ev.y;
      break;
    case kEvMouseDown:
      mx = ev.x, my = ev.y;
      chosen = button_at(ev.x, ev.y);
      // Only a press that misses the buttons gets to stay pressed, since a hit closes the popup
      // below. render() then draws a button as held if the pointer slides onto it before the
      // release.
      pressed = chosen < 0;
      break;
    case kEvMouseUp:
      pressed = false;
      break;
    case kEvQuit:
      // Without labels this is -1, so nothing is chosen and dismiss alone closes the popup.
      chosen = n - 1;
      break;
    case kEvKey:
      if (ev.key == kKeyEscape) chosen = n - 1;
      if (ev.key == kKeyEnter && n == 1) chosen = 0;
      break;
    default:
      break;
  }
  if (chosen >= 0 || dismiss) {
    open = false;
    pressed = false;
  }
  return chosen;
}

void GfConfirm::render(SDL_Renderer* r, TextureCache* cache, bool small_panel) const {
  if (!open) return;
  int hover = button_at(mx, my);
  popup_render(r, cache, g_shell_art, ui_xform(), text, labels, hover, pressed ? hover : -1,
               small_panel);
}

}  // namespace qv7engine
