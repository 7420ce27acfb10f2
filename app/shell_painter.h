#pragma once
// Drawing context of the shell widgets: renderer, texture cache, menu art and canvas transform.
// Rectangles are in menu-canvas units unless a name says otherwise.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "app/shell_art.h"
#include "assets/pcx.h"
#include "app/shell_xform.h"

namespace qv7engine {

// Flat colours of the shell while no menu art is loaded.
inline constexpr SDL_Color kShellBright{255, 234, 140, 255};
inline constexpr SDL_Color kShellDim{150, 138, 82, 255};
inline constexpr SDL_Color kShellHeading{230, 200, 120, 255};
inline constexpr SDL_Color kShellEdge{255, 0, 0, 255};
inline constexpr SDL_Color kShellEdgeDim{159, 0, 0, 255};
inline constexpr SDL_Color kShellMark{255, 160, 0, 255};
inline constexpr SDL_Color kShellPressed{60, 0, 0, 255};

enum ShellAlign { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

inline constexpr int kShellTextSize = 12;  // the widgets' point size

struct ShellPainter {
  SDL_Renderer* renderer = nullptr;
  TextureCache* cache = nullptr;
  const ShellArt* art = nullptr;  // null: block font and flat colours
  ShellXform xf = kShellXform;

  // Draws `s` in the box, vertically centred, aligned 0 left / 1 centre / 2 right, cut at a
  // character boundary so it never leaves the box. Nothing for an empty text.
  void text(std::string_view s, int x, int y, int w, int h, int align, ShellTone tone,
            std::string_view key_prefix, int size) const;
  void text_left(std::string_view s, int x, int y, int w, int h, ShellTone tone,
                 std::string_view key_prefix, int size) const {
    text(s, x, y, w, h, kAlignLeft, tone, key_prefix, size);
  }
  void text12(std::string_view s, int x, int y, int w, int h, int align, ShellTone tone) const {
    text(s, x, y, w, h, align, tone, "opy:", kShellTextSize);
  }

  // Width of `s` in frame pixels at the given point size.
  int text_width_px(std::string_view s, int size = kShellTextSize) const;
  // `s` shortened at its end, a whole character at a time, until it fits `w` canvas units.
  std::string fit(std::string_view s, int w, int size = kShellTextSize) const;

  // Fills opaquely (blending off), then restores the blend mode.
  void fill(const SDL_Rect& r, std::uint8_t red, std::uint8_t green, std::uint8_t blue) const;
  void outline(const SDL_Rect& r, SDL_Color c) const;
  // Fills with alpha blending.
  void shade(const SDL_Rect& r, SDL_Color c) const;

  void checkbox(const SDL_Rect& r, bool checked, std::string_view label, bool enabled) const;
  void trackbar(const SDL_Rect& r, int pos, int range, bool value_box, std::string_view value,
                bool enabled) const;
  void edit(const SDL_Rect& r, std::string_view text, bool focused, bool caret) const;
  void combo(const SDL_Rect& r, std::string_view text, bool enabled, bool open,
             const SDL_Color* swatch = nullptr) const;
  // Draws a picture into a frame rectangle through the texture cache under `key`, blended or
  // copied (index 0 then shows black). False when nothing was drawn.
  bool pcx(std::string_view key, const qv7assets::PcxImage& img, const SDL_Rect& dev,
           bool blend) const;

 private:
  int glyph_scale(int size) const;
  void fill_dev(const SDL_Rect& d, SDL_Color c) const;
};

SDL_Color shell_tone_colour(ShellTone tone);

}  // namespace qv7engine
