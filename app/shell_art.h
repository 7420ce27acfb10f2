#pragma once
// What the shell widgets ask of the menu art. The menu art installs an implementation once it
// has loaded; without one the widgets draw with the block font and flat colours.
#include <SDL.h>

#include <string_view>

namespace qv7engine {

class TextureCache;

// The three text palettes of the shell.
enum class ShellTone { bright, dim, heading };

class ShellArt {
 public:
  virtual ~ShellArt() = default;
  // Whether the menu font is usable; when not, text falls back to the block font.
  virtual bool has_font() const = 0;
  // Width of `text` at glyph scale 1, in canvas units.
  virtual int text_width(std::string_view text) const = 0;
  // Draws `text` with the menu font at (x, y) in frame pixels, glyph scale `scale`.
  virtual void draw_text(SDL_Renderer* r, TextureCache* cache, std::string_view text, double x,
                         double y, ShellTone tone, std::string_view key_prefix,
                         double scale) const = 0;
  // Font height at glyph scale 1, in canvas units.
  virtual int font_height() const = 0;
  // Frames of a sprite that can be drawn (0 when the sprite or its palette is missing).
  virtual int frames(std::string_view sprite) const = 0;
  // Draws one frame of a sprite into a frame rectangle with a colour modulation; false when it
  // could not (no such sprite or frame, or no texture).
  virtual bool draw_frame(SDL_Renderer* r, TextureCache* cache, std::string_view sprite,
                          int frame, const SDL_Rect& dst, SDL_Color mod) const = 0;

  // Frame 0 of a sprite, untinted.
  bool draw_piece(SDL_Renderer* r, TextureCache* cache, std::string_view sprite,
                  const SDL_Rect& dst) const {
    return draw_frame(r, cache, sprite, 0, dst, SDL_Color{255, 255, 255, 255});
  }
};

}  // namespace qv7engine
