#pragma once
// The front end lays its pages out on a 640 by 480 menu canvas; a ShellXform places that
// canvas in the logical frame (uniform scale, centred).
#include <SDL.h>

#include <string>

namespace qv7engine {

inline constexpr int kMenuCanvasW = 640;
inline constexpr int kMenuCanvasH = 480;

struct ShellXform {
  double s = 1.0;
  double ox = 0.0;
  double oy = 0.0;

  // Frame rectangle of a canvas rectangle: (x·s + ox, y·s + oy, w·s, h·s), each rounded half
  // away from zero.
  SDL_Rect dev(double x, double y, double w, double h) const;
  SDL_Rect dev(const SDL_Rect& r) const { return dev(r.x, r.y, r.w, r.h); }
  // The rectangle a pointer is tested against: where the piece is drawn, so a click lands on
  // exactly what the player sees.
  SDL_Rect hit(double x, double y, double w, double h) const { return dev(x, y, w, h); }
  SDL_Rect hit(const SDL_Rect& r) const { return dev(r); }
};

// The transform that fits the menu canvas into a w by h frame, centred.
ShellXform fit_menu_canvas(int w, int h);

// The shell's own transform in the 1280 by 720 frame.
inline constexpr ShellXform kShellXform{1.5, 160.0, 0.0};

// Frame point to menu canvas (floored) for a frame of w by h.
void frame_to_menu_canvas(int w, int h, int x, int y, int& cx, int& cy);

// One button of the shell: canvas rectangle, label, enabled flag and the id a press reports.
struct ShellButton {
  int x = 0, y = 0, w = 0, h = 0;
  std::string label;
  bool enabled = true;
  int id = 0;
};

// A button of the right-hand column of the set-up and multiplayer pages (skirmish set-up, LAN, online,
// game lobby).
inline ShellButton setup_column_button(int id, const std::string& label, int y, bool enabled) {
  return ShellButton{484, y, 156, 42, label, enabled, id};
}

inline bool point_in(const SDL_Rect& r, int x, int y) {
  return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

}  // namespace qv7engine
