#pragma once
// The modal confirm popup: a question with up to three buttons, the last one the cancel button.
// While open it takes every input event.
#include <SDL.h>

#include <string>
#include <vector>

#include "app/shell_ui.h"
#include "engine/input/input_event.h"

namespace qv7engine {

class TextureCache;

struct GfConfirm {
  bool open = false;
  bool pressed = false;  // the pointer is held down inside the popup
  int mx = -1, my = -1;  // pointer position, frame pixels
  std::string text;
  std::vector<std::string> labels;

  // Opens the popup with a question and its buttons.
  void ask(std::string question, std::vector<std::string> buttons);

  // Feeds an event. Returns the chosen button (closing the popup): the clicked one, the last
  // one on Escape or quit, the only one on Enter; -1 otherwise (and always while closed).
  int handle(const InputEvent& ev);

  // Button under a frame point, or -1.
  int button_at(int x, int y) const;

  // Draws the popup when open; `small_panel` picks the smaller dialog panel when the art has it.
  void render(SDL_Renderer* r, TextureCache* cache, bool small_panel) const;

  // Publishes "confirm_open" and, while open, "confirm_text" and a target "confirm:" + label per
  // button (the first also "confirm:yes", the last also "confirm:no"). Works with any probe
  // that has `nums`, `texts` and `targets` maps.
  template <class Probe>
  void play_probe(Probe& probe) const {
    probe.nums["confirm_open"] = open ? 1 : 0;
    if (!open) return;
    probe.texts["confirm_text"] = text;
    int n = static_cast<int>(labels.size());
    for (int i = 0; i < n; ++i) {
      SDL_Rect d = popup_button_dev(i, n);
      auto rect = decltype(probe.targets.begin()->second){d.x, d.y, d.w, d.h};
      probe.targets["confirm:" + labels[static_cast<std::size_t>(i)]] = rect;
      if (i == 0) probe.targets["confirm:yes"] = rect;
      if (i == n - 1) probe.targets["confirm:no"] = rect;
    }
  }
};

}  // namespace qv7engine
